// Layers on a bitmap: depth order, what of each shows, damage and clipping.
#include "platform/layers.h"

#include <algorithm>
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

// What of a smart-refresh layer became visible must be composed: noted in its contents'
// change record, in its own coordinates. Without before all of what shows is.
void NoteShown(Layer *l, const Region *before)
{
    Region *shown = CopyOf(l->visible);
    if (shown && before) ClearRegionRegion(before, shown);
    if (!shown) {
        NoteChange(l->own, 0, 0, l->bounds.maxX - l->bounds.minX, l->bounds.maxY - l->bounds.minY);
        return;
    }
    for (uint32_t i = 0; i < shown->count; i++) {
        const Rectangle &r = shown->rects[i];
        NoteChange(l->own, r.minX - l->bounds.minX, r.minY - l->bounds.minY, r.maxX - l->bounds.minX,
                   r.maxY - l->bounds.minY);
    }
    DisposeRegion(shown);
}

// What of every layer shows, front to back; simple-refresh layers get what became
// visible cleared and recorded as damage, smart-refresh ones noted to be composed.
void Recompute(Layer_Info *li)
{
    // After a pass that ran out of memory what showed is not known: all of every layer
    // counts as shown anew.
    const bool guessed = li->guessed;
    Region *covered = NewRegion();
    bool complete = covered != nullptr;
    for (Layer *l = li->top; l; l = l->back) {
        Region *before = guessed ? nullptr : l->visible;
        if (guessed) DisposeRegion(l->visible);
        l->visible = NewRegion();
        complete = complete && l->visible;
        if (l->visible) {
            Rectangle b = BoundsOf(l);
            complete = OrRectRegion(l->visible, &b) && complete;
            if (covered) complete = ClearRegionRegion(covered, l->visible) && complete;
        }
        if (covered) {
            Rectangle b = BoundsOf(l);
            complete = OrRectRegion(covered, &b) && complete;
        }
        if ((l->flags & LAYERSMART) && l->visible) NoteShown(l, before);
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
    li->guessed = !complete;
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
        // Without a change record the whole layer is composed every frame.
        if (l->own) KeepChanges(l->own);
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
    // A simple-refresh layer's pixels stay behind: all of it is drawn again; a smart-refresh
    // one is composed at its new place.
    DisposeRegion(layer->visible);
    layer->visible = nullptr;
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
        // What was drawn and not yet composed stays to be composed.
        if (KeepChanges(own) && layer->own->changes) {
            TakeChanges(own, nullptr);
            Rectangle boxes[kChangeBoxes];
            const uint32_t n = TakeChanges(layer->own, boxes);
            for (uint32_t i = 0; i < n; i++) NoteChange(own, boxes[i].minX, boxes[i].minY, boxes[i].maxX, boxes[i].maxY);
        }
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
        if (!(l->flags & LAYERSMART)) continue;
        TakeChanges(l->own, nullptr);   // all of it is composed now
        if (!l->visible) continue;
        for (uint32_t i = 0; i < l->visible->count; i++) {
            const Rectangle &r = l->visible->rects[i];
            BltBitMap(l->own, r.minX - l->bounds.minX, r.minY - l->bounds.minY, li->bitMap, r.minX, r.minY,
                      r.maxX - r.minX + 1, r.maxY - r.minY + 1, 0xC0, 0xFF, nullptr);
        }
    }
}

namespace {

// Copies what of the box (shared bitmap coordinates) the layer shows.
void ComposeBox(const Layer *l, BitMap *shared, const Rectangle &box)
{
    for (uint32_t i = 0; i < l->visible->count; i++) {
        const Rectangle &v = l->visible->rects[i];
        const int32_t x0 = std::max(v.minX, box.minX), y0 = std::max(v.minY, box.minY);
        const int32_t x1 = std::min(v.maxX, box.maxX), y1 = std::min(v.maxY, box.maxY);
        if (x1 < x0 || y1 < y0) continue;
        BltBitMap(l->own, x0 - l->bounds.minX, y0 - l->bounds.minY, shared, x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0xC0,
                  0xFF, nullptr);
    }
}

}  // namespace

void ComposeLayerChanges(Layer_Info *li)
{
    if (!li || !li->bitMap) return;
    BitMap *shared = li->bitMap;
    if (!shared->changes) {
        ComposeLayers(li);
        return;
    }
    // 1. What was drawn straight into the shared bitmap may have gone under smart-refresh
    // layers: their contents go over it again, as composing everything would have it.
    Rectangle direct[kChangeBoxes];
    const uint32_t directCount = TakeChanges(shared, direct);
    // 2. Every smart-refresh layer: what was drawn into it since, and the direct boxes.
    for (Layer *l = li->top; l; l = l->back) {
        if (!(l->flags & LAYERSMART)) continue;
        Rectangle boxes[kChangeBoxes];
        uint32_t n = TakeChanges(l->own, boxes);
        if (!l->own->changes) {
            boxes[0] = {0, 0, int16_t(l->bounds.maxX - l->bounds.minX), int16_t(l->bounds.maxY - l->bounds.minY)};
            n = 1;
        }
        if (!l->visible) continue;
        for (uint32_t i = 0; i < n; i++) {
            Rectangle b = boxes[i];
            b.minX = int16_t(b.minX + l->bounds.minX);
            b.maxX = int16_t(b.maxX + l->bounds.minX);
            b.minY = int16_t(b.minY + l->bounds.minY);
            b.maxY = int16_t(b.maxY + l->bounds.minY);
            ComposeBox(l, shared, b);
        }
        for (uint32_t i = 0; i < directCount; i++) ComposeBox(l, shared, direct[i]);
    }
    // 3. The direct boxes are to be shown as well as what was composed.
    for (uint32_t i = 0; i < directCount; i++)
        NoteChange(shared, direct[i].minX, direct[i].minY, direct[i].maxX, direct[i].maxY);
}
