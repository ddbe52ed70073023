// The formatter draws as it goes: every edit leaves the window as a full redraw of the
// same text would draw it, without drawing the whole view again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/standin.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "printing/bandlayer.h"
#include "view_fixture.h"

namespace {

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
        const std::string cp = Utf8ToCodePage(utf8);
        Location at = doc->locs[LOC_CURSOR];
        at.link = nullptr;
        ASSERT_EQ(InsertInBlock(doc, &at, reinterpret_cast<const uint8_t *>(cp.data()), uint32_t(cp.size()), 0,
                                DOC_LOCATIONS, nullptr, 0), 1);
        Location from;
        ASSERT_EQ(GetFirstFormatLine(doc, &from, 0, 0), 1);
        ASSERT_EQ(FormatLines(doc, &from, FormatFlags{1, 0, 1, 0, 1, 0, 1, 0, 0, uint16_t(collect), 0}), 1);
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
