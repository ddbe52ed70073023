// The off-screen layers lines are drawn in.
#include "printing/bandlayer.h"

#include "engine/records.h"
#include "platform/layers.h"

int CreateLayer(Document *doc, uint32_t width, uint32_t height, uint32_t depth, int perDocument)
{
    BitMap *&bm = perDocument ? doc->print.bandBitMap : ShowBitMap;
    Layer_Info *&li = perDocument ? doc->print.bandLayerInfo : ShowLayInfo;
    Layer *&layer = perDocument ? doc->print.bandLayer : ShowLayer;
    // The target fields start clear; the bitmap, its layer information and the layer follow.
    bm = nullptr;
    li = nullptr;
    layer = nullptr;
    BitMap *b = AllocBitMap(width + 2, height + 2, depth, BMF_CLEAR, nullptr);
    Layer_Info *i = b ? NewLayerInfo() : nullptr;
    Layer *l = i ? CreateUpfrontLayer(i, b, 0, 0, int32_t(width), int32_t(height), LAYERSMART, nullptr) : nullptr;
    if (!l) {
        DisposeLayerInfo(i);
        FreeBitMap(b);
        return 0;
    }
    bm = b;
    li = i;
    layer = l;
    return 1;
}

void FreeLayer(Document *doc, uint32_t, uint32_t, uint32_t, int perDocument)
{
    BitMap *&bm = perDocument ? doc->print.bandBitMap : ShowBitMap;
    Layer_Info *&li = perDocument ? doc->print.bandLayerInfo : ShowLayInfo;
    Layer *&layer = perDocument ? doc->print.bandLayer : ShowLayer;
    // The system waited a second here for its blitter; drawing here is finished on return.
    if (layer) DeleteLayer(0, layer);
    DisposeLayerInfo(li);
    FreeBitMap(bm);
    bm = nullptr;
    li = nullptr;
    layer = nullptr;
}
