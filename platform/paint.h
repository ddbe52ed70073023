// paint.h: how the drawing calls write pixels: the raster port's clipping, its write mask
// and its draw mode. Shared by the drawing files of graphics; not for the program.
#pragma once
#include <cstdint>

#include "platform/graphics.h"

// What the draw mode does to a pixel whose pattern or glyph bit is set (or clear).
enum class PixelOp : uint8_t { Skip, PenA, PenB, Flip };
struct Paint {
    PixelOp on, off;
    uint8_t penA, penB;
    uint8_t mask;                // the write mask within the bitmap's depth
};
// The paint of the raster port's draw mode, pens and write mask; INVERSVID swaps on and off.
Paint PaintOf(const RastPort *rp);

inline uint8_t DepthMask(const BitMap *bm) { return uint8_t((1u << bm->depth) - 1); }
inline bool IsPenBitMap(const BitMap *bm) { return bm && (bm->flags & BMF_PENS) && bm->planes[0]; }
inline uint8_t *PenRow(const BitMap *bm, int32_t y) { return bm->planes[0] + uint32_t(y) * bm->bytesPerRow; }

inline void ApplyOp(uint8_t &pixel, PixelOp op, const Paint &p)
{
    switch (op) {
    case PixelOp::Skip: break;
    case PixelOp::PenA: pixel = uint8_t((pixel & ~p.mask) | (p.penA & p.mask)); break;
    case PixelOp::PenB: pixel = uint8_t((pixel & ~p.mask) | (p.penB & p.mask)); break;
    case PixelOp::Flip: pixel = uint8_t(pixel ^ p.mask); break;
    }
}

// Calls span(x0, x1) with inclusive bitmap columns for each piece of row by, columns bx0 to
// bx1 (bitmap coordinates), that the raster port may touch: inside the bitmap and its clip;
// each piece is noted in the bitmap's change record.
template <class F> void ForClippedSpans(const RastPort *rp, int64_t by, int64_t bx0, int64_t bx1, F span)
{
    const BitMap *bm = rp->bitMap;
    if (!IsPenBitMap(bm) || by < 0 || by >= bm->rows) return;
    if (bx0 < 0) bx0 = 0;
    if (bx1 > int64_t(bm->bytesPerRow) - 1) bx1 = int64_t(bm->bytesPerRow) - 1;
    if (bx1 < bx0) return;
    // Every span handed on may be written: the bitmap's change record notes it.
    BitMap *changed = bm->changes ? const_cast<BitMap *>(bm) : nullptr;
    if (!rp->clip) {
        if (changed) NoteChange(changed, int32_t(bx0), int32_t(by), int32_t(bx1), int32_t(by));
        span(int32_t(bx0), int32_t(bx1));
        return;
    }
    for (uint32_t i = 0; i < rp->clip->count; i++) {
        const Rectangle &r = rp->clip->rects[i];
        if (by < r.minY || by > r.maxY) continue;
        const int64_t a = bx0 > r.minX ? bx0 : r.minX, b = bx1 < r.maxX ? bx1 : r.maxX;
        if (a > b) continue;
        if (changed) NoteChange(changed, int32_t(a), int32_t(by), int32_t(b), int32_t(by));
        span(int32_t(a), int32_t(b));
    }
}

// Paints a span of the raster port's row y, columns x0 to x1 (its own coordinates), with the
// area pattern deciding each pixel's bit.
void PaintSpan(RastPort *rp, int64_t y, int64_t x0, int64_t x1, const Paint &p);
// Paints one pixel with the given bit.
void PaintPixel(RastPort *rp, int64_t x, int64_t y, bool bit, const Paint &p);
