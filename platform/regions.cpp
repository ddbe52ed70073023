// graphics on Linux: regions as lists of disjoint rectangles. Every call that needs memory
// builds its result apart and takes it only when all of it could be had.
#include <algorithm>
#include <cstring>

#include "platform/exec.h"
#include "platform/graphics.h"

namespace {

// Keeps sets of pixels as rectangles with inclusive edges, so {5,5,5,5} is one pixel and a maximum
// below its minimum means empty. Operations that may need more rectangles gather them in a
// RectList, and Take then swaps that list into the region. Those that can only keep or shrink
// rectangles work in place and cannot fail. Rectangles stay disjoint because overlaps are cut away
// before anything is added, and the bounds are recomputed after each change.
bool Empty(const Rectangle &r) { return r.maxX < r.minX || r.maxY < r.minY; }

Rectangle Intersection(const Rectangle &a, const Rectangle &b)
{
    // Rectangles that do not meet give crossed edges, so the result must be tested with Empty or
    // handed to RectList::Add, which drops empty ones.
    return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
}

// A growing list of rectangles in memory of the allocator, so that its test switch reaches it.
struct RectList {
    // There is no destructor, and copying a list copies only the pointer. Each block must
    // therefore end in exactly one Free or in a region through Take.
    Rectangle *rects = nullptr;
    uint32_t count = 0, capacity = 0;
    bool failed = false;

    void Add(const Rectangle &r)
    {
        // A failure sticks: later calls do nothing, so callers may add freely and check failed
        // once at the end. Capacity goes 8, 16, 32 and so on.
        if (failed || Empty(r)) return;
        if (count == capacity) {
            const uint32_t grown = capacity ? capacity * 2 : 8;
            auto *more = static_cast<Rectangle *>(AllocVec(grown * sizeof(Rectangle), MEMF_ANY));
            if (!more) {
                failed = true;
                return;
            }
            if (count) std::memcpy(more, rects, count * sizeof(Rectangle));
            FreeVec(rects);
            rects = more;
            capacity = grown;
        }
        rects[count++] = r;
    }
    void Free() { FreeVec(rects); rects = nullptr; count = capacity = 0; }
};

// Adds the parts of r outside cut: up to four bands, above, below, left and right.
void AddDifference(RectList &out, const Rectangle &r, const Rectangle &cut)
{
    const Rectangle in = Intersection(r, cut);
    if (Empty(in)) {
        out.Add(r);
        return;
    }
    // The bands above and below take r's full width, those at the sides only the rows of the
    // overlap, so no two share a pixel. Cutting {3,3,5,5} from {0,0,9,9} leaves {0,0,9,2},
    // {0,6,9,9}, {0,3,2,5} and {6,3,9,5}.
    if (r.minY < in.minY) out.Add({r.minX, r.minY, r.maxX, int16_t(in.minY - 1)});
    if (in.maxY < r.maxY) out.Add({r.minX, int16_t(in.maxY + 1), r.maxX, r.maxY});
    if (r.minX < in.minX) out.Add({r.minX, in.minY, int16_t(in.minX - 1), in.maxY});
    if (in.maxX < r.maxX) out.Add({int16_t(in.maxX + 1), in.minY, r.maxX, in.maxY});
}

void UpdateBounds(Region *region)
{
    if (region->count == 0) {
        region->bounds = {0, 0, -1, -1};
        return;
    }
    Rectangle b = region->rects[0];
    for (uint32_t i = 1; i < region->count; i++) {
        const Rectangle &r = region->rects[i];
        b = {std::min(b.minX, r.minX), std::min(b.minY, r.minY), std::max(b.maxX, r.maxX), std::max(b.maxY, r.maxY)};
    }
    region->bounds = b;
}

// Ownership of the list's block passes to the region, so the caller must not free the list after
// success. On failure the list is freed and the region is untouched.
bool Take(Region *region, RectList &list)
{
    if (list.failed) {
        list.Free();
        return false;
    }
    FreeVec(region->rects);
    region->rects = list.rects;
    region->count = list.count;
    region->capacity = list.capacity;
    UpdateBounds(region);
    return true;
}

// The rectangles of region minus rect.
RectList Without(const Region *region, const Rectangle &cut)
{
    RectList out;
    for (uint32_t i = 0; i < region->count; i++) AddDifference(out, region->rects[i], cut);
    return out;
}

}  // namespace

Region *NewRegion()
{
    auto *region = static_cast<Region *>(AllocVec(sizeof(Region), MEMF_CLEAR));
    // Cleared memory alone would give the bounds {0,0,0,0}, which is one pixel and not empty.
    if (region) region->bounds = {0, 0, -1, -1};
    return region;
}

void DisposeRegion(Region *region)
{
    if (!region) return;
    FreeVec(region->rects);
    FreeVec(region);
}

void ClearRegion(Region *region)
{
    if (!region) return;
    // The block stays with the region until Take replaces it or DisposeRegion frees it.
    region->count = 0;
    UpdateBounds(region);
}

bool OrRectRegion(Region *region, const Rectangle *rect)
{
    // 1. What the region already covers is cut out of the rectangle.
    if (!region || !rect) return false;
    if (Empty(*rect)) return true;
    RectList pieces;
    pieces.Add(*rect);
    // Each round cuts one region rectangle out of all remaining pieces. With {0,0,9,9} in the
    // region, adding {5,0,14,9} leaves the piece {10,0,14,9}.
    for (uint32_t i = 0; i < region->count && !pieces.failed; i++) {
        RectList next;
        for (uint32_t k = 0; k < pieces.count; k++) AddDifference(next, pieces.rects[k], region->rects[i]);
        pieces.Free();
        // The copy hands next's block over to pieces, along with its failed mark, which ends the
        // loop.
        pieces = next;
    }
    // 2. The rest joins the region's rectangles.
    RectList all;
    for (uint32_t i = 0; i < region->count; i++) all.Add(region->rects[i]);
    for (uint32_t k = 0; k < pieces.count; k++) all.Add(pieces.rects[k]);
    const bool failed = pieces.failed;
    pieces.Free();
    // The second list may have been built without trouble from incomplete pieces; passing the
    // failure on makes Take refuse it.
    if (failed) all.failed = true;
    return Take(region, all);
}

void AndRectRegion(Region *region, const Rectangle *rect)
{
    if (!region || !rect) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < region->count; i++) {
        const Rectangle in = Intersection(region->rects[i], *rect);
        // kept never passes i, so a write cannot overwrite a rectangle that is still to be read.
        if (!Empty(in)) region->rects[kept++] = in;
    }
    region->count = kept;
    UpdateBounds(region);
}

bool ClearRectRegion(Region *region, const Rectangle *rect)
{
    if (!region || !rect) return false;
    RectList out = Without(region, *rect);
    return Take(region, out);
}

bool OrRegionRegion(const Region *src, Region *dest)
{
    // Built on a copy so that a failure half-way leaves dest as it was.
    if (!src || !dest) return false;
    // The copy starts without a block of its own; sharing dest's would let Take free it.
    Region work{dest->bounds, nullptr, 0, 0};
    RectList copy;
    for (uint32_t i = 0; i < dest->count; i++) copy.Add(dest->rects[i]);
    if (!Take(&work, copy)) return false;
    for (uint32_t i = 0; i < src->count; i++)
        if (!OrRectRegion(&work, &src->rects[i])) {
            FreeVec(work.rects);
            return false;
        }
    // The old block goes only after src has been read to its end, so src and dest may be the same
    // region. The assignment then makes dest the owner of work's block.
    FreeVec(dest->rects);
    *dest = work;
    return true;
}

bool AndRegionRegion(const Region *src, Region *dest)
{
    if (!src || !dest) return false;
    RectList out;
    // Both regions are disjoint in themselves, so the overlaps of all pairs are disjoint too;
    // pairs that do not meet are dropped by Add.
    for (uint32_t i = 0; i < dest->count; i++)
        for (uint32_t k = 0; k < src->count; k++) out.Add(Intersection(dest->rects[i], src->rects[k]));
    return Take(dest, out);
}

bool ClearRegionRegion(const Region *src, Region *dest)
{
    if (!src || !dest) return false;
    RectList left;
    for (uint32_t i = 0; i < dest->count; i++) left.Add(dest->rects[i]);
    // Every rectangle of src is cut from what the earlier ones left, on a copy, so dest keeps its
    // contents if memory runs out.
    for (uint32_t k = 0; k < src->count && !left.failed; k++) {
        RectList next;
        for (uint32_t i = 0; i < left.count; i++) AddDifference(next, left.rects[i], src->rects[k]);
        left.Free();
        left = next;
    }
    return Take(dest, left);
}

void TranslateRegion(Region *region, int32_t dx, int32_t dy)
{
    // Rectangles are kept within the 16-bit range; what moves beyond it is dropped.
    if (!region) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < region->count; i++) {
        const Rectangle &r = region->rects[i];
        // The sums are made in 64 bits so that a large offset cannot overflow. Moving
        // {32760,0,32767,9} right by 5 gives {32765,0,32767,9}, by 10 nothing; the part cut off
        // does not return when moved back.
        const int64_t x0 = std::max<int64_t>(int64_t(r.minX) + dx, INT16_MIN), y0 = std::max<int64_t>(int64_t(r.minY) + dy, INT16_MIN);
        const int64_t x1 = std::min<int64_t>(int64_t(r.maxX) + dx, INT16_MAX), y1 = std::min<int64_t>(int64_t(r.maxY) + dy, INT16_MAX);
        if (x0 <= x1 && y0 <= y1) region->rects[kept++] = {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)};
    }
    region->count = kept;
    UpdateBounds(region);
}

bool RegionHasPoint(const Region *region, int32_t x, int32_t y)
{
    if (!region) return false;
    for (uint32_t i = 0; i < region->count; i++) {
        const Rectangle &r = region->rects[i];
        if (x >= r.minX && x <= r.maxX && y >= r.minY && y <= r.maxY) return true;
    }
    return false;
}
