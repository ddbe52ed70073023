// Text runs: the raster port set up for a run, the run spread over its formatted
// extent by letter spacing, and its decorations.
#include <cstring>

#include "display/textruns.h"

#include "engine/lettercase.h"
#include "layout/fonts.h"
#include "layout/units.h"
#include "platform/graphics.h"

uint16_t act_spacesize;
TextFont *act_textfont;
int16_t act_textfont_height, act_textfont_baseline;

namespace {

// The decorations of the text routine, set by MyText.
int32_t bold_strikes, underline_thick, overline_thick, overline_y;

constexpr int32_t CAPS_BUFFER = 640;
uint8_t caps_buffer[CAPS_BUFFER];

// A decoration of a run h pixels high: extra strikes h / 32, lines h / 32 + 1 thick.
int32_t Strikes(int32_t size) { return size < 1 ? 0 : size / 32; }
int32_t Thickness(int32_t size) { return size < 1 ? 0 : size / 32 + 1; }

// Draws part of a run with the decorations set or without them.
void DrawPart(RastPort *rp, const uint8_t *text, int32_t count, int32_t startX, int32_t endX, int32_t y,
              int32_t spacing, bool decorated, bool moveToEnd, int32_t markPen)
{
    MyTextAsm(rp, text, count, decorated ? endX : startX, bold_strikes, decorated ? underline_thick : 0,
              decorated ? overline_thick : 0, overline_y, spacing, moveToEnd, startX, y, decorated ? markPen : 0);
}

}  // namespace

TextFont *TopazFont()
{
    static TextFont *topaz = [] {
        TextAttr a{const_cast<char *>("topaz.font"), 8, 0, FPF_ROMFONT};
        return OpenFont(&a);
    }();
    return topaz;
}

void MyText(Document *, RastPort *rp, const uint8_t *text, int32_t count, int32_t boldSize, int32_t ulSize,
            int32_t olSize, int32_t olY, int32_t spacing, int moveToEnd, int32_t markPen, int32_t startX,
            int32_t endX, int32_t y)
{
    if (boldSize || ulSize || olSize) {
        if (boldSize) bold_strikes = Strikes(boldSize);
        if (ulSize) underline_thick = Thickness(ulSize);
        if (olSize) {
            overline_thick = Thickness(olSize);
            overline_y = olY;
        }
        return;
    }
    if (!text || count <= 0) return;
    MyTextAsm(rp, text, count, endX, bold_strikes, underline_thick, overline_thick, overline_y, spacing,
              moveToEnd != 0, startX, y, markPen);
}

void MyTextLong(Document *doc, RastPort *rp, int zoomed, TFont *font, const uint8_t *text, int32_t count,
                int32_t startX, int32_t endX, uint16_t style, int32_t markPen, int32_t *penX, int32_t penY)
{
    if (count < 1) return;
    // 1. All capitals are drawn from an upper-cased copy (a run too long for it as stored).
    if ((style & FS_ALLCAPS) && count < CAPS_BUFFER) {
        for (int32_t i = 0; i < count; i++) caps_buffer[i] = LetterUpperCase(text[i]);
        text = caps_buffer;
    }
    // 2-3. The pixels to spread over the n - 1 gaps.
    const int32_t w = zoomed ? TextLength(rp, text, count) : TFontNormalLength(font, text, count, style);
    const int32_t spread = (endX - startX) - w;
    // 4. Without a font nothing is drawn; the pen still reaches the run's end.
    if (act_textfont) {
        if (spread == 0 || count < 2) {
            MyText(doc, rp, text, count, 0, 0, 0, 0, 0, 1, markPen, startX, endX, penY);
        } else {
            const int32_t per = spread / (count - 1), rem = spread % (count - 1);
            const int32_t first = rem < 0 ? -rem : rem;
            int32_t x = startX;
            if (first > 0) {
                // The first |rem| gaps take one pixel more in the spread's direction.
                DrawPart(rp, text, first, startX, startX, penY, per + (rem < 0 ? -1 : 1), false, false, 0);
                x = rp->cpX;
                // Their decorations, which the part after them does not cover.
                MyTextLikeUnderline(rp, startX, x, penY);
                MyTextLikeOverline(rp, startX, x, penY);
                if (markPen && x > startX) {
                    const uint8_t pen = rp->fgPen;
                    SetAPen(rp, uint8_t(markPen < 0 ? -markPen : markPen));
                    RectFill(rp, startX, penY + 1, x - 1, penY + 2);
                    SetAPen(rp, pen);
                }
            }
            DrawPart(rp, text + first, count - first, x, endX, penY, per, true, true, markPen);
        }
    }
    // 5. The pen stands at the run's end.
    *penX = endX;
}

void MyTextLikeUnderline(RastPort *rp, int32_t x0, int32_t x1, int32_t y)
{
    if (underline_thick < 1 || x0 >= x1) return;
    RectFill(rp, x0, y + underline_thick, x1 - 1, y + 2 * underline_thick - 1);
}

void MyTextLikeOverline(RastPort *rp, int32_t x0, int32_t x1, int32_t)
{
    if (overline_thick < 1 || x0 >= x1) return;
    RectFill(rp, x0, overline_y, x1 - 1, overline_y + overline_thick - 1);
}

void SetFontAPenSoftStyle(RastPort *rp, TextFont *font, uint8_t pen, uint32_t style)
{
    PPCSetFontAPenSoftStyle(rp, font, pen, style);
}

int32_t SetRPAttribs(Document *doc, RastPort *rp, const TextStyle *run, int32_t baseline, int allowPrintPen,
                     int32_t penX, int32_t *penY)
{
    // 1. The base font and the font drawn, at the zoom.
    TFont *base = run->font;
    TFont *drawn = GetStyleFont(doc, run);
    const bool zoomed = doc->zoom != 100;
    if (zoomed) {
        if (!base->scaledFont) OpenScaledFont(doc, base);
        if (drawn != base && !drawn->scaledFont) OpenScaledFont(doc, drawn);
    }
    TextFont *font = zoomed ? drawn->scaledFont : drawn->screenFont;
    const int32_t h = font ? (zoomed ? drawn->scaledHeight : drawn->screenHeight) : 0;
    const int32_t a = font ? (zoomed ? drawn->scaledBaseline : drawn->screenBaseline) : 0;
    const int32_t baseHeight = zoomed ? base->scaledHeight : base->screenHeight;
    const int32_t baseBaseline = zoomed ? base->scaledBaseline : base->screenBaseline;
    const int32_t baseTop = baseline - baseBaseline;
    const int32_t baseBottom = baseline + baseHeight - baseBaseline - 1;

    // 2. The pen: the run's colour, the print text pen while printing in print colours.
    const bool screenColours = !doc->print.printing || doc->print.screenColours;
    uint8_t pen = uint8_t(screenColours || !allowPrintPen ? run->colour : doc->print.textPen);
    if (!doc->print.printing && pen == 1 && (doc->display.paperPen == 1 || doc->display.paperPen == 3)) pen = 2;

    // 3. Font, pen and bold and italic in one call, then the decorations.
    SetFontAPenSoftStyle(rp, font ? font : TopazFont(), pen, uint32_t(run->softStyle & 0xFF & ~1u));
    MyText(doc, rp, nullptr, 0, (run->softStyle & FS_BOLD) ? h : -1, (run->softStyle & FS_UNDERLINE) ? h : -1,
           (run->softStyle & FS_OVERLINE) ? h : -1, baseTop, 0, 0, 0, 0, 0, 0);

    // 4. Raised and lowered text.
    int32_t y = baseline;
    if (doc->indexSettings.shiftOnly) {
        if (run->position == POS_SUPERSCRIPT) y -= h / 3;
        else if (run->position == POS_SUBSCRIPT) y += h / 3;
    } else if (run->position == POS_SUPERSCRIPT) {
        y = baseTop + a;
    } else if (run->position == POS_SUBSCRIPT) {
        y = baseBottom - h + 1 + a;
    }

    // 5. The run's globals and the pen.
    act_spacesize = uint16_t(drawn->formatWidths[CH_SPACE]);
    act_textfont = font;
    act_textfont_height = int16_t(h);
    act_textfont_baseline = int16_t(a);
    *penY = y;
    Move(rp, penX, y);
    return y + h - a - 1;
}

void FreeUsedScaledFonts(Document *doc, TextStyle *first, TextStyle *last)
{
    bool shifted = false;
    for (TextStyle *r = first; r; r = r->next) {
        CloseScaledFont(r->font);
        shifted |= r->position != POS_NORMAL;
        if (r == last) break;
    }
    if (shifted)
        for (TFont *f = doc->indexFonts; f; f = f->next) CloseScaledFont(f);
}

const uint8_t *NajdiKonecRadku(const uint8_t *text, int32_t width, TFont *font, int32_t *widthOut,
                               int32_t *lengthOut, uint16_t style)
{
    auto fits = [&](int32_t n) { return TFontFormatLength(font, text, n, style) <= width; };
    const int32_t total = int32_t(std::strlen(reinterpret_cast<const char *>(text)));
    int32_t len = -1;
    // 1. A text that ends its line with the pilcrow ends there when it fits.
    const uint8_t *mark = static_cast<const uint8_t *>(std::memchr(text, 182, size_t(total)));
    if (mark && fits(int32_t(mark - text))) {
        const int32_t n = int32_t(mark - text);
        if (widthOut) *widthOut = TFontFormatLength(font, text, n, style);
        if (lengthOut) *lengthOut = n;
        return mark + 1;
    }
    // 2. Whole words while they fit; at the text's end everything. A line never
    // runs past the pilcrow.
    const int32_t limit = mark ? int32_t(mark - text) : total;
    for (int32_t i = 0; i <= limit; i++) {
        if (i < limit && text[i] != ' ') continue;
        if (!fits(i)) break;
        len = i;
    }
    // 3. Not even the first word: characters one by one.
    if (len <= 0) {
        len = 0;
        while (len < limit && fits(len + 1)) len++;
    }
    // 5. Not one character: an empty line that makes no progress.
    if (len == 0) {
        if (widthOut) *widthOut = 0;
        if (lengthOut) *lengthOut = 0;
        return text;
    }
    // 4. The spaces after the line are skipped; those at its end do not count.
    int32_t after = len;
    while (after < total && text[after] == ' ') after++;
    int32_t shown = len;
    while (shown > 0 && text[shown - 1] == ' ') shown--;
    if (widthOut) *widthOut = TFontFormatLength(font, text, shown, style);
    if (lengthOut) *lengthOut = shown;
    return text + after;
}

void DrawFrameText(Document *doc, Frame *frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    FrameTextInfo *cap = frame->caption;
    if (!cap || !doc->win.rport) return;
    // The caption as a terminated text, whatever the record holds.
    uint8_t text[sizeof cap->text];
    std::memcpy(text, cap->text, sizeof text);
    text[sizeof text - 1] = 0;
    if (!text[0]) return;
    RastPort *rp = doc->win.rport;
    TFont *font = cap->style.font;
    // 1. Where the lines go and how many fit; a font without height draws nothing.
    const uint16_t v = cap->placement;
    if (!font || font->screenHeight == 0) return;
    const MUNIT lineHeight = PULength100(doc, int16_t(font->screenHeight), 0);
    if (v != 1 && cap->height + 2700 >= frame->height) return;
    const MUNIT available = v == 1 ? frame->height : cap->height;
    const uint32_t fit = lineHeight ? available / lineHeight : 0;
    if (fit == 0) return;
    const int32_t width = UPLength100(doc, frame->width, 1);
    uint32_t lines = 0;
    for (const uint8_t *t = text; *t && lines < fit; lines++) {
        const uint8_t *next = NajdiKonecRadku(t, width, font, nullptr, nullptr, cap->style.softStyle);
        if (next == t) break;
        t = next;
    }
    if (lines == 0) return;
    // 2. The colour: black in the document's palette (pen 1) until shapes give theirs.
    TextStyle style = cap->style;
    style.colour = 1;
    // 3. The band takes the background; the caption's attributes.
    const uint8_t background = doc->display.paperPen;
    SetAPen(rp, background);
    SetBPen(rp, background);
    SetDrMd(rp, JAM1);
    const int32_t bandRows = UPLengthZoom(doc, cap->height, 0);
    if (v == 0) RectFill(rp, x0, y0, x1, std::min(y1, y0 + bandRows - 1));
    if (v == 2) RectFill(rp, x0, std::max(y0, y1 - bandRows + 1), x1, y1);
    int32_t penY = 0;
    SetRPAttribs(doc, rp, &style, y0, 0, x0, &penY);
    // 4. The first line's place from the frame's top.
    MUNIT B = v == 0 ? 0 : v == 1 ? (frame->height - lines * lineHeight) / 2 : frame->height - lines * lineHeight;
    // 5. Each line aligned, justified lines spread by letter spacing.
    const uint8_t *t = text;
    for (uint32_t i = 0; i < lines; i++) {
        int32_t w = 0, len = 0;
        const uint8_t *next = NajdiKonecRadku(t, width, font, &w, &len, style.softStyle);
        if (next == t) break;
        const bool endsAtMark = next > t && next[-1] == 182;
        const int32_t px = _100ZoomLength(doc, w, 1);
        int32_t left = x0, right = x0 + px;
        switch (cap->align) {
        case 1: left = (x0 + x1 - px) / 2, right = left + px; break;
        case 2: left = x1 - px, right = x1; break;
        case 3:
            if (i + 1 < lines && *next && !endsAtMark) right = x1;
            break;
        }
        const int32_t baseline = y0 + UPLengthZoom(doc, B, 0) + act_textfont_baseline;
        if (style.softStyle & FS_OVERLINE) SetRPAttribs(doc, rp, &style, baseline, 0, left, &penY);
        int32_t penX = left;
        Move(rp, left, baseline);
        MyTextLong(doc, rp, doc->zoom != 100, font, t, len, left, right, style.softStyle, 0, &penX, baseline);
        B += lineHeight;
        t = next;
    }
    // 6. Back to JAM2 and the ruler's font.
    SetDrMd(rp, JAM2);
    if (doc->zoom != 100) {
        SetFont(rp, TopazFont());
        CloseScaledFont(font);
    }
}

void MyReadPixelLine8(uint8_t *const planes[8], uint8_t *pens, uint32_t width, uint32_t depth)
{
    AsmRoutinesReadPixelLine(planes, pens, width, depth);
}

void MyWritePixelLine8(uint8_t *const planes[8], const uint8_t *pens, uint32_t width, uint32_t depth)
{
    AsmRoutinesWritePixelLine(planes, pens, width, depth);
}
