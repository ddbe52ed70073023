// graphics on Linux: text in a raster port's font with its soft styles, and the program's
// small routines for styled runs, complemented rectangles and pixel rows.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/paint.h"

namespace {

constexpr uint8_t kSoftStyles = FSF_BOLD | FSF_ITALIC | FSF_UNDERLINED;

int32_t Advance(const TextFont *f, uint8_t c, int16_t spacing)
{
    return int32_t(f->charKern[c]) + f->charSpace[c] + spacing;
}

// Italic leans the rows: each two rows above the baseline one column further right, those
// below it to the left.
int64_t Lean(int64_t row, int64_t baseline)
{
    const int64_t d = baseline - row;
    return d >= 0 ? d / 2 : -((-d + 1) / 2);
}

}  // namespace

void SetFont(RastPort *rp, TextFont *font)
{
    if (!font) return;
    rp->font = font;
    rp->txHeight = font->ySize;
    rp->txWidth = font->xSize;
    rp->txBaseline = font->baseline;
}

uint32_t AskSoftStyle(RastPort *rp) { return rp->font ? uint32_t(kSoftStyles & ~rp->font->style) : 0; }

uint32_t SetSoftStyle(RastPort *rp, uint32_t style, uint32_t enable)
{
    enable &= AskSoftStyle(rp);
    rp->algoStyle = uint8_t((rp->algoStyle & ~enable) | (style & enable));
    return rp->algoStyle | (rp->font ? rp->font->style : 0);
}

int32_t TextLength(RastPort *rp, const uint8_t *text, int32_t count)
{
    if (!rp->font || !text) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < count; i++) sum += Advance(rp->font, text[i], rp->txSpacing);
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void Text(RastPort *rp, const uint8_t *text, int32_t count)
{
    TextFont *font = rp->font;
    if (!font || !text || count <= 0) return;
    // 1. Where each character goes, and the box of the cells and of all ink.
    const bool bold = rp->algoStyle & FSF_BOLD, italic = rp->algoStyle & FSF_ITALIC;
    const bool underline = rp->algoStyle & FSF_UNDERLINED;
    const int64_t startX = rp->cpX, baseY = rp->cpY, top = baseY - font->baseline;
    int64_t x0 = startX, x1 = startX - 1, y0 = top, y1 = std::max<int64_t>(top + font->ySize - 1, baseY + 1);
    int64_t penX = startX;
    for (int32_t i = 0; i < count; penX += Advance(font, text[i], rp->txSpacing), i++) {
        const FontGlyph *g = FontGlyphOf(font, text[i]);
        if (!g || !g->width || !g->height) continue;
        const int64_t gy0 = top + g->top, gy1 = gy0 + g->height - 1;
        const int64_t lean0 = italic ? Lean(gy1 - top, font->baseline) : 0, lean1 = italic ? Lean(gy0 - top, font->baseline) : 0;
        x0 = std::min(x0, penX + g->left + lean0);
        x1 = std::max(x1, penX + g->left + g->width - 1 + (bold ? 1 : 0) + lean1);
        y0 = std::min(y0, gy0), y1 = std::max(y1, gy1);
    }
    const int64_t endX = penX;
    const int64_t cellX0 = std::min(startX, endX), cellX1 = std::max(startX, endX) - 1;
    const int64_t cellY0 = top, cellY1 = top + font->ySize - 1;
    x0 = std::min(x0, cellX0), x1 = std::max(x1, cellX1);
    rp->cpX = int16_t(std::clamp<int64_t>(endX, INT16_MIN, INT16_MAX));
    // 2. Only the part on the bitmap matters: the ink is gathered there, one byte a pixel.
    const BitMap *bm = rp->bitMap;
    if (!IsPenBitMap(bm)) return;
    x0 = std::max<int64_t>(x0, -int64_t(rp->originX)), y0 = std::max<int64_t>(y0, -int64_t(rp->originY));
    x1 = std::min<int64_t>(x1, int64_t(bm->bytesPerRow) - 1 - rp->originX);
    y1 = std::min<int64_t>(y1, int64_t(bm->rows) - 1 - rp->originY);
    if (x1 < x0 || y1 < y0) return;
    const int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint8_t> ink(static_cast<size_t>(w * h));
    auto set = [&](int64_t px, int64_t py) {
        if (px >= x0 && px <= x1 && py >= y0 && py <= y1) ink[size_t((py - y0) * w + (px - x0))] = 1;
    };
    penX = startX;
    for (int32_t i = 0; i < count; penX += Advance(font, text[i], rp->txSpacing), i++) {
        const FontGlyph *g = FontGlyphOf(font, text[i]);
        if (!g) continue;
        for (int64_t r = 0; r < g->height; r++) {
            const int64_t py = top + g->top + r;
            if (py < y0 || py > y1) continue;
            const int64_t gx = penX + g->left + (italic ? Lean(py - top, font->baseline) : 0);
            const uint8_t *src = g->pixels + r * g->width;
            uint8_t *dst = ink.data() + (py - y0) * w;
            // The glyph's columns that lie in the box.
            const int64_t c0 = std::max<int64_t>(0, x0 - gx), c1 = std::min<int64_t>(g->width - 1, x1 - gx);
            uint8_t *__restrict d = dst + (gx - x0);
            const uint8_t *__restrict from = src;
            for (int64_t c = c0; c <= c1; c++) d[c] |= uint8_t(from[c] != 0);
        }
    }
    // Bold smears the ink one pixel right, but never into a gap of one pixel: counters
    // and the space between letters stay open, so small fonts stay legible. From the
    // right, so that each test reads the row as it was before smearing.
    if (bold)
        for (int64_t r = 0; r < h; r++) {
            uint8_t *row = ink.data() + r * w;
            for (int64_t x = w - 2; x >= 0; x--)
                if (row[x] && !row[x + 1] && (x + 2 >= w || !row[x + 2])) row[x + 1] = 1;
        }
    if (underline)
        for (int64_t px = cellX0; px <= cellX1; px++) set(px, baseY + 1);
    // 3. Paint: inside the cells every pixel by its ink, outside them only the ink.
    const Paint p = PaintOf(rp);
    for (int64_t py = y0; py <= y1; py++) {
        const uint8_t *row = ink.data() + (py - y0) * w;
        const bool cellRow = py >= cellY0 && py <= cellY1;
        const int64_t by = py + rp->originY;
        ForClippedSpans(rp, by, x0 + rp->originX, x1 + rp->originX, [&](int32_t a, int32_t b) {
            uint8_t *out = PenRow(bm, int32_t(by));
            if (p.off == PixelOp::Skip && p.on == PixelOp::PenA) {
                // The common case, plain text in pen A, in one pass the compiler can widen.
                const uint8_t keep = uint8_t(~p.mask), pen = uint8_t(p.penA & p.mask);
                const uint8_t *__restrict in = row + (a - rp->originX - x0);
                uint8_t *__restrict to = out + a;
                for (int32_t i = 0; i <= b - a; i++) {
                    const uint8_t m = uint8_t(-in[i]);   // ink is 0 or 1: no branch on it
                    to[i] = uint8_t((to[i] & ~(m & ~keep)) | (pen & m));
                }
                return;
            }
            for (int32_t bx = a; bx <= b; bx++) {
                const int64_t px = bx - rp->originX;
                const bool on = row[px - x0];
                if (on) ApplyOp(out[bx], p.on, p);
                else if (cellRow && px >= cellX0 && px <= cellX1) ApplyOp(out[bx], p.off, p);
            }
        });
    }
}

void PPCSetFontAPenSoftStyle(RastPort *rp, TextFont *font, uint8_t pen, uint32_t style)
{
    SetFont(rp, font);
    SetAPen(rp, pen);
    SetSoftStyle(rp, style, AskSoftStyle(rp));
}

void MyTextAsm(RastPort *rp, const uint8_t *text, int32_t count, int32_t endX, int32_t strikes, int32_t ulThick,
               int32_t olThick, int32_t olY, int32_t spacing, bool moveToEnd, int32_t startX, int32_t y,
               int32_t markPen)
{
    // 1. The text, once more for every extra strike, from the furthest right back to the start.
    rp->txSpacing = int16_t(std::clamp<int32_t>(spacing, INT16_MIN, INT16_MAX));
    for (int32_t k = std::max(strikes, 0); k >= 0; k--) {
        Move(rp, int64_t(startX) + k > INT32_MAX ? INT32_MAX : startX + k, y);
        Text(rp, text, count);
    }
    rp->txSpacing = 0;
    // 2. Decorations and the spelling mark over start x .. end x - 1.
    if (endX > startX) {
        const int64_t last = int64_t(endX) - 1;
        if (ulThick > 0) RectFill(rp, startX, int32_t(std::min<int64_t>(int64_t(y) + ulThick, INT32_MAX)), int32_t(last),
                                  int32_t(std::min<int64_t>(int64_t(y) + 2 * int64_t(ulThick) - 1, INT32_MAX)));
        if (olThick > 0) RectFill(rp, startX, olY, int32_t(last), int32_t(std::min<int64_t>(int64_t(olY) + olThick - 1, INT32_MAX)));
        const int64_t mark = std::llabs(int64_t(markPen));
        if (mark != 0) {
            const uint8_t pen = rp->fgPen;
            SetAPen(rp, uint8_t(mark));
            RectFill(rp, startX, int32_t(std::min<int64_t>(int64_t(y) + 1, INT32_MAX)), int32_t(last),
                     int32_t(std::min<int64_t>(int64_t(y) + 2, INT32_MAX)));
            SetAPen(rp, pen);
        }
    }
    // 3. The pen to the run's end.
    if (moveToEnd) Move(rp, endX, y);
}

void PPCFillRect(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x1 < x0 || y1 < y0) return;
    SetWriteMask(rp, 3);
    SetDrMd(rp, COMPLEMENT);
    RectFill(rp, x0, y0, x1, y1);
    SetDrMd(rp, JAM1);
    SetWriteMask(rp, 0xFF);
}
