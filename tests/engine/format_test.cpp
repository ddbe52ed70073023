// Reformatting: what an edit's incremental reformatting leaves equals formatting
// the whole text afresh; pagination rules.
#include <random>
#include <sstream>

#include "engine/format.h"
#include "engine/linebreak.h"
#include "engine/navigation.h"
#include "engine/paragraphs.h"
#include "engine_fixture.h"

namespace {

// The flags for the FormatLines call that follows a typed insertion; the other edits in these
// tests format within their own calls.
FormatFlags Typing()
{
    FormatFlags f{};
    f.drawAsYouGo = 1;
    f.breakLines = 1;
    f.previousMayChange = 1;
    f.tidyRuns = 1;
    return f;
}

// Everything formatting decides, written out so two states compare as text.
std::string Layout(Document *doc)
{
    std::ostringstream o;
    // Lines and paragraphs are written as their index in the document's list, not as addresses,
    // because two formattings may hold the same layout in different nodes. A null pointer or a
    // node outside the list gives -1.
    std::vector<const LineNode *> lines;
    for (const LineNode *l = doc->firstLine; l; l = l->next) lines.push_back(l);
    auto lineNo = [&](const LineNode *l) {
        for (size_t i = 0; i < lines.size(); i++)
            if (lines[i] == l) return long(i);
        return -1L;
    };
    std::vector<const Paragraph *> paras;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) paras.push_back(p);
    auto paraNo = [&](const Paragraph *p) {
        for (size_t i = 0; i < paras.size(); i++)
            if (paras[i] == p) return long(i);
        return -1L;
    };
    o << "text " << ChainText(doc).size() << "\n";
    for (const LineNode *l : lines)
        o << "line " << l->leftOffset << " " << l->height << " " << l->usableWidth << " " << l->baseline << " "
          << l->measuredWidth << " " << l->stretchSpaces << "\n";
    for (const Paragraph *p : paras)
        o << "para " << p->length << " lines " << p->lineCount << " " << lineNo(p->firstLine) << "-"
          << lineNo(p->lastLine) << " top " << p->top / 10 << "\n";
    for (const Page *pg = doc->firstPage; pg; pg = pg->next)
        o << "page " << pg->number << " lines " << lineNo(pg->firstLine) << "-" << lineNo(pg->lastLine) << " paras "
          << paraNo(pg->firstPara) << "-" << paraNo(pg->lastPara) << " y " << pg->firstLineY << "-" << pg->lastLineY
          << " forced " << pg->forcedBreak << "\n";
    o << "pages " << doc->pageCount << "\n";
    return o.str();
}

struct Formatting : EngineTest {
    // The framework builds a new fixture for each test, so each test starts again from seed 99 and
    // a failing step number can be reproduced with the same standard library.
    std::mt19937 rng{99};
    // Both bounds are included: Rand(0, 3) gives four values, and Rand(0, 15) == 0 holds about
    // once in 16 draws.
    long Rand(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }

    void FormatAll() { ASSERT_EQ(FormatWholeText(doc), 1); }
    std::string Words(long n)
    {
        // The Rand(0, 8) below relies on there being exactly nine entries; change both together.
        static const char *words[] = {"a", "slovo", "dlouhé", "text", "odstavec", "the", "formatting", "x", "i"};
        std::string s;
        for (long i = 0; i < n; i++) {
            s += words[Rand(0, 8)];
            s += Rand(0, 15) == 0 ? "\t" : " ";
        }
        return s;
    }
    // Paragraphs of mixed length, formatted whole.
    void Build(int paragraphs)
    {
        // Each round puts text at the cursor and splits there, about one split in thirteen with a
        // page break. No formatting start is passed along, so the layout counts only after
        // FormatAll at the end.
        for (int i = 0; i < paragraphs; i++) {
            std::string t = Words(Rand(1, 80));
            Location &c = doc->locs[LOC_CURSOR];
            ASSERT_EQ(InsertInBlock(doc, &c, reinterpret_cast<const uint8_t *>(t.data()), uint32_t(t.size()), 0,
                                    DOC_LOCATIONS, nullptr, 0),
                      1);
            ASSERT_EQ(SplitParagraph(doc, &c, nullptr, Rand(0, 12) == 0, 0, 1), 1);
        }
        FormatAll();
    }
    // The cursor on a random byte, as a complete location.
    void PlaceCursor()
    {
        // The upper bound is the last byte, not the text size: past the end LocationAt would find
        // no paragraph, and RunAt would then read through a null pointer.
        long pos = Rand(0, long(ChainText(doc).size()) - 1);
        // LocationAt always gives the paragraph's first line and the first page, so only its block
        // and offset are used, and BlockToLocation works out the rest.
        Location raw = LocationAt(doc, pos);
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], raw.block, raw.offset, nullptr, nullptr), 1);
    }
    void CheckLineEnds()
    {
        for (Paragraph *p = doc->firstPara; p; p = p->next) {
            uint32_t ends = 0;
            // Only the block and offset of l move in the loop below; its index, line and run stay
            // at the paragraph's start and must not be relied on.
            Location l = LocationAt(doc, GlobalPos(doc, p->firstBlock, p->firstOffset));
            for (uint32_t i = 0; i < p->length; i++) {
                ends += ENDLINE(ByteAt(&l));
                IncrementPosMB(l.block, l.offset);
            }
            ASSERT_EQ(ends, p->lineCount) << "a paragraph holds one line end per line";
        }
    }
};

TEST_F(Formatting, IncrementalReformattingEqualsFormattingAfresh)
{
    // A failed ASSERT inside a helper returns from that helper only, which is why the loop
    // condition also asks HasFatalFailure. Each step ends in a full formatting, so the next edit
    // starts from a fresh layout and a difference belongs to the edit just made.
    Build(40);
    CheckLineEnds();
    for (int step = 0; step < 1500 && !HasFatalFailure(); step++) {
        PlaceCursor();
        std::string what;
        switch (Rand(0, 3)) {
        case 0:
        case 1: {
            // One insertion in five is a run of up to 30 words; the others are a single byte, a
            // space when index 3 is drawn.
            std::string t = Rand(0, 4) == 0 ? Words(Rand(1, 30)) : std::string(1, "abc d"[Rand(0, 4)]);
            Location &c = doc->locs[LOC_CURSOR];
            Location from;
            // The starting line is fetched before the text changes, then handed to the insertion
            // as its one extra location, and FormatLines goes on from it.
            ASSERT_EQ(GetFirstFormatLine(doc, &from, 0, 0), 1);
            ASSERT_EQ(InsertInBlock(doc, &c, reinterpret_cast<const uint8_t *>(t.data()), uint32_t(t.size()), 0,
                                    DOC_LOCATIONS, &from, 1),
                      1);
            ASSERT_EQ(FormatLines(doc, &from, Typing()), 1);
            what = "type " + std::to_string(t.size());
            break;
        }
        case 2: {
            // Copies are used so that the range has its own two ends, apart from the cursor. A
            // deletion that returns 0 skips the comparison for this step.
            Location s = doc->locs[LOC_CURSOR];
            Location e = s;
            GetNextPos(doc, &e, 1, uint32_t(Rand(0, 40)));
            if (DeleteDataLoc(doc, &s, &e, 1, 1, 0) == 0) continue;
            what = "delete";
            break;
        }
        case 3:
            // The fifth argument is 1 here, where no formatting call follows, and 0 in Build,
            // which formats afterwards.
            ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, Rand(0, 8) == 0, 1, 1), 1);
            what = "split";
            break;
        }
        // This must be taken before FormatAll, which lays out the same document again.
        const std::string incremental = Layout(doc);
        FormatAll();
        const std::string afresh = Layout(doc);
        if (incremental != afresh) {
            // The first line that differs says more than the whole layout.
            std::istringstream a(incremental), b(afresh);
            std::string la, lb;
            // Counts from 0 and passes over the text line even when it differs, so a difference in
            // the very first layout line is reported as 1.
            int n = 0;
            while (std::getline(a, la) && std::getline(b, lb) && (la == lb || la.rfind("text", 0) == 0)) n++;
            FAIL() << "after " << what << " at step " << step << ", layout line " << n << ": " << la << " | " << lb;
        }
        CheckLineEnds();
    }
}

TEST_F(Formatting, PageBreakStartsTheNextParagraphOnANewPage)
{
    AppendText(doc, "first");
    // "first" takes bytes 0 to 4, so 5 is the paragraph end right after it.
    Location at = LocationAt(doc, 5);
    ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 1, 0, 0), 1);
    FormatAll();
    EXPECT_EQ(doc->pageCount, 2u);
    // The mark stands on the page that the break ends, not on the one it starts.
    EXPECT_EQ(doc->firstPage->forcedBreak, 1);
    EXPECT_EQ(doc->lastPage->firstPara, doc->lastPara);
}

TEST_F(Formatting, LongTextFillsPagesAndShorterTextReturnsThemToTheSparePages)
{
    Build(150);
    // Kept from before the deletion, as the spare count is checked against it: ten pages cut to
    // one must leave nine.
    const uint32_t pages = doc->pageCount;
    ASSERT_GE(pages, 3u);
    for (const Page *pg = doc->firstPage; pg; pg = pg->next) {
        // lastLineY is the line's upper edge, so its height is added before comparing with the
        // bottom margin.
        EXPECT_LE(pg->lastLineY + pg->lastLine->height, doc->pageSize.height - doc->layout.bottom);
        EXPECT_GE(pg->firstLineY, doc->layout.top);
    }
    // Delete everything after the first paragraph: the pages after go to the spare list.
    Location s, e;
    ASSERT_EQ(BlockToLocation(doc, &s, doc->firstPara->next->firstBlock, doc->firstPara->next->firstOffset, nullptr,
                              nullptr),
              1);
    // The range stops at the end of the paragraph before the last, so the first and the final
    // paragraph remain.
    Paragraph *beforeLast = doc->lastPara->prev;
    ASSERT_EQ(BlockToLocation(doc, &e, beforeLast->lastBlock, beforeLast->lastOffset, nullptr, nullptr), 1);
    ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 0, 0), 1);
    EXPECT_EQ(doc->pageCount, 1u);
    int spare = 0;
    for (Page *pg = doc->pagesWaiting; pg; pg = pg->next) spare++;
    EXPECT_EQ(spare, int(pages) - 1);
}

TEST_F(Formatting, MirroredMarginsSwapOnAlternatePages)
{
    doc->layout.mirrored = 1;
    doc->layout.firstRight = 0;
    doc->layout.left = 10000;
    doc->layout.right = 30000;
    // With firstRight 0, page 1 is a left page and its margins swap, 10000 and 30000 becoming
    // 30000 and 10000; page 2 keeps them. In the result, firstRight tells whether that page is a
    // right one.
    PageLayout *w = ConvertLayout(doc, 1);
    EXPECT_EQ(w->left, 30000u);
    EXPECT_EQ(w->right, 10000u);
    EXPECT_EQ(w->firstRight, 0);
    w = ConvertLayout(doc, 2);
    EXPECT_EQ(w->left, 10000u);
    EXPECT_EQ(w->firstRight, 1);
    doc->layout.firstRight = 1;
    EXPECT_EQ(ConvertLayout(doc, 1)->left, 10000u);
}

}  // namespace

namespace {

TEST_F(Formatting, FreeMemoryIsCheckedEvery256LinesAndItsLackStopsTheWork)
{
    Build(150);   // some 600 lines
    StartRecordingCalls();
    SetTestFreeMemory(100000, 10000);   // too little to go on
    EXPECT_EQ(FormatWholeText(doc), 0);
    bool alerted = false;
    // Only the start of each entry is compared, so whatever follows the name does not matter.
    for (const std::string &c : RecordedCalls()) alerted |= c.rfind("AlertMessage", 0) == 0;
    EXPECT_TRUE(alerted);
    // Stopped work leaves the cursor at the start of the document and the bookmark unset.
    EXPECT_EQ(doc->locs[LOC_CURSOR].para, doc->firstPara);
    EXPECT_EQ(doc->locs[LOC_CURSOR].index, 0u);
    EXPECT_EQ(doc->locs[LOC_BOOKMARK].block, nullptr);
    SetTestFreeMemory(64 << 20, 64 << 20);
    EXPECT_EQ(FormatWholeText(doc), 1);   // the document stays usable
}

}  // namespace

namespace {

TEST_F(Formatting, ALineTallEnoughToReachAFrameIsBrokenInTheWidthBesideIt)
{
    Build(3);
    const MUNIT full = doc->firstLine->usableWidth;
    // A frame on the right whose top lies just below the first line's top.
    auto *f = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
    // The frame covers the right half of the page from 100 units below the line's top, so the line
    // meets it only through its height.
    f->x = doc->pageSize.width / 2;
    f->width = 20000;
    f->y = doc->firstPage->firstLineY + 100;
    f->height = 50000;
    f->flow = 1;
    // The frame is linked as the page's only one; closing the document has to release it, since
    // TearDown expects no records left.
    doc->firstPage->firstFrame = doc->firstPage->lastFrame = f;
    FormatAll();
    EXPECT_LT(doc->firstLine->usableWidth, full);
    // The line must end where the frame begins, measured from the left margin: with a page 120000
    // wide and a margin of 10000, at 60000 - 10000 = 50000.
    EXPECT_EQ(doc->firstLine->usableWidth + doc->firstLine->leftOffset, f->x - doc->layout.left);
}

}  // namespace

namespace {

// A deletion that starts anywhere on the last visible line, not only on its
// first byte, is drawn as the formatter goes; one below it is not.
TEST_F(EngineTest, DeletionOnTheLastVisibleLineIsDrawn)
{
    std::string text;
    for (int i = 0; i < 60; i++) text += "word ";
    AppendText(doc, text);
    ASSERT_EQ(FormatWholeText(doc), 1);
    ASSERT_GE(doc->firstPara->lineCount, 4u);
    ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_FIRSTVISIBLE], doc->firstLine, nullptr, nullptr), 1);
    // Where each deletion goes: from the second line's first byte, or from the third's.
    struct Case { bool fromThird; long delta; bool drawn; };
    // If the second line began at byte 50 and the third at 100, the deletions would fall on 53, 99
    // and 101: inside the last visible line, on its last byte, and just below it.
    const Case cases[] = {{false, 3, true}, {true, -1, true}, {true, 1, false}};
    for (const Case &c : cases) {
        // The lines are looked up again for each case, because the deletion before has reformatted
        // the text.
        LineNode *second = doc->firstLine->next;
        Location &lv = doc->locs[LOC_LASTVISIBLE];
        ASSERT_EQ(LineToLocation(doc, &lv, second, nullptr, nullptr), 1);
        Location third{};
        ASSERT_EQ(LineToLocation(doc, &third, second->next, nullptr, nullptr), 1);
        const Location &from = c.fromThird ? third : lv;
        const long at = GlobalPos(doc, from.block, from.offset) + c.delta;
        Location s{};
        ASSERT_EQ(BlockToLocation(doc, &s, doc->firstBlock, uint32_t(at), nullptr, nullptr), 1);
        Location e = s;
        // Recording starts anew for each case, or a redraw from an earlier one would count against
        // the case that expects none.
        StartRecordingCalls();
        ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 1, 0), 1) << at;
        const auto &calls = RecordedCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "FormatLines redraw") > 0, c.drawn) << at;
    }
}

}  // namespace
