// The document view: one page of the document at its zoom below the toolbar row and
// the rulers. Page coordinates are MUNIT from the page's top-left corner; the view
// box's top-left corner (the origin) shows the scroll position.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/view.h"

#include "display/textruns.h"

#include "display/frames.h"
#include "display/linedraw.h"
#include "engine/messages.h"
#include "engine/records.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "layout/document.h"
#include "layout/format.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/layers.h"
#include "platform/standin.h"

namespace {

// Pens of the view.
constexpr uint8_t PEN_BACKGROUND = 0, PEN_RULER = 1, PEN_DESK_A = 1, PEN_DESK_B = 2, PEN_GUIDES = 3;
// Toolbar groups that scrolling changes: the scrollers and the page text.
constexpr int32_t GROUP_SCROLLERS = 0x40, GROUP_PAGETEXT = 0x80;
// Half an inch of text is always left; a sixth and a quarter inch keep the cursor clear of the edges.
constexpr MUNIT MIN_TEXT = 10800, CURSOR_SIDE = 3600, QUARTER_INCH = 5400;

// The view box's edges in window pixels.
struct Box {
    int32_t left, top, right, bottom;   // inclusive
};
Box ViewBox(const Document *doc)
{
    const auto &v = doc->view.view;
    return {v[0], v[1], v[0] + v[2] - 1, v[1] + v[3] - 1};
}

MUNIT PageHeight(const Document *doc) { return doc->pageSize.height ? doc->pageSize.height : 1; }

// The vertical scroll range of a page: 0 .. page height - view height.
MUNIT VertRange(const Document *doc)
{
    return doc->pageSize.height > doc->view.viewHeight ? doc->pageSize.height - doc->view.viewHeight : 0;
}
MUNIT HorizRange(const Document *doc)
{
    return doc->pageSize.width > doc->view.viewWidth ? doc->pageSize.width - doc->view.viewWidth : 0;
}

Page *PageByNumber(Document *doc, uint32_t number)
{
    // The pages in view and at the cursor are asked for most; the walk serves the rest.
    for (int which : {LOC_FIRSTVISIBLE, LOC_CURSOR})
        if (Page *p = doc->locs[which].page; p && p->number == number) return p;
    for (Page *p = doc->firstPage; p; p = p->next)
        if (p->number == number) return p;
    return doc->lastPage;
}

uint8_t PaperPen(const Document *doc)
{
    return uint8_t(doc->print.printing ? doc->print.backgroundPen : doc->display.paperPen);
}

// The start of the location's line, as a location of its own.
Location LineStartOf(Document *doc, const Location &at)
{
    Location l = at;
    l.link = nullptr;
    GetPrevPos(doc, &l, 0, 0);
    return l;
}

// The location of a page's first line. A paragraph carried over from the page before
// is looked for from that page on: a search from this page would pass its start.
int PageStartLocation(Document *doc, Location *loc, Page *page)
{
    Page *hint = page->prev && page->firstPara && page->firstPara->firstLine != page->firstLine ? page->prev : page;
    return LineToLocation(doc, loc, page->firstLine, page->firstPara, hint);
}

// Whether a location's line lies before another's: pages by number, lines of a page by y.
bool Before(const Location &a, const Location &b)
{
    if (!a.page || !b.page) return false;
    if (a.page->number != b.page->number) return a.page->number < b.page->number;
    return a.lineY < b.lineY;
}

// Steps a line start onto the next line of the same page; false at the page's or text's end.
bool NextLine(Document *doc, Location &l)
{
    if (!l.line || !l.line->next || (l.page && l.line == l.page->lastLine)) return false;
    Location n = l;
    if (!GetNextPos(doc, &n, 0, 0) || !GetNextPos(doc, &n, 1, 1)) return false;
    l = n;
    return true;
}

// Draws one line of the view with the cursor where it stands, the block highlighted while
// it is shown; the view cannot reformat from inside a redraw, so a line that no longer
// fits its width is drawn as it is.
void DrawViewLine(Document *doc, Location &l, int left, int right, int draw, int clearBelow)
{
    DrawLine(doc, &l, 0, nullptr, 0, int16_t(left), int16_t(right), doc->blockMarked, draw, 0, clearBelow, 0, 1);
}

// The line the cursor stands on drawn again, so that the bar shows.
void DrawCursorLine(Document *doc)
{
    Location &c = doc->locs[LOC_CURSOR];
    // A line of another page would land on the page shown.
    if (!c.line || !c.para || !c.page || c.page->number != doc->currentPage) return;
    Location l = LineStartOf(doc, c);
    DrawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 1, 1, 0, 0, 1);
}

// Hides the cursor before the bitmap moves: erased when shown, else its place no longer counts.
void HideCursorForScroll(Document *doc, int cursorShown)
{
    // A bar left on the screen would move with the bitmap: it goes in either case.
    if (doc->view.cursorShown) DrawCursor(doc, 1, 0, 0, 0, 0);
    if (!cursorShown) doc->view.cursorValid = 0;
}

// The page extent: the pixels of the page inside the view box from the scroll position on.
void SetPageExtent(Document *doc)
{
    auto &v = doc->view;
    v.page[0] = v.view[0];
    v.page[1] = v.view[1];
    const MUNIT right = doc->pageSize.width - std::min(v.scrollX, doc->pageSize.width);
    const MUNIT below = doc->pageSize.height - std::min(v.scrollY, doc->pageSize.height);
    v.page[2] = int16_t(std::min<int32_t>(UPLengthZoom(doc, right, 1), v.view[2]));
    v.page[3] = int16_t(std::min<int32_t>(UPLengthZoom(doc, below, 0), v.view[3]));
}

// Pixels of the zoom between two scroll positions.
int32_t PixelDistance(const Document *doc, MUNIT from, MUNIT to, int horiz)
{
    return from <= to ? UPLengthZoom(doc, to - from, horiz) : -int32_t(UPLengthZoom(doc, from - to, horiz));
}

// ---- Rulers ----

// One ruler's ticks and numbers from page position from on: every tick whose pixel lies
// in the cleared pixels pxFrom .. pxTo, since a tick just outside a range may round onto them.
void DrawTicks(Document *doc, RastPort *rp, MUNIT from, int32_t pxFrom, int32_t pxTo, int horiz, int32_t stripEdge)
{
    const uint32_t major = doc->rulerMajor ? doc->rulerMajor : MUNIT_CM;
    const uint32_t minor = doc->rulerMinor ? doc->rulerMinor : MUNIT_MM;
    const uint32_t perMajor = std::max<uint32_t>(major / minor, 1);
    const uint64_t step100 = uint64_t(major) * 100 / perMajor;   // hundredths of MUNIT
    uint64_t i = uint64_t(from) * 100 / step100;
    if (i > 0) i--;
    const Box b = ViewBox(doc);
    const int32_t first = std::max(horiz ? b.left : b.top, pxFrom), last = std::min(horiz ? b.right : b.bottom, pxTo);
    TextFont *topaz = TopazFont();
    SetAPen(rp, PEN_RULER);
    SetDrMd(rp, JAM1);
    if (topaz) SetFont(rp, topaz);
    for (;; i++) {
        const uint64_t pos = i * step100 / 100;
        // A tick stands where its position rounds to, inside the view box.
        const int32_t p = UnitToPointNoCheck(doc, MUNIT(std::min<uint64_t>(pos, NO_UNIT - 1)), horiz);
        if (p > last || pos >= NO_UNIT) break;
        if (p < first) continue;
        const bool isMajor = i % perMajor == 0, isHalf = perMajor % 2 == 0 && i % perMajor == perMajor / 2;
        const int32_t len = isMajor ? 8 : isHalf ? 4 : 2;
        char number[16];
        const int n = std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(i / perMajor));
        if (horiz) {
            // Ticks rise from row 10 of the strip; numbers stand 2 pixels right, baseline on row 7.
            RectFill(rp, p, stripEdge + 10 - len + 1, p, stripEdge + 10);
            if (isMajor && topaz) {
                Move(rp, p + 2, stripEdge + 7);
                Text(rp, number, n);
            }
        } else {
            // Ticks reach left from column 20 twice as long; numbers from column 1, 8 rows below.
            RectFill(rp, stripEdge + 20 - 2 * len + 1, p, stripEdge + 20, p);
            if (isMajor && topaz) {
                Move(rp, stripEdge + 1, p + 8);
                Text(rp, number, n);
            }
        }
    }
}

// ---- Markers ----

// A marker image: rows of up to 16 pixels, bit 15 the leftmost; its offset from the point.
struct Marker {
    int8_t dx, dy;
    uint8_t rows;
    uint16_t bits[9];
};
const Marker kFirstIndent{0, -10, 4, {0xFE00, 0x7C00, 0x3800, 0x1000}};
const Marker kLeftIndent{0, -5, 4, {0x1000, 0x3800, 0x7C00, 0xFE00}};
const Marker kRightIndent{-5, -10, 9, {0x0C00, 0x1C00, 0x3C00, 0x7C00, 0xFC00, 0x7C00, 0x3C00, 0x1C00, 0x0C00}};
const Marker kColumnLine{-4, -10, 8, {0x0800, 0x0800, 0x0800, 0x0800, 0x0800, 0x0800, 0x0800, 0x7F00}};
// Tab stops by kind: 0 none, 1 left, 2 right, 3 centre, 4 decimal.
const Marker kTabs[5] = {
    {-4, -10, 0, {}},
    {-4, -10, 8, {0x0800, 0x1C00, 0x3E00, 0x0800, 0x0800, 0x0800, 0x0800, 0x0F00}},
    {-4, -10, 8, {0x0800, 0x1C00, 0x3E00, 0x0800, 0x0800, 0x0800, 0x0800, 0xF800}},
    {-4, -10, 8, {0x0800, 0x1C00, 0x3E00, 0x0800, 0x0800, 0x0800, 0x0800, 0x0800}},
    {-4, -10, 8, {0x0800, 0x1C00, 0x3E00, 0x0800, 0x0800, 0x0A00, 0x0800, 0x0800}},
};

void DrawMarker(RastPort *rp, const Marker &m, int32_t x, int32_t y)
{
    for (int r = 0; r < m.rows; r++)
        for (int c = 0; c < 16; c++)
            if (m.bits[r] & (0x8000 >> c)) {
                // Runs of set bits as one fill each.
                int e = c;
                while (e + 1 < 16 && (m.bits[r] & (0x8000 >> (e + 1)))) e++;
                RectFill(rp, x + m.dx + c, y + m.dy + r, x + m.dx + e, y + m.dy + r);
                c = e;
            }
}

// ---- Background ----

// A dotted line of the margin guides, its dots on the page's own pixel grid so that
// fills of neighbouring strips meet.
void DottedLine(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t phase)
{
    if (x0 == x1)
        for (int32_t y = y0; y <= y1; y++) {
            if (((y + phase) & 1) == 0) WritePixel(rp, x0, y);
        }
    else
        for (int32_t x = x0; x <= x1; x++)
            if (((x + phase) & 1) == 0) WritePixel(rp, x, y0);
}

// ---- Headers and footers ----

// A pass drawing as it goes forgets what it noted once the view is drawn whole.
void DropPass(const Document *doc);

void DrawHeaderOrFooter(Document *doc, uint32_t pageNo, int header, int left, int right, int draw);

// ---- Vertical scrolling ----

// Scrolls to an offset on a page, by strips or by a full redraw.
void ScrollVertTo(Document *doc, uint32_t pageNo, MUNIT offset, int cursorShown)
{
    auto &v = doc->view;
    Page *current = PageByNumber(doc, doc->currentPage);
    LocalReselect(doc, current, 0);
    if (pageNo == doc->currentPage && offset == v.scrollY) return;
    HideCursorForScroll(doc, cursorShown);
    const MUNIT old = v.scrollY;
    v.scrollY = offset;
    SetPageExtent(doc);
    const MUNIT distance = old > offset ? old - offset : offset - old;
    if (pageNo == doc->currentPage && uint64_t(distance) * 5 < uint64_t(v.viewHeight) * 4) {
        // 1. The visible range moves with the scroll.
        Location oldFirst = doc->locs[LOC_FIRSTVISIBLE], oldLast = doc->locs[LOC_LASTVISIBLE];
        oldFirst.link = oldLast.link = nullptr;
        const bool down = offset > old;
        SetDisplayBegEnd(doc, 0, down ? 1 : -1, nullptr);
        // 2. The bitmap moves; the uncovered strip is cleared.
        // The desk beside a narrow page stays where it is: moved, its pattern would slip.
        const Box b = ViewBox(doc);
        const int32_t left = doc->viewOptions.vertRuler ? v.inner[0] : b.left;
        const int32_t right = std::min<int32_t>(b.right, b.left + v.page[2] - 1);
        const int32_t bottom = b.top + v.page[3] - 1;
        const int32_t dy = PixelDistance(doc, old, offset, 0);
        Location first = doc->locs[LOC_FIRSTVISIBLE], last = doc->locs[LOC_LASTVISIBLE];
        MyScrollRaster(doc, 0, dy, left, b.top, right, bottom, &first, &last);
        const int32_t strip = std::min<int32_t>(dy < 0 ? -dy : dy, bottom - b.top + 1);
        const int32_t stripTop = down ? bottom - strip + 1 : b.top;
        BGFillDocWin(doc, b.left, stripTop, right - b.left + 1, strip, 1, 1);
        // 3. The ruler over the uncovered range; a number cut at the old edge is drawn whole.
        // Scrolled down, the ruler is drawn whole: the number of a tick moved above the top
        // would stay cut there, which drawing the view afresh does not draw.
        if (down) DrawRulers1(doc, 0, 0, offset, offset + v.viewHeight, 0);
        else DrawRulers1(doc, 0, 0, offset, old, 0);
        // 4. The lines that came into view.
        if (down) RedrawVisibleClip(doc, &oldLast, &doc->locs[LOC_LASTVISIBLE], 0, 0, 1, 0);
        else RedrawVisibleClip(doc, &doc->locs[LOC_FIRSTVISIBLE], &oldFirst, 0, 0, 1, 0);
        if (cursorShown && !doc->block.cursorHidden) DrawCursorLine(doc);
    } else {
        SetDisplayBegEnd(doc, 0, 0, PageByNumber(doc, pageNo));
        RedrawNewSizeWindow(doc, 1, 0, 1);
    }
    doc->currentPage = pageNo;
}

// Scrolls horizontally to x: by strips below 2/3 of the view width unless a full redraw is asked.
// A strip scroll moves what is drawn by whole pixels, and pixels are MUNIT rounded at
// the zoom: only a step of whole pixels leaves the moved part where drawing afresh puts
// it. The position a step of whole pixels nearest to x, or x itself when none is in range.
MUNIT WholePixelStep(const Document *doc, MUNIT old, MUNIT x, bool *exact)
{
    const uint32_t res = doc->zoomHRes ? doc->zoomHRes : 1;
    const MUNIT unit = MUNIT_INCH / std::gcd(uint32_t(MUNIT_INCH), res);
    const MUNIT distance = old > x ? old - x : x - old;
    const MUNIT step = (distance + unit / 2) / unit * unit;
    const bool back = old > x;
    *exact = step > 0 && (back ? step <= old : uint64_t(old) + step <= HorizRange(doc));
    return *exact ? (back ? old - step : old + step) : x;
}

void ScrollHorizTo(Document *doc, MUNIT x, int cursorShown, bool mayStrip)
{
    auto &v = doc->view;
    LocalReselect(doc, PageByNumber(doc, doc->currentPage), 0);
    if (x == v.scrollX) return;
    // Only a short step scrolls a strip; a long one draws everything anew at x itself.
    const MUNIT asked = v.scrollX > x ? v.scrollX - x : x - v.scrollX;
    if (mayStrip && uint64_t(asked) * 3 < uint64_t(v.viewWidth) * 2) {
        bool exact;
        x = WholePixelStep(doc, v.scrollX, x, &exact);
        mayStrip = exact;
    }
    HideCursorForScroll(doc, cursorShown);
    const MUNIT old = v.scrollX;
    v.scrollX = x;
    SetPageExtent(doc);
    const MUNIT distance = old > x ? old - x : x - old;
    if (!mayStrip || uint64_t(distance) * 3 >= uint64_t(v.viewWidth) * 2) {
        RedrawNewSizeWindow(doc, 1, 0, 1);
        return;
    }
    const Box b = ViewBox(doc);
    const int32_t right = b.left + v.page[2] - 1;
    const int32_t top = doc->viewOptions.horizRuler ? b.top - RULER_SIZE : b.top;
    const int32_t bottom = b.top + v.page[3] - 1;
    const int32_t dx = PixelDistance(doc, old, x, 1);
    MyScrollRaster(doc, dx, 0, b.left, top, right, bottom, nullptr, nullptr);
    const bool rightwards = x > old;
    const int32_t strip = std::min<int32_t>(dx < 0 ? -dx : dx, b.right - b.left + 1);
    const int32_t stripLeft = rightwards ? right - strip + 1 : b.left;
    BGFillDocWin(doc, stripLeft, b.top, strip, b.bottom - b.top + 1, 1, 1);
    if (rightwards) {
        const MUNIT oldRight = old + v.viewWidth;
        const MUNIT major = doc->rulerMajor ? doc->rulerMajor : MUNIT_CM;
        DrawRulers1(doc, std::max(oldRight / major * major, x), x + v.viewWidth, 0, 0, 0);
    } else {
        DrawRulers1(doc, x, old, 0, 0, 0);
    }
    DrawSymbols(doc);
    // The rest of each line moved with the bitmap: only the strip is drawn.
    RedrawVisibleClip(doc, nullptr, nullptr, stripLeft, stripLeft + strip - 1, 1, 0);
}

}  // namespace

// ---- Geometry ----

void UpdateDocWinInfo(Document *doc, int forgetCursor)
{
    auto &v = doc->view;
    // 1. The inner box of the window.
    if (Window *w = doc->win.window) {
        v.inner[0] = w->BorderLeft;
        v.inner[1] = w->BorderTop;
        v.inner[2] = int16_t(std::max(w->Width - w->BorderLeft - w->BorderRight, 0));
        v.inner[3] = int16_t(std::max(w->Height - w->BorderTop - w->BorderBottom, 0));
        doc->win.left = w->LeftEdge;
        doc->win.top = w->TopEdge;
        doc->win.width = w->Width;
        doc->win.height = w->Height;
    }
    // 2. The view box: below the toolbar row and the horizontal ruler, right of the vertical one.
    const int32_t innerRight = v.inner[0] + v.inner[2], innerBottom = v.inner[1] + v.inner[3];
    v.view[0] = int16_t(v.inner[0] + (doc->viewOptions.vertRuler ? RULER_SIZE : 0));
    v.view[1] = int16_t(v.inner[1] + RULER_SIZE + (doc->viewOptions.horizRuler ? RULER_SIZE : 0));
    v.view[2] = int16_t(std::max<int32_t>(innerRight - v.view[0], 0));
    v.view[3] = int16_t(std::max<int32_t>(innerBottom - v.view[1], 0));
    // 3. The view in MUNIT, held to the page.
    SetZoomResolutions(doc);
    v.maxViewWidth = std::min(PULengthZoom(doc, v.view[2], 1), MAX_VIEW);
    v.maxViewHeight = std::min(PULengthZoom(doc, v.view[3], 0), MAX_VIEW);
    v.viewWidth = std::min(v.maxViewWidth, doc->pageSize.width);
    v.viewHeight = std::min(v.maxViewHeight, doc->pageSize.height);
    // 4. Scroll positions inside their ranges, the vertical one on its grid.
    v.scrollX = std::min(v.scrollX, HorizRange(doc));
    v.scrollY = std::min(v.scrollY, VertRange(doc)) / SCROLL_GRID * SCROLL_GRID;
    // 5. The page extent: the part of the page inside the view box.
    SetPageExtent(doc);
    // 6. The cursor's place.
    v.cursorValid = 0;
    if (forgetCursor) {
        v.cursorShown = 0;
        v.cursorX = v.cursorTop = v.cursorBottom = 0;
    }
    // 7. The clip region over the inner box.
    if (doc->win.layer) {
        if (!doc->win.region) doc->win.region = NewRegion();
        if (Region *r = doc->win.region) {
            ClearRegion(r);
            const Rectangle inner{v.inner[0], v.inner[1], int16_t(innerRight - 1), int16_t(innerBottom - 1)};
            if (v.inner[2] > 0 && v.inner[3] > 0) OrRectRegion(r, &inner);
            InstallClipRegion(doc->win.layer, r);
        }
    }
    // 8. The visible lines from the cursor's page.
    SetDisplayBegEnd(doc, 0, 0, nullptr);
    DropPass(doc);
}

void RedrawNewSizeWindow(Document *doc, int redrawText, int refitToolbar, int clearBackground)
{
    RastPort *rp = doc->win.rport;
    auto &v = doc->view;
    if (refitToolbar && rp) {
        // The buttons that fit, the corner right of the toolbar, then the toolbar and the frame.
        viewHooks.refitToolbar(doc);
        const int32_t right = v.inner[0] + v.inner[2];
        SetAPen(rp, PEN_BACKGROUND);
        SetDrMd(rp, JAM2);
        RectFill(rp, right - 28, v.inner[1], right - 2, v.inner[1] + 20);
        viewHooks.redrawGadgets(doc, -1);
        if (doc->win.window) RefreshWindowFrame(doc->win.window);
    }
    if (!redrawText) return;
    DropPass(doc);
    DrawRulers1(doc, v.scrollX, v.scrollX + v.viewWidth, v.scrollY, v.scrollY + v.viewHeight, 1);
    DrawSymbols(doc);
    if (clearBackground) BGFillDocWin(doc, v.view[0], v.view[1], v.view[2], v.view[3], 0, 1);
    v.cursorShown = 0;
    if (clearBackground) doc->fmt.lineDrawFlag = 0;
    RedrawVisibleClip(doc, nullptr, nullptr, 0, 0, 1, 0);
    doc->fmt.lineDrawFlag = 1;
}

// ---- Rulers and markers ----

void DrawRulers1(Document *doc, MUNIT xStart, MUNIT xEnd, MUNIT yStart, MUNIT yEnd, int clearWholeStrip)
{
    RastPort *rp = doc->win.rport;
    if (!rp) return;
    const auto &v = doc->view;
    const Box b = ViewBox(doc);
    // Ranges inside the visible part stay; any other becomes the whole visible part.
    auto hold = [](MUNIT &s, MUNIT &e, MUNIT scroll, MUNIT size) {
        if (!(s >= scroll && s <= scroll + size && e >= scroll && e <= scroll + size && s <= e)) {
            s = scroll;
            e = scroll + size;
        }
    };
    SetDrMd(rp, JAM2);
    if (doc->viewOptions.horizRuler && !(xStart == 0 && xEnd == 0)) {
        hold(xStart, xEnd, v.scrollX, v.viewWidth);
        const int32_t strip = b.top - RULER_SIZE;
        const int32_t x0 = UnitToPointNoCheck(doc, xStart, 1), x1 = UnitToPointNoCheck(doc, xEnd, 1);
        const int32_t clearEnd = clearWholeStrip ? std::max<int32_t>(b.right, b.left + v.page[2] - 1) : x1;
        SetAPen(rp, PEN_BACKGROUND);
        RectFill(rp, clearWholeStrip ? b.left : x0, strip, clearEnd, strip + 11);
        if (doc->viewOptions.vertRuler) RectFill(rp, b.left - RULER_SIZE, strip, b.left - 1, strip + 11);
        SetAPen(rp, PEN_RULER);
        RectFill(rp, x0, strip + 11, std::min<int32_t>(x1, b.right), strip + 11);
        // Over the whole strip when it was cleared, but not past the page onto the desk.
        DrawTicks(doc, rp, xStart, clearWholeStrip ? b.left : x0, std::min<int32_t>(clearEnd, v.page[0] + v.page[2] - 1),
                  1, strip);
    }
    SetDrMd(rp, JAM2);
    if (doc->viewOptions.vertRuler && !(yStart == 0 && yEnd == 0)) {
        hold(yStart, yEnd, v.scrollY, v.viewHeight);
        const int32_t strip = v.inner[0];
        const int32_t y0 = UnitToPointNoCheck(doc, yStart, 0), y1 = UnitToPointNoCheck(doc, yEnd, 0);
        const int32_t clearEnd = clearWholeStrip ? std::max<int32_t>(b.bottom, b.top + v.page[3] - 1) : y1;
        SetAPen(rp, PEN_BACKGROUND);
        RectFill(rp, strip, clearWholeStrip ? b.top : y0, strip + 21, clearEnd);
        SetAPen(rp, PEN_RULER);
        RectFill(rp, strip + 21, y0, strip + 21, std::min<int32_t>(y1, b.bottom));
        DrawTicks(doc, rp, yStart, clearWholeStrip ? b.top : y0, std::min<int32_t>(clearEnd, v.page[1] + v.page[3] - 1),
                  0, strip);
    }
    SetDrMd(rp, JAM2);
}

void DrawRulers2(Document *doc, MUNIT x, MUNIT width, MUNIT y, MUNIT height, int clearWholeStrip)
{
    DrawRulers1(doc, x, x + width, y, y + height, clearWholeStrip);
}

void DrawSymbols(Document *doc)
{
    RecordCall("DrawSymbols");
    RastPort *rp = doc->win.rport;
    if (!rp || !doc->viewOptions.horizRuler) return;
    const Box b = ViewBox(doc);
    // 1. The strip, and the line along its bottom.
    const int32_t left = std::max<int32_t>(b.left - RULER_SIZE, doc->view.inner[0]);
    SetDrMd(rp, JAM2);
    SetAPen(rp, PEN_BACKGROUND);
    RectFill(rp, left, b.top - 10, b.right, b.top - 1);
    SetAPen(rp, PEN_RULER);
    RectFill(rp, left, b.top - 1, b.right, b.top - 1);
    // 2. The markers of the paragraph at the cursor, or at the block's start while one is shown.
    const Location &at = doc->blockMarked ? doc->locs[LOC_BLOCKSTART] : doc->locs[LOC_CURSOR];
    if (!at.para || !at.para->style) return;
    const ParaStyle *s = at.para->style;
    const uint32_t savedPage = doc->currentPage;
    const PageLayout m = *ConvertLayout(doc, doc->currentPage ? doc->currentPage : 1);
    doc->currentPage = savedPage;
    auto place = [&](const Marker &image, MUNIT x) {
        const int16_t px = UnitToPoint(doc, x, 1);
        if (px >= 0) DrawMarker(rp, image, px, b.top);
    };
    for (const TabStop &t : s->tabs) {
        if (t.lineWidth != -1) place(kColumnLine, m.left + t.linePos);
        if (t.tabKind != 0 && t.tabKind < 5) place(kTabs[t.tabKind], m.left + t.tabPos);
    }
    place(kFirstIndent, m.left + s->firstIndent);
    place(kLeftIndent, m.left + s->leftIndent);
    const MUNIT rightEdge = doc->pageSize.width - m.right;
    place(kRightIndent, rightEdge > s->rightIndent ? rightEdge - s->rightIndent : 0);
}

// ---- Background ----

void BGFillDocWin(Document *doc, int32_t x, int32_t y, int32_t width, int32_t height, int skipDesk, int frames)
{
    RastPort *rp = doc->win.rport;
    if (width <= 0 || height <= 0) return;
    const auto &v = doc->view;
    Rectangle rect{int16_t(x), int16_t(y), int16_t(x + width - 1), int16_t(y + height - 1)};
    Page *page = doc->fmt.drawingHF ? nullptr : PageByNumber(doc, doc->currentPage);
    Frame *firstFrame = page ? page->firstFrame : nullptr;
    Region *safe = nullptr, *before = nullptr;
    bool installed = false;
    if (frames) {
        // Within the view box, off the pictures.
        const Box b = ViewBox(doc);
        rect.minX = int16_t(std::max<int32_t>(rect.minX, b.left));
        rect.minY = int16_t(std::max<int32_t>(rect.minY, b.top));
        rect.maxX = int16_t(std::min<int32_t>(rect.maxX, b.right));
        rect.maxY = int16_t(std::min<int32_t>(rect.maxY, b.bottom));
        if (rect.maxX < rect.minX || rect.maxY < rect.minY) return;
        if (doc->win.layer && (safe = CreatePictSafeRegion(doc, page, firstFrame, &rect))) {
            before = InstallClipRegion(doc->win.layer, safe);
            installed = true;
        }
    }
    SetNeedRedraw(doc, safe, &rect, firstFrame);
    if (rp) {
        // 1. The page's pixels.
        const int32_t pl = v.page[0], pt = v.page[1], pr = v.page[0] + v.page[2] - 1, pb = v.page[1] + v.page[3] - 1;
        const int32_t x0 = rect.minX, y0 = rect.minY, x1 = rect.maxX, y1 = rect.maxY;
        // 2. The desk right of and below the page.
        if (!skipDesk && (x1 > pr || y1 > pb)) {
            SetAfPt(rp, kDitherPattern, 1);
            SetAPen(rp, PEN_DESK_A);
            SetBPen(rp, PEN_DESK_B);
            SetDrMd(rp, JAM2);
            if (x1 > pr) RectFill(rp, std::max(x0, pr + 1), y0, x1, y1);
            if (y1 > pb) RectFill(rp, x0, std::max(y0, pb + 1), std::min(x1, pr), y1);
            SetAfPt(rp, nullptr, 0);
        }
        // 3. The paper.
        const int32_t qx0 = std::max(x0, pl), qy0 = std::max(y0, pt), qx1 = std::min(x1, pr), qy1 = std::min(y1, pb);
        if (qx0 <= qx1 && qy0 <= qy1) {
            SetDrMd(rp, JAM2);
            SetAPen(rp, PaperPen(doc));
            RectFill(rp, qx0, qy0, qx1, qy1);
            // 4. The margin guides, a pixel outside the text area.
            if (doc->viewOptions.showMargins) {
                const uint32_t savedPage = doc->currentPage;
                const PageLayout m = *ConvertLayout(doc, doc->currentPage ? doc->currentPage : 1);
                doc->currentPage = savedPage;
                SetAPen(rp, PEN_GUIDES);
                const int32_t phaseX = UPLengthZoom(doc, v.scrollX, 1) - pl;
                const int32_t phaseY = UPLengthZoom(doc, v.scrollY, 0) - pt;
                auto vertical = [&](int32_t gx) {
                    if (gx >= qx0 && gx <= qx1) DottedLine(rp, gx, qy0, gx, qy1, phaseY);
                };
                auto horizontal = [&](int32_t gy) {
                    if (gy >= qy0 && gy <= qy1) DottedLine(rp, qx0, gy, qx1, gy, phaseX);
                };
                const MUNIT w = doc->pageSize.width, h = doc->pageSize.height;
                vertical(UnitToPointNoCheck(doc, m.left, 1) - 1);
                vertical(UnitToPointNoCheck(doc, w > m.right ? w - m.right : 0, 1) + 1);
                horizontal(UnitToPointNoCheck(doc, m.top, 0) - 1);
                horizontal(UnitToPointNoCheck(doc, h > m.bottom ? h - m.bottom : 0, 0) + 1);
                if (doc->viewOptions.showHeader && doc->header.exists)
                    horizontal(UnitToPointNoCheck(doc, m.headerDist, 0));
                if (doc->viewOptions.showFooter && doc->footer.exists)
                    horizontal(UnitToPointNoCheck(doc, h > m.footerDist ? h - m.footerDist : 0, 0));
            }
        }
        SetAPen(rp, PaperPen(doc));
    }
    if (installed) {
        InstallClipRegion(doc->win.layer, before);
        DisposeRegion(safe);
    } else if (safe) {
        DisposeRegion(safe);
    }
}

// ---- Visible lines ----

void SetDisplayBegEnd(Document *doc, int, int mode, Page *page)
{
    Location &first = doc->locs[LOC_FIRSTVISIBLE], &last = doc->locs[LOC_LASTVISIBLE];
    const auto &v = doc->view;
    Location l{};
    if (mode == 0 || !first.line || !first.page) {
        // From the first line of the page, the cursor's by default.
        if (!page) page = doc->locs[LOC_CURSOR].page ? doc->locs[LOC_CURSOR].page : doc->firstPage;
        if (!page || !page->firstLine || !PageStartLocation(doc, &l, page)) return;
        GetLineOnHPos(doc, &l, v.scrollY, 0, 1);
    } else {
        l = first;
        l.link = nullptr;
        GetLineOnHPos(doc, &l, v.scrollY, 0, mode > 0);
    }
    Location e = l;
    GetLineOnHPos(doc, &e, v.scrollY + v.viewHeight, 0, 1);
    Location *keepFirst = first.link, *keepLast = last.link;
    first = l;
    last = e;
    first.link = keepFirst;
    last.link = keepLast;
    if (first.page) doc->currentPage = first.page->number;
}

void RedrawVisibleClip(Document *doc, Location *from, Location *to, int left, int right, int draw, int clearBelow)
{
    const bool range = from || to;
    Location *first = &doc->locs[LOC_FIRSTVISIBLE], *last = &doc->locs[LOC_LASTVISIBLE];
    // Lines outside the visible ones belong to other pages or lie out of view: a range
    // reaching past them is drawn as far as the view shows it.
    Location *a = from && Before(*first, *from) ? from : first;
    Location *b = to && Before(*to, *last) ? to : last;
    if (a->line && a->para && b->line && !Before(*b, *a)) {
        Location l = LineStartOf(doc, *a);
        for (;;) {
            DrawViewLine(doc, l, left, right, draw, clearBelow);
            if (l.line == b->line || !NextLine(doc, l)) break;
        }
    }
    // The header and footer where the view shows them.
    const auto &v = doc->view;
    const uint32_t pageNo = doc->currentPage;
    const PageLayout m = *ConvertLayout(doc, pageNo ? pageNo : 1);
    if (doc->viewOptions.showHeader && v.scrollY < m.top &&
        (!range || a->line == first->line))
        RedrawHeader(doc, pageNo, 1, left, right, draw);
    const MUNIT h = doc->pageSize.height;
    if (doc->viewOptions.showFooter && (h > m.bottom ? h - m.bottom : 0) < v.scrollY + v.viewHeight &&
        (!range || b->line == last->line))
        RedrawHeader(doc, pageNo, 0, left, right, draw);
}

void RedrawHeader(Document *doc, uint32_t page, int header, int left, int right, int draw)
{
    DrawHeaderOrFooter(doc, page, header, left, right, draw);
}

namespace {

void DrawHeaderOrFooter(Document *doc, uint32_t pageNo, int header, int left, int right, int draw)
{
    // 1. Not while one is edited, hidden, missing, or on a first page without them.
    HeaderFooterSet &set = header ? doc->header : doc->footer;
    const bool shown = header ? doc->viewOptions.showHeader : doc->viewOptions.showFooter;
    if (doc->editingHF || doc->fmt.drawingHF || !shown || !set.exists) return;
    if (pageNo == 1 && doc->layout.noFirstHeader) return;
    const uint16_t cycle = header ? doc->layout.cycleHeader : doc->layout.cycleFooter;
    // 2. Its text takes the body's place while it is drawn.
    const uint32_t bodyPage = doc->currentPage;
    ExchangeMems(doc, &set);
    doc->fmt.drawingHF = uint16_t(header ? 1 : 2);
    uint32_t own = 1;
    if (cycle && doc->pageCount > 0) {
        own = pageNo % doc->pageCount;
        if (own == 0) own = doc->pageCount;
    }
    Page *page = PageByNumber(doc, own);
    Location &c = doc->locs[LOC_CURSOR];
    if (page && page->firstLine && PageStartLocation(doc, &c, page)) {
        doc->locs[LOC_LINESTART] = c;
        // Its lines lie in the margins of the body page shown; those in view are drawn.
        SetDisplayBegEnd(doc, 0, 0, page);
        Location l = doc->locs[LOC_FIRSTVISIBLE];
        l.link = nullptr;
        for (;;) {
            DrawViewLine(doc, l, left, right, draw, 0);
            if (l.line == doc->locs[LOC_LASTVISIBLE].line || !NextLine(doc, l)) break;
        }
    }
    doc->fmt.drawingHF = 0;
    ExchangeMems(doc, &set);
    doc->currentPage = bodyPage;
    ConvertLayout(doc, bodyPage);
}

}  // namespace


// ---- Drawing as the formatter goes ----

namespace {

// A line as the view shows it: its node and paragraph style, its place, and the rows its
// drawing clears (its band, with the paragraph's space above a first line and below a
// last one), bottom excluded, in MUNIT of its page.
struct ShownLine {
    const LineNode *node;
    const ParaStyle *style;
    int32_t lineY;
    MUNIT height, left, top, bottom;
};

ShownLine Shown(const LineNode *node, const Paragraph *para, int32_t lineY)
{
    const MUNIT y = MUNIT(std::max(lineY, 0));
    const MUNIT above = node == para->firstLine ? GetFirstLineHeight(para->style, node, 1, 0) : 0;
    const MUNIT below = node == para->lastLine ? GetLastLineHeight(para->style, node, 1, 0) : 0;
    return {node, para->style, lineY, node->height, node->leftOffset, y > above ? y - above : 0, y + node->height + below};
}

bool SameShown(const ShownLine &a, const ShownLine &b)
{
    return a.node == b.node && a.style == b.style && a.lineY == b.lineY && a.height == b.height && a.left == b.left;
}
// The same rows and columns cleared, whatever the node.
bool SameRows(const ShownLine &a, const ShownLine &b)
{
    return a.style == b.style && a.top == b.top && a.bottom == b.bottom && a.left == b.left;
}

// A formatting pass that draws as it goes, from its start until its lines are all
// shown: what the window showed when it began, the lines it placed on the page in view
// and those it drew there. A pass whose drawing waits (typing faster than the display)
// keeps it until the undrawn area is drawn, so that a burst draws once.
struct PassDrawing {
    Document *doc;
    uint32_t page;
    MUNIT scrollX, scrollY;
    uint16_t zoom;
    int16_t view[4];
    std::vector<ShownLine> shown, drawn;
    std::vector<const LineNode *> placed;
    // Lines placed here that may read otherwise than they did (broken again, or of the
    // paragraph whose drawing waits): their pixels can never be moved for them.
    std::vector<const LineNode *> rebroken;
    // Their paragraphs: the lines shown of those were noted by a text already edited, so
    // where they stood is known only roughly.
    std::vector<const Paragraph *> rebrokenParas;
    // What else decides whether shown lines may be moved as pixels: the page count that
    // page-count fields show, the block whose highlight lines carry, and borders, which
    // reach past the rows a line clears.
    uint32_t pageCount;
    bool blockShown, borders;
    Location blockStart, blockEnd;
};
std::vector<PassDrawing> passes;

PassDrawing *PassOf(const Document *doc)
{
    for (PassDrawing &p : passes)
        if (p.doc == doc) return &p;
    return nullptr;
}
void DropPass(const Document *doc)
{
    std::erase_if(passes, [doc](const PassDrawing &p) { return p.doc == doc; });
}

// The lines shown from the first visible line to the last by their nodes alone: the text
// may already hold the edit that the lines do not yet.
void NoteShownLines(Document *doc, std::vector<ShownLine> &out)
{
    const Location &first = doc->locs[LOC_FIRSTVISIBLE], &last = doc->locs[LOC_LASTVISIBLE];
    if (!first.line || !first.para || !first.page || !last.line) return;
    const Page *page = first.page;
    const LineNode *n = first.line;
    const Paragraph *para = first.para;
    int32_t y = first.lineY;
    for (size_t guard = 0; n && para && guard < 4096; guard++) {
        out.push_back(Shown(n, para, y));
        if (n == last.line || n == page->lastLine || !n->next) break;
        if (n == para->lastLine) {
            para = para->next;
            if (!para || para->firstLine != n->next) break;
            n = n->next;
            y = int32_t(int64_t(para->top) + GetFirstLineHeight(para->style, n, 1, 0) -
                        int64_t(page->number - 1) * PageHeight(doc));
        } else {
            y = int32_t(int64_t(y) + para->style->leading + n->height);
            n = n->next;
        }
    }
}

bool Bordered(const ParaStyle *style) { return style && (style->borderFlags & BORDER_ON); }

// Whether the marked block shows a highlight.
bool BlockShown(const Document *doc)
{
    const Location &bs = doc->locs[LOC_BLOCKSTART], &be = doc->locs[LOC_BLOCKEND];
    return doc->blockMarked && bs.block && !(bs.block == be.block && bs.offset == be.offset);
}

// Whether a page's rows top .. bottom meet the view's.
bool RowsInView(const Document *doc, MUNIT top, MUNIT bottom)
{
    return bottom > doc->view.scrollY && top < doc->view.scrollY + doc->view.viewHeight;
}

void BeginPassDrawing(Document *doc)
{
    if (!doc->win.rport || PassOf(doc)) return;
    PassDrawing &p = passes.emplace_back();
    p.doc = doc;
    const Page *first = doc->locs[LOC_FIRSTVISIBLE].page;
    p.page = first ? first->number : std::max<uint32_t>(doc->currentPage, 1);
    p.scrollX = doc->view.scrollX;
    p.scrollY = doc->view.scrollY;
    p.zoom = doc->zoom;
    std::memcpy(p.view, doc->view.view, sizeof p.view);
    NoteShownLines(doc, p.shown);
    p.pageCount = doc->pageCount;
    p.blockShown = BlockShown(doc);
    p.blockStart = doc->locs[LOC_BLOCKSTART];
    p.blockEnd = doc->locs[LOC_BLOCKEND];
    p.borders = std::any_of(p.shown.begin(), p.shown.end(), [](const ShownLine &l) { return Bordered(l.style); });
}

void DrawPlacedLine(Document *doc, Location *line, int draw)
{
    PassDrawing *p = PassOf(doc);
    if (!p || !line->page || line->page->number != p->page || !line->line || !line->para) return;
    p->placed.push_back(line->line);
    if (draw || line->para == doc->awaitingRedraw) {
        p->rebroken.push_back(line->line);
        if (p->rebrokenParas.empty() || p->rebrokenParas.back() != line->para) p->rebrokenParas.push_back(line->para);
    }
    const ShownLine s = Shown(line->line, line->para, line->lineY);
    if (!draw || !RowsInView(doc, s.top, s.bottom)) return;
    // The bar would be cleared with the band while it counts as shown.
    DrawCursor(doc, 1, 0, 0, 0, 0);
    // The line's drawing makes its page the current one; the formatter's stays.
    const uint32_t page = doc->currentPage;
    const PageLayout work = doc->workLayout;
    Location l = *line;
    l.link = nullptr;
    doc->fmt.fromFormatter = 1;
    DrawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 1, 0, 0, 0, 1);
    doc->fmt.fromFormatter = 0;
    doc->currentPage = page;
    doc->workLayout = work;
    p->drawn.push_back(s);
    p->borders |= Bordered(s.style);
}

// Window pixel rows, both ends included.
struct Rows {
    int32_t top, bottom;
};
Rows PixelRows(const Document *doc, MUNIT top, MUNIT bottom)
{
    return {UnitToPointNoCheck(doc, top, 0), UnitToPointNoCheck(doc, bottom, 0) - 1};
}
bool Meet(const Rows &a, const Rows &b) { return a.top <= b.bottom && b.top <= a.bottom; }

// Lines shown before that only moved, all by the same pixels, each a line after the other
// then and now: now[from .. to) lie dy rows from where they were. Their pixels (source
// rows, in the text area's columns left .. right) can be moved instead of drawn again.
struct MovedRun {
    size_t from = 0, to = 0;
    int32_t dy = 0, left = 0, right = -1;
    Rows source{0, -1}, dest{0, -1};
};

// The longest run of lines whose move leaves the pixels a fresh drawing gives: same node,
// style and place across, every row edge and the baseline moved by the same whole pixels,
// inside the view and the text area then and now, no pixels of theirs drawn over in the
// pass, nothing drawn with them that stays put (pictures, borders, column lines reaching
// the margin, the block's highlight), and no page-count field reading anew.
MovedRun FindMovedRun(Document *doc, const PassDrawing &p, const Page *page, const std::vector<Location> &lines,
                      const std::vector<ShownLine> &now, const std::vector<bool> &unchanged,
                      const std::vector<bool> &drawnNow)
{
    MovedRun best;
    const bool blockShown = BlockShown(doc);
    auto sameLoc = [](const Location &a, const Location &b) {
        return a.block == b.block && a.offset == b.offset && a.para == b.para;
    };
    if (page->firstFrame || p.borders || p.pageCount != doc->pageCount || !doc->fmt.lineDrawFlag ||
        blockShown != p.blockShown ||
        (blockShown && !(sameLoc(p.blockStart, doc->locs[LOC_BLOCKSTART]) && sameLoc(p.blockEnd, doc->locs[LOC_BLOCKEND]))))
        return best;
    const uint32_t savedPage = doc->currentPage;
    const PageLayout m = *ConvertLayout(doc, page->number);
    doc->currentPage = savedPage;
    const Box b = ViewBox(doc);
    const Rows area{std::max<int32_t>(UnitToPointNoCheck(doc, m.top, 0), b.top),
                    std::min<int32_t>(UnitToPointNoCheck(doc, doc->pageSize.height - m.bottom, 0), b.bottom)};
    const int32_t left = std::max<int32_t>(UnitToPointNoCheck(doc, m.left, 1), b.left);
    const int32_t right = std::min<int32_t>(UnitToPointNoCheck(doc, doc->pageSize.width - m.right, 1), b.right);
    if (area.top > area.bottom || left > right) return best;
    auto has = [](const std::vector<const LineNode *> &v, const LineNode *n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    auto inArea = [&area](const Rows &r) { return r.top >= area.top && r.bottom <= area.bottom; };
    const Location &bs = doc->locs[LOC_BLOCKSTART], &be = doc->locs[LOC_BLOCKEND];
    // For each line now: the shown line it was (or none) and the pixels it moved.
    struct Step {
        size_t was;
        int32_t dy;
    };
    std::vector<Step> steps(now.size(), Step{SIZE_MAX, 0});
    for (size_t i = 0; i < now.size(); i++) {
        const ShownLine &s = now[i];
        if (unchanged[i] || drawnNow[i] || has(p.rebroken, s.node) || Bordered(s.style) ||
            std::find(p.rebrokenParas.begin(), p.rebrokenParas.end(), lines[i].para) != p.rebrokenParas.end())
            continue;
        if (std::any_of(std::begin(s.style->tabs), std::end(s.style->tabs), [](const TabStop &t) { return t.lineWidth != -1; }))
            continue;
        const auto o = std::find_if(p.shown.begin(), p.shown.end(), [&s](const ShownLine &l) { return l.node == s.node; });
        if (o == p.shown.end() || o->style != s.style || o->height != s.height || o->left != s.left || o->lineY == s.lineY)
            continue;
        const Rows was = PixelRows(doc, o->top, o->bottom), is = PixelRows(doc, s.top, s.bottom);
        const int32_t dy = is.top - was.top;
        const MUNIT oy = MUNIT(std::max(o->lineY, 0)), ny = MUNIT(std::max(s.lineY, 0));
        auto moved = [&](MUNIT offset) {
            return UnitToPointNoCheck(doc, ny + offset, 0) - UnitToPointNoCheck(doc, oy + offset, 0) == dy;
        };
        if (dy == 0 || is.bottom - was.bottom != dy || !moved(0) || !moved(s.height) || !moved(s.node->baseline) ||
            !inArea(was) || !inArea(is))
            continue;
        // The highlight goes with the block, not with the line's pixels.
        if (blockShown && (i + 1 >= lines.size() ||
                           (CompareBlockPos(bs.block, bs.offset, lines[i + 1].block, lines[i + 1].offset) <= 0 &&
                            CompareBlockPos(lines[i].block, lines[i].offset, be.block, be.offset) <= 0)))
            continue;
        steps[i] = {size_t(o - p.shown.begin()), dy};
    }
    // Rows drawn over in the pass hold nothing of the lines shown before.
    auto drawnOver = [&](const Rows &r) {
        return std::any_of(p.drawn.begin(), p.drawn.end(), [&](const ShownLine &d) {
            return RowsInView(doc, d.top, d.bottom) && Meet(PixelRows(doc, d.top, d.bottom), r);
        });
    };
    for (size_t i = 0; i < now.size();) {
        if (steps[i].was == SIZE_MAX) {
            i++;
            continue;
        }
        size_t j = i + 1;
        while (j < now.size() && steps[j].was == steps[j - 1].was + 1 && steps[j].dy == steps[i].dy) j++;
        // Within the run, the lines whose rows (and the gap after them) were drawn over stop it.
        for (size_t a = i; a < j;) {
            size_t e = a;
            for (; e < j; e++) {
                const ShownLine &o = p.shown[steps[e].was];
                Rows span = PixelRows(doc, o.top, o.bottom);
                if (e + 1 < j) span.bottom = PixelRows(doc, p.shown[steps[e + 1].was].top, 0).top - 1;
                if (drawnOver(span)) break;
            }
            if (e - a > best.to - best.from) {
                best.from = a;
                best.to = e;
                best.dy = steps[a].dy;
            }
            a = e + 1;
        }
        i = j;
    }
    if (best.to == best.from) return best;
    const ShownLine &first = p.shown[steps[best.from].was], &last = p.shown[steps[best.to - 1].was];
    best.source = {PixelRows(doc, first.top, first.bottom).top, PixelRows(doc, last.top, last.bottom).bottom};
    best.dest = {best.source.top + best.dy, best.source.bottom + best.dy};
    best.left = left;
    best.right = right;
    return best;
}

// The lines shown now against those shown when the pass began: the rows of every line
// that moved, changed or went, unless drawn in place in the pass or moved as pixels, are
// cleared and their lines drawn again, which leaves what a full redraw would show.
void FinishPassDrawing(Document *doc, PassDrawing &p)
{
    auto &v = doc->view;
    Page *page = PageByNumber(doc, p.page);
    if (p.scrollX != v.scrollX || p.scrollY != v.scrollY || p.zoom != doc->zoom ||
        std::memcmp(p.view, v.view, sizeof p.view) != 0 || !page || page->number != p.page || !page->firstLine) {
        // The window moved under the pass: nothing it showed is where it was.
        SetDisplayBegEnd(doc, 0, 0, page && page->firstLine ? page : nullptr);
        RedrawNewSizeWindow(doc, 1, 0, 1);
        return;
    }
    SetDisplayBegEnd(doc, 0, 0, page);
    std::vector<Location> lines;
    std::vector<ShownLine> now;
    const Location &first = doc->locs[LOC_FIRSTVISIBLE], &last = doc->locs[LOC_LASTVISIBLE];
    if (first.line && first.para) {
        Location l = LineStartOf(doc, first);
        for (;;) {
            lines.push_back(l);
            now.push_back(Shown(l.line, l.para, l.lineY));
            if (l.line == last.line || !NextLine(doc, l)) break;
        }
    }
    auto placed = [&p](const LineNode *n) { return std::find(p.placed.begin(), p.placed.end(), n) != p.placed.end(); };
    auto drawnInPlace = [&p](const ShownLine &s) {
        for (auto d = p.drawn.rbegin(); d != p.drawn.rend(); ++d)
            if (d->node == s.node) return SameShown(*d, s) && SameRows(*d, s);
        return false;
    };
    std::vector<bool> unchanged(now.size()), drawnNow(now.size());
    for (size_t i = 0; i < now.size(); i++) {
        const ShownLine &s = now[i];
        unchanged[i] = !placed(s.node) && std::any_of(p.shown.begin(), p.shown.end(),
                                                      [&s](const ShownLine &o) { return SameShown(o, s); });
        drawnNow[i] = !unchanged[i] && drawnInPlace(s);
    }
    // 1. The lines that only moved, moved as pixels; what the move uncovers is drawn below.
    const MovedRun run = FindMovedRun(doc, p, page, lines, now, unchanged, drawnNow);
    const bool moving = run.to > run.from;
    const Box b = ViewBox(doc);
    std::vector<Rows> dirty;
    if (moving) {
        DrawCursor(doc, 1, 0, 0, 0, 0);
        const Rows r{std::min(run.source.top, run.dest.top), std::max(run.source.bottom, run.dest.bottom)};
        MyScrollRaster(doc, 0, -run.dy, run.left, r.top, run.right, r.bottom, nullptr, nullptr);
        if (RecordingCalls())
            RecordCall("MoveShownLines " + std::to_string(run.to - run.from) + " " + std::to_string(run.dy));
        dirty.push_back(run.dy > 0 ? Rows{run.source.top, run.dest.top - 1} : Rows{run.dest.bottom + 1, run.source.bottom});
    }
    // 2. The rows to draw again.
    auto dirtyLine = [&](const ShownLine &s) { dirty.push_back(PixelRows(doc, s.top, s.bottom)); };
    for (size_t i = 0; i < now.size(); i++)
        if (!unchanged[i] && !drawnNow[i] && !(i >= run.from && i < run.to)) dirtyLine(now[i]);
    // Lines shown before, or drawn in the pass, that no line now covers as it was.
    auto covered = [&](const ShownLine &o) {
        for (size_t i = 0; i < now.size(); i++)
            if ((unchanged[i] && SameShown(now[i], o) && SameRows(now[i], o)) || (drawnNow[i] && SameRows(now[i], o)))
                return true;
        return false;
    };
    for (const auto *list : {&p.shown, &p.drawn})
        for (const ShownLine &o : *list)
            if (RowsInView(doc, o.top, o.bottom) && !covered(o)) dirtyLine(o);
    // Held to the view, as one stretch (lines drawn in place between dirty rows are drawn
    // again: what their bands do not clear may hold what went), less the moved rows, which
    // show what a fresh drawing gives already: above them down to them, below them from them.
    std::vector<Rows> clear;
    const Rows above{b.top, moving ? run.dest.top - 1 : b.bottom}, below{moving ? run.dest.bottom + 1 : b.bottom + 1, b.bottom};
    for (const Rows &side : {above, below}) {
        Rows stretch{INT32_MAX, INT32_MIN};
        for (const Rows &r : dirty) {
            const Rows part{std::max(r.top, side.top), std::min(r.bottom, side.bottom)};
            if (part.top <= part.bottom)
                stretch = {std::min(stretch.top, part.top), std::max(stretch.bottom, part.bottom)};
        }
        if (stretch.top > stretch.bottom) continue;
        if (moving && side.top == b.top) stretch.bottom = side.bottom;
        else if (moving) stretch.top = side.top;
        clear.push_back(stretch);
    }
    // 3. Cleared, and every line that meets them drawn again.
    if (!clear.empty()) {
        DrawCursor(doc, 1, 0, 0, 0, 0);
        for (const Rows &r : clear) BGFillDocWin(doc, b.left, r.top, b.right - b.left + 1, r.bottom - r.top + 1, 0, 1);
        for (size_t i = 0; i < lines.size(); i++) {
            const MUNIT ly = MUNIT(std::max(lines[i].lineY, 0));
            const MUNIT lineTop = ly - std::min(ly, GetFirstLineHeight(now[i].style, lines[i].line,
                                                                      lines[i].line == lines[i].para->firstLine, 0));
            const Rows rows = PixelRows(doc, lineTop, now[i].bottom);
            if (std::any_of(clear.begin(), clear.end(), [&rows](const Rows &r) { return Meet(rows, r); }))
                DrawViewLine(doc, lines[i], 0, 0, 1, 0);
        }
    }
    // 4. The cursor on its line again.
    Location &c = doc->locs[LOC_CURSOR];
    if (!v.cursorShown && c.line && c.para && c.page && c.page->number == p.page) {
        Location l = LineStartOf(doc, c);
        DrawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 0, 1, 0, 0, 1);
    }
}

void EndPassDrawing(Document *doc)
{
    PassDrawing *p = PassOf(doc);
    if (!p || doc->awaitingRedraw) return;
    if (doc->win.rport) FinishPassDrawing(doc, *p);
    DropPass(doc);
}

}  // namespace

void FillDrawingHooks(ViewHooks &hooks)
{
    hooks.beginDrawing = BeginPassDrawing;
    hooks.drawPlacedLine = DrawPlacedLine;
    hooks.endDrawing = EndPassDrawing;
}

void RedrawUnrefreshedArea(Document *doc)
{
    RecordCall("RedrawUnrefreshedArea");
    Paragraph *para = doc->awaitingRedraw;
    if (!para) return;
    // A pass whose drawing waited shows everything it changed at once.
    if (PassDrawing *p = PassOf(doc)) {
        doc->awaitingRedraw = nullptr;
        if (doc->win.rport) FinishPassDrawing(doc, *p);
        DropPass(doc);
        return;
    }
    Location &c = doc->locs[LOC_CURSOR];
    const Location &lv = doc->locs[LOC_LASTVISIBLE];
    const LineNode *lastVisible = lv.line;
    if (c.line && c.para && !(lv.line && Before(lv, c))) {
        // From the cursor's line, or from the first line in view when it lies above.
        const Location &fv = doc->locs[LOC_FIRSTVISIBLE];
        Location l = LineStartOf(doc, fv.line && Before(c, fv) ? fv : c);
        for (;;) {
            DrawViewLine(doc, l, 0, 0, 1, 0);
            if ((l.para == para && l.line == para->lastLine) || l.line == lastVisible || !NextLine(doc, l)) break;
        }
    }
    doc->awaitingRedraw = nullptr;
}

// ---- Scrolling ----

void MyScrollRaster(Document *doc, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    Location *from, Location *to)
{
    RastPort *rp = doc->win.rport;
    if (!rp || right < left || bottom < top) return;
    SetBPen(rp, PEN_BACKGROUND);
    ScrollRaster(rp, dx, dy, left, top, right, bottom);
    Window *w = doc->win.window;
    Layer *layer = doc->win.layer;
    if (!w || !(w->Flags & WFLG_SIMPLE_REFRESH) || !layer || !layer->damageList || layer->damageList->count == 0)
        return;
    // The lines repaint only the damage: a cursor drawn there would be cut and its state
    // wrong, so it stays as it is while they are drawn.
    const uint16_t hidden = doc->block.cursorHidden, valid = doc->view.cursorValid;
    doc->block.cursorHidden = 1;
    BeginRefresh(w);
    // What the window could not move is drawn whole: the paper between the lines and
    // the rulers lie in it as well as the lines (all in view when none are named).
    const auto &v = doc->view;
    BGFillDocWin(doc, v.view[0], v.view[1], v.view[2], v.view[3], 0, 1);
    DrawRulers1(doc, v.scrollX, v.scrollX + v.viewWidth, v.scrollY, v.scrollY + v.viewHeight, 1);
    DrawSymbols(doc);
    RedrawVisibleClip(doc, from, to, 0, 0, 1, 0);
    EndRefresh(w, 1);
    doc->block.cursorHidden = hidden;
    doc->view.cursorValid = valid;
}

void SetNewVertPos(Document *doc, int64_t position, int64_t step, int cursorShown)
{
    const auto &v = doc->view;
    const int64_t pitch = PageHeight(doc);
    const int64_t count = std::max<uint32_t>(doc->pageCount, 1);
    const uint32_t current = std::max<uint32_t>(doc->currentPage, 1);
    // 1. The target, within the document.
    const int64_t now = pitch * (current - 1) + v.scrollY;
    int64_t target = step ? (step < 0 && -step > now ? 0 : now + step) : std::max<int64_t>(position, 0);
    const int64_t end = pitch <= int64_t(v.viewHeight) ? pitch * (count - 1) : pitch * count - v.viewHeight;
    target = std::min(target, end);
    // 2. The offset within the target page's scroll range.
    uint32_t pageNo = uint32_t(target / pitch) + 1;
    MUNIT offset = MUNIT(target % pitch);
    if (offset > VertRange(doc)) {
        if (step > 0 && pageNo < count) {
            pageNo++;
            offset = 0;
        } else {
            offset = VertRange(doc);
        }
    }
    offset = offset / SCROLL_GRID * SCROLL_GRID;
    // 3.-4. The scroll itself; 5. the page text.
    ScrollVertTo(doc, pageNo, offset, cursorShown);
    viewHooks.redrawGadgets(doc, GROUP_PAGETEXT);
}

void SetNewHorizPos(Document *doc, MUNIT position, int16_t step, int cursorShown)
{
    const MUNIT now = doc->view.scrollX;
    MUNIT target = step ? (step < 0 && MUNIT(-int32_t(step)) > now ? 0 : MUNIT(int64_t(now) + step)) : position;
    target = std::min(target, HorizRange(doc));
    ScrollHorizTo(doc, target, cursorShown, true);
}

void MakeCursorVisible(Document *doc, int32_t menuGroups, int32_t toolbarGroups, int redrawMarkers)
{
    // The groups asked for, for the tests of the callers.
    if (RecordingCalls()) {
        char text[64];
        std::snprintf(text, sizeof text, "MakeCursorVisible 0x%X 0x%X %d", unsigned(menuGroups),
                      unsigned(toolbarGroups), redrawMarkers);
        RecordCall(text);
    }
    auto &v = doc->view;
    Location &c = doc->locs[LOC_CURSOR];
    bool scrolled = false;
    const uint32_t pageBefore = doc->currentPage;
    if (c.line && c.page && c.para) {
        // 1. Vertically.
        const MUNIT range = VertRange(doc);
        const MUNIT lineH = c.line->height;
        const MUNIT lineTop = MUNIT(std::max(c.lineY, 0));
        const MUNIT lineBottom = lineTop + lineH;
        const bool small = uint64_t(lineH) * 5 < v.viewHeight;
        // The page shown is the first visible line's: a motion has made the cursor's page
        // the current one already.
        const Page *shown = doc->locs[LOC_FIRSTVISIBLE].page;
        const bool samePage = shown ? c.page == shown : c.page->number == doc->currentPage;
        MUNIT step = 0;
        bool down = false;
        if (samePage && lineBottom > v.scrollY + v.viewHeight) {
            step = lineBottom - (v.scrollY + v.viewHeight);
            down = true;
        } else if (samePage && lineTop < v.scrollY) {
            step = v.scrollY - lineTop;
        }
        if (samePage && step > 0 && uint64_t(step) * 5 < uint64_t(v.viewHeight) * 4) {
            MUNIT to;
            if (down) {
                to = lineBottom - v.viewHeight;
                if (small && uint64_t(lineBottom) + 2 * lineH < doc->pageSize.height) to += 2 * lineH;
                to = std::min(to, range);
            } else {
                to = std::min(lineTop, range);
                if (to < range) to = to > QUARTER_INCH ? to - QUARTER_INCH : 0;
            }
            to = to / SCROLL_GRID * SCROLL_GRID;
            if (UPLengthZoom(doc, to, 0) == UPLengthZoom(doc, v.scrollY, 0)) {
                const MUNIT nudge = PULengthZoom(doc, 2, 0);
                to = down ? std::min(to + nudge, range) : (to > nudge ? to - nudge : 0);
            }
            ScrollVertTo(doc, doc->currentPage, to, 1);
            v.cursorValid = 1;
            scrolled = true;
        } else if (!samePage || step > 0) {
            MUNIT to = std::min(lineTop, range);
            if (to < range && small) to = to > lineH ? to - lineH : 0;
            v.scrollY = to / SCROLL_GRID * SCROLL_GRID;
            SetPageExtent(doc);
            DrawCursor(doc, 1, 0, 0, 0, 0);
            SetDisplayBegEnd(doc, 0, 0, c.page);
            RedrawNewSizeWindow(doc, 1, 0, 1);
            scrolled = true;
        }

        // 2. Horizontally: the cursor's column a sixth of an inch inside the view.
        if (!v.cursorShown || !v.cursorValid) {
            Location l = LineStartOf(doc, c);
            DrawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 0, 1, 0, 0, 1);
        }
        if (v.cursorValid) {
            const MUNIT x = PointToUnitNoCheck(doc, v.cursorX, 1);
            const MUNIT lo = v.scrollX + CURSOR_SIDE;
            const MUNIT hi = v.scrollX + v.viewWidth > CURSOR_SIDE ? v.scrollX + v.viewWidth - CURSOR_SIDE : 0;
            MUNIT hstep = 0;
            bool right = false;
            if (x < lo && v.scrollX > 0) hstep = lo - x;
            else if (x > hi && v.scrollX < HorizRange(doc)) {
                hstep = x - hi;
                right = true;
            }
            if (hstep > 0) {
                // The bar may count as shown without being drawn outside the view.
                const Box b = ViewBox(doc);
                if (v.cursorShown && (v.cursorX < b.left || v.cursorX > b.right)) v.cursorShown = 0;
                if (uint64_t(hstep) * 3 < uint64_t(v.viewWidth) * 2) {
                    const int64_t by = int64_t(hstep) * 5 / 4 + QUARTER_INCH;
                    const int64_t to = right ? int64_t(v.scrollX) + by : int64_t(v.scrollX) - by;
                    ScrollHorizTo(doc, MUNIT(std::clamp<int64_t>(to, 0, HorizRange(doc))), 1, true);
                } else {
                    const MUNIT to = x > v.viewWidth / 2 ? x - v.viewWidth / 2 : 0;
                    ScrollHorizTo(doc, std::min(to, HorizRange(doc)), 1, false);
                }
                scrolled = true;
            }
        }
        // 3. The cursor drawn again; the page follows the first visible line.
        if (!v.cursorShown) DrawCursorLine(doc);
    }
    if (doc->locs[LOC_FIRSTVISIBLE].page) doc->currentPage = doc->locs[LOC_FIRSTVISIBLE].page->number;
    if (menuGroups) viewHooks.redrawMenus(doc, menuGroups);
    if (scrolled || doc->currentPage != pageBefore) toolbarGroups |= GROUP_SCROLLERS | GROUP_PAGETEXT;
    if (toolbarGroups) viewHooks.redrawGadgets(doc, toolbarGroups);
    if (redrawMarkers) DrawSymbols(doc);
}

MUNIT SetClipToSeeLine(Document *doc, Location *line)
{
    auto &v = doc->view;
    if (!line || !line->line || !line->para) return 0;
    const MUNIT top = MUNIT(std::max(line->lineY, 0));
    const MUNIT bottom = top + line->line->height;
    const MUNIT above = GetFirstLineHeight(line->para->style, line->line, line->line == line->para->firstLine, 0);
    const MUNIT from = top > above ? top - above : 0;
    if (doc->pageSize.height <= v.viewHeight) return bottom;
    if (from >= v.scrollY && bottom <= v.scrollY + v.viewHeight) return bottom;
    MUNIT to;
    if (bottom - from + QUARTER_INCH <= v.viewHeight) to = from > QUARTER_INCH ? from - QUARTER_INCH : 0;
    else if (bottom - top > v.viewHeight) to = bottom - v.viewHeight;
    else to = top;
    v.scrollY = std::min(to, VertRange(doc)) / SCROLL_GRID * SCROLL_GRID;
    SetPageExtent(doc);
    return bottom;
}

// ---- Page setup ----

namespace {

// Formats one text (the body or a swapped-in header or footer) from its first
// paragraph at the top margin, or after loading from the cursor through the whole text.
int FormatText(Document *doc, int afterLoading)
{
    if (!doc->firstPara || !doc->firstLine || !doc->firstPage) return 1;
    FormatFlags f{};
    f.breakLines = 1;
    Location start{};
    if (afterLoading) {
        start = doc->locs[LOC_CURSOR];
        start.link = nullptr;
        start = LineStartOf(doc, start);
        f.wholeText = f.positionsChange = 1;
    } else {
        start.block = doc->firstPara->firstBlock;
        start.offset = doc->firstPara->firstOffset;
        start.para = doc->firstPara;
        start.page = doc->firstPage;
        start.run = doc->firstPara->firstRun;
        start.line = doc->firstLine;
        uint32_t paragraphs = 0;
        for (Paragraph *p = doc->firstPara; p; p = p->next) paragraphs++;
        f.count = paragraphs;
    }
    if (!start.para || !start.line) return 1;
    doc->firstPara->top = doc->layout.top;
    return FormatLines(doc, &start, f);
}

}  // namespace

void ReformatDoc(Document *doc, int checkMargins, int reformat, int afterLoading)
{
    Window *win = doc->win.window;
    // 1. Busy.
    viewHooks.changePointer(win, doc, GS(2003), 1, 1);
    PageLayout &l = doc->layout;
    const MUNIT w = doc->pageSize.width, h = doc->pageSize.height;
    // 2. Half an inch of text each way; header and footer inside their margins.
    if (checkMargins || afterLoading) {
        auto room = [](MUNIT size, MUNIT used) { return size > used + MIN_TEXT ? size - used - MIN_TEXT : 0; };
        l.left = std::min(l.left, room(w, 0));
        l.top = std::min(l.top, room(h, 0));
        l.right = std::min(l.right, room(w, l.left));
        l.bottom = std::min(l.bottom, room(h, l.top));
        l.headerDist = l.top < CURSOR_SIDE ? 0 : std::min(l.headerDist, l.top - CURSOR_SIDE);
        l.footerDist = l.bottom < CURSOR_SIDE ? 0 : std::min(l.footerDist, l.bottom - CURSOR_SIDE);
    }
    // 3. The header's and footer's page layouts lie in the margins.
    doc->header.layout = l;
    doc->header.layout.top = l.headerDist;
    doc->header.layout.bottom = h > l.top ? h - l.top : 0;
    doc->footer.layout = l;
    doc->footer.layout.top = h > l.bottom ? h - l.bottom : 0;
    doc->footer.layout.bottom = l.footerDist;
    if (afterLoading) {
        if (doc->header.exists) doc->header.switchedOn = 1;
        if (doc->footer.exists) doc->footer.switchedOn = 1;
    }
    // 4. Every paragraph style fitted to the text width.
    const MUNIT textWidth = w > l.left + l.right ? w - l.left - l.right : 0;
    const MUNIT indentRoom = textWidth > MIN_TEXT ? textWidth - MIN_TEXT : 0;
    for (ParaStyle *s = doc->firstStyle; s; s = s->next) {
        s->firstIndent = std::min(s->firstIndent, indentRoom);
        s->leftIndent = std::min(s->leftIndent, indentRoom);
        const MUNIT wider = std::max(s->firstIndent, s->leftIndent);
        s->rightIndent = std::min(s->rightIndent, textWidth > wider + MIN_TEXT ? textWidth - wider - MIN_TEXT : 0);
        for (TabStop &t : s->tabs) {
            if (t.tabKind != 0 && t.tabPos > textWidth) t.tabKind = 0, t.tabPos = 0;
            if (t.lineWidth != -1 && t.linePos > textWidth) t.lineWidth = -1, t.linePos = 0;
        }
        SortTabsLines(s);
    }
    // 5. The geometry (which forgets whether the cursor's place is known).
    const uint16_t cursorKnown = doc->view.cursorValid;
    UpdateDocWinInfo(doc, 0);
    // 6. Header, footer and body formatted in turn, without drawing.
    if (reformat || afterLoading) {
        const uint16_t batch = doc->fmt.batch;
        doc->fmt.batch = 1;
        for (HeaderFooterSet *set : {&doc->header, &doc->footer}) {
            if (!set->exists || doc->editingHF) continue;
            ExchangeMems(doc, set);
            FormatText(doc, 0);
            ExchangeMems(doc, set);
        }
        FormatText(doc, afterLoading);
        doc->fmt.batch = batch;
    }
    // 7. The view over the new pages, drawn whole.
    auto &v = doc->view;
    if (w < v.maxViewWidth) v.scrollX = 0;
    if (h < v.maxViewHeight) v.scrollY = 0;
    SetPageExtent(doc);
    if (cursorKnown) SetClipToSeeLine(doc, &doc->locs[LOC_CURSOR]);
    SetDisplayBegEnd(doc, 0, 0, nullptr);
    RedrawNewSizeWindow(doc, 1, 1, 1);
    if (afterLoading) viewHooks.redrawMenus(doc, -1);
    viewHooks.changePointer(win, doc, nullptr, 0, 0);
}

void RedrawAfterFormat(Document *doc, int makeVisible)
{
    EraseCursor(doc);
    Location &c = doc->locs[LOC_CURSOR];
    if (c.page) doc->currentPage = c.page->number;
    SetClipToSeeLine(doc, &c);
    SetDisplayBegEnd(doc, 0, 0, nullptr);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    if (c.page) doc->currentPage = c.page->number;
    viewHooks.redrawGadgets(doc, GROUP_SCROLLERS | GROUP_PAGETEXT);
    if (makeVisible) MakeCursorVisible(doc, 0, 0, 0);
}

void EraseCursor(Document *doc) { DrawCursor(doc, 1, 0, 0, 0, 1); }
