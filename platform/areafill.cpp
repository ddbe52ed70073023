// graphics on Linux: area fills of polygons and ellipses, and ellipse outlines. The area is
// drawn into the scratch raster as one bit a pixel (interiors even-odd, outlines added), so
// that complementing touches every pixel once; the bits are then painted through the area
// pattern and the draw mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paint.h"

namespace {

enum : uint8_t { AREA_MOVE = 1, AREA_DRAW = 2, AREA_ELLIPSE = 3, AREA_RADII = 4 };

// The largest half axis an ellipse is drawn with: beyond the 16-bit coordinates.
constexpr int64_t kMaxAxis = 65535;

int32_t Add(RastPort *rp, uint8_t kind, int32_t x, int32_t y)
{
    AreaInfo *area = rp->areaInfo;
    if (!area || area->count >= area->maxCount) return -1;
    area->vctrTbl[2 * area->count] = int16_t(std::clamp<int32_t>(x, INT16_MIN, INT16_MAX));
    area->vctrTbl[2 * area->count + 1] = int16_t(std::clamp<int32_t>(y, INT16_MIN, INT16_MAX));
    area->flagTbl[area->count++] = kind;
    return 0;
}

// Calls plot(x, y) once for each outline pixel of the first quadrant (x, y >= 0).
template <class F> void QuadrantPoints(int64_t a, int64_t b, F plot)
{
    if (a == 0 || b == 0) {
        for (int64_t x = 0; x <= a; x++)
            for (int64_t y = 0; y <= b; y++)
                if (x == 0 || y == 0) plot(x, y);
        return;
    }
    const double a2 = double(a) * a, b2 = double(b) * b;
    int64_t x = 0, y = b;
    double dx = 0, dy = 2 * a2 * y;
    double d = b2 - a2 * b + a2 / 4;
    while (dx < dy) {
        plot(x, y);
        x++;
        dx += 2 * b2;
        if (d < 0) d += dx + b2;
        else {
            y--;
            dy -= 2 * a2;
            d += dx - dy + b2;
        }
    }
    d = b2 * (x + 0.5) * (x + 0.5) + a2 * double(y - 1) * double(y - 1) - a2 * b2;
    while (y >= 0) {
        plot(x, y);
        y--;
        dy -= 2 * a2;
        if (d > 0) d += a2 - dy;
        else {
            x++;
            dx += 2 * b2;
            d += dx - dy + a2;
        }
    }
}

// Every outline pixel of the ellipse once, mirrored from the first quadrant.
template <class F> void EllipsePoints(int64_t cx, int64_t cy, int64_t a, int64_t b, F plot)
{
    QuadrantPoints(a, b, [&](int64_t x, int64_t y) {
        plot(cx + x, cy + y);
        if (x) plot(cx - x, cy + y);
        if (y) plot(cx + x, cy - y);
        if (x && y) plot(cx - x, cy - y);
    });
}

template <class F> void LinePoints(int64_t x0, int64_t y0, int64_t x1, int64_t y1, F plot)
{
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

struct Edge { int64_t x0, y0, x1, y1; };
struct Ellipse { int64_t cx, cy, a, b; };

}  // namespace

void InitArea(AreaInfo *area, void *buffer, int16_t maxVectors)
{
    *area = AreaInfo{};
    area->vctrTbl = static_cast<int16_t *>(buffer);
    area->flagTbl = static_cast<uint8_t *>(buffer) + 4 * std::max<int16_t>(maxVectors, 0);
    area->maxCount = std::max<int16_t>(maxVectors, 0);
}

void InitTmpRas(TmpRas *tmpRas, void *buffer, uint32_t size)
{
    tmpRas->rasPtr = static_cast<uint8_t *>(buffer);
    tmpRas->size = buffer ? size : 0;
}

int32_t AreaMove(RastPort *rp, int32_t x, int32_t y)
{
    if (Add(rp, AREA_MOVE, x, y) != 0) return -1;
    rp->areaInfo->firstX = int16_t(std::clamp<int32_t>(x, INT16_MIN, INT16_MAX));
    rp->areaInfo->firstY = int16_t(std::clamp<int32_t>(y, INT16_MIN, INT16_MAX));
    return 0;
}

int32_t AreaDraw(RastPort *rp, int32_t x, int32_t y)
{
    AreaInfo *area = rp->areaInfo;
    // A draw with no polygon begun starts one at the pen's first point.
    if (area && area->count > 0 && area->flagTbl[area->count - 1] != AREA_RADII) return Add(rp, AREA_DRAW, x, y);
    return AreaMove(rp, x, y);
}

int32_t AreaEllipse(RastPort *rp, int32_t cx, int32_t cy, int32_t a, int32_t b)
{
    AreaInfo *area = rp->areaInfo;
    if (!area || area->count + 2 > area->maxCount || a < 0 || b < 0) return -1;
    Add(rp, AREA_ELLIPSE, cx, cy);
    Add(rp, AREA_RADII, a, b);
    return 0;
}

int32_t AreaEnd(RastPort *rp)
{
    AreaInfo *area = rp->areaInfo;
    if (!area) return -1;
    // 1. Gather the closed polygons' edges and the ellipses, with the box they cover.
    std::vector<Edge> edges;
    std::vector<Ellipse> ellipses;
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    auto cover = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        minX = std::min(minX, x0), minY = std::min(minY, y0), maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    };
    int64_t startX = 0, startY = 0, lastX = 0, lastY = 0;
    bool open = false;
    auto close = [&]() {
        if (open && (lastX != startX || lastY != startY)) edges.push_back({lastX, lastY, startX, startY});
        open = false;
    };
    for (int16_t i = 0; i < area->count; i++) {
        const int64_t x = area->vctrTbl[2 * i], y = area->vctrTbl[2 * i + 1];
        switch (area->flagTbl[i]) {
        case AREA_MOVE:
            close();
            startX = lastX = x, startY = lastY = y, open = true;
            cover(x, y, x, y);
            break;
        case AREA_DRAW:
            edges.push_back({lastX, lastY, x, y});
            lastX = x, lastY = y;
            cover(x, y, x, y);
            break;
        case AREA_ELLIPSE:
            if (i + 1 < area->count) {
                const int64_t a = area->vctrTbl[2 * i + 2], b = area->vctrTbl[2 * i + 3];
                ellipses.push_back({x, y, a, b});
                cover(x - a, y - b, x + a, y + b);
            }
            break;
        default: break;
        }
    }
    close();
    const TmpRas *tmp = rp->tmpRas;
    area->count = 0;
    if (!tmp || !tmp->rasPtr) return -1;
    if (!IsPenBitMap(rp->bitMap) || minX > maxX) return 0;
    // 2. The box on the bitmap, in the raster port's coordinates; it must fit the scratch raster.
    const int64_t ox = rp->originX, oy = rp->originY;
    minX = std::max(minX, -ox), minY = std::max(minY, -oy);
    maxX = std::min(maxX, int64_t(rp->bitMap->bytesPerRow) - 1 - ox);
    maxY = std::min(maxY, int64_t(rp->bitMap->rows) - 1 - oy);
    if (minX > maxX || minY > maxY) return 0;
    const uint32_t w = uint32_t(maxX - minX + 1), h = uint32_t(maxY - minY + 1);
    const uint32_t rowBytes = ((w + 15) >> 4) << 1;
    if (RASSIZE(w, h) > tmp->size) return -1;
    uint8_t *bits = tmp->rasPtr;
    std::memset(bits, 0, RASSIZE(w, h));
    auto set = [&](int64_t x, int64_t y) {
        if (x < minX || x > maxX || y < minY || y > maxY) return;
        const uint64_t cx = uint64_t(x - minX);
        bits[uint64_t(y - minY) * rowBytes + (cx >> 3)] |= uint8_t(0x80 >> (cx & 7));
    };
    // 3. Interiors, row by row, between pairs of crossings (even-odd). An edge counts on the
    //    rows from its upper end to just above its lower end; an ellipse crosses a row at
    //    its centre plus and minus the same whole half width, which keeps it symmetric.
    std::vector<double> crossings;
    for (int64_t y = minY; y <= maxY; y++) {
        crossings.clear();
        for (const Edge &e : edges) {
            const int64_t top = std::min(e.y0, e.y1), bottom = std::max(e.y0, e.y1);
            if (y < top || y >= bottom) continue;
            crossings.push_back(double(e.x0) + double(y - e.y0) * double(e.x1 - e.x0) / double(e.y1 - e.y0));
        }
        for (const Ellipse &el : ellipses) {
            const int64_t dy = y - el.cy;
            if (el.b == 0 || std::llabs(dy) > el.b) continue;
            const double t = double(dy) / double(el.b);
            const int64_t half = int64_t(std::floor(double(el.a) * std::sqrt(std::max(0.0, 1 - t * t)) + 1e-9));
            crossings.push_back(double(el.cx - half));
            crossings.push_back(double(el.cx + half));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int64_t a = std::max<int64_t>(int64_t(std::ceil(crossings[i] - 1e-9)), minX);
            const int64_t b = std::min<int64_t>(int64_t(std::floor(crossings[i + 1] + 1e-9)), maxX);
            for (int64_t x = a; x <= b; x++) set(x, y);
        }
    }
    // 4. Outlines, so that the edges themselves are filled.
    for (const Edge &e : edges) LinePoints(e.x0, e.y0, e.x1, e.y1, set);
    for (const Ellipse &el : ellipses)
        EllipsePoints(el.cx, el.cy, std::min(el.a, kMaxAxis), std::min(el.b, kMaxAxis), set);
    // 5. Paint the runs of set bits.
    const Paint p = PaintOf(rp);
    for (uint32_t r = 0; r < h; r++) {
        const uint8_t *row = bits + r * rowBytes;
        uint32_t x = 0;
        while (x < w) {
            if (!((row[x >> 3] >> (7 - (x & 7))) & 1)) { x++; continue; }
            uint32_t end = x;
            while (end + 1 < w && ((row[(end + 1) >> 3] >> (7 - ((end + 1) & 7))) & 1)) end++;
            PaintSpan(rp, minY + r, minX + x, minX + end, p);
            x = end + 1;
        }
    }
    return 0;
}

void DrawEllipse(RastPort *rp, int32_t cx, int32_t cy, int32_t a, int32_t b)
{
    if (a < 0 || b < 0) return;
    const Paint p = PaintOf(rp);
    EllipsePoints(cx, cy, std::min<int64_t>(a, kMaxAxis), std::min<int64_t>(b, kMaxAxis),
                  [&](int64_t x, int64_t y) { PaintPixel(rp, x, y, true, p); });
}
