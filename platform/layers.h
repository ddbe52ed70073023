// layers.h: layers on a bitmap, front to back, each drawn through its own raster port.
// Linux: a smart-refresh layer draws into a bitmap of its own, which keeps all of its
// contents whatever covers it; ComposeLayers copies the visible parts of those into the
// shared bitmap, ComposeLayerChanges only what of them changed or became visible since. A simple-refresh layer draws straight into the shared bitmap, clipped to
// what of it is visible; what becomes visible again is cleared and recorded as damage.
#pragma once
#include <cstdint>

#include "platform/graphics.h"

enum : uint32_t {
    LAYERSIMPLE = 1, LAYERSMART = 2, LAYERSUPER = 4, LAYERBACKDROP = 0x40, LAYERREFRESH = 0x80,
};

struct Layer_Info;

struct Layer {
    Layer *front, *back;         // neighbours in depth order
    Layer_Info *layerInfo;
    RastPort *rp;                // draws the layer; (0, 0) is its top-left corner
    Rectangle bounds;            // on the shared bitmap, inclusive corners
    uint32_t flags;              // LAYERSIMPLE or LAYERSMART, LAYERBACKDROP, LAYERREFRESH
    Region *visible;             // what of it shows, in the shared bitmap's coordinates
    Region *clipRegion;          // installed by InstallClipRegion, in the layer's coordinates
    Region *damageList;          // simple refresh: what needs drawing again, layer coordinates
    BitMap *own;                 // smart refresh: the layer's contents
    // The drawing clip while not updating: visible part and installed region.
    Region *drawClip;
    bool updating;
};

struct Layer_Info {
    Layer *top;                  // the frontmost layer
    BitMap *bitMap;              // the shared bitmap of the layers made so far
    // What shows was last worked out without enough memory: the next time all of every
    // layer counts as shown anew, to be composed or drawn again.
    bool guessed;
};

Layer_Info *NewLayerInfo();
// Only for a layer information without layers.
void DisposeLayerInfo(Layer_Info *li);
// A layer in front of all others (behind the non-backdrop ones for a backdrop layer),
// or behind all others; null when out of memory or the box is empty.
Layer *CreateUpfrontLayer(Layer_Info *li, BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags,
                          BitMap *super);
Layer *CreateBehindLayer(Layer_Info *li, BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags,
                         BitMap *super);
// The first argument of these calls is unused, as on the system.
int32_t DeleteLayer(int32_t unused, Layer *layer);
int32_t MoveLayer(int32_t unused, Layer *layer, int32_t dx, int32_t dy);
int32_t SizeLayer(int32_t unused, Layer *layer, int32_t dw, int32_t dh);
int32_t UpfrontLayer(int32_t unused, Layer *layer);
int32_t BehindLayer(int32_t unused, Layer *layer);
// Installs a clip region (layer coordinates; null: none) and returns the one before.
Region *InstallClipRegion(Layer *layer, Region *region);
// Between these the layer draws only into its damage; EndUpdate with done clears it.
void BeginUpdate(Layer *layer);
void EndUpdate(Layer *layer, int32_t done);
// Copies the visible parts of every smart-refresh layer into the shared bitmap.
void ComposeLayers(Layer_Info *li);
// The same pixels, copying only what changed since: what was drawn into the layers and
// what became visible of them, and over what was drawn straight into the shared bitmap.
// Needs the shared bitmap's change record (KeepChanges), else it composes everything. What
// it wrote and what was drawn straight there are left in that record, to be shown.
void ComposeLayerChanges(Layer_Info *li);
