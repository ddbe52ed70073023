// graphics on Linux: pen bitmaps, planar bitmaps for pictures, and the row routines.
#include <cstring>

#include "platform/exec.h"
#include "platform/graphics.h"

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
    if (bm->flags & BMF_PENS) FreeVec(bm->planes[0]);
    FreeVec(bm);
}

void InitBitMap(BitMap *bm, int8_t depth, uint16_t width, uint16_t height)
{
    *bm = BitMap{};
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
    return (bm->flags & BMF_PENS) ? bm->bytesPerRow : uint32_t(bm->bytesPerRow) * 8;
}

void AsmRoutinesReadPixelLine(PLANEPTR const planes[8], uint8_t *pens, uint32_t width, uint32_t depth)
{
    // Whole groups of 8 pixels: one byte of every plane at a time.
    const uint32_t groups = (width + 7) / 8;
    if (depth > 8) depth = 8;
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
            for (uint32_t i = 0; i < 8; i++) bits = uint8_t(bits | (((pens[g * 8 + i] >> p) & 1) << (7 - i)));
            planes[p][g] = bits;
        }
    }
}
