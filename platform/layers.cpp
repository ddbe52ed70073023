// Layers on a bitmap: depth order, what of each shows, damage and clipping.
#include "platform/layers.h"

#include <new>

namespace {

Region *CopyOf(const Region *r)
{
    Region *c = NewRegion();
    if (c && r) OrRegionRegion(r, c);
    return c;
}

Rectangle BoundsOf(const Layer *l) { return l->bounds; }

bool Empty(const Region *r) { return !r || r->count == 0; }

// The raster port's clip and damage from the layer's state.
void UpdateClip(Layer *l)
{
    RastPort *rp = l->rp;
    DisposeRegion(l->drawClip);
    l->drawClip = nullptr;
    if (l->flags & LAYERSMART) {
        // Its own bitmap: layer coordinates are bitmap coordinates.
        rp->bitMap = l->own;
        rp->originX = rp->originY = 0;
        if (l->clipRegion) l->drawClip = CopyOf(l->clipRegion);
        rp->damage = nullptr;
    } else {
        rp->bitMap = l->layerInfo->bitMap;
        rp->originX = l->bounds.minX;
        rp->originY = l->bounds.minY;
        l->drawClip = CopyOf(l->visible);
        if (l->clipRegion && l->drawClip) {
            Region *c = CopyOf(l->clipRegion);
            if (c) {
                TranslateRegion(c, l->bounds.minX, l->bounds.minY);
                AndRegionRegion(c, l->drawClip);
                DisposeRegion(c);
            }
        }
        if (l->updating && l->drawClip) {
            Region *d = CopyOf(l->damageList);
            if (d) {
                TranslateRegion(d, l->bounds.minX, l->bounds.minY);
                AndRegionRegion(d, l->drawClip);
                DisposeRegion(d);
            }
        }
        rp->damage = l->damageList;
    }
    rp->clip = l->drawClip;
}

// What of every layer shows, front to back; simple-refresh layers get what became
// visible cleared and recorded as damage.
void Recompute(Layer_Info *li)
{
    Region *covered = NewRegion();
    for (Layer *l = li->top; l; l = l->back) {
        Region *before = l->visible;
        l->visible = NewRegion();
        if (l->visible) {
            Rectangle b = BoundsOf(l);
            OrRectRegion(l->visible, &b);
            if (covered) ClearRegionRegion(covered, l->visible);
        }
        if (covered) {
            Rectangle b = BoundsOf(l);
            OrRectRegion(covered, &b);
        }
        if (!(l->flags & LAYERSMART) && l->visible) {
            Region *exposed = CopyOf(l->visible);
            if (exposed) {
                if (before) ClearRegionRegion(before, exposed);
                if (!Empty(exposed)) {
                    // Cleared on the shared bitmap, and drawn again by the owner.
                    RastPort clear;
                    InitRastPort(&clear);
                    clear.bitMap = li->bitMap;
                    clear.clip = exposed;
                    SetRast(&clear, 0);
                    TranslateRegion(exposed, -l->bounds.minX, -l->bounds.minY);
                    if (l->damageList) OrRegionRegion(exposed, l->damageList);
                    l->flags |= LAYERREFRESH;
                }
                DisposeRegion(exposed);
            }
        }
        DisposeRegion(before);
        UpdateClip(l);
    }
    DisposeRegion(covered);
}

void Unlink(Layer *l)
{
    if (l->front) l->front->back = l->back; else l->layerInfo->top = l->back;
    if (l->back) l->back->front = l->front;
    l->front = l->back = nullptr;
}

// Links the layer in front of `before` (null: at the back).
void LinkBefore(Layer_Info *li, Layer *l, Layer *before)
{
    Layer *prev = nullptr;
    for (Layer *x = li->top; x && x != before; x = x->back) prev = x;
    l->front = prev;
    l->back = before;
    if (prev) prev->back = l; else li->top = l;
    if (before) before->front = l;
}

// The place of a new or raised layer: in front of all, but backdrop layers behind the others.
Layer *FrontPlace(Layer_Info *li, const Layer *l)
{
    Layer *x = li->top;
    if (l->flags & LAYERBACKDROP)
        while (x && !(x->flags & LAYERBACKDROP)) x = x->back;
    return x;
}

Layer *MakeLayer(Layer_Info *li, BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags, bool front)
{
    if (!li || !bm || x1 < x0 || y1 < y0) return nullptr;
    auto *l = new (std::nothrow) Layer{};
    auto *rp = new (std::nothrow) RastPort;
    if (!l || !rp) {
        delete l;
        delete rp;
        return nullptr;
    }
    InitRastPort(rp);
    rp->layer = l;
    l->rp = rp;
    l->layerInfo = li;
    l->flags = flags & (LAYERSMART | LAYERSUPER) ? flags | LAYERSMART : flags | LAYERSIMPLE;
    l->bounds = {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)};
    l->damageList = NewRegion();
    if (l->flags & LAYERSMART) {
        l->own = AllocBitMap(uint32_t(x1 - x0 + 1), uint32_t(y1 - y0 + 1), bm->depth, BMF_CLEAR, bm);
        if (!l->own) {
            DisposeRegion(l->damageList);
            delete rp;
            delete l;
            return nullptr;
        }
    }
    li->bitMap = bm;
    LinkBefore(li, l, front ? FrontPlace(li, l) : nullptr);
    Recompute(li);
    // A new layer starts clean, without damage.
    ClearRegion(l->damageList);
    l->flags &= ~LAYERREFRESH;
    return l;
}

}  // namespace

Layer_Info *NewLayerInfo() { return new (std::nothrow) Layer_Info{}; }

void DisposeLayerInfo(Layer_Info *li) { delete li; }

Layer *CreateUpfrontLayer(Layer_Info *li, BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags,
                          BitMap *)
{
    return MakeLayer(li, bm, x0, y0, x1, y1, flags, true);
}

Layer *CreateBehindLayer(Layer_Info *li, BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags,
                         BitMap *)
{
    return MakeLayer(li, bm, x0, y0, x1, y1, flags, false);
}

int32_t DeleteLayer(int32_t, Layer *layer)
{
    if (!layer) return 0;
    Layer_Info *li = layer->layerInfo;
    Unlink(layer);
    Recompute(li);
    DisposeRegion(layer->visible);
    DisposeRegion(layer->damageList);
    DisposeRegion(layer->drawClip);
    FreeBitMap(layer->own);
    delete layer->rp;
    delete layer;
    return 1;
}

int32_t MoveLayer(int32_t, Layer *layer, int32_t dx, int32_t dy)
{
    if (!layer) return 0;
    layer->bounds.minX = int16_t(layer->bounds.minX + dx);
    layer->bounds.maxX = int16_t(layer->bounds.maxX + dx);
    layer->bounds.minY = int16_t(layer->bounds.minY + dy);
    layer->bounds.maxY = int16_t(layer->bounds.maxY + dy);
    if (!(layer->flags & LAYERSMART)) {
        // A simple-refresh layer's pixels stay behind: all of it is drawn again.
        DisposeRegion(layer->visible);
        layer->visible = nullptr;
    }
    Recompute(layer->layerInfo);
    return 1;
}

int32_t SizeLayer(int32_t, Layer *layer, int32_t dw, int32_t dh)
{
    if (!layer) return 0;
    const int32_t w = layer->bounds.maxX - layer->bounds.minX + 1 + dw;
    const int32_t h = layer->bounds.maxY - layer->bounds.minY + 1 + dh;
    if (w < 1 || h < 1) return 0;
    if (layer->flags & LAYERSMART) {
        BitMap *own = AllocBitMap(uint32_t(w), uint32_t(h), layer->own->depth, BMF_CLEAR, layer->own);
        if (!own) return 0;
        BltBitMap(layer->own, 0, 0, own, 0, 0, w, h, 0xC0, 0xFF, nullptr);
        FreeBitMap(layer->own);
        layer->own = own;
    }
    layer->bounds.maxX = int16_t(layer->bounds.minX + w - 1);
    layer->bounds.maxY = int16_t(layer->bounds.minY + h - 1);
    Recompute(layer->layerInfo);
    return 1;
}

int32_t UpfrontLayer(int32_t, Layer *layer)
{
    if (!layer) return 0;
    Layer_Info *li = layer->layerInfo;
    Unlink(layer);
    LinkBefore(li, layer, FrontPlace(li, layer));
    Recompute(li);
    return 1;
}

int32_t BehindLayer(int32_t, Layer *layer)
{
    if (!layer) return 0;
    Layer_Info *li = layer->layerInfo;
    Unlink(layer);
    // Behind every layer; a non-backdrop layer stays in front of the backdrop ones.
    Layer *before = nullptr;
    if (!(layer->flags & LAYERBACKDROP))
        for (Layer *x = li->top; x; x = x->back)
            if (x->flags & LAYERBACKDROP) {
                before = x;
                break;
            }
    LinkBefore(li, layer, before);
    Recompute(li);
    return 1;
}

Region *InstallClipRegion(Layer *layer, Region *region)
{
    if (!layer) return nullptr;
    Region *old = layer->clipRegion;
    layer->clipRegion = region;
    UpdateClip(layer);
    return old;
}

void BeginUpdate(Layer *layer)
{
    if (!layer) return;
    layer->updating = true;
    UpdateClip(layer);
}

void EndUpdate(Layer *layer, int32_t done)
{
    if (!layer) return;
    layer->updating = false;
    if (done) {
        ClearRegion(layer->damageList);
        layer->flags &= ~LAYERREFRESH;
    }
    UpdateClip(layer);
}

void ComposeLayers(Layer_Info *li)
{
    if (!li || !li->bitMap) return;
    for (Layer *l = li->top; l; l = l->back) {
        if (!(l->flags & LAYERSMART) || !l->visible) continue;
        for (uint32_t i = 0; i < l->visible->count; i++) {
            const Rectangle &r = l->visible->rects[i];
            BltBitMap(l->own, r.minX - l->bounds.minX, r.minY - l->bounds.minY, li->bitMap, r.minX, r.minY,
                      r.maxX - r.minX + 1, r.maxY - r.minY + 1, 0xC0, 0xFF, nullptr);
        }
    }
}
