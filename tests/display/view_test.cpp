// The document view on a window of the headless host: geometry, background, rulers,
// scrolling by strips against a full redraw, the cursor kept in view, headers, and
// the page setup's limits.
#include "view_fixture.h"

#include "tests/display/header_footer.h"
#include "tests/layout/layout_fixture.h"
#include "engine/prefs.h"
#include "engine/styles.h"
#include "layout/document.h"
#include "layout/paragraphs.h"

namespace {

TEST_F(ViewTest, TheViewBoxFollowsTheRulersAndShowsItsSizeInMunit)
{
    OpenForView(640, 400);
    const int16_t l = win->BorderLeft, t = win->BorderTop;
    struct Case { uint16_t horiz, vert; int16_t x, y; };
    const Case cases[] = {
        {1, 1, int16_t(l + 22), int16_t(t + 44)},
        {1, 0, l, int16_t(t + 44)},
        {0, 1, int16_t(l + 22), int16_t(t + 22)},
        {0, 0, l, int16_t(t + 22)},
    };
    for (const Case &c : cases) {
        doc->viewOptions.horizRuler = c.horiz;
        doc->viewOptions.vertRuler = c.vert;
        UpdateDocWinInfo(doc, 1);
        EXPECT_EQ(doc->view.view[0], c.x) << c.horiz << c.vert;
        EXPECT_EQ(doc->view.view[1], c.y) << c.horiz << c.vert;
        EXPECT_EQ(doc->view.view[0] + doc->view.view[2], l + doc->view.inner[2]) << c.horiz << c.vert;
    }
    // With both rulers the box is 640 x 400: 8 x 5.55 inches at 100 %.
    doc->viewOptions.horizRuler = doc->viewOptions.vertRuler = 1;
    UpdateDocWinInfo(doc, 1);
    EXPECT_EQ(doc->view.view[2], 640);
    EXPECT_EQ(doc->view.view[3], 400);
    EXPECT_EQ(doc->view.maxViewWidth, 172800u);
    EXPECT_EQ(doc->view.maxViewHeight, 120000u);
    EXPECT_EQ(doc->view.viewWidth, std::min<MUNIT>(172800, doc->pageSize.width));
    // Zoomed out, the page is smaller than the box: the view size is the page's.
    doc->zoom = 25;
    UpdateDocWinInfo(doc, 1);
    EXPECT_EQ(doc->view.viewWidth, doc->pageSize.width);
    EXPECT_EQ(doc->view.viewHeight, doc->pageSize.height);
    EXPECT_LT(doc->view.page[2], doc->view.view[2]);
}

TEST_F(ViewTest, ResizingOrZoomingKeepsTheScrollInsideTheNewRange)
{
    OpenForView(500, 300);
    doc->zoom = 200;
    UpdateDocWinInfo(doc, 1);
    doc->view.scrollX = doc->pageSize.width - doc->view.viewWidth;
    doc->view.scrollY = doc->pageSize.height - doc->view.viewHeight;
    struct Case { int32_t dw, dh; uint16_t zoom; const char *what; };
    const Case cases[] = {{200, 150, 200, "a larger window"}, {0, 0, 100, "zoomed out"}, {-300, -200, 100, "smaller"},
                          {0, 0, 25, "the whole page in view"}};
    for (const Case &c : cases) {
        SizeWindow(win, c.dw, c.dh);
        doc->zoom = c.zoom;
        UpdateDocWinInfo(doc, 0);
        const MUNIT rangeX = doc->pageSize.width > doc->view.viewWidth ? doc->pageSize.width - doc->view.viewWidth : 0;
        const MUNIT rangeY =
            doc->pageSize.height > doc->view.viewHeight ? doc->pageSize.height - doc->view.viewHeight : 0;
        EXPECT_LE(doc->view.scrollX, rangeX) << c.what;
        EXPECT_LE(doc->view.scrollY, rangeY) << c.what;
        EXPECT_EQ(doc->view.scrollY % 600, 0u) << c.what;
        EXPECT_EQ(doc->view.view[2], win->Width - win->BorderLeft - win->BorderRight - 22) << c.what;
        // The page extent never passes the view box nor the page's edge.
        EXPECT_LE(doc->view.page[2], doc->view.view[2]) << c.what;
        EXPECT_LE(doc->view.page[3], doc->view.view[3]) << c.what;
    }
    EXPECT_EQ(doc->view.scrollX, 0u);
    EXPECT_EQ(doc->view.scrollY, 0u);
    EXPECT_EQ(doc->view.page[2], UPLengthZoom(doc, doc->pageSize.width, 1));
}

TEST_F(ViewTest, AWindowTooSmallForItsRulersShowsNothingAndDrawsNothingOutside)
{
    OpenForView(500, 300);
    SetText(Paragraphs(150));
    ChangeWindowBox(win, 0, 0, win->BorderLeft + win->BorderRight + 10, win->BorderTop + win->BorderBottom + 30);
    UpdateDocWinInfo(doc, 1);
    EXPECT_EQ(doc->view.view[2], 0);
    EXPECT_EQ(doc->view.view[3], 0);
    // Below and right of the window the screen stays as it was.
    std::vector<int> outside;
    for (int32_t y = 0; y < 200; y++) outside.push_back(ReadPixel(&screen->RastPort, win->Width + 3, y));
    RedrawNewSizeWindow(doc, 1, 1, 1);
    SetNewVertPos(doc, 0, 6000, 1);
    SetNewHorizPos(doc, 0, 600, 1);
    MakeCursorVisible(doc, 0, 0, 1);
    RedrawAfterFormat(doc, 1);
    for (int32_t y = 0; y < 200; y++)
        EXPECT_EQ(ReadPixel(&screen->RastPort, win->Width + 3, y), outside[size_t(y)]) << y;
    EXPECT_EQ(doc->view.cursorShown, 0);
}

TEST_F(ViewTest, TheBackgroundHasDeskPaperAndMarginGuides)
{
    OpenForView(640, 400);
    doc->zoom = 25;
    doc->viewOptions.showMargins = 1;
    UpdateDocWinInfo(doc, 1);
    const auto &v = doc->view;
    BGFillDocWin(doc, v.view[0], v.view[1], v.view[2], v.view[3], 0, 1);
    const int32_t pageRight = v.page[0] + v.page[2] - 1, pageBottom = v.page[1] + v.page[3] - 1;
    // Desk: the 50 % dither of pens 1 and 2 right of the page.
    const int32_t dx = pageRight + 5, dy = v.view[1] + 10;
    EXPECT_EQ(Pen(dx, dy) + Pen(dx + 1, dy), 3);
    EXPECT_NE(Pen(dx, dy), Pen(dx + 1, dy));
    EXPECT_NE(Pen(dx, dy), Pen(dx, dy + 1));
    // Paper inside, in the paper pen.
    const int32_t mid = (v.page[0] + pageRight) / 2;
    EXPECT_EQ(Pen(mid, (v.page[1] + pageBottom) / 2), doc->display.paperPen);
    // The left margin guide: dots of pen 3 one column left of the margin.
    const int32_t gx = UnitToPointNoCheck(doc, doc->layout.left, 1) - 1;
    int dots = 0, others = 0;
    for (int32_t y = v.page[1] + 40; y < v.page[1] + 60; y++) {
        if (Pen(gx, y) == 3) dots++;
        else others += Pen(gx, y) != doc->display.paperPen;
    }
    EXPECT_EQ(dots, 10);
    EXPECT_EQ(others, 0);
    // Skipping the desk leaves what is right of the page alone.
    SetAPen(win->RPort, 5);
    RectFill(win->RPort, dx, dy, dx + 3, dy + 3);
    BGFillDocWin(doc, v.view[0], v.view[1], v.view[2], v.view[3], 1, 1);
    EXPECT_EQ(Pen(dx, dy), 5);
}

TEST_F(ViewTest, RulersTickEveryStepAndMarkersStandAtTheIndents)
{
    OpenForView(640, 400);
    SetText("Odstavec s odsazením\nDruhý odstavec");
    doc->firstPara->style->firstIndent = 2 * MUNIT_CM;
    doc->firstPara->style->tabs[0] = {5 * MUNIT_CM, 1, 0, -1};
    RedrawNewSizeWindow(doc, 1, 0, 1);
    const int32_t strip = doc->view.view[1] - RULER_SIZE;
    // Centimetres: a major tick (8 rows) each cm, a half tick (4 rows) at each half.
    for (int cm = 1; cm <= 4; cm++) {
        const int32_t x = UnitToPoint(doc, cm * MUNIT_CM, 1);
        ASSERT_GE(x, 0);
        int rows = 0;
        for (int r = 0; r <= 10; r++) rows += Pen(x, strip + r) == 1;
        EXPECT_GE(rows, 8) << cm;
        const int32_t h = UnitToPoint(doc, cm * MUNIT_CM + MUNIT_CM / 2, 1);
        EXPECT_EQ(Pen(h, strip + 7), 1) << cm;
        EXPECT_NE(Pen(h, strip + 6), 1) << cm;
    }
    // A number follows a major tick: ink 2 pixels right, above the baseline row 7.
    int ink = 0;
    const int32_t x1 = UnitToPoint(doc, MUNIT_CM, 1);
    for (int x = x1 + 2; x < x1 + 10; x++)
        for (int r = 0; r <= 7; r++) ink += Pen(x, strip + r) == 1;
    EXPECT_GT(ink, 0);
    // The first-line indent's wedge tops the marker strip; the tab stop's stem stands at its place.
    const int32_t fx = UnitToPoint(doc, doc->layout.left + 2 * MUNIT_CM, 1);
    EXPECT_EQ(Pen(fx + 3, doc->view.view[1] - 10), 1);
    EXPECT_EQ(Pen(fx + 3, doc->view.view[1] - 7), 1);
    const int32_t tx = UnitToPoint(doc, doc->layout.left + 5 * MUNIT_CM, 1);
    EXPECT_EQ(Pen(tx, doc->view.view[1] - 5), 1);
    EXPECT_NE(Pen(tx - 3, doc->view.view[1] - 5), 1);
    Snapshot("view_rulers");
    // While a block is shown the markers are those of the block start's paragraph.
    Paragraph *second = doc->firstPara->next;
    ParaStyle other = *second->style;
    other.firstIndent = 6 * MUNIT_CM;
    ModifyParagraph(doc, second, &other, PS_FIRSTINDENT);
    ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_BLOCKSTART], second->firstLine, second, nullptr), 1);
    doc->locs[LOC_BLOCKEND] = doc->locs[LOC_BLOCKSTART];
    ASSERT_EQ(GetNextPos(doc, &doc->locs[LOC_BLOCKEND], 0, 3), 1);
    doc->blockMarked = 1;
    DrawSymbols(doc);
    const int32_t bx = UnitToPoint(doc, doc->layout.left + 6 * MUNIT_CM, 1);
    EXPECT_EQ(Pen(bx + 3, doc->view.view[1] - 10), 1);
    EXPECT_NE(Pen(fx + 3, doc->view.view[1] - 10), 1);
    doc->blockMarked = 0;
    DrawSymbols(doc);
    EXPECT_NE(Pen(bx + 3, doc->view.view[1] - 10), 1);
    EXPECT_EQ(Pen(fx + 3, doc->view.view[1] - 10), 1);
}

// A page smaller than the view: the rulers' scales end with the page, over the desk the
// strips stay clear.
TEST_F(ViewTest, TheRulersEndWithThePage)
{
    OpenForView(640, 400);
    doc->zoom = 25;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    const auto &v = doc->view;
    const int32_t pageRight = v.page[0] + v.page[2] - 1, pageBottom = v.page[1] + v.page[3] - 1;
    ASSERT_LT(pageRight + 60, v.view[0] + v.view[2]) << "the desk shows right of the page";
    ASSERT_LT(pageBottom + 60, v.view[1] + v.view[3]) << "and below it";
    const int32_t strip = v.view[1] - RULER_SIZE;
    int beside = 0, below = 0;
    for (int32_t x = pageRight + 24; x < v.view[0] + v.view[2]; x++)
        for (int r = 0; r <= 10; r++) beside += Pen(x, strip + r) == 1;
    for (int32_t y = pageBottom + 24; y < v.view[1] + v.view[3]; y++)
        for (int c = 0; c <= 20; c++) below += Pen(v.inner[0] + c, y) == 1;
    EXPECT_EQ(beside, 0) << "ticks or numbers right of the page";
    EXPECT_EQ(below, 0) << "ticks or numbers below the page";
}

// Scrolling by strips must leave the same pixels as drawing the window afresh.
TEST_F(ViewTest, StripScrollingDrawsWhatAFullRedrawDraws)
{
    OpenForView(500, 300);
    doc->viewOptions.showMargins = 1;
    SetText(Paragraphs(150));
    ASSERT_GE(doc->pageCount, 2u);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    struct Step { int64_t step; const char *what; };
    const Step steps[] = {{6000, "a few lines down"}, {-3000, "back up"}, {30000, "most of a view down"},
                          {-120000, "far up"}, {20000, "down again"}};
    for (const Step &s : steps) {
        EXPECT_EQ(ScrollDownAgainstAfresh(s.step), "") << s.what << " to " << doc->view.scrollY;
    }
    // At 50 % the desk shows beside the page: its pattern must not slip as the page moves.
    doc->zoom = 50;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    ASSERT_LT(doc->view.page[2], doc->view.view[2]);
    for (int64_t step : {int64_t(1200), int64_t(600), int64_t(-1800)}) {
        EXPECT_EQ(ScrollDownAgainstAfresh(step), "") << "at 50 % by " << step;
    }
    // Horizontally at 400 %, both ways.
    doc->zoom = 400;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    for (int16_t step : {int16_t(3000), int16_t(-1500)}) {
        EXPECT_EQ(ScrollRightAgainstAfresh(step), "") << "horizontal " << step;
        // Moved or drawn anew, every centimetre's tick stands at its place on the ruler.
        const int32_t strip = doc->view.view[1] - RULER_SIZE;
        for (MUNIT cm = MUNIT_CM; cm < doc->pageSize.width; cm += MUNIT_CM) {
            const int16_t x = UnitToPoint(doc, cm, 1);
            if (x < doc->view.view[0]) continue;
            EXPECT_EQ(Pen(x, strip + 3), 1) << "tick at " << cm / MUNIT_CM << " cm after " << step;
            EXPECT_NE(Pen(x - 1, strip + 3), 1) << "tick at " << cm / MUNIT_CM << " cm after " << step;
        }
    }
    Snapshot("view_scrolled");
}

TEST_F(ViewTest, ASmallScrollMovesTheBitmapAndALargeOneRedrawsTheWindow)
{
    OpenForView(500, 300);
    SetText(Paragraphs(150));
    RedrawNewSizeWindow(doc, 1, 0, 1);
    // A mark on the paper that only moving the bitmap keeps.
    struct Case { int64_t step; bool moved; };
    const Case cases[] = {{6000, true}, {-6000, true}, {72000, false}, {-72000, false}};
    const int32_t x = doc->view.view[0] + 3, y = doc->view.view[1] + 150;
    for (const Case &c : cases) {
        SetAPen(win->RPort, 5);
        WritePixel(win->RPort, x, y);
        const int32_t dy = UPLengthZoom(doc, MUNIT(c.step > 0 ? c.step : -c.step), 0) * (c.step > 0 ? 1 : -1);
        SetNewVertPos(doc, 0, c.step, 0);
        EXPECT_EQ(Pen(x, y - dy) == 5, c.moved) << c.step;
        int marks = 0;
        for (int32_t yy = doc->view.view[1]; yy < doc->view.view[1] + doc->view.view[3]; yy++) marks += Pen(x, yy) == 5;
        EXPECT_EQ(marks, c.moved ? 1 : 0) << c.step;
        SetAPen(win->RPort, doc->display.paperPen);
        WritePixel(win->RPort, x, y - dy);
    }
    // Sideways at 400 %: under 2/3 of the view width moves, more redraws.
    doc->zoom = 400;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    const MUNIT third = doc->view.viewWidth / 3;
    const int32_t mx = doc->view.view[0] + doc->view.view[2] / 2, my = doc->view.view[1] + 5;
    struct Side { int16_t step; bool moved; };
    for (const Side &c : {Side{int16_t(1500), true}, Side{int16_t(-1500), true}, Side{int16_t(2 * third), false}}) {
        ASSERT_LT(2 * third, 32767u);
        SetAPen(win->RPort, 5);
        WritePixel(win->RPort, mx, my);
        const int32_t dx = UPLengthZoom(doc, MUNIT(c.step > 0 ? c.step : -c.step), 1) * (c.step > 0 ? 1 : -1);
        SetNewHorizPos(doc, 0, c.step, 0);
        int marks = 0;
        for (int32_t xx = doc->view.view[0]; xx < doc->view.view[0] + doc->view.view[2]; xx++)
            marks += Pen(xx, my) == 5;
        EXPECT_EQ(marks, c.moved ? 1 : 0) << c.step;
        EXPECT_EQ(Pen(mx - dx, my) == 5, c.moved) << c.step;
        SetAPen(win->RPort, doc->display.paperPen);
        WritePixel(win->RPort, mx - dx, my);
    }
}

// A window in front hides part of the text: what scrolls out from under it is drawn from the lines.
TEST_F(ViewTest, ScrollingUnderACoveringWindowRepaintsWhatCameFromBelowIt)
{
    OpenForView(500, 300);
    SetText(Paragraphs(150));
    NewWindow nw{};
    nw.LeftEdge = 150;
    nw.TopEdge = 180;
    nw.Width = 200;
    nw.Height = 60;
    nw.Flags = WFLG_BORDERLESS;
    nw.Screen = screen;
    Window *cover = OpenWindow(&nw);
    ASSERT_NE(cover, nullptr);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    for (int64_t step : {6000, -9000}) EXPECT_EQ(ScrollDownAgainstAfresh(step), "") << step;
    // Sideways at 400 %: the text beside the covered part comes from the lines too.
    doc->zoom = 400;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    for (int16_t step : {int16_t(3000), int16_t(-1500)})
        EXPECT_EQ(ScrollRightAgainstAfresh(step), "") << "horizontal " << step;
    CloseWindow(cover);
}

TEST_F(ViewTest, ScrollingPastAPageRangeCrossesToTheNeighbouringPage)
{
    OpenForView(500, 300);
    SetText(Paragraphs(200));
    ASSERT_GE(doc->pageCount, 2u);
    const MUNIT range = doc->pageSize.height - doc->view.viewHeight;
    // Down from the end of page 1's range: the top of page 2.
    SetNewVertPos(doc, range / 600 * 600, 0, 0);
    EXPECT_EQ(doc->currentPage, 1u);
    SetNewVertPos(doc, 0, 6000, 0);
    EXPECT_EQ(doc->currentPage, 2u);
    EXPECT_EQ(doc->view.scrollY, 0u);
    EXPECT_EQ(doc->locs[LOC_FIRSTVISIBLE].page->number, 2u);
    // Up from the top of page 2: the end of page 1's range.
    SetNewVertPos(doc, 0, -600, 0);
    EXPECT_EQ(doc->currentPage, 1u);
    EXPECT_EQ(doc->view.scrollY, range / 600 * 600);
    // An absolute position past the document's end stops at its last view.
    SetNewVertPos(doc, int64_t(doc->pageSize.height) * 100, 0, 0);
    EXPECT_EQ(doc->currentPage, doc->pageCount);
    EXPECT_EQ(doc->view.scrollY, range / 600 * 600);
}

TEST_F(ViewTest, TheCursorIsBroughtIntoViewAndDrawn)
{
    OpenForView(500, 300);
    SetText(Paragraphs(200));
    RedrawNewSizeWindow(doc, 1, 0, 1);
    struct Case { int paragraph; const char *what; };
    const Case cases[] = {{3, "already visible"}, {12, "just below"}, {40, "further down"}, {170, "on the next page"},
                          {1, "back at the start"}};
    for (const Case &c : cases) {
        Paragraph *p = doc->firstPara;
        for (int i = 0; i < c.paragraph && p->next; i++) p = p->next;
        EraseCursor(doc);
        ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_CURSOR], p->lastLine, p, nullptr), 1) << c.what;
        doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
        MakeCursorVisible(doc, 0, 0, 0);
        const Location &cur = doc->locs[LOC_CURSOR];
        EXPECT_EQ(doc->currentPage, cur.page->number) << c.what;
        EXPECT_GE(MUNIT(cur.lineY), doc->view.scrollY) << c.what;
        EXPECT_LE(MUNIT(cur.lineY) + cur.line->height, doc->view.scrollY + doc->view.viewHeight) << c.what;
        EXPECT_EQ(doc->view.cursorShown, 1) << c.what;
        EXPECT_EQ(doc->view.scrollY % 600, 0u) << c.what;
    }
    // The view shows the same as drawing it afresh, the cursor included.
    EraseCursor(doc);
    const std::vector<uint8_t> shown = InnerPixels();
    Afresh();
    EXPECT_EQ(Differences(shown, InnerPixels()), "");
}

TEST_F(ViewTest, LinesOfOtherPagesAreNeverDrawnOverThePageInView)
{
    OpenForView(500, 300);
    SetText(Paragraphs(200));
    ASSERT_GE(doc->pageCount, 3u);
    SetNewVertPos(doc, int64_t(doc->pageSize.height) + 30000, 0, 0);
    ASSERT_EQ(doc->currentPage, 2u);
    EraseCursor(doc);
    Afresh();
    const std::vector<uint8_t> shown = InnerPixels();
    // From the text's start to its end, from page 1 into the view, and from the view on.
    Location start = LocationAt(doc, 0), end{};
    ASSERT_EQ(LineToLocation(doc, &start, doc->firstLine, nullptr, nullptr), 1);
    ASSERT_EQ(LineToLocation(doc, &end, doc->lastLine, doc->lastPara, doc->lastPage), 1);
    Location mid = doc->locs[LOC_FIRSTVISIBLE];
    const std::pair<Location *, Location *> ranges[] = {{&start, &end}, {&start, &mid}, {&mid, &end}};
    for (const auto &r : ranges) {
        RedrawVisibleClip(doc, r.first, r.second, 0, 0, 1, 0);
        EraseCursor(doc);
        EXPECT_EQ(Differences(InnerPixels(), shown), "") << (&r - ranges);
    }
    // An undrawn paragraph at a cursor on page 1 whose y lies in the view, and a scroll
    // that redraws the cursor's line.
    Location onPage1 = start;
    while (MUNIT(onPage1.lineY) < doc->view.scrollY + 12000) {
        ASSERT_EQ(GetNextPos(doc, &onPage1, 0, 0), 1);
        ASSERT_EQ(GetNextPos(doc, &onPage1, 1, 1), 1);
    }
    ASSERT_EQ(onPage1.page->number, 1u);
    doc->locs[LOC_CURSOR] = onPage1;
    doc->awaitingRedraw = onPage1.para;
    RedrawUnrefreshedArea(doc);
    EXPECT_EQ(doc->awaitingRedraw, nullptr);
    EXPECT_EQ(Differences(InnerPixels(), shown), "") << "undrawn area";
    SetNewVertPos(doc, 0, 3000, 1);
    EraseCursor(doc);
    const std::vector<uint8_t> scrolled = InnerPixels();
    Afresh();
    EXPECT_EQ(Differences(scrolled, InnerPixels()), "") << "scrolled";
}

TEST_F(ViewTest, AfterReformattingTheViewIsBuiltAnewAtTheCursor)
{
    OpenForView(500, 300);
    SetText(Paragraphs(200));
    RedrawNewSizeWindow(doc, 1, 0, 1);
    ASSERT_GE(doc->pageCount, 3u);
    // The cursor far down on another page, as an edit that reformatted without drawing leaves it.
    Paragraph *p = doc->lastPara;
    ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_CURSOR], p->lastLine, p, doc->lastPage), 1);
    StartRecordingCalls();
    RedrawAfterFormat(doc, 1);
    const Location &c = doc->locs[LOC_CURSOR];
    EXPECT_EQ(doc->currentPage, c.page->number);
    EXPECT_EQ(doc->locs[LOC_FIRSTVISIBLE].page, c.page);
    EXPECT_GE(MUNIT(c.lineY), doc->view.scrollY);
    EXPECT_LE(MUNIT(c.lineY) + c.line->height, doc->view.scrollY + doc->view.viewHeight);
    EXPECT_EQ(doc->view.cursorShown, 1);
    const auto &calls = RecordedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RedrawGadgets 0 0xC0"), calls.end());
    EraseCursor(doc);
    const std::vector<uint8_t> shown = InnerPixels();
    Afresh();
    EXPECT_EQ(Differences(shown, InnerPixels()), "");
}

TEST_F(ViewTest, TheCursorsColumnIsKeptInsideTheViewAtZoom400)
{
    OpenForView(500, 300);
    SetText("Krátký začátek a pak dlouhý řádek, který sahá daleko doprava za okraj okna");
    doc->zoom = 400;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    Location &c = doc->locs[LOC_CURSOR];
    EraseCursor(doc);
    ASSERT_EQ(GetNextPos(doc, &c, 0, 0), 1);   // the line's end
    MakeCursorVisible(doc, 0, 0, 0);
    ASSERT_EQ(doc->view.cursorShown, 1);
    const MUNIT x = PointToUnitNoCheck(doc, doc->view.cursorX, 1);
    EXPECT_GT(doc->view.scrollX, 0u);
    EXPECT_GE(x, doc->view.scrollX + 3600);
    EXPECT_LE(x, doc->view.scrollX + doc->view.viewWidth - 3600);
    Snapshot("view_zoom400");
}

// Text pixels (pen 1) of the view box between two page y values.
int InkBetween(ViewTest &t, MUNIT from, MUNIT to)
{
    Document *doc = t.doc;
    const int32_t top = std::max<int32_t>(UnitToPointNoCheck(doc, from, 0), doc->view.view[1]);
    const int32_t bottom = std::min<int32_t>(UnitToPointNoCheck(doc, to, 0), doc->view.view[1] + doc->view.view[3]);
    int ink = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = doc->view.view[0]; x < doc->view.view[0] + doc->view.view[2]; x++) ink += t.Pen(x, y) == 1;
    return ink;
}

TEST_F(ViewTest, HeaderAndFooterAreDrawnInTheMarginsOfTheBodyPage)
{
    OpenForView(640, 400);
    doc->viewOptions.showHeader = doc->viewOptions.showFooter = 1;
    SetText(Paragraphs(5));
    ASSERT_NO_FATAL_FAILURE(AddHeaderAndFooter(doc, "Záhlaví dokumentu", "Zápatí dokumentu"));
    const PageLayout &m = doc->layout;
    const MUNIT h = doc->pageSize.height;
    EXPECT_GT(InkBetween(*this, m.headerDist, m.top), 0);
    EXPECT_FALSE(doc->editingHF);
    EXPECT_EQ(doc->fmt.drawingHF, 0);
    Snapshot("view_header");
    // The footer shows at the page's bottom; the body's state is back after it.
    const Location cursor = doc->locs[LOC_CURSOR];
    SetNewVertPos(doc, h, 0, 0);
    ASSERT_EQ(doc->currentPage, 1u);
    EXPECT_GT(InkBetween(*this, h - m.bottom, h - m.footerDist), 0);
    EXPECT_TRUE(SameLocation(doc->locs[LOC_CURSOR], cursor));
    EXPECT_EQ(doc->currentPage, 1u);
    Snapshot("view_footer");
    // Scrolled up to the header and down to the footer again by strips, as drawn afresh.
    for (int64_t step : {-30000, -30000, -30000, -30000, 30000, 30000, 30000, 30000})
        EXPECT_EQ(ScrollDownAgainstAfresh(step), "") << step << " to " << doc->view.scrollY;
    // Hidden, or on a first page that has none, neither is drawn.
    doc->viewOptions.showFooter = 0;
    RedrawNewSizeWindow(doc, 1, 0, 1);
    EXPECT_EQ(InkBetween(*this, h - m.bottom, h - m.footerDist), 0);
    SetNewVertPos(doc, 0, 0, 0);
    doc->layout.noFirstHeader = 1;
    RedrawNewSizeWindow(doc, 1, 0, 1);
    EXPECT_EQ(InkBetween(*this, m.headerDist, m.top), 0);
}

TEST_F(ViewTest, ALineIsBroughtIntoViewWithRoomAboveIt)
{
    OpenForView(500, 300);
    SetText(Paragraphs(150));
    const MUNIT viewH = doc->view.viewHeight;
    Paragraph *p = doc->firstPara;
    for (int i = 0; i < 25; i++) p = p->next;
    Location line;
    ASSERT_EQ(LineToLocation(doc, &line, p->firstLine, p, nullptr), 1);
    const MUNIT top = MUNIT(line.lineY), height = line.line->height;
    const MUNIT range = doc->pageSize.height - viewH;
    ASSERT_EQ(line.page->number, 1u);
    ASSERT_LT(top + 30000, range);
    struct Case { MUNIT scroll, lineHeight, expected; const char *what; };
    const Case cases[] = {
        {top - 30000, height, top - 30000, "already in view"},
        {0, height, (top - 5400) / 600 * 600, "below: a quarter inch above it"},
        {top + 30000, height, (top - 5400) / 600 * 600, "above"},
        {0, viewH + 6000, (top + 6000) / 600 * 600, "taller than the view: its bottom"},
    };
    for (const Case &c : cases) {
        doc->view.scrollY = c.scroll;
        line.line->height = c.lineHeight;
        EXPECT_EQ(SetClipToSeeLine(doc, &line), top + c.lineHeight) << c.what;
        EXPECT_EQ(doc->view.scrollY, c.expected) << c.what;
    }
    line.line->height = height;
}

TEST_F(ViewTest, AHeaderOfSeveralPagesRepeatsOverTheBodyPagesWhenCycling)
{
    OpenForView(640, 400);
    doc->viewOptions.showHeader = 1;
    SetText(Paragraphs(200));
    ASSERT_GE(doc->pageCount, 3u);
    // A header of two pages: "Lichá" on its first, "Sudá" on its second.
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    AppendText(doc, Utf8ToCodePage("Lichá stránkaSudá stránka"));
    Location split = LocationAt(doc, long(Utf8ToCodePage("Lichá stránka").size()));
    ASSERT_EQ(SplitParagraph(doc, &split, nullptr, 1, 0, 0), 1);
    ASSERT_EQ(ExchangeDocHeader(doc, 1, 1, 0), 1);
    ReformatDoc(doc, 0, 1, 0);
    ASSERT_EQ(doc->header.pageCount, 2u);
    auto headerPixels = [&](uint32_t page) {
        SetNewVertPos(doc, int64_t(doc->pageSize.height) * (page - 1), 0, 0);
        EXPECT_EQ(doc->currentPage, page);
        std::vector<uint8_t> px;
        const int32_t top = UnitToPointNoCheck(doc, doc->layout.headerDist, 0);
        const int32_t bottom = UnitToPointNoCheck(doc, doc->layout.top, 0);
        for (int32_t y = top; y < bottom; y++)
            for (int32_t x = doc->view.view[0]; x < doc->view.view[0] + doc->view.view[2]; x++)
                px.push_back(uint8_t(Pen(x, y)));
        return px;
    };
    doc->layout.cycleHeader = 1;
    const std::vector<uint8_t> odd = headerPixels(1), even = headerPixels(2);
    EXPECT_NE(odd, even);
    EXPECT_EQ(headerPixels(3), odd);
    Snapshot("view_header_even");
    // Without cycling every body page shows the header's first page.
    doc->layout.cycleHeader = 0;
    EXPECT_EQ(headerPixels(2), odd);
}

TEST_F(ViewTest, PageSetupKeepsHalfAnInchOfTextAndFitsTheStyles)
{
    OpenForView(500, 300);
    SetText(Paragraphs(3));
    struct Case { MUNIT width, height, top, headerDist; };
    // A top margin of 3000 leaves no room for a header distance.
    doc->layout.top = 3000;
    doc->layout.headerDist = 2000;
    ReformatDoc(doc, 1, 1, 0);
    EXPECT_EQ(doc->layout.headerDist, 0u);
    EXPECT_EQ(doc->header.layout.top, 0u);
    EXPECT_EQ(doc->header.layout.bottom, doc->pageSize.height - 3000);
    // A page narrower than its margins: half an inch of text width remains, and
    // indents and stops beyond the new width go.
    ParaStyle *s = doc->firstPara->style;
    s->leftIndent = 3 * MUNIT_INCH;
    s->tabs[0] = {4 * MUNIT_INCH, 1, MUNIT_INCH / 2, 2};
    s->tabs[1] = {MUNIT_INCH / 4, 2, 5 * MUNIT_INCH, 2};
    doc->layout.left = doc->layout.right = 2 * MUNIT_INCH;
    doc->pageSize.width = 3 * MUNIT_INCH;
    ReformatDoc(doc, 1, 1, 0);
    const MUNIT text = doc->pageSize.width - doc->layout.left - doc->layout.right;
    EXPECT_EQ(doc->layout.left, 2 * MUNIT_INCH);
    EXPECT_EQ(text, 10800u);
    EXPECT_EQ(s->leftIndent, 0u);
    bool farStop = false, nearStop = false, farLine = false;
    for (const TabStop &t : s->tabs) {
        farStop |= t.tabKind != 0 && t.tabPos > text;
        nearStop |= t.tabKind == 2 && t.tabPos == MUNIT_INCH / 4;
        farLine |= t.lineWidth != -1 && t.linePos > text;
    }
    EXPECT_FALSE(farStop);
    EXPECT_TRUE(nearStop);
    EXPECT_FALSE(farLine);
    // Every line was broken again for the narrower text.
    for (LineNode *l = doc->firstLine; l; l = l->next) EXPECT_LE(l->usableWidth, text);
}

TEST_F(ViewTest, AfterLoadingTheWholeTextIsFormattedAndTheHeaderSwitchedOn)
{
    OpenForView(500, 300);
    SetText(Paragraphs(40));
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    ASSERT_EQ(ExchangeDocHeader(doc, 1, 1, 0), 1);
    // A loaded text arrives with its margins beyond the page and its lines unbroken.
    doc->layout.left = doc->pageSize.width;
    for (LineNode *l = doc->firstLine; l; l = l->next) l->usableWidth = 1;
    StartRecordingCalls();
    ReformatDoc(doc, 0, 0, 1);
    EXPECT_EQ(doc->layout.left, doc->pageSize.width - 10800);
    EXPECT_EQ(doc->header.switchedOn, 1);
    EXPECT_EQ(doc->footer.switchedOn, 0);
    for (LineNode *l = doc->firstLine; l; l = l->next) EXPECT_GT(l->usableWidth, 1u);
    const auto &calls = RecordedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RedrawMenus 0 0xFFFFFFFF"), calls.end());
}

TEST_F(ViewTest, AnEditsUndrawnParagraphIsDrawnFromTheCursorOn)
{
    OpenForView(500, 300);
    SetText(Paragraphs(4));
    Paragraph *p = doc->firstPara->next;
    ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_CURSOR], p->firstLine, p, nullptr), 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
    const std::vector<uint8_t> drawn = ViewPixels();
    // Clear the view's text, then let the undrawn-area redraw bring the paragraph back.
    EraseCursor(doc);
    BGFillDocWin(doc, doc->view.view[0], doc->view.view[1], doc->view.view[2], doc->view.view[3], 0, 1);
    doc->awaitingRedraw = p;
    RedrawUnrefreshedArea(doc);
    EXPECT_EQ(doc->awaitingRedraw, nullptr);
    const int32_t top = UnitToPointNoCheck(doc, doc->locs[LOC_CURSOR].lineY, 0);
    const int32_t bottom = UnitToPointNoCheck(doc, doc->locs[LOC_CURSOR].lineY + p->firstLine->height, 0);
    const std::vector<uint8_t> now = ViewPixels();
    const int w = doc->view.view[2];
    int differing = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int x = 0; x < w; x++) {
            const size_t i = size_t((y - doc->view.view[1]) * w + x);
            differing += now[i] != drawn[i];
        }
    EXPECT_EQ(differing, 0);
    // The first paragraph, before the cursor, stays cleared.
    Location first;
    ASSERT_EQ(LineToLocation(doc, &first, doc->firstLine, nullptr, nullptr), 1);
    const int32_t y0 = UnitToPointNoCheck(doc, first.lineY, 0) - doc->view.view[1];
    int ink = 0;
    for (int x = 0; x < w; x++) ink += now[(y0 + 5) * w + x] == 1;
    EXPECT_EQ(ink, 0);
}

}  // namespace

namespace {

// The view's redraw passes its columns, draw and clear-below on to every line it draws.
TEST_F(ViewTest, RedrawingTheVisibleLinesClearsBelowTheLastOnlyWhenAsked)
{
    OpenForView(500, 300);
    SetText(Paragraphs(4));
    RedrawNewSizeWindow(doc, 1, 0, 1);
    EraseCursor(doc);
    const Location &last = doc->locs[LOC_LASTVISIBLE];
    ASSERT_EQ(last.line, doc->lastLine);
    const int32_t below = UnitToPointNoCheck(doc, MUNIT(last.lineY) + last.line->height, 0) + 4;
    const int32_t x = UnitToPointNoCheck(doc, doc->layout.left, 1) + 10;
    struct Case { int left, right, draw, clearBelow; bool cleared; };
    const Case cases[] = {
        {0, 0, 1, 0, false},
        {0, 0, 1, 1, true},
        {0, 0, 0, 1, false},               // placing the cursor draws nothing
        {x + 5, x + 40, 1, 1, false},      // the columns given leave x alone
    };
    for (const Case &c : cases) {
        SetAPen(win->RPort, 1);
        RectFill(win->RPort, x, below, x + 2, below + 2);
        RedrawVisibleClip(doc, nullptr, nullptr, c.left, c.right, c.draw, c.clearBelow);
        EraseCursor(doc);
        EXPECT_EQ(Pen(x + 1, below + 1), c.cleared ? doc->display.paperPen : 1)
            << c.left << " " << c.right << " " << c.draw << " " << c.clearBelow;
    }
}

}  // namespace
