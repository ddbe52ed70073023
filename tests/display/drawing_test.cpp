// The formatter draws as it goes: every edit leaves the window as a full redraw of the
// same text would draw it, without drawing the whole view again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// The view's fixture names the window system's screen type, which the program's screen
// variable hides once the shell's headers are in: it comes first.
#include "view_fixture.h"

#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "platform/standin.h"
#include "printing/bandlayer.h"
#include "shell/dispatch.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// Text (UTF-8) typed at the cursor and reformatted from where typing reformats, with the flags given.
void TypeAtCursor(Document *doc, const std::string &utf8, const FormatFlags &f)
{
    const std::string cp = Utf8ToCodePage(utf8);
    Location at = doc->locs[LOC_CURSOR];
    at.link = nullptr;
    ASSERT_EQ(InsertInBlock(doc, &at, reinterpret_cast<const uint8_t *>(cp.data()), uint32_t(cp.size()), 0,
                            DOC_LOCATIONS, nullptr, 0), 1);
    Location from;
    ASSERT_EQ(GetFirstFormatLine(doc, &from, 0, 0), 1);
    ASSERT_EQ(FormatLines(doc, &from, f), 1);
}

struct DrawingAsItGoes : ViewTest {
    ViewHooks program;

    void SetUp() override
    {
        ViewTest::SetUp();
        program = viewHooks;
        ASSERT_EQ(CreateLayer(nullptr, 800, 144, 3, 0), 1);
        FillDrawingHooks(viewHooks);
    }
    void TearDown() override
    {
        viewHooks = program;
        FreeLayer(nullptr, 800, 144, 3, 0);
        ViewTest::TearDown();
    }

    // A window over the paragraphs with the cursor at byte offset at of paragraph para, drawn whole.
    void Show(int paragraphs, int para, uint32_t at, const char *words = "Příliš žluťoučký kůň úpěl ďábelské ódy")
    {
        OpenForView(500, 300);
        SetText(Paragraphs(paragraphs, words));
        PutCursor(para, at);
        RedrawNewSizeWindow(doc, 1, 0, 1);
    }
    void PutCursor(int para, uint32_t at)
    {
        Paragraph *p = doc->firstPara;
        for (int i = 0; i < para; i++) p = p->next;
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], p->firstBlock, p->firstOffset + at, p, nullptr), 1);
        doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
        GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    }
    // Typing at the cursor, reformatted as the keyboard's typing is; collect lets the drawing wait.
    void Type(const char *utf8, int collect = 0)
    {
        TypeAtCursor(doc, utf8, FormatFlags{1, 0, 1, 0, 1, 0, 1, 0, 0, uint16_t(collect), 0});
    }
    // A new paragraph lets its own lines wait as typing does; they are drawn once the keys pause.
    void Return()
    {
        Location at = doc->locs[LOC_CURSOR];
        ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 0, 1, 1), 1);
        RedrawUnrefreshedArea(doc);
    }
    // Deletes count bytes from the cursor on (a paragraph's end among them joins it to the next).
    void Delete(uint32_t count)
    {
        Location start = doc->locs[LOC_CURSOR], end = start;
        start.link = end.link = nullptr;
        MemoryBlock *b = end.block;
        uint32_t o = end.offset;
        ASSERT_EQ(NewBlockOffsetAdd(b, o, count - 1), 1);
        ASSERT_EQ(BlockToLocation(doc, &end, b, o, nullptr, nullptr), 1);
        ASSERT_EQ(DeleteDataLoc(doc, &start, &end, 1, 1, 0), 1);
    }
    // Where the window differs from a full redraw of the same text (empty when it does not).
    std::string AgainstFullRedraw()
    {
        EraseCursor(doc);
        const std::vector<uint8_t> drawn = InnerPixels();
        RedrawNewSizeWindow(doc, 1, 0, 1);
        EraseCursor(doc);
        return Differences(drawn, InnerPixels());
    }
    static bool Called(const char *what)
    {
        const auto &calls = RecordedCalls();
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }
};

TEST_F(DrawingAsItGoes, EveryEditLeavesWhatAFullRedrawDraws)
{
    struct Case {
        const char *what;
        int para;
        uint32_t at;
        std::function<void(DrawingAsItGoes &)> edit;
        bool moreLines = false;   // the edited paragraph grows by a line
    };
    const Case cases[] = {
        {"a letter inside a line", 1, 4, [](DrawingAsItGoes &t) { t.Type("x"); }},
        {"a word that wraps the paragraph onto a line more", 1, 4,
         [](DrawingAsItGoes &t) { t.Type("dlouhé slovo navíc, které se nevejde, a ještě jedno dlouhé slovo navíc "); }, true},
        {"Return inside a paragraph", 2, 10, [](DrawingAsItGoes &t) { t.Return(); }},
        {"deleting a paragraph's end joins it to the next", 1, 0,
         [](DrawingAsItGoes &t) {
             t.PutCursor(1, t.doc->firstPara->next->length - 1);
             t.Delete(1);
         }},
        {"deleting a paragraph moves the lines below up", 3, 0,
         [](DrawingAsItGoes &t) { t.Delete(t.doc->firstPara->next->next->next->length); }},
        {"deleting at the last paragraph uncovers the page below", 7, 0,
         [](DrawingAsItGoes &t) { t.Delete(t.doc->lastPara->length - 1); }},
    };
    for (const Case &c : cases) {
        Show(8, c.para, c.at);
        const uint32_t lines = doc->firstPara->next->lineCount;
        StartRecordingCalls();
        c.edit(*this);
        EXPECT_FALSE(Called("DrawSymbols")) << c.what << ": the view was drawn whole";
        StopRecordingCalls();
        EXPECT_EQ(AgainstFullRedraw(), "") << c.what;
        if (c.moreLines) {
            EXPECT_GT(doc->firstPara->next->lineCount, lines) << c.what;
        }
        // A fresh document for the next case.
        TearDown();
        SetUp();
    }
}

TEST_F(DrawingAsItGoes, AtZoom400ScrolledSidewaysTheEditStaysInItsColumns)
{
    Show(8, 1, 30);
    doc->zoom = 400;
    UpdateDocWinInfo(doc, 1);
    EraseCursor(doc);
    MakeCursorVisible(doc, 0, 0, 0);
    ASSERT_GT(doc->view.scrollX, 0u);
    ASSERT_GT(doc->view.scrollY, 0u);
    Type("slovo ");
    EXPECT_EQ(AgainstFullRedraw(), "") << "a letter";
    Type("a dlouhé slovo navíc, které se nevejde, a ještě jedno dlouhé slovo navíc ");
    EXPECT_EQ(AgainstFullRedraw(), "") << "the paragraph wrapped";
    Snapshot("drawing_zoom400");
}

TEST_F(DrawingAsItGoes, ReturnOnAPagesLastLineCarriesItsLinesToTheNextPage)
{
    Show(200, 0, 0);
    ASSERT_GE(doc->pageCount, 2u);
    // The bottom of page 1 in view, the cursor on its last line.
    Page *first = doc->firstPage;
    ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_CURSOR], first->lastLine, first->lastPara, first), 1);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    SetNewVertPos(doc, doc->pageSize.height - doc->view.viewHeight, 0, 0);
    ASSERT_EQ(doc->currentPage, 1u);
    Snapshot("drawing_page_end_before");
    Return();
    EXPECT_EQ(AgainstFullRedraw(), "");
    Snapshot("drawing_page_end_after");
}

TEST_F(DrawingAsItGoes, TypingFasterThanTheDisplayDrawsOnceTheUndrawnAreaIs)
{
    Show(8, 2, 6);
    EraseCursor(doc);
    const std::vector<uint8_t> before = InnerPixels();
    // A burst of keys, each pass letting its drawing wait; the paragraph's lines stay as they were.
    for (const char *keys : {"abc", "def"}) Type(keys, 1);
    ASSERT_NE(doc->awaitingRedraw, nullptr);
    EXPECT_EQ(Differences(before, InnerPixels()), "") << "nothing drawn while the keys come";
    // The last keys wrap the paragraph: the lines below move too.
    Type("ghi jkl mno pqr stu vwx yz ghi jkl mno pqr stu vwx yz ", 1);
    ASSERT_GT(doc->firstPara->next->next->lineCount, 1u);
    StartRecordingCalls();
    RedrawUnrefreshedArea(doc);
    EXPECT_FALSE(Called("DrawSymbols")) << "the view was drawn whole";
    StopRecordingCalls();
    EXPECT_EQ(doc->awaitingRedraw, nullptr);
    EXPECT_EQ(AgainstFullRedraw(), "");
}

TEST_F(DrawingAsItGoes, AnEditOffThePageInViewDrawsNothingThere)
{
    Show(200, 0, 0);
    ASSERT_GE(doc->pageCount, 2u);
    const std::vector<uint8_t> before = InnerPixels();
    // The cursor on page 2 while page 1 shows: its lines are never drawn over page 1.
    Page *second = doc->firstPage->next;
    ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_CURSOR], second->lastLine, second->lastPara, second), 1);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    doc->currentPage = 1;
    Type("x");
    EXPECT_EQ(Differences(before, InnerPixels()), "");
}

}  // namespace

namespace {

// Edits as the keyboard makes them, run by the dispatcher in a document window of the
// program's own: the record frame, the deferral of typing and the cursor kept in view too.
struct DispatchedEditsDraw : DocWindowTest {
    ViewHooks program;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        ASSERT_EQ(CreateLayer(nullptr, 800, 144, 3, 0), 1);
        program = viewHooks;
        FillDrawingHooks(viewHooks);
        const std::string text = Utf8ToCodePage(
            "Příliš žluťoučký kůň úpěl ďábelské ódy, když se vracel z pastvy domů a zpíval si.");
        for (int i = 0; i < 12; i++) {
            Location &c = doc->locs[LOC_CURSOR];
            ASSERT_EQ(InsertInBlock(doc, &c, reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), 0,
                                    DOC_LOCATIONS, nullptr, 0), 1);
            if (i < 11) {
                ASSERT_EQ(SplitParagraph(doc, &c, nullptr, 0, 0, 1), 1);
            }
        }
        ASSERT_EQ(FormatWholeText(doc), 1);
        Paragraph *third = doc->firstPara->next->next;
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], third->firstBlock, third->firstOffset + 20, third,
                                  nullptr), 1);
        RedrawAfterFormat(doc, 1);
    }
    void TearDown() override
    {
        viewHooks = program;
        FreeLayer(nullptr, 800, 144, 3, 0);
        DocWindowTest::TearDown();
    }
    // One pass of the document's records, run by the dispatcher.
    void Pass(const std::vector<std::pair<uint32_t, uint16_t>> &records, uint32_t cls = 0)
    {
        int n = 0;
        for (auto [code, key] : records)
            commands[n++] = CommandRecord{code, ORIGIN_UI, TARGET_DOC, doc, cls, key, 0, nullptr, nullptr, 0, 0, 0, 0};
        commands[n] = CommandRecord{};
        num_commands = int16_t(n);
        DispatchMessages(nullptr, nullptr);
    }
    std::string Pixels()
    {
        std::string all;
        Window *w = doc->win.window;
        for (int32_t y = 0; y < w->Height; y++)
            for (int32_t x = 0; x < w->Width; x++) all += char(ReadPixel(w->RPort, x, y));
        return all;
    }
    // How many pixels of the window differ from a full redraw of the same text.
    size_t AgainstFullRedraw()
    {
        EraseCursor(doc);
        const std::string drawn = Pixels();
        RedrawNewSizeWindow(doc, 1, 0, 1);
        EraseCursor(doc);
        const std::string full = Pixels();
        size_t n = 0;
        for (size_t i = 0; i < drawn.size(); i++) n += drawn[i] != full[i];
        return n;
    }
};

TEST_F(DispatchedEditsDraw, KeysReturnAndBackspaceLeaveWhatAFullRedrawDraws)
{
    struct Case { const char *what; std::vector<std::pair<uint32_t, uint16_t>> records; };
    const Case cases[] = {
        {"a key", {{CMD_TYPE_INSERT, 'x'}}},
        {"keys one a pass", {{CMD_TYPE_INSERT, 'y'}}},
        {"Return", {{CMD_INSERT_PARAGRAPH, 0}}},
        {"Backspace joining the paragraphs again", {{CMD_DELETE_BACK, 0}}},
    };
    for (const Case &c : cases) {
        StartRecordingCalls();
        Pass(c.records);
        // A key in a pass of its own is drawn at once, not by drawing the view whole.
        const auto &calls = RecordedCalls();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "DrawSymbols"), calls.end()) << c.what;
        if (doc->awaitingRedraw) RedrawUnrefreshedArea(doc);
        EXPECT_EQ(AgainstFullRedraw(), 0u) << c.what;
    }
}

TEST_F(DispatchedEditsDraw, ABurstOfKeysInOnePassIsDrawnWhenTheKeysPause)
{
    std::vector<std::pair<uint32_t, uint16_t>> keys;
    const std::string words = "dlouhé slovo navíc, které se nevejde na řádek ";
    for (char ch : Utf8ToCodePage(words)) keys.push_back({CMD_TYPE_INSERT, uint8_t(ch)});
    const uint32_t lines = doc->locs[LOC_CURSOR].para->lineCount;
    Pass(keys);
    EXPECT_GT(doc->locs[LOC_CURSOR].para->lineCount, lines);
    ASSERT_NE(doc->awaitingRedraw, nullptr);
    // The sixth idle tick draws what waited.
    doc->view.keyIdleTicks = 6;
    Pass({{CMD_TICK, 0}}, IDCMP_INTUITICKS);
    EXPECT_EQ(doc->awaitingRedraw, nullptr);
    EXPECT_EQ(AgainstFullRedraw(), 0u);
}

}  // namespace

namespace {

// What the formatter asks of the view while it reformats, recorded.
struct Asked {
    std::string what;
    LineNode *line;
    MemoryBlock *block;
    uint32_t offset;
    int draw;
};
std::vector<Asked> asked;

struct FormatterAsksTheView : ViewTest {
    ViewHooks program;

    void SetUp() override
    {
        ViewTest::SetUp();
        program = viewHooks;
        asked.clear();
        viewHooks.redrawAfterFormat = [](Document *, int) { asked.push_back({"rebuild", nullptr, nullptr, 0, 0}); };
        viewHooks.beginDrawing = [](Document *) { asked.push_back({"begin", nullptr, nullptr, 0, 0}); };
        viewHooks.drawPlacedLine = [](Document *, Location *l, int draw) {
            asked.push_back({"line", l->line, l->block, l->offset, draw});
        };
        viewHooks.endDrawing = [](Document *) { asked.push_back({"end", nullptr, nullptr, 0, 0}); };
        OpenForView(500, 300);
        SetText(Paragraphs(6));
    }
    void TearDown() override
    {
        viewHooks = program;
        ViewTest::TearDown();
    }
    int Count(const char *what)
    {
        return int(std::count_if(asked.begin(), asked.end(), [what](const Asked &a) { return a.what == what; }));
    }
    // Typing at byte at of the second paragraph with the flags given.
    void TypeWith(const std::string &utf8, FormatFlags f)
    {
        Paragraph *p = doc->firstPara->next;
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], p->firstBlock, p->firstOffset + 3, p, nullptr), 1);
        asked.clear();
        TypeAtCursor(doc, utf8, f);
    }
};

TEST_F(FormatterAsksTheView, EachLineIsHandedOverFromItsFirstByteBetweenBeginAndEnd)
{
    // A word that wraps the paragraph: its lines are broken, those below only move.
    TypeWith("dlouhé slovo navíc, které se nevejde, a ještě jedno dlouhé slovo navíc ",
             FormatFlags{1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked.front().what, "begin");
    EXPECT_EQ(asked.back().what, "end");
    EXPECT_EQ(Count("begin"), 1);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(Count("rebuild"), 0);
    int drawn = 0;
    for (const Asked &a : asked) {
        if (a.what != "line" || !a.draw) continue;
        drawn++;
        // A line to draw at once comes with its own first byte, as the finished text has it.
        Location l;
        ASSERT_EQ(LineToLocation(doc, &l, a.line, nullptr, nullptr), 1);
        EXPECT_EQ(a.block, l.block);
        EXPECT_EQ(a.offset, l.offset);
    }
    EXPECT_GE(drawn, 2) << "the edited paragraph's lines";
    EXPECT_GT(Count("line"), drawn) << "the lines that moved below it wait for the area's redraw";
}

TEST_F(FormatterAsksTheView, CollectingKeepsTheStartParagraphsLinesAndWithoutDrawingTheViewIsRebuilt)
{
    TypeWith("abc", FormatFlags{1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0});
    const Paragraph *waits = doc->awaitingRedraw;
    ASSERT_EQ(waits, doc->firstPara->next);
    auto inWaiting = [waits](const LineNode *n) {
        for (const LineNode *l = waits->firstLine; l; l = l->next) {
            if (l == n) return true;
            if (l == waits->lastLine) break;
        }
        return false;
    };
    int waiting = 0;
    for (const Asked &a : asked) {
        if (a.what != "line" || !inWaiting(a.line)) continue;
        waiting++;
        EXPECT_EQ(a.draw, 0);
    }
    EXPECT_GE(waiting, 1);
    EXPECT_EQ(Count("end"), 1);
    doc->awaitingRedraw = nullptr;

    TypeWith("d", FormatFlags{0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].what, "rebuild");

    doc->fmt.batch = 1;
    TypeWith("e", FormatFlags{1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
    EXPECT_TRUE(asked.empty()) << "nothing shows in batch mode";
    doc->fmt.batch = 0;
}

}  // namespace
