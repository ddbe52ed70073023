// Line drawing: one formatted line into the window, through the off-screen drawing
// layer when its band fits, with its runs placed from a running total in format
// units so that rounding never accumulates along the line.
#include <algorithm>
#include <cstring>

#include "display/linedraw.h"

#include "display/frames.h"
#include "display/textruns.h"
#include "display/view.h"
#include "engine/lettercase.h"
#include "engine/prefs.h"
#include "engine/textstore.h"
#include "layout/fields.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "platform/graphics.h"
#include "platform/layers.h"
#include "spelling/glue.h"

// Draws one formatted line of a document, plus its borders, column lines, misspelling marks, block
// highlight and cursor. DrawLine fixes the line's box and slack, then walks its bytes: printable
// ones gather until flush draws them as one piece, while bytes below 33 go through DrawSpecChar,
// and both advance the same LineState. The highlight is gathered as one pixel range and
// complemented only after the text has reached the window, and the cursor comes last, once the
// clip regions are undone. The arrays here hold the ranges checkdrawnword searches, so it must be
// called with the line before it is asked about positions.
MemoryBlock *mbs[WRONG_RANGES + 1][2];
// Row i pairs with row i of mbs: [i][0] is the first marked position and [i][1] the one after the
// last. The list ends at the first row whose start block is null.
uint32_t offsets[WRONG_RANGES + 1][2];
// While this is zero checkdrawnword answers 0 without searching the ranges.
int16_t existwrongwords;

Layer_Info *ShowLayInfo;
// When null, DrawLine draws straight into the window under a clip region for the band.
Layer *ShowLayer;
BitMap *ShowBitMap;

namespace {

// DrawLine tests bandR - bandL < LAYER_W - 1, and the width is that difference plus one, so the
// widest band sent through the layer is 799 pixels and the tallest 143 rows.
constexpr int32_t LAYER_W = 800, LAYER_H = 144;

// The result is narrowed to 16 bits, the size of the Rectangle fields and cursor coordinates it
// ends up in.
int16_t UTPx(const Document *doc, MUNIT x) { return UnitToPointNoCheck(doc, x, 1); }
int16_t UTPy(const Document *doc, MUNIT y) { return UnitToPointNoCheck(doc, y, 0); }

// The line's drawing state, shared by the walk and the special bytes.
struct LineState {
    Document *doc;
    RastPort *rp;
    const TextStyle *run;
    int32_t x0, right, top, bottom, baseline;   // pixels (shifted into the layer when it is used)
    // Text, tabs and spaces add to this total and then derive penX from it again. Code that moves
    // penX must keep X in step, or the next piece of text jumps back.
    int32_t X;                                  // format units from the line start
    int32_t penX, penY;
    bool draw, highlighted;
    // An empty range is stored reversed: DrawLine starts hlStart at the right limit and hlEnd at
    // the left one, so the first Widen sets both.
    int32_t hlStart, hlEnd;
    int32_t leftLimit, rightLimit;
};

// Grows the highlight to cover a..b, both ends included, after clamping to the limits. With limits
// 10 and 200 the range starts as 200..10; Widen(5, 60) makes it 10..60, and Widen(61, 90) then
// makes it 10..90.
void Widen(LineState &s, int32_t a, int32_t b)
{
    s.hlStart = std::min(s.hlStart, std::max(a, s.leftLimit));
    s.hlEnd = std::max(s.hlEnd, std::min(b, s.rightLimit));
}

// Printing without screen colours uses the print text pen for every run. On screen, pen 1 is
// replaced by 2 when the paper pen is 1 or 3; in print it is left alone.
uint8_t RunPen(const Document *doc, const TextStyle *run)
{
    const bool screenColours = !doc->print.printing || doc->print.screenColours;
    uint8_t pen = uint8_t(screenColours ? run->colour : doc->print.textPen);
    if (!doc->print.printing && pen == 1 && (doc->display.paperPen == 1 || doc->display.paperPen == 3)) pen = 2;
    return pen;
}

// A mark in the ruler's font: "»" for a tab, "¶" for a paragraph end.
void DrawMark(LineState &s, uint8_t mark, bool bold)
{
    TextFont *topaz = TopazFont();
    SetFontAPenSoftStyle(s.rp, topaz, s.doc->display.paperPen == 0 ? 3 : 0, bold ? FSF_BOLD : 0);
    Move(s.rp, s.penX, s.penY);
    Text(s.rp, &mark, 1);
    // The mark changed the font, pen and style of the rastport. The rest of the run relies on
    // them, so they are set back here, with the lowest style bit left out.
    SetFontAPenSoftStyle(s.rp, act_textfont ? act_textfont : topaz, RunPen(s.doc, s.run),
                         uint32_t(s.run->softStyle & 0xFF & ~1u));
}

// Bytes below 33 and fields.
void DrawSpecChar(LineState &s, uint8_t byte, int32_t target, Paragraph *para)
{
    TextFont *topaz = TopazFont();
    // Returning here leaves X and the pen unmoved, so the byte takes no room at all.
    if (!topaz || topaz->xSize < 1) return;
    const int32_t oldPenX = s.penX;
    const bool showCodes = s.doc->viewOptions.showCodes && !s.doc->print.printing;
    switch (byte) {
    case CH_TAB: {
        // A target behind the current place would move the pen backwards, so such a tab is
        // ignored. A target equal to X is let through and gives a tab of no width.
        if (target < s.X) return;
        const int32_t newX = s.x0 + _100ZoomLength(s.doc, target, 1);
        if (s.draw && s.penX <= s.right) {
            MyTextLikeUnderline(s.rp, s.penX, std::min(newX, s.right + 1), s.penY);
            MyTextLikeOverline(s.rp, s.penX, std::min(newX, s.right + 1), s.penY);
        }
        if (s.draw && showCodes) DrawMark(s, 0xBB, false);
        s.penX = newX;
        s.X = target;
        break;
    }
    case CH_LINEEND:
    case CH_PAGEEND:
    case CH_HYPHENBREAK: {
        if (s.draw && showCodes) DrawMark(s, 0xB6, byte == CH_PAGEEND);
        // The pen moves by the mark's width even when codes are hidden or nothing is drawn. That
        // gives a highlighted paragraph end a visible width; X gets the same width converted back
        // from the zoom.
        s.penX += topaz->xSize;
        s.X += _Zoom100Length(s.doc, int16_t(topaz->xSize), 1);
        break;
    }
    case CH_SPACE: {
        if (target <= s.X) return;
        const int32_t newX = s.x0 + _100ZoomLength(s.doc, target, 1);
        if (s.draw && s.penX <= s.right) {
            MyTextLikeUnderline(s.rp, s.penX, std::min(newX, s.right + 1), s.penY);
            MyTextLikeOverline(s.rp, s.penX, std::min(newX, s.right + 1), s.penY);
        }
        // The dot sits midway in the gap, four rows above the baseline, and is left out near the
        // line's right edge. With right at 100, a space from 90 to 96 gives 282 < 300 and a dot at
        // 93; one from 100 to 106 gives 312 and none.
        if (s.draw && showCodes && 2 * newX + s.penX < 3 * s.right) WritePixel(s.rp, (s.penX + newX) / 2, s.penY - 4);
        s.penX = newX;
        s.X = target;
        break;
    }
    default:
        if (SPECIALCHAR(byte)) {
            const char *text = byte == CH_FIELD_NUMBER       ? ComplexParaNumbering(s.doc, para, 1)
                               : byte == CH_FIELD_HIERNUMBER ? ComplexParaNumbering(s.doc, para, 0)
                               : byte == CH_FIELD_DATE       ? ConvertTimeDate(s.doc, 0)
                               : byte == CH_FIELD_TIME       ? ConvertTimeDate(s.doc, 1)
                               : byte == CH_FIELD_PAGE       ? ConvertPageNumber(s.doc, 0)
                                                             : ConvertPageNumber(s.doc, 1);
            const auto *t = reinterpret_cast<const uint8_t *>(text);
            const int32_t n = int32_t(std::strlen(text));
            // An empty field text returns before the pen and the highlight are touched.
            if (n == 0) return;
            TFont *font = GetStyleFont(s.doc, s.run);
            // X is advanced before drawing because MyTextLong needs the end pixel as well as the
            // start to space the characters between them. The mark argument is 0, so field texts
            // carry no misspelling mark.
            s.X += TFontFormatLength(font, t, n, s.run->softStyle);
            const int32_t end = s.x0 + _100ZoomLength(s.doc, s.X, 1);
            int32_t px = s.penX;
            if (s.draw) MyTextLong(s.doc, s.rp, s.doc->zoom != 100, font, t, n, s.penX, end, s.run->softStyle, 0, &px,
                                   s.penY);
            s.penX = end;
        }
        break;
    }
    Move(s.rp, s.penX, s.penY);
    // The range is inclusive, hence penX - 1: the pixel at penX belongs to whatever follows.
    if (s.highlighted) Widen(s, oldPenX, s.penX - 1);
}

// The screen width of the first k characters of a run as MyTextLong spaces them.
int32_t CursorOffset(LineState &s, TFont *font, const uint8_t *text, int32_t n, int32_t k, int32_t startX,
                     int32_t endX)
{
    uint8_t caps[640];
    // The width must be that of the capitals, not of the stored letters. The bound on n has to
    // stay within the size of caps.
    if ((s.run->softStyle & FS_ALLCAPS) && n < 640) {
        for (int32_t i = 0; i < n; i++) caps[i] = LetterUpperCase(text[i]);
        text = caps;
    }
    const bool zoomed = s.doc->zoom != 100;
    // Zoomed text is measured with the font now set in the rastport, so this must run while the
    // attributes of the run are still in place.
    const int32_t w = zoomed ? TextLength(s.rp, text, n) : TFontNormalLength(font, text, n, s.run->softStyle);
    const int32_t wk = zoomed ? TextLength(s.rp, text, k) : TFontNormalLength(font, text, k, s.run->softStyle);
    const int32_t spread = (endX - startX) - w;
    // At or past the last character the answer is the full box width, so the cursor meets the next
    // run exactly. The test n < 2 also keeps the division below from dividing by zero.
    if (k >= n || n < 2 || spread == 0) return k >= n ? endX - startX : wk;
    // The first |rem| gaps take one pixel more in the spread's direction.
    const int32_t per = spread / (n - 1), rem = spread % (n - 1);
    // Division truncates toward zero, so per and rem share the sign of spread. For n = 5 and
    // spread 6, per is 1 and rem 2: with k = 2 the extra is 2 + 2 = 4 pixels. For spread -6 the
    // same steps give -4.
    const int32_t first = rem < 0 ? -rem : rem;
    const int32_t gaps = k;   // the gap after the k-th character is counted
    const int32_t extra = gaps * per + std::min(gaps, first) * (rem < 0 ? -1 : 1);
    return wk + extra;
}

}  // namespace

// Both corners are included, and a box with its ends reversed is ignored. The fill complements the
// pixels, so the same call repeated restores them; hiding the cursor depends on that.
void fillrectarea(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x1 < x0 || y1 < y0) return;
    PPCFillRect(rp, x0, y0, x1, y1);
}

void DrawCursor(Document *doc, int hide, int16_t x, int16_t top, int16_t bottom, int forget)
{
    auto &v = doc->view;
    // With cursorOn at 0, or the cursor hidden by the block, neither showing nor hiding does
    // anything. DrawLine therefore sets cursorOn to 1 before it asks for the cursor.
    if (!v.cursorOn || doc->block.cursorHidden) return;
    v.ticks = 0;
    RastPort *rp = doc->win.rport;
    if (hide) {
        // Only the bar that was drawn is complemented again, wherever the area is now.
        if (v.cursorShown && v.cursorDrawn && rp) fillrectarea(rp, v.cursorX, v.cursorBarTop, v.cursorX + 1, v.cursorBarBottom);
        // cursorShown says that the cursor has a place, cursorDrawn that its bar is really on the
        // screen. Both are cleared so that a second hide cannot complement the pixels again.
        v.cursorShown = 0;
        v.cursorDrawn = 0;
        if (forget) v.cursorValid = 0;
        return;
    }
    // Showing twice would complement the bar away, so a shown cursor must be hidden before it can
    // move.
    if (v.cursorShown) return;
    // The page's text area within the view box, in window pixels.
    const PageLayout &m = doc->workLayout;
    const int32_t areaTop = std::max<int32_t>(UTPy(doc, m.top), v.view[1]);
    const int32_t areaBottom = std::min<int32_t>(UTPy(doc, doc->pageSize.height - m.bottom), v.view[1] + v.view[3] - 1);
    const int32_t areaLeft = std::max<int32_t>(UTPx(doc, m.left), v.view[0]);
    const int32_t areaRight = std::min<int32_t>(UTPx(doc, doc->pageSize.width - m.right), v.view[0] + v.view[2] - 1);
    // A cursor wholly above or below the area leaves cursorShown at 0, which DrawLine reads
    // afterwards to decide whether cursorOn keeps its new value.
    if (top > areaBottom || bottom < areaTop || bottom < top) return;
    v.cursorX = x;
    v.cursorTop = top;
    v.cursorBottom = bottom;
    v.cursorValid = 1;
    v.cursorShown = 1;
    // The bar is clipped to the area; one of a single row, or beside it, is not drawn.
    const int32_t t = std::max<int32_t>(top, areaTop), b = std::min<int32_t>(bottom, areaBottom);
    // For a cursor of rows 10 to 24 in an area starting at row 20, the bar is 20 to 24 and is
    // drawn. Were the area to start at 24, b - t would be 0 and the cursor would count as shown
    // but not drawn.
    v.cursorDrawn = rp && !doc->fmt.drawingHF && b - t >= 1 && x >= areaLeft && x <= areaRight;
    if (!v.cursorDrawn) return;
    v.cursorBarTop = int16_t(t);
    v.cursorBarBottom = int16_t(b);
    fillrectarea(rp, x, t, x + 1, b);
}

// Works in two ways. Given a line, it empties the range table and returns 0; without one, it
// returns the mark pen when the position lies in a recorded range, else 0. With checking switched
// off both calls return 0 and the table is left as it was, which does no harm because lookups stop
// at the same test.
int32_t checkdrawnword(Document *doc, MemoryBlock *block, uint32_t offset, Location *line)
{
    (void)doc;
    const SpellerPrefs &sp = Prefs.speller;
    if (!sp.checkWhileTyping || sp.markPen == 0 || !SpellerInit) return 0;
    if (line) {
        // The line's misspelt words are recorded by the spelling check.
        std::memset(mbs, 0, sizeof mbs);
        std::memset(offsets, 0, sizeof offsets);
        existwrongwords = 0;
        return 0;
    }
    if (!existwrongwords) return 0;
    for (int i = 0; i < WRONG_RANGES && mbs[i][0]; i++) {
        MemoryBlock *s = mbs[i][0], *e = mbs[i][1];
        // Ranges are half open: one from 4 to 9 in a single block matches offsets 4 to 8. For a
        // range running from one block into another, the start block matches from its offset on
        // and the end block up to its offset.
        if (s == block && e == block ? offsets[i][0] <= offset && offset < offsets[i][1]
                                     : (s == block && offset >= offsets[i][0]) || (e == block && offset < offsets[i][1]))
            return sp.markPen;
    }
    return 0;
}

void DrawBordersAndTabLines(Document *doc, Location *line, RastPort *rp, int32_t top, int32_t bottom, MUNIT paraLeft,
                            MUNIT paraRight, MUNIT topUnits, MUNIT bottomUnits, int firstLine, int lastLine,
                            MUNIT leftMargin, int screenColours)
{
    // 1. The pen of the lines.
    uint8_t pen = uint8_t(screenColours ? 1 : doc->print.textPen);
    if (!doc->print.printing && (doc->display.paperPen == 1 || doc->display.paperPen == 3)) pen = 2;
    SetAPen(rp, pen);
    const ParaStyle *s = line->para->style;
    // A vertical line of width w MUNIT whose inner edge lies at p, on the given side.
    auto vertical = [&](MUNIT p, MUNIT w, bool leftSide, int32_t y0, int32_t y1) {
        if (leftSide) {
            // On the left side the line grows leftwards from p, stopping at zero instead of
            // subtracting past it. The end is capped at the pixel of p: with p at pixel 100, p - w
            // at 97 and a width of 3 pixels, columns 97 to 99 are filled. A width that rounds to
            // nothing still gives one pixel.
            const int32_t a = UTPx(doc, p > w ? p - w : 0);
            const int32_t b = std::min<int32_t>(a + std::max<int32_t>(UPLengthZoom(doc, w, 1), 1) - 1, UTPx(doc, p));
            RectFill(rp, a, y0, b, y1);
        } else {
            const int32_t a = UTPx(doc, p);
            RectFill(rp, a, y0, a + std::max<int32_t>(UPLengthZoom(doc, w, 1), 1) - 1, y1);
        }
    };
    // 2. Borders.
    if (s->borderFlags & BORDER_ON) {
        // A negative border value means no line, 0 the thinnest line, and n a line n * 150 units
        // wide. That is why presence is held apart from width: 0 and -1 both give a width of 0
        // here.
        MUNIT lw = s->border[2] >= 0 ? MUNIT(s->border[2]) * 150 : 0, rw = s->border[3] >= 0 ? MUNIT(s->border[3]) * 150 : 0;
        bool hasLeft = s->border[2] >= 0, hasRight = s->border[3] >= 0;
        const uint32_t pageNo = line->page ? line->page->number : 1;
        // With firstRight set, odd pages keep their sides and even pages swap them; with it clear,
        // odd pages swap. Width and presence must be swapped together.
        if ((s->borderFlags & BORDER_MIRROR) && doc->layout.mirrored &&
            ((pageNo % 2 == 1) != (doc->layout.firstRight != 0))) {
            std::swap(lw, rw);
            std::swap(hasLeft, hasRight);
        }
        const MUNIT d = s->borderDistance > 0 ? MUNIT(s->borderDistance) : 0;
        const bool noLines = s->border[0] < 0 && s->border[1] < 0;
        // The vertical distance is dropped only when the flag is set and the paragraph has neither
        // a top nor a bottom line; the side distance d stays.
        const MUNIT dv = (s->borderFlags & BORDER_DISTLINES) && noLines ? 0 : d;
        const MUNIT tw = s->border[0] >= 0 ? MUNIT(s->border[0]) * 150 : 0;
        const MUNIT bw = s->border[1] >= 0 ? MUNIT(s->border[1]) * 150 : 0;
        // Only the first and last lines stretch the side lines over the distance and the
        // horizontal border. Lines between them use exactly their own rows, so the sides of
        // neighbouring lines meet.
        const int32_t y0 = firstLine ? UTPy(doc, topUnits > dv + tw ? topUnits - dv - tw : 0) : top;
        const int32_t y1 = lastLine ? UTPy(doc, bottomUnits + dv + bw) : bottom;
        if (hasLeft) vertical(paraLeft > d ? paraLeft - d : 0, std::max<MUNIT>(lw, 1), true, y0, y1);
        if (hasRight) vertical(paraRight + d, std::max<MUNIT>(rw, 1), false, y0, y1);
        // The outer edges of both side lines, so that the horizontal lines also fill the corners.
        const int32_t xl = UTPx(doc, paraLeft > d + lw ? paraLeft - d - lw : 0);
        const int32_t xr = UTPx(doc, paraRight + d + rw);
        const Paragraph *prev = line->para->prev, *next = line->para->next;
        if (firstLine && s->border[0] >= 0) {
            const ParaStyle *ps = prev ? prev->style : nullptr;
            const bool joined = ps && (ps->borderFlags & BORDER_ON) && line->page && line->page->firstLine != line->line;
            // Only a strictly thinner top line gives way to the bottom line above it, while the
            // bottom test below also gives way on equality. With both at 2 the upper paragraph
            // skips its bottom line and the lower one draws its top, so exactly one appears; the
            // two comparisons must stay complementary.
            const bool skip = joined && (((s->borderFlags & BORDER_THICKER) && s->border[0] < ps->border[1]) ||
                                         ((s->borderFlags & BORDER_NOJOIN) && (ps->borderFlags & BORDER_NOJOIN)));
            if (!skip)
                RectFill(rp, xl, UTPy(doc, topUnits > dv + tw ? topUnits - dv - tw : 0), xr,
                         UTPy(doc, topUnits > dv + tw ? topUnits - dv - tw : 0) +
                             std::max<int32_t>(UPLengthZoom(doc, std::max<MUNIT>(tw, 1), 0), 1) - 1);
        }
        if (lastLine && s->border[1] >= 0) {
            const ParaStyle *ns = next ? next->style : nullptr;
            const bool joined = ns && (ns->borderFlags & BORDER_ON) && !(line->page && line->page->lastLine == line->line);
            const bool skip = joined && (((s->borderFlags & BORDER_THICKER) && ns->border[0] >= s->border[1]) ||
                                         ((s->borderFlags & BORDER_NOJOIN) && (ns->borderFlags & BORDER_NOJOIN)));
            if (!skip) {
                const int32_t yb = UTPy(doc, bottomUnits + dv);
                RectFill(rp, xl, yb, xr, yb + std::max<int32_t>(UPLengthZoom(doc, std::max<MUNIT>(bw, 1), 0), 1) - 1);
            }
        }
    }
    // 3. Column lines, centred on their positions.
    for (const TabStop &t : s->tabs) {
        if (t.lineWidth == -1) continue;
        const MUNIT w = t.lineWidth > 0 ? MUNIT(t.lineWidth) * 150 : 1;
        const MUNIT p = leftMargin + t.linePos;
        // vertical takes the right edge, so half the width is added to centre the line. With w =
        // 300 and p = 1000 it covers 850 to 1150 units.
        vertical(p + w / 2, w, true, top, bottom);
    }
    // 4. The background pen again.
    SetAPen(rp, doc->display.paperPen);
}

// Returns 0 in one case only: a line measured here is wider than its room, and there is no block,
// force or printing to override that. This happens before any pixel or clip is changed. Otherwise
// it returns 1, even when nothing was visible. With draw at 0 the line is still walked, so the
// cursor's place is found.
int DrawLine(Document *doc, Location *loc, int32_t width, int32_t *tabs, int32_t spaces, int16_t leftLimit,
             int16_t rightLimit, int blockMarked, int draw, int cursorHere, int clearBelow, int clearSides, int force)
{
    // 1. Settings.
    const bool printing = doc->print.printing;
    const bool screenColours = !printing || doc->print.screenColours;
    const bool zoomed = doc->zoom != 100;
    const uint8_t background = uint8_t(screenColours ? doc->display.paperPen : doc->print.backgroundPen);
    const uint32_t savedPage = doc->currentPage;
    // The layout is copied, because for headers and footers ConvertLayout is called again with the
    // saved page and m must keep describing this line's page.
    const PageLayout m = *ConvertLayout(doc, loc->page ? loc->page->number : 1);
    if (doc->fmt.drawingHF) {
        doc->currentPage = savedPage;
        ConvertLayout(doc, savedPage);
    }
    Paragraph *para = loc->para;
    const ParaStyle *style = para->style;
    const uint32_t align = style->alignment;
    const bool justified = align == ALIGN_JUSTIFY;
    LineNode *node = loc->line;
    const bool firstLine = node == para->firstLine, lastLine = node == para->lastLine;
    RastPort *win = doc->win.rport;

    // 2. The line's pixel box and band.
    const int32_t x0 = UTPx(doc, node->leftOffset + m.left);
    const int32_t top = UTPy(doc, MUNIT(loc->lineY));
    const int32_t U = UPLength100(doc, node->usableWidth, 1);
    const int32_t lineRight = UTPx(doc, m.left + node->leftOffset + node->usableWidth);
    // The height is the difference of two converted positions, not a converted height. If the line
    // starts at row 100 and its end converts to 115, it owns rows 100 to 114 and the next line
    // starts at 115, with no gap or overlap from rounding.
    const int32_t height = UTPy(doc, MUNIT(loc->lineY) + node->height) - top;
    const int32_t baseline = UTPy(doc, MUNIT(loc->lineY) + node->baseline);
    const int32_t bottom = top + height - 1;
    const auto &vb = doc->view.view;
    const int32_t viewTop = vb[1], viewBottom = vb[1] + vb[3] - 1;
    int32_t L = leftLimit, R = rightLimit;
    // Two zero limits stand for the whole width of the view; other limits are cut to it.
    if (L == 0 && R == 0) {
        L = vb[0];
        R = vb[0] + vb[2] - 1;
    }
    L = std::max<int32_t>(L, vb[0]);
    R = std::min<int32_t>(R, vb[0] + vb[2] - 1);
    int32_t bandL = std::max(x0, L), bandR = std::min<int32_t>(UTPx(doc, doc->pageSize.width - m.right), R);
    const int32_t bandT = std::max(top, viewTop), bandB = std::min(bottom, viewBottom);

    // 3. The cursor and the block on this line.
    const Location &cursor = doc->locs[LOC_CURSOR];
    bool cursorOn = cursorHere || (!doc->fmt.fromFormatter && cursor.para == para && cursor.line == node);
    if (printing || doc->fmt.drawingHF || (cursorOn && cursor.para == para && cursor.index < loc->index)) cursorOn = false;
    const Location &bs = doc->locs[LOC_BLOCKSTART], &be = doc->locs[LOC_BLOCKEND];
    bool block = blockMarked && !printing && !doc->fmt.drawingHF && bs.block &&
                 !(bs.block == be.block && bs.offset == be.offset);
    // The block's state at the line's first byte. A block starting earlier makes inside true at
    // once; one that also ended earlier makes ended true, and then nothing is highlighted. Later
    // changes come from the edge test in the walk.
    bool inside = block && CompareBlockPos(bs.block, bs.offset, loc->block, loc->offset) <= 0;
    bool ended = block && CompareBlockPos(loc->block, loc->offset, be.block, be.offset) >= 0;
    if (!doc->fmt.drawingHF && loc->page) doc->currentPage = loc->page->number;

    // 4. A line without height.
    if (height < 1) return 1;

    // 5. Outside the view only borders are drawn (and the cursor's place found).
    bool computeOnly = !draw;
    const bool outside = lineRight < L || x0 > R || bottom < viewTop || top > viewBottom || bottom < top;
    if (outside) {
        if (!cursorOn) {
            if (draw && win)
                DrawBordersAndTabLines(doc, loc, win, top, bottom, m.left + std::min(style->firstIndent, style->leftIndent),
                                       doc->pageSize.width - m.right - style->rightIndent, MUNIT(loc->lineY),
                                       MUNIT(loc->lineY) + node->height, firstLine, lastLine, m.left, screenColours);
            return 1;
        }
        // An unseen line holding the cursor is still walked, without drawing, because the cursor's
        // place depends on the widths before it.
        computeOnly = true;
    }
    if (!computeOnly && (bandR < bandL || bandB < bandT || R <= L)) return 1;
    const bool drawing = draw && !computeOnly && win;

    // 6. Width, spaces and slack.
    int32_t W;
    int32_t *gaps = tabs ? tabs : linetabs;
    if (node->measuredWidth != -1 && !printing) {
        W = node->measuredWidth;
        spaces = node->stretchSpaces;
        gaps = linetabs;
        // -1 ends the list of tab gaps. With a stored width the list is empty, so a tab adds
        // nothing and every space may be stretched.
        linetabs[0] = -1;
    } else if ((width == 0 && !tabs) || printing) {
        // Measuring works on a copy so that loc still points at the line's first byte for the
        // walk. numspaces_inline must be read after this call, which sets it for the line.
        Location l = *loc;
        W = LineLength(doc, &l, linetabs, justified, 0, 0, 0);
        gaps = linetabs;
        spaces = numspaces_inline;
        if (W > U && !block && !force && !printing) return 0;
    } else {
        W = width;
    }
    // Slack is shared out in whole units, the remainder going one each to the first spaces. With U
    // = 500, W = 483 and 5 spaces, S is 17, J 3 and Rm 2: two spaces get 4 and three get 3, which
    // makes 17.
    const int32_t S = std::max(U - W, 0);
    const int32_t J = spaces > 0 ? S / spaces : 0;
    int32_t Rm = spaces > 0 ? S % spaces : 0;

    // 7. The cursor hides while its line is drawn; the picture-safe clip; the pens.
    if (cursorOn && drawing) DrawCursor(doc, 1, 0, 0, 0, 0);
    Region *safe = nullptr;
    if (drawing && doc->win.layer) {
        const Rectangle text{int16_t(std::max<int32_t>(UTPx(doc, m.left), vb[0])),
                             int16_t(std::max<int32_t>(UTPy(doc, m.top), viewTop)),
                             int16_t(std::min<int32_t>(UTPx(doc, doc->pageSize.width - m.right), vb[0] + vb[2] - 1)),
                             int16_t(std::min<int32_t>(UTPy(doc, doc->pageSize.height - m.bottom), viewBottom))};
        safe = CreatePictSafeRegion(doc, loc->page, loc->page ? loc->page->firstFrame : nullptr, &text);
        if (safe) InstallClipRegion(doc->win.layer, safe);
        LocalReselect(doc, loc->page, 0);
    }
    doc->view.idleTicks = 0;
    if (drawing) SetAPen(win, background), SetBPen(win, background), SetDrMd(win, JAM2);

    // 8. The space above a first line and below a last line takes the background; the
    //    strip cleared, for the frames to redraw and the sides, grows by it.
    const bool clearing = doc->fmt.lineDrawFlag && drawing;
    int32_t clearedT = bandT, clearedB = bandB;
    if (clearing && firstLine) {
        const MUNIT above = GetFirstLineHeight(style, node, 1, 0);
        const int32_t a = std::max<int32_t>(UTPy(doc, MUNIT(loc->lineY) > above ? MUNIT(loc->lineY) - above : 0), viewTop);
        if (a <= top - 1) RectFill(win, bandL, a, bandR, top - 1), clearedT = std::min(clearedT, a);
    }
    if (clearing && lastLine) {
        const MUNIT below = GetLastLineHeight(style, node, 1, 0);
        // The space ends on the row above the next line's first.
        const int32_t b = std::min<int32_t>(UTPy(doc, MUNIT(loc->lineY) + node->height + below) - 1, viewBottom);
        if (bottom + 1 <= b) RectFill(win, bandL, bottom + 1, bandR, b), clearedB = std::max(clearedB, b);
    }

    // 9. Through the drawing layer when the band fits it, else straight into the window.
    const bool useLayer = ShowLayer && !computeOnly && bandR - bandL < LAYER_W - 1 && bandB - bandT < LAYER_H - 1 &&
                          clearing && draw;
    RastPort *rp = useLayer ? ShowLayer->rp : win;
    // Subtracting dx and dy turns window pixels into layer pixels: with bandL at 40, a line
    // starting at 52 starts at 12 in the layer. Whatever leaves the walk, such as the highlight
    // and the cursor, must have them added back.
    const int32_t dx = useLayer ? bandL : 0, dy = useLayer ? bandT : 0;
    Region *bandRegion = nullptr;
    const Rectangle band{int16_t(bandL), int16_t(bandT), int16_t(bandR), int16_t(bandB)};
    const Rectangle cleared{int16_t(bandL), int16_t(clearedT), int16_t(bandR), int16_t(clearedB)};
    // What clips the line outside the band: the picture-safe region, else the view's own.
    Region *outer = safe ? safe : doc->win.region;
    // Drawing directly needs this clip because glyphs may reach past the band. Through the layer
    // it is not needed, since only the band is copied out.
    if (drawing && !useLayer && doc->win.layer) {
        // The band within that region; when no region can be made for it, that region alone.
        bandRegion = NewRegion();
        if (bandRegion && (!OrRectRegion(bandRegion, &band) || (outer && !AndRegionRegion(outer, bandRegion)))) {
            DisposeRegion(bandRegion);
            bandRegion = nullptr;
        }
        if (bandRegion) InstallClipRegion(doc->win.layer, bandRegion);
    }
    if (drawing) SetNeedRedraw(doc, safe, &cleared, loc->page ? loc->page->firstFrame : nullptr);
    if (useLayer) {
        SetFont(rp, win->font);
        SetAPen(rp, background);
        SetBPen(rp, background);
        SetDrMd(rp, JAM2);
        RectFill(rp, 0, 0, bandR - bandL, bandB - bandT);
    } else if (clearing) {
        RectFill(win, bandL, bandT, bandR, bandB);
    }
    // Text from here on paints only its own pixels, leaving the background just filled in
    // untouched.
    if (rp) SetDrMd(rp, JAM1);

    // 10. The start: the alignment's offset, the first run's attributes.
    LineState s{};
    s.doc = doc;
    s.rp = rp;
    s.run = loc->run;
    s.x0 = x0 - dx;
    s.right = lineRight - dx;
    s.top = top - dy;
    s.bottom = bottom - dy;
    s.baseline = baseline - dy;
    // With a slack of 40, centred text starts at 20 and right-aligned text at 40. Justified text
    // starts at 0 and takes its slack in the spaces.
    s.X = align == ALIGN_CENTRE ? S / 2 : align == ALIGN_RIGHT ? S : 0;
    s.draw = drawing;
    s.leftLimit = L - dx;
    s.rightLimit = R - dx;
    s.hlStart = s.rightLimit;
    s.hlEnd = s.leftLimit;
    s.penX = s.x0 + _100ZoomLength(doc, s.X, 1);
    RastPort scratch;
    // Without a window or layer, the calls that set fonts and measure still need a rastport, so a
    // local one stands in.
    if (!rp) {
        InitRastPort(&scratch);
        rp = s.rp = &scratch;
    }
    // Besides penY this sets up the current font, its height and the space width, which runBox and
    // the walk read. It must be called again at every change of run.
    int32_t runBottom = SetRPAttribs(doc, rp, s.run, s.baseline, 1, s.penX, &s.penY);
    auto runBox = [&](int32_t &rt, int32_t &rb) {
        // The cursor takes the height of its run's font but stays inside the line: a run bottom of
        // 30 with a font 12 high gives rows 19 to 30. The clamp needs top <= bottom, which the
        // earlier test on height guarantees.
        rb = std::clamp(runBottom, s.top, s.bottom);
        rt = act_textfont ? std::clamp(rb - act_textfont_height + 1, s.top, rb) : s.top;
    };
    int32_t runTop, runBot;
    runBox(runTop, runBot);
    checkdrawnword(doc, nullptr, 0, loc);

    // 11. Walk the bytes of the line in runs.
    Location w = *loc;
    uint32_t nextRun = s.run->next ? s.run->next->start : 0xFFFFFFFFu;
    const uint8_t *pending = nullptr;
    int32_t n = 0;
    bool boundary = false, cursorPlaced = false;
    int32_t cursorX = 0, cursorTop = 0, cursorBottom = 0;
    const TextStyle *firstRun = s.run;
    TextStyle *lastRun = w.run;
    int32_t *gap = gaps;
    // Draws the n gathered bytes as one piece from penX to an end derived from X. currentIndex is
    // the index just after the piece, from which the cursor's place in it is counted back. With
    // nothing gathered it still applies a waiting boundary and can place a cursor lying exactly
    // here.
    auto flush = [&](uint32_t currentIndex, MemoryBlock *nextBlock, uint32_t nextOffset) {
        TFont *font = GetStyleFont(doc, s.run);
        const uint8_t *text = pending ? pending : reinterpret_cast<const uint8_t *>("");
        s.X += TFontFormatLength(font, text, n, s.run->softStyle);
        const int32_t endX = s.x0 + _100ZoomLength(doc, s.X, 1);
        const int32_t startX = s.penX;
        const bool visible = s.penX < s.rightLimit && s.penX < endX && s.leftLimit < endX &&
                             std::max(s.penX, s.leftLimit) <= std::min(endX - 1, s.rightLimit);
        if (visible && n > 0) {
            int32_t px = s.penX;
            const int32_t mark = printing ? 0 : checkdrawnword(doc, nextBlock, nextOffset, nullptr);
            if (s.draw) MyTextLong(doc, rp, zoomed, font, text, n, s.penX, endX, s.run->softStyle, mark, &px, s.penY);
            if (block && inside && !ended) Widen(s, std::max(s.penX, s.leftLimit), std::min(endX - 1, s.rightLimit));
        }
        // The text just drawn lies before the block edge, so the state changes only after its
        // highlight was decided.
        if (boundary) {
            if (!inside) inside = true; else ended = true;
            boundary = false;
        }
        s.penX = endX;
        // The cursor within this run.
        if (cursorOn && !cursorPlaced && cursor.index <= currentIndex) {
            // For 5 bytes at indexes 10 to 14, currentIndex is 15; a cursor at 12 gives k = 5 - 3
            // = 2. At 15 it gives k = n, the end of the piece. A negative k means the cursor lies
            // before this piece.
            const int32_t k = n - int32_t(currentIndex - cursor.index);
            if (k >= 0) {
                cursorX = startX + CursorOffset(s, font, text, n, k, startX, endX);
                cursorTop = runTop;
                cursorBottom = runBot;
                cursorPlaced = true;
            }
        }
        pending = nullptr;
        n = 0;
    };
    for (;;) {
        const uint8_t c = ByteAt(&w);
        const bool startsRun = w.index == nextRun;
        // Gathered text must be drawn while its own run's attributes are still set, so the flush
        // comes before the change of run, and before the loop ends so that the last piece is not
        // lost.
        if (startsRun || c < 33 || boundary) flush(w.index, w.block, w.offset);
        if (ENDLINE(c)) break;
        if (startsRun && s.run->next) {
            s.run = s.run->next;
            lastRun = const_cast<TextStyle *>(s.run);
            nextRun = s.run->next ? s.run->next->start : 0xFFFFFFFFu;
            runBottom = SetRPAttribs(doc, rp, s.run, s.baseline, 1, s.penX, &s.penY);
            runBox(runTop, runBot);
        }
        if (c < 33) {
            s.highlighted = block && inside && !ended;
            int32_t target = s.X;
            if (c == CH_TAB) {
                // A gap of -1 is the end mark: it adds no width, and the pointer stays on it.
                target = s.X + (*gap >= 0 ? *gap : 0);
                if (*gap >= 0) gap++;
            } else {
                int32_t extra = 0;
                // Spaces are stretched only once all tab gaps are used up, so text placed by tabs
                // stays where it is; the last line of a paragraph is not stretched at all.
                if (c == CH_SPACE && justified && !lastLine && *gap == -1) {
                    extra = J + (Rm > 0 ? 1 : 0);
                    if (Rm > 0) Rm--;
                }
                target = s.X + act_spacesize + extra;
            }
            const int32_t beforeX = s.penX;
            DrawSpecChar(s, c, target, para);
            // The cursor on a special byte lies at its left edge.
            if (cursorOn && !cursorPlaced && cursor.index == w.index) {
                cursorX = beforeX;
                cursorTop = runTop;
                cursorBottom = runBot;
                cursorPlaced = true;
            }
        } else {
            if (!pending) pending = &w.block->data[w.offset];
            n++;
        }
        // The next byte; a block's start or end reached raises a boundary.
        MemoryBlock *pb = w.block;
        IncrementPosMB(w.block, w.offset);
        w.index++;
        // A piece is passed on as one pointer and a length, so it cannot continue into another
        // block and is drawn before the walk goes on there.
        if (w.block != pb && pending) flush(w.index, w.block, w.offset);
        if (block && !ended) {
            const Location &edge = inside ? be : bs;
            if (w.block == edge.block && w.offset == edge.offset) {
                // With text waiting, the change is put off until flush has drawn it. After a
                // special byte nothing is waiting and the state changes at once.
                if (pending || n) boundary = true;
                else if (!inside) inside = true;
                else ended = true;
            }
        }
    }

    // 12. The line's end: the soft hyphen, the paragraph mark.
    const uint8_t endByte = ByteAt(&w);
    if (endByte == CH_HYPHENBREAK) {
        TFont *font = GetStyleFont(doc, s.run);
        const auto *h = reinterpret_cast<const uint8_t *>(doc->softHyphen);
        s.X += TFontFormatLength(font, h, -1, s.run->softStyle);
        const int32_t endX = s.x0 + _100ZoomLength(doc, s.X, 1);
        if (s.draw && act_textfont)
            MyText(doc, rp, h, int32_t(std::strlen(doc->softHyphen)), 0, 0, 0, 0, 0, 1, 0, s.penX, endX, s.penY);
        if (block && inside && !ended) Widen(s, s.penX, endX - 1);
        s.penX = endX;
    }
    // Only the paragraph's last line has its end byte at the paragraph's last index. The call is
    // made even with codes hidden, as the highlight then still covers the mark's width.
    if (!printing && w.index + 1 == para->length) {
        s.highlighted = block && inside && !ended;
        DrawSpecChar(s, endByte == CH_PAGEEND ? CH_PAGEEND : CH_LINEEND, s.X, para);
    }
    // A cursor on the end byte was already placed by the last flush, so this catches one beyond
    // it.
    if (cursorOn && !cursorPlaced && cursor.index >= w.index) {
        cursorX = s.penX;
        cursorTop = runTop;
        cursorBottom = runBot;
        cursorPlaced = true;
    }

    // 13. Finish: fonts, the layer's band into the window, the highlight.
    if (zoomed && rp) {
        // The rastport must let go of the scaled font before the fonts used from the first to the
        // last run are freed.
        SetFont(rp, TopazFont());
        FreeUsedScaledFonts(doc, const_cast<TextStyle *>(firstRun), lastRun);
    }
    if (useLayer) ClipBlit(ShowLayer->rp, 0, 0, win, bandL, bandT, bandR - bandL + 1, bandB - bandT + 1, 0xC0);
    // Back to window pixels, cut at the line's right edge. If nothing widened the range it is
    // still reversed, and the test below skips it. The highlight goes on the window after the
    // copy, which would otherwise paint over it.
    int32_t hlS = s.hlStart + dx, hlE = std::min<int32_t>(s.hlEnd + dx, lineRight);
    if (drawing && block && hlS < hlE) fillrectarea(win, hlS, top, hlE, bottom);
    if (rp) SetDrMd(rp, JAM2);
    if (bandRegion) {
        // The outer clip goes back in before the band's region is disposed of, so the layer never
        // holds a freed region.
        InstallClipRegion(doc->win.layer, outer);
        DisposeRegion(bandRegion);
    }

    // 14. Surroundings: the sides and the page below the last visible line, borders.
    if (drawing) {
        if (clearSides) {
            // Beside the band; the column just left of it (the margin guide) stays.
            if (bandL - 2 >= L) BGFillDocWin(doc, L, clearedT, bandL - 1 - L, clearedB - clearedT, 1, 1);
            if (R > bandR) BGFillDocWin(doc, bandR + 1, clearedT, R - bandR, clearedB - clearedT, 1, 1);
        }
        const int32_t textBottom = std::min<int32_t>(UTPy(doc, doc->pageSize.height - m.bottom), viewBottom);
        if (clearBelow && !doc->fmt.drawingHF && node == doc->locs[LOC_LASTVISIBLE].line && bottom < textBottom)
            BGFillDocWin(doc, L, bottom + 1, R - L + 1, textBottom - bottom, 1, 1);
        // Borders come after the sides are cleared, because their distance and width can carry
        // them out of the band into those areas.
        DrawBordersAndTabLines(doc, loc, win, top, bottom, m.left + std::min(style->firstIndent, style->leftIndent),
                               doc->pageSize.width - m.right - style->rightIndent, MUNIT(loc->lineY),
                               MUNIT(loc->lineY) + node->height, firstLine, lastLine, m.left, screenColours);
    }

    // 15. The strip below the line; the view's own clip again.
    const int32_t pageBottom = std::min<int32_t>(UTPy(doc, doc->pageSize.height - m.bottom), viewBottom);
    // Left, top, width and height of the strip under the line, neither size below zero. With
    // bottom at 379 and pageBottom at 400 it starts at row 380 and is 21 rows high.
    doc->view.lowerArea[0] = int16_t(L);
    doc->view.lowerArea[1] = int16_t(bottom + 1);
    doc->view.lowerArea[2] = int16_t(std::max(R - L + 1, 0));
    doc->view.lowerArea[3] = int16_t(std::max(pageBottom - bottom, 0));
    if (safe) {
        // The clip is replaced before its region is freed, and before the cursor is drawn, which
        // should be cut by the view's own region only.
        InstallClipRegion(doc->win.layer, doc->win.region);
        DisposeRegion(safe);
    }

    // 16. The cursor at its new place.
    if (cursorOn && cursorPlaced) {
        doc->view.cursorValid = 0;
        const uint16_t wasOn = doc->view.cursorOn;
        doc->view.cursorOn = 1;
        // The place is turned back into window pixels and held to at most one column past the
        // line's right edge. If DrawCursor shows nothing, the former cursorOn is restored below;
        // otherwise it stays 1.
        DrawCursor(doc, 0, int16_t(std::min(cursorX + dx, lineRight + 1)), int16_t(cursorTop + dy),
                   int16_t(cursorBottom + dy), 0);
        if (!doc->view.cursorShown) doc->view.cursorOn = wasOn;
    }
    return 1;
}
