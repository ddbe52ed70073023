// graphics on Linux: blits between bitmaps of pens or planes, and scrolling.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/paint.h"

namespace {

// The result of the minterm for each bit of source s and destination d.
inline uint8_t Minterm(uint8_t m, uint8_t s, uint8_t d)
{
    uint8_t r = 0;
    if (m & 0x80) r |= s & d;
    if (m & 0x40) r |= s & ~d;
    if (m & 0x20) r |= ~s & d;
    if (m & 0x10) r |= ~s & ~d;
    return r;
}

void ReadRow(const BitMap *bm, int32_t x, int32_t y, int32_t count, uint8_t *out)
{
    if (IsPenBitMap(bm)) {
        const uint8_t m = DepthMask(bm);
        const uint8_t *row = PenRow(bm, y) + x;
        for (int32_t i = 0; i < count; i++) out[i] = row[i] & m;
        return;
    }
    std::memset(out, 0, size_t(count));
    for (uint32_t plane = 0; plane < bm->depth && plane < 8; plane++) {
        const uint8_t *row = bm->planes[plane];
        if (!row) continue;
        row += uint32_t(y) * bm->bytesPerRow;
        for (int32_t i = 0; i < count; i++) {
            const uint32_t px = uint32_t(x + i);
            out[i] |= uint8_t(((row[px >> 3] >> (7 - (px & 7))) & 1) << plane);
        }
    }
}

void WritePlanarRow(BitMap *bm, int32_t x, int32_t y, int32_t count, const uint8_t *pens, uint8_t mask)
{
    for (uint32_t plane = 0; plane < bm->depth && plane < 8; plane++) {
        uint8_t *row = bm->planes[plane];
        if (!row || !(mask & (1u << plane))) continue;
        row += uint32_t(y) * bm->bytesPerRow;
        for (int32_t i = 0; i < count; i++) {
            const uint32_t px = uint32_t(x + i);
            const uint8_t bit = uint8_t(0x80 >> (px & 7));
            if ((pens[i] >> plane) & 1) row[px >> 3] |= bit;
            else row[px >> 3] &= uint8_t(~bit);
        }
    }
}

// The pixel columns and rows of a bitmap of either kind.
int64_t Columns(const BitMap *bm) { return BitMapWidth(bm); }
bool Usable(const BitMap *bm) { return bm && (IsPenBitMap(bm) || (!(bm->flags & BMF_PENS) && bm->depth > 0)); }

// Copies a box from src to dest through the minterm and mask, clipped to both bitmaps and,
// with a clip region, to it (bitmap coordinates). Rows are taken in the order that keeps an
// overlapping copy within one bitmap intact. Returns whether anything was written.
bool Blit(const BitMap *src, int64_t sx, int64_t sy, BitMap *dest, int64_t dx, int64_t dy, int64_t w, int64_t h,
          uint8_t minterm, uint8_t mask, const Region *clip)
{
    // 1. Clip the box to the source and the destination bitmap.
    if (!Usable(src) || !Usable(dest)) return false;
    auto cut = [&](int64_t &s, int64_t &d, int64_t &n, int64_t srcLimit, int64_t destLimit) {
        const int64_t lead = std::max({int64_t(0), -s, -d});
        s += lead, d += lead, n -= lead;
        n = std::min({n, srcLimit - s, destLimit - d});
    };
    cut(sx, dx, w, Columns(src), Columns(dest));
    cut(sy, dy, h, src->rows, dest->rows);
    mask &= DepthMask(dest);
    if (w <= 0 || h <= 0 || mask == 0) return false;
    if (IsPenBitMap(dest) && dest->changes) {
        if (!clip) NoteChange(dest, int32_t(dx), int32_t(dy), int32_t(dx + w - 1), int32_t(dy + h - 1));
        else
            for (uint32_t k = 0; k < clip->count; k++) {
                const Rectangle &c = clip->rects[k];
                NoteChange(dest, int32_t(std::max<int64_t>(dx, c.minX)), int32_t(std::max<int64_t>(dy, c.minY)),
                           int32_t(std::min<int64_t>(dx + w - 1, c.maxX)), int32_t(std::min<int64_t>(dy + h - 1, c.maxY)));
            }
    }
    // 2. Row by row, bottom up when the copy moves down within one bitmap.
    std::vector<uint8_t> s(static_cast<size_t>(w)), d(static_cast<size_t>(w));
    const bool up = src == dest && dy > sy;
    for (int64_t i = 0; i < h; i++) {
        const int64_t r = up ? h - 1 - i : i;
        ReadRow(src, int32_t(sx), int32_t(sy + r), int32_t(w), s.data());
        const int64_t row = dy + r;
        if (IsPenBitMap(dest)) {
            uint8_t *out = PenRow(dest, int32_t(row));
            auto put = [&](int32_t a, int32_t b) {
                if (minterm == 0xC0 && mask == DepthMask(dest)) {
                    std::memcpy(out + a, s.data() + (a - dx), size_t(b - a + 1));
                    return;
                }
                for (int32_t x = a; x <= b; x++) {
                    const uint8_t v = Minterm(minterm, s[size_t(x - dx)], out[x]);
                    out[x] = uint8_t(((out[x] & ~mask) | (v & mask)) & DepthMask(dest));
                }
            };
            if (!clip) {
                put(int32_t(dx), int32_t(dx + w - 1));
                continue;
            }
            for (uint32_t k = 0; k < clip->count; k++) {
                const Rectangle &c = clip->rects[k];
                if (row < c.minY || row > c.maxY) continue;
                const int64_t a = std::max<int64_t>(dx, c.minX), b = std::min<int64_t>(dx + w - 1, c.maxX);
                if (a <= b) put(int32_t(a), int32_t(b));
            }
            continue;
        }
        // 3. A planar destination: read, combine, and write back the masked planes.
        ReadRow(dest, int32_t(dx), int32_t(row), int32_t(w), d.data());
        for (int64_t x = 0; x < w; x++) {
            if (clip && !RegionHasPoint(clip, dx + x, row)) continue;
            d[size_t(x)] = uint8_t((d[size_t(x)] & ~mask) | (Minterm(minterm, s[size_t(x)], d[size_t(x)]) & mask));
        }
        WritePlanarRow(dest, int32_t(dx), int32_t(row), int32_t(w), d.data(), mask);
    }
    return true;
}

void FillPenB(RastPort *rp, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const Paint p = {PixelOp::PenB, PixelOp::PenB, rp->fgPen, rp->bgPen, uint8_t(rp->mask & DepthMask(rp->bitMap))};
    for (int64_t y = y0; y <= y1; y++)
        ForClippedSpans(rp, y, x0, x1, [&](int32_t a, int32_t b) {
            uint8_t *row = PenRow(rp->bitMap, int32_t(y));
            for (int32_t x = a; x <= b; x++) ApplyOp(row[x], PixelOp::PenB, p);
        });
}

}  // namespace

int32_t BltBitMap(const BitMap *src, int32_t xSrc, int32_t ySrc, BitMap *dest, int32_t xDest, int32_t yDest,
                  int32_t width, int32_t height, uint8_t minterm, uint8_t mask, uint8_t *)
{
    if (!Blit(src, xSrc, ySrc, dest, xDest, yDest, width, height, minterm, mask, nullptr)) return 0;
    return std::popcount(unsigned(mask & DepthMask(dest)));
}

void BltBitMapRastPort(const BitMap *src, int32_t xSrc, int32_t ySrc, RastPort *dest, int32_t xDest,
                       int32_t yDest, int32_t width, int32_t height, uint8_t minterm)
{
    Blit(src, xSrc, ySrc, dest->bitMap, int64_t(xDest) + dest->originX, int64_t(yDest) + dest->originY, width,
         height, minterm, dest->mask, dest->clip);
}

void ClipBlit(RastPort *src, int32_t xSrc, int32_t ySrc, RastPort *dest, int32_t xDest, int32_t yDest,
              int32_t width, int32_t height, uint8_t minterm)
{
    Blit(src->bitMap, int64_t(xSrc) + src->originX, int64_t(ySrc) + src->originY, dest->bitMap,
         int64_t(xDest) + dest->originX, int64_t(yDest) + dest->originY, width, height, minterm, dest->mask,
         dest->clip);
}

void ScrollRaster(RastPort *rp, int32_t dx, int32_t dy, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // 1. The rectangle on the bitmap.
    BitMap *bm = rp->bitMap;
    if (!IsPenBitMap(bm) || (dx == 0 && dy == 0)) return;
    const int64_t left = std::max<int64_t>(int64_t(x0) + rp->originX, 0);
    const int64_t top = std::max<int64_t>(int64_t(y0) + rp->originY, 0);
    const int64_t right = std::min<int64_t>(int64_t(x1) + rp->originX, bm->bytesPerRow - 1);
    const int64_t bottom = std::min<int64_t>(int64_t(y1) + rp->originY, bm->rows - 1);
    if (right < left || bottom < top) return;
    const int64_t w = right - left + 1, h = bottom - top + 1;
    const int64_t adx = dx < 0 ? -int64_t(dx) : dx, ady = dy < 0 ? -int64_t(dy) : dy;
    // 2. What stays inside moves by -dx, -dy, as far as the clip lets it be written.
    if (adx < w && ady < h)
        Blit(bm, left + std::max<int64_t>(dx, 0), top + std::max<int64_t>(dy, 0), bm, left + std::max<int64_t>(-dx, 0),
             top + std::max<int64_t>(-dy, 0), w - adx, h - ady, 0xC0, rp->mask, rp->clip);
    // 3. The strips it leaves take pen B: the rows, then the columns beside what moved.
    const int64_t ry0 = dy > 0 ? std::max(top, bottom - ady + 1) : top;
    const int64_t ry1 = dy > 0 ? bottom : std::min(bottom, top + ady - 1);
    if (ady > 0) FillPenB(rp, left, ry0, right, ry1);
    if (adx > 0) {
        const int64_t cx0 = dx > 0 ? std::max(left, right - adx + 1) : left;
        const int64_t cx1 = dx > 0 ? right : std::min(right, left + adx - 1);
        FillPenB(rp, cx0, top, cx1, bottom);
    }
    // 4. With a clip, what moved in from hidden parts is damage: the visible part of the
    //    rectangle minus where visible pixels went and minus the strips just filled.
    if (!rp->clip || !rp->damage) return;
    const Rectangle box = {int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
    const Rectangle kept = {int16_t(std::max<int64_t>(left, left - dx)), int16_t(std::max<int64_t>(top, top - dy)),
                            int16_t(std::min<int64_t>(right, right - dx)), int16_t(std::min<int64_t>(bottom, bottom - dy))};
    Region *visible = NewRegion(), *moved = NewRegion();
    bool ok = visible && moved && OrRegionRegion(rp->clip, visible);
    if (ok) {
        AndRectRegion(visible, &box);
        ok = OrRegionRegion(visible, moved);
    }
    if (ok) {
        TranslateRegion(moved, -int64_t(dx), -int64_t(dy));
        AndRectRegion(visible, &kept);
        ok = ClearRegionRegion(moved, visible);
    }
    if (ok) {
        for (uint32_t i = 0; i < visible->count; i++) {
            const Rectangle &r = visible->rects[i];
            FillPenB(rp, r.minX, r.minY, r.maxX, r.maxY);
        }
        TranslateRegion(visible, -int64_t(rp->originX), -int64_t(rp->originY));
        ok = OrRegionRegion(visible, rp->damage);
    }
    // Without memory for the damage, the whole rectangle counts as damaged.
    if (!ok) {
        const Rectangle whole = {int16_t(left - rp->originX), int16_t(top - rp->originY), int16_t(right - rp->originX),
                                 int16_t(bottom - rp->originY)};
        OrRectRegion(rp->damage, &whole);
    }
    DisposeRegion(visible);
    DisposeRegion(moved);
}
