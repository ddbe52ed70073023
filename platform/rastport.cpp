// graphics on Linux: raster ports and the drawing of pixels, lines and rectangles.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/paint.h"

// Turns drawing calls on a raster port into changed pixels of its bitmap. The setters only store
// state; Draw, WritePixel and RectFill read it afresh through PaintOf, which folds draw mode, pens
// and write mask into one Paint. Pixels then pass through ForClippedSpans, which works in bitmap
// coordinates, so the port's origin is added just before it. COMPLEMENT wins over JAM2, and
// without a bitmap the mask is 0. Move, SetDrPt and Draw share the line pattern's position, so
// connected lines continue the pattern where the last one stopped.
Paint PaintOf(const RastPort *rp)
{
    Paint p{};
    if (rp->drawMode & COMPLEMENT) p = {PixelOp::Flip, PixelOp::Skip, 0, 0, 0};
    else if (rp->drawMode & JAM2) p = {PixelOp::PenA, PixelOp::PenB, 0, 0, 0};
    else p = {PixelOp::PenA, PixelOp::Skip, 0, 0, 0};
    if (rp->drawMode & INVERSVID) std::swap(p.on, p.off);
    p.penA = rp->fgPen;
    p.penB = rp->bgPen;
    p.mask = rp->bitMap ? uint8_t(rp->mask & DepthMask(rp->bitMap)) : 0;
    return p;
}

namespace {

bool PatternBit(const RastPort *rp, int64_t x, int64_t y)
{
    // The pattern has 2^areaPtSz rows, so the mask wraps y, negative values included. Bit 15 is
    // the leftmost column: with areaPtSz 2, the pixel (17, 5) reads bit 14 of row 1.
    const uint16_t row = rp->areaPtrn[size_t(y & ((int64_t(1) << rp->areaPtSz) - 1))];
    return (row >> (15 - (x & 15))) & 1;
}

}  // namespace

void PaintSpan(RastPort *rp, int64_t y, int64_t x0, int64_t x1, const Paint &p)
{
    const int64_t by = y + rp->originY, ox = rp->originX;
    ForClippedSpans(rp, by, x0 + ox, x1 + ox, [&](int32_t a, int32_t b) {
        uint8_t *row = PenRow(rp->bitMap, int32_t(by));
        // Without an area pattern each pixel counts as a set bit, so only p.on applies.
        if (!rp->areaPtrn) {
            // A plain byte fill is possible only when the mask covers the whole depth; a narrower
            // mask must keep some bits of each old pixel.
            if (p.on == PixelOp::PenA && p.mask == DepthMask(rp->bitMap)) {
                std::memset(row + a, p.penA & p.mask, size_t(b - a + 1));
                return;
            }
            for (int32_t x = a; x <= b; x++) ApplyOp(row[x], p.on, p);
            return;
        }
        // The pattern is looked up in the port's own coordinates, so it moves with the origin.
        for (int32_t x = a; x <= b; x++) ApplyOp(row[x], PatternBit(rp, x - ox, y) ? p.on : p.off, p);
    });
}

void PaintPixel(RastPort *rp, int64_t x, int64_t y, bool bit, const Paint &p)
{
    const PixelOp op = bit ? p.on : p.off;
    if (op == PixelOp::Skip) return;
    const int64_t bx = x + rp->originX, by = y + rp->originY;
    ForClippedSpans(rp, by, bx, bx, [&](int32_t a, int32_t) { ApplyOp(PenRow(rp->bitMap, int32_t(by))[a], op, p); });
}

void InitRastPort(RastPort *rp)
{
    *rp = RastPort{};
    rp->mask = 0xFF;
    rp->fgPen = 1;
    rp->bgPen = 0;
    rp->drawMode = JAM2;
    rp->linePtrn = 0xFFFF;
    rp->linPatCnt = 15;
}

void SetAPen(RastPort *rp, uint8_t pen) { rp->fgPen = pen; }
void SetBPen(RastPort *rp, uint8_t pen) { rp->bgPen = pen; }
void SetDrMd(RastPort *rp, uint8_t mode) { rp->drawMode = mode & (JAM2 | COMPLEMENT | INVERSVID); }
void SetWriteMask(RastPort *rp, uint8_t mask) { rp->mask = mask; }

void SetAfPt(RastPort *rp, const uint16_t *pattern, uint8_t power)
{
    // Only the pointer is kept: the pattern's rows must outlive its use by the port. The power is
    // capped at 8, 256 rows.
    rp->areaPtrn = pattern;
    rp->areaPtSz = pattern ? std::min<uint8_t>(power, 8) : 0;
}

void SetDrPt(RastPort *rp, uint16_t pattern)
{
    rp->linePtrn = pattern;
    rp->linPatCnt = 15;
}

void Move(RastPort *rp, int32_t x, int32_t y)
{
    rp->cpX = int16_t(std::clamp<int32_t>(x, INT16_MIN, INT16_MAX));
    rp->cpY = int16_t(std::clamp<int32_t>(y, INT16_MIN, INT16_MAX));
    rp->linPatCnt = 15;
}

void Draw(RastPort *rp, int32_t x, int32_t y)
{
    // 1. Step along the major axis from the pen to the end, both ends included.
    const Paint p = PaintOf(rp);
    int64_t x0 = rp->cpX, y0 = rp->cpY;
    // Both ends are held to 16 bits because the pen position is stored that way, which also bounds
    // the number of steps.
    const int64_t x1 = std::clamp<int32_t>(x, INT16_MIN, INT16_MAX), y1 = std::clamp<int32_t>(y, INT16_MIN, INT16_MAX);
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        // 2. Each pixel takes the line pattern's next bit; the pattern turns on.
        const bool bit = (rp->linePtrn >> rp->linPatCnt) & 1;
        // Adding 15 modulo 16 steps one bit down, and from 0 back to 15. Clipped pixels advance it
        // too, so clipping does not shift the pattern.
        rp->linPatCnt = uint8_t((rp->linPatCnt + 15) & 15);
        PaintPixel(rp, x0, y0, bit, p);
        if (x0 == x1 && y0 == y1) break;
        // Both tests need the error from before either step. From (0,0) to (4,2) err starts at 2
        // and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
        const int64_t e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
    // 3. The pen stays at the end, the pattern where it stopped.
    rp->cpX = int16_t(x1);
    rp->cpY = int16_t(y1);
}

int32_t WritePixel(RastPort *rp, int32_t x, int32_t y)
{
    const Paint p = PaintOf(rp);
    bool drawn = false;
    const int64_t bx = int64_t(x) + rp->originX, by = int64_t(y) + rp->originY;
    ForClippedSpans(rp, by, bx, bx, [&](int32_t a, int32_t) {
        // Neither INVERSVID nor the patterns matter here: the pixel gets pen A, or is flipped
        // under COMPLEMENT.
        ApplyOp(PenRow(rp->bitMap, int32_t(by))[a], (rp->drawMode & COMPLEMENT) ? PixelOp::Flip : PixelOp::PenA, p);
        drawn = true;
    });
    return drawn ? 0 : -1;
}

int32_t ReadPixel(RastPort *rp, int32_t x, int32_t y)
{
    const BitMap *bm = rp->bitMap;
    const int64_t bx = int64_t(x) + rp->originX, by = int64_t(y) + rp->originY;
    // Reading heeds the bitmap's edges but not the clip, so a pixel that cannot be written may
    // still be read.
    if (!IsPenBitMap(bm) || bx < 0 || by < 0 || bx >= bm->bytesPerRow || by >= bm->rows) return -1;
    return PenRow(bm, int32_t(by))[bx] & DepthMask(bm);
}

void SetRast(RastPort *rp, uint8_t pen)
{
    const BitMap *bm = rp->bitMap;
    if (!IsPenBitMap(bm)) return;
    Paint p = {PixelOp::PenA, PixelOp::PenA, pen, pen, uint8_t(rp->mask & DepthMask(bm))};
    // Rows and columns are bitmap coordinates already, so the origin is left out; the clip and
    // write mask still hold, the draw mode does not.
    for (int64_t by = 0; by < bm->rows; by++)
        ForClippedSpans(rp, by, 0, bm->bytesPerRow - 1, [&](int32_t a, int32_t b) {
            uint8_t *row = PenRow(bm, int32_t(by));
            for (int32_t x = a; x <= b; x++) ApplyOp(row[x], PixelOp::PenA, p);
        });
}

void RectFill(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x1 < x0 || y1 < y0 || !IsPenBitMap(rp->bitMap)) return;
    const Paint p = PaintOf(rp);
    // Only the rows that can lie on the bitmap are walked.
    const int64_t top = std::max<int64_t>(y0, -int64_t(rp->originY));
    // With originY 10 and 100 rows, y runs from -10 to 89 at most, however tall the rectangle
    // asked for.
    const int64_t bottom = std::min<int64_t>(y1, int64_t(rp->bitMap->rows) - 1 - rp->originY);
    for (int64_t y = top; y <= bottom; y++) PaintSpan(rp, y, x0, x1, p);
}
