// The gadget pictures: two planes (pen 1 shadow and marks, pen 2 shine, pen 3 fill), made
// from each slot's size and a short mark written in a 3 x 5 letter set of our own.
#include "shell/toolbar_images.h"

#include <cstring>
#include <vector>

#include "platform/intuition_gadgets.h"
#include "shell/toolbar.h"

namespace {

// 3 x 5 letters, a row a byte, the three low bits left to right.
struct Glyph {
    char c;
    uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {2, 5, 5, 5, 2}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'5', {7, 4, 6, 1, 6}}, {'<', {1, 3, 7, 3, 1}}, {'>', {4, 6, 7, 6, 4}},
    {'^', {0, 2, 7, 0, 0}}, {'v', {0, 0, 7, 2, 0}}, {'.', {0, 0, 0, 0, 2}},
};

const uint8_t *GlyphRows(char c)
{
    for (const Glyph &g : kGlyphs)
        if (g.c == c) return g.rows;
    return nullptr;
}

// Each slot's mark and size; slots without a picture have no mark.
struct Look {
    const char *mark;
    int16_t width, height;
};
Look LookOf(int slot)
{
    static const char *const kMarks[DOC_GADGET_SLOTS] = {
        nullptr, "NEW", "OPEN", "SAVE", "PRT", "CUT", "COPY", "PST", "UNDO", "L", "R", "C", "J",
        "0", "B", "A", "1", "1.5", "2", "TAB", "COL", "DOC", "STY", "FONT", "P", "B", "I", "U",
        "N", "SUP", "SUB", "PIC", "OBJ", "TBL", "MAC", "HELP", "v", "^", nullptr, nullptr, nullptr,
        "<", ">", "^", "v", "RMF", "ZOOM", "QUIT", "DEL", "ALL", "CASE", "ASC", "CRUL", "PRUL",
        "FIND", "GOTO", "TSTY", "OINF", "FWD", "FRNT", "DUP", "TABS", "FRMS", "PARA", "PAGE",
        "TOC", "SPEL", "INFO", "DPRF", "EPRF", nullptr,
    };
    if (slot < 0 || slot >= DOC_GADGET_SLOTS || !kMarks[slot]) return {nullptr, 0, 0};
    if (slot == SLOT_PAGE_DOWN || slot == SLOT_PAGE_UP) return {kMarks[slot], 17, 10};
    if (slot == SLOT_ARROW_LEFT || slot == SLOT_ARROW_RIGHT) return {kMarks[slot], 16, 10};
    if (slot == SLOT_ARROW_UP || slot == SLOT_ARROW_DOWN) return {kMarks[slot], 18, 10};
    // The buttons of the groups that stand two rows high are half as high.
    const bool half = (slot >= 9 && slot <= 20) || (slot >= 24 && slot <= 27) || slot == 29 || slot == 30;
    return {kMarks[slot], int16_t(half ? 18 : 22), int16_t(half ? 9 : 17)};
}

struct Picture {
    std::vector<uint16_t> planes;
    Image image{};
};

void Paint(Picture &p, const Look &look, bool selected)
{
    const int32_t w = look.width, h = look.height, words = (w + 15) / 16;
    p.planes.assign(size_t(2 * h * words), 0);
    auto pen = [&](int32_t x, int32_t y, int colour) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        for (int plane = 0; plane < 2; plane++) {
            uint16_t &word = p.planes[size_t((plane * h + y) * words + x / 16)];
            const uint16_t bit = uint16_t(0x8000u >> (x % 16));
            word = uint16_t((colour >> plane) & 1 ? word | bit : word & ~bit);
        }
    };
    // The face, then the bevel: shine above and left when raised, shadow when sunk.
    const int face = selected ? 3 : 0, light = selected ? 1 : 2, dark = selected ? 2 : 1;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) pen(x, y, face);
    for (int32_t x = 0; x < w; x++) {
        pen(x, 0, light);
        pen(x, h - 1, dark);
    }
    for (int32_t y = 0; y < h; y++) {
        pen(0, y, light);
        pen(w - 1, y, dark);
    }
    // The mark, centred; a mark wider than the face is cut at its edge.
    const int32_t n = int32_t(std::strlen(look.mark));
    const int32_t markW = n * 4 - 1;
    const int32_t x0 = (w - markW) / 2, y0 = (h - 5) / 2;
    const int ink = selected ? 2 : 1;
    for (int32_t i = 0; i < n; i++)
        if (const uint8_t *rows = GlyphRows(look.mark[i]))
            for (int32_t r = 0; r < 5; r++)
                for (int32_t c = 0; c < 3; c++)
                    if (rows[r] & (4 >> c) && x0 + i * 4 + c > 0 && x0 + i * 4 + c < w - 1)
                        pen(x0 + i * 4 + c, y0 + r, ink);
    p.image = Image{0, 0, int16_t(w), int16_t(h), 2, p.planes.data(), 3, 0, nullptr};
}

}  // namespace

const Image *DocGadgetImage(int slot, bool selected)
{
    const Look look = LookOf(slot);
    if (!look.mark) return nullptr;
    static Picture pictures[DOC_GADGET_SLOTS][2];
    Picture &p = pictures[slot][selected ? 1 : 0];
    if (p.planes.empty()) Paint(p, look, selected);
    return &p.image;
}
