// The marked block: extending and shrinking it around its anchor, unmarking it, the
// word, sentence, paragraph and text at the cursor, and its highlight on the screen.
#include <string>

#include "engine/commands.h"
#include "engine/styles.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/selection.h"
#include "layout/units.h"
#include "platform/keymap.h"
#include "shell/dispatch.h"
#include "tests/display/view_fixture.h"

namespace {

struct Selection : ViewTest {
    void SetUp() override
    {
        ViewTest::SetUp();
        OpenForView(640, 400);
    }
    // A complete location on byte pos of the whole text.
    Location At(long pos)
    {
        Location raw = LocationAt(doc, pos), l{};
        EXPECT_EQ(BlockToLocation(doc, &l, raw.block, raw.offset, nullptr, nullptr), 1) << pos;
        return l;
    }
    void Cursor(long pos)
    {
        doc->locs[LOC_CURSOR] = At(pos);
        doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
        GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    }
    long Pos(int which) const
    {
        const Location &l = doc->locs[which];
        return l.block ? GlobalPos(doc, l.block, l.offset) : -1;
    }
    // Block start, block end and cursor as "start-end@cursor", or "none@cursor".
    std::string State() const
    {
        const std::string at = "@" + std::to_string(Pos(LOC_CURSOR));
        if (!doc->blockMarked) return "none" + at;
        return std::to_string(Pos(LOC_BLOCKSTART)) + "-" + std::to_string(Pos(LOC_BLOCKEND)) + at;
    }
    std::string Extend(long to)
    {
        Location l = At(to);
        ChangeBlockSelection(doc, &l);
        return State();
    }
    void Select(long from, long to)
    {
        Location a = At(from), b = At(to);
        SelectTextBlock(doc, &a, &b);
    }
    // The window point of the cursor before byte pos: its x, the middle of its line.
    std::pair<int16_t, int16_t> PointOf(long pos)
    {
        Cursor(pos);
        EraseCursor(doc);
        DrawLine(doc, &doc->locs[LOC_LINESTART], 0, nullptr, 0, 0, 0, 0, 0, 1, 0, 0, 1);
        EraseCursor(doc);
        const auto &v = doc->view;
        return {v.cursorX, int16_t((v.cursorTop + v.cursorBottom) / 2)};
    }
    // The pointer moved with the left button held, to a screen point.
    void MoveTo(int32_t x, int32_t y)
    {
        HostEvent move{};
        move.kind = HOST_MOUSEMOVE;
        move.screen = screen->host;
        move.code = IECODE_NOBUTTON;
        move.qualifier = IEQUALIFIER_LEFTBUTTON;
        move.x = x;
        move.y = y;
        HostQueueEvent(move);
    }
    // A press record at a window point, the queue emptied for it.
    CommandRecord MouseRecord(int16_t x, int16_t y)
    {
        std::fill(std::begin(commands), std::end(commands), CommandRecord{});
        CommandRecord r{};
        r.Command = 12020;
        r.Target = TARGET_DOC;
        r.Doc = doc;
        r.MouseX = x;
        r.MouseY = y;
        return r;
    }
    // A press at a window point at a time in milliseconds, then its release when
    // released; CheckMouse's result.
    int Press(int16_t x, int16_t y, uint32_t ms, bool released = true)
    {
        CommandRecord r = MouseRecord(x, y);
        r.Seconds = 100 + ms / 1000;
        r.Micros = ms % 1000 * 1000;
        commands[0] = r;
        num_commands = 1;
        if (released) {
            r.Command = 12021;
            commands[num_commands++] = r;
        }
        int handled = -1;
        const int next = CheckMouse(0, 0, 0, &handled);
        EXPECT_EQ(handled, 0);
        return next;
    }
    // A press on the ruler at a position from the left margin (MUNIT), on its marker
    // strip's upper or lower rows, released at another position (offRuler: below it).
    void RulerDrag(MUNIT from, bool upper, MUNIT to, bool offRuler = false, uint16_t qualifier = 0)
    {
        const PageLayout m = *ConvertLayout(doc, 1);
        const int16_t top = doc->view.view[1];
        CommandRecord r = MouseRecord(UnitToPoint(doc, m.left + from, 1), int16_t(top - (upper ? 8 : 3)));
        r.Qualifier = qualifier;
        commands[0] = r;
        r.Command = 12021;
        r.MouseX = int16_t(UnitToPointNoCheck(doc, m.left + to, 1));
        r.MouseY = int16_t(offRuler ? top + 40 : top - 3);
        commands[1] = r;
        num_commands = 2;
        int handled = -1;
        EXPECT_EQ(CheckMouse(0, 0, qualifier, &handled), 1);
        EXPECT_EQ(handled, 0);
    }
    MUNIT TextWidth()
    {
        const PageLayout m = *ConvertLayout(doc, 1);
        return doc->pageSize.width - m.right - m.left;
    }
    // The used tab stops of a paragraph as "pos pos ...".
    static std::string Tabs(const Paragraph *p)
    {
        std::string t;
        for (const TabStop &s : p->style->tabs)
            if (s.tabKind) t += (t.empty() ? "" : " ") + std::to_string(s.tabPos);
        return t;
    }
    // The view drawn as it stands, without the cursor bar.
    std::vector<uint8_t> Shown()
    {
        EraseCursor(doc);
        return ViewPixels();
    }
};

TEST_F(Selection, TheMovingEndTurnsAtTheAnchorAndTheStartAlwaysComesFirst)
{
    SetText("jedna dva tri ctyri");
    Select(6, 9);
    EXPECT_EQ(State(), "6-9@9");
    EXPECT_EQ(doc->block.cursorHidden, 1);
    EXPECT_EQ(doc->block.movingEnd, 0);
    // Shrinking, then passing the anchor leftwards: the start moves from then on.
    EXPECT_EQ(Extend(8), "6-8@8");
    EXPECT_EQ(Extend(2), "2-6@2");
    EXPECT_EQ(doc->block.movingEnd, 1);
    EXPECT_EQ(Extend(4), "4-6@4");
    // And back to the right past it.
    EXPECT_EQ(Extend(14), "6-14@14");
    EXPECT_EQ(doc->block.movingEnd, 0);
    EXPECT_EQ(Pos(LOC_LINESTART), 0);
    // Onto the anchor: no block, the cursor shown there.
    EXPECT_EQ(Extend(6), "none@6");
    EXPECT_EQ(doc->block.cursorHidden, 0);
    EXPECT_EQ(doc->view.cursorShown, 1);
}

TEST_F(Selection, UnmarkingPutsTheCursorAtTheChosenEndAndEmptiesTheBlock)
{
    SetText("jedna dva tri ctyri");
    for (int toStart : {1, 0}) {
        Select(12, 3);
        EXPECT_EQ(State(), "3-12@3");
        UnmarkBlock(doc, toStart);
        EXPECT_EQ(State(), toStart ? "none@3" : "none@12");
        EXPECT_EQ(doc->locs[LOC_BLOCKSTART].block, nullptr);
        EXPECT_EQ(doc->locs[LOC_BLOCKEND].block, nullptr);
        EXPECT_EQ(doc->block.cursorHidden, 0);
        EXPECT_EQ(doc->view.cursorShown, 1) << "the cursor is drawn again";
    }
    // Nothing marked: nothing to unmark, the cursor stays, and its bar can still be taken off.
    Cursor(5);
    const std::vector<uint8_t> plain = Shown();
    DrawLine(doc, &doc->locs[LOC_LINESTART], 0, nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1);
    ASSERT_EQ(doc->view.cursorShown, 1);
    UnmarkBlock(doc, 1);
    EXPECT_EQ(State(), "none@5");
    EXPECT_EQ(Differences(Shown(), plain, true), "");
    // An empty range marks nothing.
    Select(7, 7);
    EXPECT_EQ(State(), "none@5");
}

TEST_F(Selection, WordSentenceParagraphAndTextAtTheCursor)
{
    //                 0         1         2         3
    //                 0123456789012345678901234567890123456789
    const char *text = "Jedna dva. Tri ctyri! Pet\nDruhy odstavec.\n\nKonec";
    SetText(text);
    struct Case { const char *what; long cursor; long start, end; };
    const Case cases[] = {
        {"word", 7, 6, 10},        // inside "dva.": only blanks part words
        {"word", 6, 6, 10},        // on its first letter: not the word before
        {"word", 0, 0, 5},         // the text's first word
        {"word", 26, 26, 31},      // a paragraph's first word stays in its paragraph
        {"word", 5, 0, 5},         // on the blank after a word
        {"sentence", 13, 11, 22},  // to the next sentence's start
        {"sentence", 11, 11, 22},  // on its first letter
        {"sentence", 2, 0, 11},
        {"sentence", 23, 22, 25},  // the paragraph's last sentence ends at its end
        {"sentence", 28, 26, 41},
        {"paragraph", 30, 26, 42}, // with its end byte, up to the next paragraph
        {"paragraph", 26, 26, 42}, // from its first byte: not from the line before
        {"paragraph", 42, 42, 43}, // an empty one is its end byte
        {"paragraph", 45, 43, 48}, // the last one without its end byte
        {"text", 30, 0, 48},
    };
    for (const Case &c : cases) {
        Cursor(c.cursor);
        Location s{}, e{};
        const std::string what = c.what;
        if (what == "word" || what == "sentence") SelectActualWord(doc, what == "sentence", &s, &e);
        else if (what == "paragraph") SelectActualPara(doc, &s, &e);
        else SelectActualDoc(doc, &s, &e);
        const std::string expected = std::to_string(c.start) + "-" + std::to_string(c.end) + "@" + std::to_string(c.end);
        EXPECT_EQ(State(), expected) << c.what << " at " << c.cursor;
        EXPECT_EQ(GlobalPos(doc, s.block, s.offset), c.start) << c.what << " at " << c.cursor;
        EXPECT_EQ(GlobalPos(doc, e.block, e.offset), c.end) << c.what << " at " << c.cursor;
        UnmarkBlock(doc, 1);
    }
    // An empty paragraph has no word to mark.
    Cursor(42);
    SelectActualWord(doc, 0, nullptr, nullptr);
    EXPECT_EQ(State(), "none@42");
}

TEST_F(Selection, TheHighlightComplementsExactlyTheMarkedTextAndUnmarkingRestoresIt)
{
    SetText("Příliš žluťoučký kůň úpěl ďábelské ódy\nDruhý odstavec");
    RedrawNewSizeWindow(doc, 1, 0, 0);
    const std::vector<uint8_t> plain = Shown();
    // The x of the cursor before byte 7 and byte 16 on the first line: the word "žluťoučký".
    auto cursorX = [&](long pos) {
        Cursor(pos);
        EraseCursor(doc);
        DrawLine(doc, &doc->locs[LOC_LINESTART], 0, nullptr, 0, 0, 0, 0, 0, 1, 0, 0, 1);
        return int(doc->view.cursorX);
    };
    const int x0 = cursorX(7), x1 = cursorX(16);
    ASSERT_LT(x0, x1);
    Cursor(7);
    Select(7, 16);
    const std::vector<uint8_t> marked = Shown();
    const auto &v = doc->view.view;
    long changed = 0, wrong = 0;
    int minX = 1 << 20, maxX = -1;
    for (size_t i = 0; i < plain.size(); i++) {
        if (plain[i] == marked[i]) continue;
        changed++;
        if (marked[i] != (plain[i] ^ 3)) wrong++;
        const int x = v[0] + int(i % size_t(v[2]));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(wrong, 0) << "the highlight complements planes 0 and 1";
    EXPECT_EQ(minX, x0);
    EXPECT_EQ(maxX, x1 - 1);
    // Shrinking redraws the line with the shorter highlight.
    Extend(10);
    EXPECT_EQ(Differences(Shown(), marked, true).empty(), false);
    Extend(16);
    EXPECT_EQ(Differences(Shown(), marked, true), "");
    UnmarkBlock(doc, 1);
    EXPECT_EQ(Differences(Shown(), plain, true), "");
}

TEST_F(Selection, ShiftedCursorKeysMarkAndDrawTheBlockAsMarkingTheRangeDoes)
{
    SetText("Příliš žluťoučký kůň úpěl ďábelské ódy\nDruhý odstavec");
    Prefs.general.CursorKeyScheme = 1;
    MemoryWarningAccepted = 0;
    RedrawNewSizeWindow(doc, 1, 0, 0);
    Select(3, 12);
    const std::vector<uint8_t> expected = Shown();
    UnmarkBlock(doc, 1);
    // From byte 3, eleven right and two back.
    Cursor(3);
    auto key = [&](uint32_t code, uint16_t qualifier) {
        std::fill(std::begin(commands), std::end(commands), CommandRecord{});
        commands[0].Command = code;
        commands[0].Origin = ORIGIN_UI;
        commands[0].Target = TARGET_DOC;
        commands[0].Doc = doc;
        commands[0].Qualifier = qualifier;
        num_commands = 1;
        DispatchMessages(nullptr, nullptr);
    };
    for (int i = 0; i < 11; i++) key(CMD_CURSOR_RIGHT, IEQUALIFIER_LSHIFT);
    for (int i = 0; i < 2; i++) key(CMD_CURSOR_LEFT, IEQUALIFIER_RSHIFT);
    EXPECT_EQ(State(), "3-12@12");
    EXPECT_EQ(Differences(Shown(), expected, true), "");
    // A plain key drops the block and draws the text plain again.
    key(CMD_CURSOR_LEFT, 0);
    EXPECT_EQ(State(), "none@3");
    RedrawNewSizeWindow(doc, 1, 0, 0);
    const std::vector<uint8_t> plain = Shown();
    Cursor(3);
    key(CMD_CURSOR_RIGHT, IEQUALIFIER_LSHIFT);
    key(CMD_CURSOR_LEFT, 0);
    EXPECT_EQ(Differences(Shown(), plain, true), "");
}

TEST_F(Selection, QuickClicksAtOneSpotMarkWordSentenceParagraphAndText)
{
    //       0         1         2
    //       0123456789012345678901234
    SetText("Jedna dva. Tri ctyri pet\nDruhy");
    NumMouseClicks = 0;
    const auto [x, y] = PointOf(17);
    struct Case { uint32_t ms; int dx; const char *state; const char *what; };
    const Case cases[] = {
        {0, 0, "none@17", "one click places the cursor"},
        {300, 0, "15-20@20", "two mark the word"},
        {600, 1, "11-24@24", "three the sentence, a pixel away"},
        {900, 0, "0-25@25", "four the paragraph"},
        {1200, 0, "0-30@30", "five the whole text"},
        {1500, 0, "none@17", "a sixth starts a new series"},
        {1800, 2, "none@17", "two pixels away starts a new series"},
        {3000, 2, "none@17", "so does a click too late"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Press(int16_t(x + c.dx), y, c.ms), 1) << c.what;
        EXPECT_EQ(State(), c.state) << c.what;
    }
    EXPECT_EQ(doc->block.cursorHidden, 0);
    EXPECT_EQ(doc->view.cursorShown, 1) << "the cursor is drawn after the click";
    // A press outside the view does nothing and says so.
    std::fill(std::begin(commands), std::end(commands), CommandRecord{});
    commands[0].Command = 12020;
    commands[0].Doc = doc;
    commands[0].MouseX = 1;
    commands[0].MouseY = 1;
    num_commands = 1;
    int handled = 0;
    EXPECT_EQ(CheckMouse(0, 0, 0, &handled), 0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(State(), "none@17");
}

TEST_F(Selection, DraggingMarksFromThePressToWhereTheButtonComesUp)
{
    SetText("Jedna dva. Tri ctyri pet\nDruhy odstavec");
    ASSERT_TRUE(ModifyIDCMP(win, IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS));
    win->Flags |= WFLG_REPORTMOUSE;
    ActivateWindow(win);
    NumMouseClicks = 0;
    const auto [x0, y0] = PointOf(15);
    const auto [x1, y1] = PointOf(28);
    const auto [x2, y2] = PointOf(6);
    auto moveTo = [&](int32_t x, int32_t y) { MoveTo(win->LeftEdge + x, win->TopEdge + y); };
    // Down to the next paragraph, then back past the press: the press stays the end.
    moveTo(x1, y1);
    moveTo(x2, y2);
    HostQueueButton(screen->host, 1, false, win->LeftEdge + x2, win->TopEdge + y2);
    // The drag waits for its release: it must be on the window's port first.
    PumpIntuition();
    ASSERT_FALSE(IsMsgPortEmpty(win->UserPort));
    EXPECT_EQ(Press(x0, y0, 0, false), 1) << "the queue was used up";
    EXPECT_EQ(State(), "6-15@6");
    EXPECT_EQ(doc->block.movingEnd, 1);
    // A release on the press leaves no block.
    moveTo(x1, y1);
    HostQueueButton(screen->host, 1, false, win->LeftEdge + x0, win->TopEdge + y0);
    PumpIntuition();
    ASSERT_FALSE(IsMsgPortEmpty(win->UserPort));
    Press(x0, y0, 5000, false);
    EXPECT_EQ(State(), "none@15");
    EXPECT_EQ(doc->locs[LOC_BLOCKSTART].block, nullptr);
}

TEST_F(Selection, IndentMarkersDraggedOnTheRulerKeepRoomForTheText)
{
    const std::string words = "Jedna dva tri ctyri pet sest sedm osm devet deset jedenact dvanact ";
    SetText(words + words + "\nDruhy");
    const MUNIT width = TextWidth();
    const ParaStyle before = *doc->firstPara->style;
    auto style = [&] { return doc->firstPara->style; };
    Cursor(3);
    // The left indent marker to the right edge stops 10800 short of the right indent.
    RulerDrag(before.leftIndent, false, width);
    EXPECT_EQ(style()->leftIndent, width - before.rightIndent - 10800);
    EXPECT_EQ(style()->firstIndent, before.firstIndent);
    EXPECT_EQ(doc->firstPara->next->style->leftIndent, before.leftIndent) << "only the cursor's paragraph";
    EXPECT_EQ(doc->modified, 1);
    EXPECT_GT(doc->firstPara->lineCount, 3u) << "the paragraph was broken again in its narrow column";
    // The right indent then keeps 10800 beside it: it cannot move in.
    RulerDrag(width - before.rightIndent, false, width / 2);
    EXPECT_EQ(style()->rightIndent, before.rightIndent);
    // The first-line marker moves alone, in the upper rows.
    RulerDrag(before.firstIndent, true, 21600);
    EXPECT_EQ(style()->firstIndent, 21600u);
    EXPECT_EQ(style()->leftIndent, width - before.rightIndent - 10800);
    // Released off the ruler, a marker stays where it was.
    RulerDrag(21600, true, 43200, true);
    EXPECT_EQ(style()->firstIndent, 21600u);
}

TEST_F(Selection, TabStopsAreMadeMovedAndDraggedOffOnTheRuler)
{
    SetText("jedna\ndva\ntri");
    Cursor(1);
    RulerDrag(21600, false, 21600);
    RulerDrag(43200, false, 43200);
    EXPECT_EQ(Tabs(doc->firstPara), "21600 43200");
    RulerDrag(43200, false, 32400);
    EXPECT_EQ(Tabs(doc->firstPara), "21600 32400");
    RulerDrag(21600, false, 0, true);
    EXPECT_EQ(Tabs(doc->firstPara), "32400") << "dragged off, it is gone";
    // With a block over three paragraphs a moved tab moves in each, and comes to the one without it.
    Cursor(7);
    RulerDrag(54000, false, 54000);
    EXPECT_EQ(Tabs(doc->firstPara->next), "54000");
    Select(2, 12);
    RulerDrag(32400, false, 64800);
    EXPECT_EQ(Tabs(doc->firstPara), "64800");
    EXPECT_EQ(Tabs(doc->firstPara->next), "54000 64800");
    EXPECT_EQ(Tabs(doc->lastPara), "64800");
    UnmarkBlock(doc, 1);
    // Ten tab stops fill the style: one more beeps and changes nothing.
    Cursor(1);
    // Clear of the indent markers at 16200 and 27000.
    for (int i = 2; i <= 10; i++) RulerDrag(MUNIT(i) * 10800 + 5400, false, MUNIT(i) * 10800 + 5400);
    int count = 0;
    FindTabInStyle(doc->firstPara->style, 0, &count);
    ASSERT_EQ(count, 10) << Tabs(doc->firstPara);
    StartRecordingCalls();
    RulerDrag(5400, false, 5400);
    EXPECT_EQ(RecordedCalls().back(), "BeepEditor");
    EXPECT_EQ(FindTabInStyle(doc->firstPara->style, 5400, &count), 10);
    EXPECT_EQ(count, 10);
    // With shift a press makes a column line instead.
    Cursor(7);
    RulerDrag(27000, false, 27000, false, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(FindLineInStyle(doc->firstPara->next->style, 27000, nullptr), 0);
    EXPECT_EQ(Tabs(doc->firstPara->next), "54000 64800");
}

TEST_F(Selection, TheRightButtonStepsTheKindOfTheTabStopBeingDragged)
{
    SetText("jedna");
    ASSERT_TRUE(ModifyIDCMP(win, IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS));
    win->Flags |= WFLG_RMBTRAP;   // as the handler sets it, so that the clicks reach the window
    ActivateWindow(win);
    Cursor(1);
    const PageLayout m = *ConvertLayout(doc, 1);
    const int16_t y = int16_t(doc->view.view[1] - 3);
    auto drag = [&](int rightClicks, uint16_t qualifier, MUNIT at = 43200) {
        const int16_t x = UnitToPoint(doc, m.left + at, 1);
        for (int i = 0; i < rightClicks; i++) {
            HostQueueButton(screen->host, 3, true, win->LeftEdge + x, win->TopEdge + y);
            HostQueueButton(screen->host, 3, false, win->LeftEdge + x, win->TopEdge + y);
        }
        HostQueueButton(screen->host, 1, false, win->LeftEdge + x, win->TopEdge + y);
        PumpIntuition();
        ASSERT_FALSE(IsMsgPortEmpty(win->UserPort));
        commands[0] = MouseRecord(x, y);
        commands[0].Qualifier = qualifier;
        num_commands = 1;
        int handled = -1;
        EXPECT_EQ(CheckMouse(0, 0, qualifier, &handled), 1);
    };
    drag(2, 0);   // a new left tab, stepped twice: centred
    const int tab = FindTabInStyle(doc->firstPara->style, 43200, nullptr);
    ASSERT_LT(tab, 10);
    EXPECT_EQ(doc->firstPara->style->tabs[tab].tabKind, 3);
    drag(2, 0);   // on to decimal, and round to left
    EXPECT_EQ(doc->firstPara->style->tabs[FindTabInStyle(doc->firstPara->style, 43200, nullptr)].tabKind, 1);
    drag(4, IEQUALIFIER_LSHIFT, 64800);   // a new column line of one point, stepped to 8 and round to 1
    const int line = FindLineInStyle(doc->firstPara->style, 64800, nullptr);
    ASSERT_LT(line, 10);
    EXPECT_EQ(doc->firstPara->style->tabs[line].lineWidth, 1);
}

TEST_F(Selection, DraggingBelowTheViewScrollsItAndRunsTheBlockOn)
{
    SetText(Paragraphs(60));
    ASSERT_TRUE(ModifyIDCMP(win, IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS));
    win->Flags |= WFLG_REPORTMOUSE;
    ActivateWindow(win);
    NumMouseClicks = 0;
    const Location lastVisible = doc->locs[LOC_LASTVISIBLE];
    const auto [x, y] = PointOf(3);
    const auto &v = doc->view.view;
    const int32_t below = win->TopEdge + v[1] + v[3] + 20;
    MoveTo(win->LeftEdge + x, below);
    MoveTo(win->LeftEdge + x, below);
    HostQueueButton(screen->host, 1, false, win->LeftEdge + x, below);
    PumpIntuition();
    ASSERT_FALSE(IsMsgPortEmpty(win->UserPort));
    Press(x, y, 0, false);
    EXPECT_EQ(doc->blockMarked, 1);
    EXPECT_EQ(Pos(LOC_BLOCKSTART), 3);
    EXPECT_GT(Pos(LOC_BLOCKEND), GlobalPos(doc, lastVisible.block, lastVisible.offset))
        << "the block runs on past the lines that were in view";
    EXPECT_GT(doc->view.scrollY, 0u) << "the view follows the block's end";
}

TEST_F(Selection, TabStopsAndColumnLinesAreFoundByExactPosition)
{
    ParaStyle s{};
    for (TabStop &t : s.tabs) t.lineWidth = -1;
    s.tabs[0] = {3000, 1, 6000, 2};
    s.tabs[1] = {9000, 2, 6000, 4};
    s.tabs[2] = {3000, 4, 0, -1};
    s.tabs[3] = {12000, 0, 0, -1};   // unused: its position does not count
    int count = -1;
    EXPECT_EQ(FindTabInStyle(&s, 3000, &count), 2) << "the last of two at one position";
    EXPECT_EQ(count, 3);
    EXPECT_EQ(FindTabInStyle(&s, 9000, nullptr), 1);
    EXPECT_EQ(FindTabInStyle(&s, 12000, nullptr), 10);
    EXPECT_EQ(FindLineInStyle(&s, 6000, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(FindLineInStyle(&s, 0, nullptr), 10) << "unused lines lie at 0 and are not found";
}

}  // namespace
