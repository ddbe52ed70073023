// graphics on Linux: colour maps of 4-bit guns; a gun shows as its value x 17 (15 is 255).
#include <algorithm>

#include "platform/exec.h"
#include "platform/graphics.h"

// Keeps a palette as one 0x0RGB word per pen and turns entries into 24-bit colours. Single and
// bulk writes all end in SetRGB4CM, which checks the index and masks the guns, and ColorOfPen
// reads back through GetRGB4. A map and its table are two allocations, made and freed together.
ColorMap *GetColorMap(int32_t entries)
{
    if (entries < 1 || uint32_t(entries) > kMaxColors) return nullptr;
    auto *cm = static_cast<ColorMap *>(AllocVec(sizeof(ColorMap), MEMF_CLEAR));
    if (!cm) return nullptr;
    cm->colorTable = static_cast<uint16_t *>(AllocVec(uint32_t(entries) * sizeof(uint16_t), MEMF_CLEAR));
    if (!cm->colorTable) {
        FreeVec(cm);
        return nullptr;
    }
    cm->count = uint16_t(entries);
    return cm;
}

void FreeColorMap(ColorMap *cm)
{
    if (!cm) return;
    // The table goes first, as its pointer lives in the map.
    FreeVec(cm->colorTable);
    FreeVec(cm);
}

void SetRGB4CM(ColorMap *cm, int32_t n, uint32_t r, uint32_t g, uint32_t b)
{
    if (!cm || n < 0 || n >= cm->count) return;
    cm->colorTable[n] = uint16_t(((r & 15) << 8) | ((g & 15) << 4) | (b & 15));
}

void SetRGB4(ViewPort *vp, int32_t n, uint32_t r, uint32_t g, uint32_t b)
{
    if (vp) SetRGB4CM(vp->colorMap, n, r, g, b);
}

void LoadRGB4(ViewPort *vp, const uint16_t *colors, int32_t count)
{
    if (!vp || !colors) return;
    if (vp->colorMap) count = std::min<int32_t>(count, vp->colorMap->count);
    // The shifted words still carry higher bits; SetRGB4CM keeps the low four of each.
    for (int32_t n = 0; n < count; n++) SetRGB4CM(vp->colorMap, n, colors[n] >> 8, colors[n] >> 4, colors[n]);
}

int32_t GetRGB4(const ColorMap *cm, int32_t n)
{
    if (!cm || n < 0 || n >= cm->count) return -1;
    return cm->colorTable[n];
}

uint32_t ColorOfPen(const ColorMap *cm, uint32_t pen)
{
    const int32_t rgb = pen < kMaxColors ? GetRGB4(cm, int32_t(pen)) : -1;
    // A missing map or a pen outside it shows as black.
    if (rgb < 0) return 0;
    // Entry 0xF80 has guns 15, 8 and 0, giving 255, 136 and 0, so 0xFF8800.
    return ((uint32_t(rgb) >> 8 & 15) * 17) << 16 | ((uint32_t(rgb) >> 4 & 15) * 17) << 8 | (uint32_t(rgb) & 15) * 17;
}
