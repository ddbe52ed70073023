// The events of a document window run through the dispatcher on a window of the
// headless host: blinking, held arrows, size and refresh, activation, scrollers,
// autosave and the mouse press.
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/menus.h"
#include "platform/intuition_gadgets.h"
#include "shell/toolbar.h"
#include "tests/display/view_fixture.h"
#include "tests/shell/dispatch_pass.h"

namespace {

struct Events : ViewTest {
    void SetUp() override
    {
        ViewTest::SetUp();
        MemoryWarningAccepted = 0;
        AutoScrollState = 1;
        Prefs.general.BlinkTicks = 5;
        Prefs.file.AutoSaveOn = 0;
    }
    void TearDown() override
    {
        AutoScrollState = 1;
        SetTestClock(-1);
        if (doc) FreeDocGList(doc);
        std::fill(std::begin(Docs), std::end(Docs), nullptr);
        NumDocs = 0;
        ActiveDoc = -1;
        ViewTest::TearDown();
    }

    CommandRecord Rec(uint32_t code, uint16_t key = 0) const { return DocRecord(doc, code, key); }
    void Run(const std::vector<CommandRecord> &records) { RunPass(records); }
    void Run(uint32_t code) { RunPass({Rec(code)}); }
    // Passes of one tick each; the calls of all of them are kept.
    void Ticks(int n)
    {
        StartRecordingCalls();
        for (int i = 0; i < n; i++) RunPass({Rec(CMD_TICK)}, true);
    }
    long Calls(const std::string &prefix) const { return CountCalls(prefix); }
    // The window's scroller (vertical set) left at the knob position.
    void Knob(int vertical, uint16_t pot)
    {
        if (!doc->win.gadgetBlock) {
            ASSERT_EQ(InitDocGList(doc, 400, 300), 1);
        }
        PropInfo *knob = static_cast<PropInfo *>(DocGadgetOfSlot(doc, vertical ? SLOT_PROP_VERT : SLOT_PROP_HORIZ)->SpecialInfo);
        (vertical ? knob->VertPot : knob->HorizPot) = pot;
    }
    // The document's continuous vertical position.
    uint64_t Position() const
    {
        return uint64_t(doc->pageSize.height) * (doc->currentPage - 1) + doc->view.scrollY;
    }
    // A text of several pages in a window of width x height, drawn with the cursor.
    void Shown(int32_t width, int32_t height, int paragraphs)
    {
        OpenForView(width, height);
        SetText(Paragraphs(paragraphs));
        RedrawNewSizeWindow(doc, 1, 0, 1);
    }
};

TEST_F(Events, TheCursorChangesPhaseEveryBlinkPeriodAndNotWhileABlockIsMarked)
{
    Shown(500, 300, 3);
    auto &v = doc->view;
    ASSERT_TRUE(v.cursorShown && v.cursorDrawn);
    const int32_t x = v.cursorX, y = (v.cursorBarTop + v.cursorBarBottom) / 2;
    const int shownPen = Pen(x, y);
    for (int tick = 1; tick <= 15; tick++) {
        Run(CMD_TICK);
        const bool shown = (tick / 5) % 2 == 0;
        EXPECT_EQ(v.cursorShown != 0, shown) << "tick " << tick;
        EXPECT_EQ(Pen(x, y), shown ? shownPen : (shownPen ^ 3)) << "tick " << tick;
    }
    // Shown again at its place, then frozen by a block.
    Ticks(5);
    ASSERT_TRUE(v.cursorShown);
    doc->blockMarked = 1;
    Ticks(12);
    EXPECT_TRUE(v.cursorShown);
    EXPECT_EQ(Pen(x, y), shownPen);
    doc->blockMarked = 0;
    // No blinking at all with a period of 0.
    Prefs.general.BlinkTicks = 0;
    Ticks(12);
    EXPECT_EQ(Pen(x, y), shownPen);
}

TEST_F(Events, EveryTickCountsTheIdleTicks)
{
    Shown(500, 300, 3);
    doc->view.keyIdleTicks = 0;
    doc->view.idleTicks = 0;
    Ticks(9);
    EXPECT_EQ(doc->view.keyIdleTicks, 0) << "back to 0 past 8";
    EXPECT_EQ(doc->view.idleTicks, 9u);
}

TEST_F(Events, AHeldArrowScrollsOneStepATickUntilReleased)
{
    Shown(500, 300, 150);
    ASSERT_GT(doc->pageCount, 1u);
    struct Case { uint16_t zoom; uint64_t step; };
    for (const Case &c : {Case{100, 21600}, Case{200, 10800}}) {
        doc->zoom = c.zoom;
        UpdateDocWinInfo(doc, 1);
        const uint64_t start = Position();
        Run(CMD_ARROW_DOWN);
        EXPECT_EQ(AutoScrollState, 5);
        EXPECT_EQ(doc->view.cursorOn, 0) << "the cursor is hidden while the view moves";
        EXPECT_EQ(Position(), start) << "pressing alone does not scroll";
        Ticks(3);
        EXPECT_EQ(Position(), start + 3 * c.step) << c.zoom;
        Run(CMD_ARROW_UP);
        Ticks(2);
        EXPECT_EQ(Position(), start + c.step) << c.zoom;
        Run(CMD_ARROW_RELEASE);
        EXPECT_EQ(AutoScrollState, 1);
        Ticks(2);
        EXPECT_EQ(Position(), start + c.step) << "no scrolling after the release";
    }
    EXPECT_EQ(Calls("UpdateUndoInfo"), 0);
    EXPECT_EQ(Calls("AddMacroCommand"), 0);
}

// The page scrolled to stays the current one after the release, so that the next press
// goes on from what the window shows instead of jumping back to the cursor's page.
TEST_F(Events, AfterAReleaseTheNextPressGoesOnFromThePageShown)
{
    Shown(500, 300, 150);
    Run(CMD_ARROW_DOWN);
    Ticks(10);
    Run(CMD_ARROW_RELEASE);
    ASSERT_EQ(doc->locs[LOC_CURSOR].page->number, 1u);
    EXPECT_EQ(doc->currentPage, 2u);
    EXPECT_EQ(doc->currentPage, doc->locs[LOC_FIRSTVISIBLE].page->number);
    const uint64_t shown = Position();
    Run(CMD_ARROW_DOWN);
    Ticks(1);
    EXPECT_EQ(Position(), shown + 21600);
}

// A motion to another page shows that page, drawn whole; the line it lands on is not
// drawn over the page that was shown.
TEST_F(Events, AMotionToAnotherPageShowsThatPage)
{
    Shown(500, 300, 250);
    ASSERT_GE(doc->pageCount, 3u);
    struct Step { uint32_t code; uint32_t page; };
    for (const Step &s : {Step{CMD_CURSOR_PAGEDOWN, 2}, Step{CMD_CURSOR_PAGEDOWN, 3}, Step{CMD_CURSOR_BOF, 1}}) {
        Run(s.code);
        EXPECT_EQ(doc->currentPage, s.page) << s.code;
        ASSERT_NE(doc->locs[LOC_FIRSTVISIBLE].page, nullptr);
        EXPECT_EQ(doc->locs[LOC_FIRSTVISIBLE].page->number, s.page) << s.code;
        const std::vector<uint8_t> shown = InnerPixels();
        RedrawNewSizeWindow(doc, 1, 0, 1);
        EXPECT_TRUE(shown == InnerPixels()) << s.code << ": the page as a full redraw draws it";
    }
}

// A held arrow scrolls sideways by strips: at any zoom what moved lies where drawing the
// view afresh puts it, though a pixel is no whole number of MUNIT there.
TEST_F(Events, ASidewaysStripScrollAtAnyZoomShowsWhatAFullRedrawShows)
{
    Shown(500, 300, 3);
    for (uint16_t zoom : {400, 300, 150, 100}) {
        doc->zoom = zoom;
        doc->view.scrollX = 0;
        UpdateDocWinInfo(doc, 1);
        RedrawNewSizeWindow(doc, 1, 0, 1);
        Run(CMD_ARROW_RIGHT);
        Ticks(2);
        Run(CMD_ARROW_RELEASE);
        ASSERT_GT(doc->view.scrollX, 0u) << zoom;
        const std::vector<uint8_t> shown = InnerPixels();
        RedrawNewSizeWindow(doc, 1, 0, 1);
        EXPECT_TRUE(shown == InnerPixels()) << zoom << " %";
    }
}

TEST_F(Events, TypingAfterScrollingAwayBringsTheCursorBack)
{
    Shown(500, 300, 150);
    Run(CMD_ARROW_DOWN);
    Ticks(10);
    Run(CMD_ARROW_RELEASE);
    ASSERT_EQ(doc->currentPage, 2u) << "the cursor's line is out of view";
    Run(std::vector<CommandRecord>{Rec(CMD_TYPE_INSERT, 'x'), Rec(CMD_CURSOR_RIGHT)});
    EXPECT_EQ(doc->currentPage, 1u);
    EXPECT_TRUE(doc->view.cursorOn && doc->view.cursorShown && doc->view.cursorDrawn);
    EXPECT_EQ(ChainText(doc).substr(0, 2), "x1");
}

// Zoomed out the sideways step is more than a 16-bit step can hold: it must still go right.
TEST_F(Events, ASidewaysStepLargerThanSixteenBitsScrollsTheRightWay)
{
    OpenForView(60, 200);
    doc->zoom = 25;
    UpdateDocWinInfo(doc, 1);
    SetText(Paragraphs(3));
    const int64_t step = int64_t(8504) * 80 / doc->zoomHRes;
    ASSERT_GT(step, 32767);
    ASSERT_GT(int64_t(doc->pageSize.width - doc->view.viewWidth), step);
    Run(CMD_ARROW_RIGHT);
    Ticks(1);
    // The strip it scrolls moves by whole pixels: the position is the nearest whole pixel.
    EXPECT_NEAR(double(doc->view.scrollX), double(step), double(MUNIT_INCH) / doc->zoomHRes / 2 + 1);
    Run(CMD_ARROW_LEFT);
    Ticks(2);
    EXPECT_EQ(doc->view.scrollX, 0u) << "a step past the left edge stops there";
}

TEST_F(Events, AResizedWindowIsLaidOutAndDrawnAnew)
{
    Shown(400, 250, 20);
    SizeWindow(win, 160, 90);
    Run(CMD_WINDOW_CHANGED);
    EXPECT_EQ(doc->view.view[2], 560);
    EXPECT_EQ(doc->view.view[3], 340);
    EXPECT_TRUE(doc->view.cursorOn && doc->view.cursorShown) << "the cursor shows again, so it blinks";
    EraseCursor(doc);
    const std::vector<uint8_t> drawn = InnerPixels();
    Afresh();
    EXPECT_EQ(Differences(drawn, InnerPixels()), "");
    EXPECT_EQ(Calls("ChangePointer - 1 1"), 1) << "busy while drawing";
    EXPECT_EQ(Calls("ChangePointer - 0 0"), 1);
}

TEST_F(Events, ARefreshAcknowledgesTheDamageAndDrawsTheWholeWindow)
{
    Shown(400, 250, 20);
    const std::vector<uint8_t> before = InnerPixels();
    // Something else drew over the window and left damage behind.
    const auto &v = doc->view.view;
    SetAPen(win->RPort, 5);
    RectFill(win->RPort, v[0], v[1], v[0] + v[2] - 1, v[1] + v[3] - 1);
    MoveWindow(win, 5, 5);
    Run(CMD_WINDOW_REFRESH);
    EXPECT_TRUE(!win->WLayer->damageList || win->WLayer->damageList->count == 0);
    EXPECT_EQ(Differences(before, InnerPixels()), "");
}

TEST_F(Events, AnActivatedWindowInstallsItsDocumentsPalette)
{
    Shown(400, 250, 1);
    Document *other = InitDocObjects();
    ASSERT_NE(other, nullptr);
    Docs[0] = other;
    Docs[1] = doc;
    NumDocs = 2;
    ActiveDoc = 0;
    doc->palette[1] = ColorEntry{1, 15, 0, 7};
    Run(CMD_WINDOW_ACTIVE);
    EXPECT_EQ(doc->active, 1);
    EXPECT_EQ(ActiveDoc, 1);
    EXPECT_EQ(Prefs.ScreenPalette[1].red, 15);
    EXPECT_EQ(Prefs.ScreenPalette[1].blue, 7);
    EXPECT_EQ(Calls("SetNewPalette 8"), 1) << "the pens of a screen 3 deep";
    Run(CMD_WINDOW_INACTIVE);
    EXPECT_EQ(doc->active, 0);
    // A document not in the table leaves no slot active.
    NumDocs = 1;
    Run(CMD_WINDOW_ACTIVE);
    EXPECT_EQ(ActiveDoc, -1);
    CloseDocObjects(other);
}

TEST(ScrollerPosition, TheKnobSpansTheRangeInSixtyFourBits)
{
    struct Case { uint64_t extent, visible; uint16_t pot; int64_t position; };
    const uint64_t page = 252000, pages = 2000 * page;
    const Case cases[] = {
        {page, 90000, 0, 0},
        {page, 90000, 65535, 162001},
        {page, 90000, 32768, 81001},
        {pages, 90000, 65535, int64_t(pages - 90000 + 1)},
        {pages, 90000, 32768, int64_t((pages - 90000 + 1) * 32768 / 65535)},
        {page, page, 40000, 0},
        {page, page + 1, 65535, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollerPosition(c.extent, c.visible, c.pot), c.position) << c.extent << " " << c.pot;
}

TEST_F(Events, TheVerticalScrollerMovesTheViewThroughThePages)
{
    Shown(500, 300, 150);
    ASSERT_GT(doc->pageCount, 1u);
    const uint64_t extent = uint64_t(doc->pageCount) * doc->pageSize.height;
    Knob(1, 65535);
    Run(CMD_SCROLL_VERT);
    ASSERT_LT(doc->view.viewHeight, extent);
    EXPECT_EQ(doc->currentPage, doc->pageCount);
    EXPECT_EQ(doc->view.scrollY, (doc->pageSize.height - doc->view.viewHeight) / SCROLL_GRID * SCROLL_GRID);
    Knob(1, 0);
    Run(CMD_SCROLL_VERT);
    EXPECT_EQ(Position(), 0u);
    // The cursor's line on the page shown is drawn again with the cursor.
    EXPECT_TRUE(doc->view.cursorShown);
}

TEST_F(Events, ScrollersDoNothingWhereThePageFits)
{
    Shown(500, 300, 1);
    doc->zoom = 25;
    UpdateDocWinInfo(doc, 1);
    ASSERT_EQ(doc->pageCount, 1u);
    Run(std::vector<CommandRecord>{Rec(CMD_SCROLL_VERT), Rec(CMD_SCROLL_HORIZ)});
    EXPECT_EQ(Calls("DocScrollerPot"), 0) << "the knobs are not even read";
    EXPECT_EQ(doc->view.scrollX, 0u);
    EXPECT_EQ(Position(), 0u);
    EXPECT_EQ(doc->view.cursorOn, 1);
}

TEST_F(Events, TheHorizontalScrollerMovesTheViewAcrossThePage)
{
    Shown(300, 300, 3);
    doc->zoom = 200;
    UpdateDocWinInfo(doc, 1);
    ASSERT_LT(doc->view.viewWidth, doc->pageSize.width);
    Knob(0, 65535);
    Run(CMD_SCROLL_HORIZ);
    EXPECT_EQ(doc->view.scrollX, doc->pageSize.width - doc->view.viewWidth);
    Knob(0, 0);
    Run(CMD_SCROLL_HORIZ);
    EXPECT_EQ(doc->view.scrollX, 0u);
}

// The autosave check comes every 50 ticks; a never-saved document asks for a name.
TEST_F(Events, AutosaveAsksANeverSavedDocumentForANameAgainFiftyTicksLater)
{
    Shown(400, 250, 1);
    Prefs.file.AutoSaveOn = 1;
    Prefs.file.AutoSaveMinutes = 1;
    doc->modified = 1;
    doc->saved = 0;
    // Its folder is missing, so a save that is tried fails with the stream's message.
    std::snprintf(doc->directory, sizeof doc->directory, "/nonexistent-qve-folder");
    const std::string failed = std::string("Information2 ") + std::to_string(doc->win.number) + " " + GS(2101);
    SetTestClock(doc->created + 59);
    Ticks(50);
    EXPECT_EQ(Calls("QVTFileRequester"), 0) << "a minute has not passed";
    SetTestClock(doc->created + 60);
    Ticks(49);
    EXPECT_EQ(Calls("QVTFileRequester"), 0) << "not before the 50th tick";
    Ticks(1);
    EXPECT_EQ(Calls("QVTFileRequester"), 1);
    EXPECT_EQ(Calls(failed), 0) << "cancelled: no save";
    Ticks(49);
    EXPECT_EQ(Calls("QVTFileRequester"), 0);
    Ticks(1);
    EXPECT_EQ(Calls("QVTFileRequester"), 1);
}

TEST_F(Events, AutosaveSavesOnlyAModifiedDocumentAndAFailureLeavesItModified)
{
    Shown(400, 250, 1);
    Prefs.file.AutoSaveOn = 1;
    Prefs.file.AutoSaveMinutes = 2;
    doc->saved = 1000;
    doc->modified = 0;
    // Its folder is missing, so a save that is tried fails with the stream's message.
    std::snprintf(doc->directory, sizeof doc->directory, "/nonexistent-qve-folder");
    const std::string failed = std::string("Information2 ") + std::to_string(doc->win.number) + " " + GS(2101);
    SetTestClock(1000 + 120);
    Ticks(50);
    EXPECT_EQ(Calls(failed), 0) << "nothing changed since the save";
    doc->modified = 1;
    doc->editingHF = 1;
    Ticks(100);
    EXPECT_EQ(Calls(failed), 0) << "not while a header is edited";
    doc->editingHF = 0;
    Ticks(50);
    EXPECT_EQ(Calls(failed), 1);
    EXPECT_EQ(Calls("QVTFileRequester"), 0) << "a saved document keeps its name";
    EXPECT_EQ(doc->modified, 1) << "the writer saved nothing";
}

TEST_F(Events, BeepsAndHelpKeysReachTheirHandlersWithoutUndoOrMacroLine)
{
    Shown(400, 250, 1);
    doc->macroState = 1;
    Prefs.general.UndoActive = 1;
    struct Case { uint32_t code; const char *call; };
    const Case cases[] = {{CMD_BEEP, "BeepEditor"}, {CMD_HELPKEY_ALT, "GetEditorHelp 12300"},
                          {CMD_HELPKEY, "GetEditorHelp 12302"}, {CMD_HELPKEY_SHIFT, "GetEditorHelp 12303"}};
    for (const Case &c : cases) {
        Run(c.code);
        EXPECT_EQ(Calls(c.call), 1) << c.code;
        EXPECT_EQ(Calls("UpdateUndoInfo"), 0) << c.code;
        EXPECT_EQ(Calls("AddMacroCommand"), 0) << c.code;
    }
}

}  // namespace
