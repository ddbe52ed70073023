// Typing in a document window leaves the pages past the one after the view to be
// placed later: the window's ticks place them, and every other command finds them
// placed before it runs.
#include <string>

#include "display/view.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "shell/dispatch.h"
#include "tests/engine/engine_fixture.h"
#include "tests/layout/format_fixture.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct WaitingPagesInAWindow : DocWindowTest {
    // Paragraphs enough for a dozen pages, formatted whole and shown from the start.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        std::string words;
        for (int i = 0; i < 90; i++) words += "slovo odstavec a dlouhé ";
        for (int p = 0; p < 60; p++) {
            Location &c = doc->locs[LOC_CURSOR];
            ASSERT_EQ(InsertInBlock(doc, &c, reinterpret_cast<const uint8_t *>(words.data()), uint32_t(words.size()),
                                    0, DOC_LOCATIONS, nullptr, 0),
                      1);
            ASSERT_EQ(SplitParagraph(doc, &c, nullptr, 0, 0, 1), 1);
        }
        ASSERT_EQ(FormatWholeText(doc), 1);
        ASSERT_GT(doc->pageCount, 8u);
        Cursor(3);
    }
    void Cursor(long pos)
    {
        ASSERT_NO_FATAL_FAILURE(ShowCursorAt(doc, pos));
        ASSERT_EQ(doc->locs[LOC_LASTVISIBLE].page->number, doc->locs[LOC_CURSOR].page->number);
    }
    // The layout the document has, and the one formatting afresh gives it.
    void ExpectAsAfresh(const std::string &what)
    {
        ASSERT_TRUE(LinesAndPagesHold(doc)) << what;
        const std::string now = Layout(doc);
        ASSERT_EQ(FormatWholeText(doc), 1);
        EXPECT_EQ(LayoutDifference(now, Layout(doc)), "") << what;
    }
    CommandRecord Tick() const
    {
        CommandRecord r = DocRecord(doc, CMD_TICK);
        r.Class = IDCMP_INTUITICKS;
        return r;
    }
};

TEST_F(WaitingPagesInAWindow, TypingLeavesThePagesPastTheViewToTheNextTick)
{
    const uint32_t pages = doc->pageCount;
    RunPass({DocRecord(doc, CMD_INSERT_PARAGRAPH), DocRecord(doc, CMD_INSERT_PARAGRAPH)});
    ASSERT_NE(doc->fmt.waitingPara, nullptr);
    EXPECT_GT(doc->fmt.waitingPage->number, doc->locs[LOC_LASTVISIBLE].page->number + 1);
    RunPass({Tick()});
    EXPECT_EQ(doc->fmt.waitingPara, nullptr);
    EXPECT_GE(doc->pageCount, pages);
    ExpectAsAfresh("after the tick");
}

TEST_F(WaitingPagesInAWindow, EveryOtherCommandFindsThePagesPlaced)
{
    struct Case { const char *what; uint32_t code; };
    const Case cases[] = {
        {"the cursor to the end", CMD_CURSOR_EOF},
        {"the cursor a page down", CMD_CURSOR_PAGEDOWN},
        {"a line deleted", CMD_DELETE_LINE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Cursor(3);
        RunPass({DocRecord(doc, CMD_INSERT_PARAGRAPH)});
        ASSERT_NE(doc->fmt.waitingPara, nullptr);
        RunPass({DocRecord(doc, c.code)});
        EXPECT_EQ(doc->fmt.waitingPara, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectAsAfresh(c.what));
    }
    // The end of the text is on the last page once the pages are placed.
    Cursor(3);
    RunPass({DocRecord(doc, CMD_INSERT_PARAGRAPH), DocRecord(doc, CMD_CURSOR_EOF)});
    EXPECT_EQ(doc->locs[LOC_CURSOR].page, doc->lastPage);
    EXPECT_EQ(doc->locs[LOC_CURSOR].para, doc->lastPara);
}

TEST_F(WaitingPagesInAWindow, TypingOverABlockPlacesEveryPage)
{
    RunPass({DocRecord(doc, CMD_INSERT_PARAGRAPH)});
    ASSERT_NE(doc->fmt.waitingPara, nullptr);
    doc->locs[LOC_BLOCKSTART] = doc->block.anchor = doc->locs[LOC_CURSOR];
    Location end = doc->locs[LOC_CURSOR];
    ASSERT_EQ(GetNextPos(doc, &end, 1, 5), 1);
    doc->locs[LOC_BLOCKEND] = end;
    doc->blockMarked = 1;
    RunPass({DocRecord(doc, CMD_TYPE_INSERT, 'x')});
    EXPECT_EQ(doc->fmt.waitingPara, nullptr);
    ExpectAsAfresh("after typing over the block");
}

}  // namespace
