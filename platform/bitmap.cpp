// graphics on Linux: pen bitmaps, planar bitmaps for pictures, and the row routines.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/exec.h"
#include "platform/graphics.h"

// Handles bitmaps in two layouts: one byte per pixel in planes[0], marked by BMF_PENS, where
// bytesPerRow is the width, and separate bit planes, where each byte of a row holds 8 pixels. A
// pen bitmap can also keep a list of changed boxes: KeepChanges starts it, NoteChange merges boxes
// into it, and TakeChanges hands it over and empties it. The two pixel line routines convert
// between planes and pen bytes.
BitMap *AllocBitMap(uint32_t width, uint32_t height, uint32_t depth, uint32_t, const BitMap *)
{
    if (width == 0 || height == 0 || width > kMaxBitMapSide || height > kMaxBitMapSide || depth < 1 || depth > 8)
        return nullptr;
    auto *bm = static_cast<BitMap *>(AllocVec(sizeof(BitMap), MEMF_CLEAR));
    if (!bm) return nullptr;
    bm->planes[0] = static_cast<uint8_t *>(AllocVec(width * height, MEMF_CLEAR));
    if (!bm->planes[0]) {
        FreeVec(bm);
        return nullptr;
    }
    bm->bytesPerRow = uint16_t(width);
    bm->rows = uint16_t(height);
    bm->flags = BMF_PENS;
    bm->depth = uint8_t(depth);
    return bm;
}

void FreeBitMap(BitMap *bm)
{
    if (!bm) return;
    // Only a pen bitmap owns its pixels; the planes of a planar one are left for the caller to
    // free.
    if (bm->flags & BMF_PENS) FreeVec(bm->planes[0]);
    FreeVec(bm->changes);
    FreeVec(bm);
}

namespace {

// Corners are inclusive, hence the + 1; 64 bits because a box spanning the full int16_t range has
// an area of 2^32.
int64_t Area(const Rectangle &r) { return (int64_t(r.maxX) - r.minX + 1) * (int64_t(r.maxY) - r.minY + 1); }

Rectangle Union(const Rectangle &a, const Rectangle &b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// Boxes that overlap or touch: the rows of one drawing call, or neighbouring calls.
bool Near(const Rectangle &a, const Rectangle &b)
{
    // With the + 1, a box ending at column 9 is near one starting at 10, but not one starting at
    // 11.
    return a.minX <= b.maxX + 1 && b.minX <= a.maxX + 1 && a.minY <= b.maxY + 1 && b.minY <= a.maxY + 1;
}

}  // namespace

bool KeepChanges(BitMap *bm)
{
    if (!bm || !(bm->flags & BMF_PENS)) return false;
    if (bm->changes) return true;
    bm->changes = static_cast<BitMapChanges *>(AllocVec(sizeof(BitMapChanges), MEMF_CLEAR));
    if (!bm->changes) return false;
    // The list starts with the whole bitmap, so the first TakeChanges also covers what was drawn
    // before; this needs bm->changes already set.
    NoteChange(bm, 0, 0, bm->bytesPerRow - 1, bm->rows - 1);
    return true;
}

void NoteChange(BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    BitMapChanges *c = bm ? bm->changes : nullptr;
    if (!c) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, int32_t(bm->bytesPerRow) - 1);
    y1 = std::min(y1, int32_t(bm->rows) - 1);
    // A box wholly outside ends up reversed by the clipping and is dropped.
    if (x1 < x0 || y1 < y0) return;
    const Rectangle box = {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)};
    // 1. The latest box first: one call's rows come one after another.
    for (uint32_t i = c->count; i-- > 0;)
        if (Near(c->boxes[i], box)) {
            c->boxes[i] = Union(c->boxes[i], box);
            return;
        }
    if (c->count < kChangeBoxes) {
        c->boxes[c->count++] = box;
        return;
    }
    // 2. Full: the box that grows least takes it.
    uint32_t best = 0;
    int64_t growth = INT64_MAX;
    for (uint32_t i = 0; i < c->count; i++) {
        // Example: a 10 by 10 box stretched to 21 by 10 grows by 210 - 100 = 110.
        const int64_t g = Area(Union(c->boxes[i], box)) - Area(c->boxes[i]);
        if (g < growth) {
            growth = g;
            best = i;
        }
    }
    c->boxes[best] = Union(c->boxes[best], box);
}

uint32_t TakeChanges(BitMap *bm, Rectangle *boxes)
{
    BitMapChanges *c = bm ? bm->changes : nullptr;
    if (!c) return 0;
    const uint32_t n = c->count;
    // Room for kChangeBoxes boxes is always enough; null discards the list.
    if (boxes) std::copy(c->boxes, c->boxes + n, boxes);
    c->count = 0;
    return n;
}

void InitBitMap(BitMap *bm, int8_t depth, uint16_t width, uint16_t height)
{
    *bm = BitMap{};
    // Rows are padded to whole 16-bit words: width 17 gives 2 words, so 4 bytes.
    bm->bytesPerRow = uint16_t(((uint32_t(width) + 15) >> 4) << 1);
    bm->rows = height;
    bm->depth = uint8_t(depth < 0 ? 0 : depth > 8 ? 8 : depth);
}

PLANEPTR AllocRaster(uint16_t width, uint16_t height)
{
    const uint32_t size = RASSIZE(width, height);
    return size ? static_cast<PLANEPTR>(AllocVec(size, MEMF_CLEAR)) : nullptr;
}

void FreeRaster(PLANEPTR p, uint16_t, uint16_t) { FreeVec(p); }

uint32_t BitMapWidth(const BitMap *bm)
{
    if (!bm) return 0;
    // A planar width includes the padding, so 17 pixels set up by InitBitMap report 32.
    return (bm->flags & BMF_PENS) ? bm->bytesPerRow : uint32_t(bm->bytesPerRow) * 8;
}

void AsmRoutinesReadPixelLine(PLANEPTR const planes[8], uint8_t *pens, uint32_t width, uint32_t depth)
{
    // Whole groups of 8 pixels: one byte of every plane at a time.
    const uint32_t groups = (width + 7) / 8;
    if (depth > 8) depth = 8;
    // Clears what the planes are ORed into; pens needs room for the width rounded up to 8, so 16
    // bytes for width 10.
    std::memset(pens, 0, groups * 8);
    for (uint32_t p = 0; p < depth; p++) {
        if (!planes[p]) continue;
        for (uint32_t g = 0; g < groups; g++) {
            const uint8_t bits = planes[p][g];
            for (uint32_t i = 0; i < 8; i++) pens[g * 8 + i] |= uint8_t(((bits >> (7 - i)) & 1) << p);
        }
    }
}

void AsmRoutinesWritePixelLine(PLANEPTR const planes[8], const uint8_t *pens, uint32_t width, uint32_t depth)
{
    const uint32_t groups = (width + 7) / 8;
    if (depth > 8) depth = 8;
    for (uint32_t p = 0; p < depth; p++) {
        if (!planes[p]) continue;
        for (uint32_t g = 0; g < groups; g++) {
            uint8_t bits = 0;
            // Reads whole groups too, so the pens past width must be readable and also land in the
            // plane.
            for (uint32_t i = 0; i < 8; i++) bits = uint8_t(bits | (((pens[g * 8 + i] >> p) & 1) << (7 - i)));
            planes[p][g] = bits;
        }
    }
}
