// Reformatting: what an edit's incremental reformatting leaves equals formatting
// the whole text afresh; pagination rules.
#include "format_fixture.h"
#include "layout/fields.h"
#include "layout/fonts.h"
#include "platform/codepage.h"

namespace {

TEST_F(Formatting, IncrementalReformattingEqualsFormattingAfresh)
{
    Build(40);
    CheckLineEnds();
    for (int step = 0; step < 1500 && !HasFatalFailure(); step++) {
        PlaceCursor();
        std::string what;
        switch (Rand(0, 3)) {
        case 0:
        case 1: {
            std::string t = Rand(0, 4) == 0 ? Words(Rand(1, 30)) : std::string(1, "abc d"[Rand(0, 4)]);
            ASSERT_NO_FATAL_FAILURE(TypeAndReformat(t));
            what = "type " + std::to_string(t.size());
            break;
        }
        case 2: {
            Location s = doc->locs[LOC_CURSOR];
            Location e = s;
            GetNextPos(doc, &e, 1, uint32_t(Rand(0, 40)));
            if (DeleteDataLoc(doc, &s, &e, 1, 1, 0) == 0) continue;
            what = "delete";
            break;
        }
        case 3:
            ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, Rand(0, 8) == 0, 1, 1), 1);
            what = "split";
            break;
        }
        const std::string incremental = Layout(doc);
        FormatAll();
        const std::string afresh = Layout(doc);
        if (incremental != afresh) {
            // The first line that differs says more than the whole layout.
            std::istringstream a(incremental), b(afresh);
            std::string la, lb;
            int n = 0;
            while (std::getline(a, la) && std::getline(b, lb) && (la == lb || la.rfind("text", 0) == 0)) n++;
            FAIL() << "after " << what << " at step " << step << ", layout line " << n << ": " << la << " | " << lb;
        }
        CheckLineEnds();
    }
}

struct LongDocument : Formatting {
    void LineCountChanges(bool spaced);
};

// Typing, deleting, a Return and a join at the start of a long document, each
// compared with formatting afresh.
void LongDocument::LineCountChanges(bool spaced)
{
    for (int i = 0; i < 150; i++) {
        Type(i % 40 == 20 ? Words(1500) : Words(Rand(1, 120)));
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, i == 140, 0, 1), 1);
    }
    // Space around some paragraphs, extra leading and justification in others.
    int n = 0;
    for (Paragraph *p = spaced ? doc->firstPara : nullptr; p; p = p->next, n++) {
        ParaStyle s = *p->style;
        s.spaceBefore = n % 3 == 0 ? 1 : 0;
        s.spaceAfter = n % 5 == 0 ? 2 : n % 5 == 1 ? 700 : 0;
        s.leading = n % 7 == 0 ? 40 : 0;
        s.alignment = n % 4 == 0 ? ALIGN_JUSTIFY : s.alignment;
        ModifyParagraph(doc, p, &s, PS_SPACEBEFORE | PS_SPACEAFTER | PS_LEADING | PS_ALIGNMENT);
    }
    FormatAll();
    ASSERT_GE(doc->pageCount, 12u);
    Paragraph *far = doc->firstPara;
    for (int i = 0; i < 120; i++) far = far->next;
    auto firstParaLines = [&] { return doc->firstPara->lineCount; };

    // Words typed at the text's start until the first paragraph takes a line more.
    const uint32_t lines = firstParaLines(), farTop = far->top;
    for (int i = 0; i < 40 && firstParaLines() == lines && !HasFatalFailure(); i++) {
        doc->locs[LOC_CURSOR] = At(0);
        ASSERT_NO_FATAL_FAILURE(TypeAndReformat("slovo "));
        ExpectAsAfresh("typing " + std::to_string(i));
    }
    ASSERT_GT(firstParaLines(), lines);
    EXPECT_TRUE(spaced || far->top != farTop) << "the later pages moved";

    // Bytes deleted at the start until it has a line fewer again.
    const uint32_t grown = firstParaLines();
    for (int i = 0; i < 80 && firstParaLines() == grown && !HasFatalFailure(); i++) {
        Location s = At(0), e = s;
        GetNextPos(doc, &e, 1, 3);
        ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 1, 0), 1);
        ExpectAsAfresh("deleting " + std::to_string(i));
    }
    ASSERT_LT(firstParaLines(), grown);

    // Lines that only move still count towards the free-memory check, whose
    // failure stops the work and leaves the document usable.
    StartRecordingCalls();
    SetTestFreeMemory(100000, 10000);
    doc->locs[LOC_CURSOR] = At(0);
    Location from;
    ASSERT_EQ(GetFirstFormatLine(doc, &from, 0, 0), 1);
    const std::string line(120, 'w');
    ASSERT_EQ(InsertInBlock(doc, &doc->locs[LOC_CURSOR], reinterpret_cast<const uint8_t *>(line.data()),
                            uint32_t(line.size()), 0, DOC_LOCATIONS, &from, 1),
              1);
    EXPECT_EQ(FormatLines(doc, &from, Typing()), 0);
    EXPECT_TRUE(Alerted());
    EXPECT_TRUE(LinesAndPagesHold(doc));
    EXPECT_EQ(doc->locs[LOC_CURSOR].index, 0u);
    SetTestFreeMemory(64 << 20, 64 << 20);
    FormatAll();

    // A Return at the start, and the paragraphs joined again.
    doc->locs[LOC_CURSOR] = At(3);
    ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1);
    ExpectAsAfresh("a Return");
    Location s = At(3), e = s;
    GetNextPos(doc, &e, 1, 1);
    ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 1, 0), 1);
    ExpectAsAfresh("joining");
}

// A line more or fewer in the first paragraph of a long document moves the
// later lines: each page comes out as formatting afresh gives it, past
// paragraphs longer than a page and a page break near the end, in paragraphs
// of the default style and in ones with space around them (which a page's end
// can take up, so that the move may end early there).
TEST_F(LongDocument, ALineCountChangeNearTheStartRepaginatesItAsAfresh)
{
    for (const bool spaced : {false, true}) {
        SCOPED_TRACE(spaced ? "spaced paragraphs" : "default paragraphs");
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(LineCountChanges(spaced));
    }
}

TEST_F(Formatting, PageBreakStartsTheNextParagraphOnANewPage)
{
    AppendText(doc, "first");
    Location at = LocationAt(doc, 5);
    ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 1, 0, 0), 1);
    FormatAll();
    EXPECT_EQ(doc->pageCount, 2u);
    EXPECT_EQ(doc->firstPage->forcedBreak, 1);
    EXPECT_EQ(doc->lastPage->firstPara, doc->lastPara);
}

TEST_F(Formatting, LongTextFillsPagesAndShorterTextReturnsThemToTheSparePages)
{
    Build(150);
    const uint32_t pages = doc->pageCount;
    ASSERT_GE(pages, 3u);
    for (const Page *pg = doc->firstPage; pg; pg = pg->next) {
        EXPECT_LE(pg->lastLineY + pg->lastLine->height, doc->pageSize.height - doc->layout.bottom);
        EXPECT_GE(pg->firstLineY, doc->layout.top);
    }
    // Delete everything after the first paragraph: the pages after go to the spare list.
    Location s, e;
    ASSERT_EQ(BlockToLocation(doc, &s, doc->firstPara->next->firstBlock, doc->firstPara->next->firstOffset, nullptr,
                              nullptr),
              1);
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
    EXPECT_TRUE(Alerted());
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
    f->x = doc->pageSize.width / 2;
    f->width = 20000;
    f->y = doc->firstPage->firstLineY + 100;
    f->height = 50000;
    f->flow = 1;
    doc->firstPage->firstFrame = doc->firstPage->lastFrame = f;
    FormatAll();
    EXPECT_LT(doc->firstLine->usableWidth, full);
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
    const Case cases[] = {{false, 3, true}, {true, -1, true}, {true, 1, false}};
    for (const Case &c : cases) {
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
        StartRecordingCalls();
        ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 1, 0), 1) << at;
        const auto &calls = RecordedCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "FormatLines redraw") > 0, c.drawn) << at;
    }
}

}  // namespace

namespace {

// Character attributes over marked blocks, each as the program applies it.
struct StyleChange {
    const char *what;
    int kind;
    uint32_t value;
    const char *font;
};
const StyleChange kBlockChanges[] = {
    {"size 24", 0, 24, "Topaz-K8.font"},   {"Times 18", 0, 18, "Times.font"},
    {"superscript", TS_TOGGLE_POSITION, POS_SUPERSCRIPT, nullptr},
    {"subscript", TS_TOGGLE_POSITION, POS_SUBSCRIPT, nullptr},
    {"all capitals", TS_TOGGLE_BITS, FS_ALLCAPS, nullptr},
    {"bold", TS_TOGGLE_BITS, FS_BOLD, nullptr},
    {"size 6", 0, 6, "Topaz-K8.font"},
};

TEST_F(Formatting, StyleChangesOverABlockLeaveTheLayoutOfAFreshFormat)
{
    Build(16);
    for (const StyleChange &c : kBlockChanges)
        for (int i = 0; i < 8 && !HasFatalFailure(); i++) {
            const long from = Rand(0, TextSize() - 2), to = std::min(TextSize() - 1, from + Rand(1, 900));
            MarkBlock(from, to);
            MakeNewTextStyle(doc, doc->locs[LOC_BLOCKSTART].run, c.kind, c.value, c.font, 1);
            ExpectAsAfresh(std::string(c.what) + " over " + std::to_string(from) + "-" + std::to_string(to));
        }
}

// Long paragraphs over several pages take sizes, fonts, raised text and bold on
// random ranges; lines pushed onto the next page leave every page whole.
TEST_F(Formatting, StyleChangesOnRandomRangesKeepEveryPageWhole)
{
    for (int i = 0; i < 60; i++) {
        Type(std::string(200, char('a' + i % 26)));
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
    }
    FormatAll();
    ASSERT_GE(doc->pageCount, 3u);
    static const char *fonts[] = {"Topaz-K8.font", "Times.font"};
    for (int k = 0; k < 150 && !HasFatalFailure(); k++) {
        const long from = Rand(0, TextSize() - 2), to = std::min(TextSize() - 1, from + Rand(1, 300));
        MarkBlock(from, to);
        TextStyle *run = doc->locs[LOC_BLOCKSTART].run;
        switch (Rand(0, 2)) {
        case 0: MakeNewTextStyle(doc, run, 0, uint32_t(Rand(6, 30)), fonts[Rand(0, 1)], 1); break;
        case 1: MakeNewTextStyle(doc, run, TS_TOGGLE_POSITION, POS_SUPERSCRIPT, nullptr, 1); break;
        case 2: MakeNewTextStyle(doc, run, TS_TOGGLE_BITS, FS_BOLD, nullptr, 1); break;
        }
        ExpectAsAfresh("change " + std::to_string(k));
    }
}

TEST_F(Formatting, ReturnsTypedBeforeAnyFormattingLeaveEveryLineOnAPage)
{
    for (int returns = 1; returns <= 3; returns++) {
        TearDown();
        SetUp();
        for (int i = 0; i < returns; i++) ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
        for (int pass = 0; pass < 3; pass++) {
            FormatAll();
            ASSERT_TRUE(LinesAndPagesHold(doc)) << returns << " returns, pass " << pass;
            EXPECT_EQ(doc->firstPage->firstLine, doc->firstLine);
        }
    }
}

// Every line has the offset and width its page and place give it: beside the
// frames its top reaches, or those its whole height reaches.
::testing::AssertionResult WidthsFitTheirPlaces(Document *doc)
{
    for (Page *pg = doc->firstPage; pg; pg = pg->next)
        for (LineNode *l = pg->firstLine;; l = l->next) {
            Location at;
            if (!LineToLocation(doc, &at, l, pg->firstPara, pg)) return ::testing::AssertionFailure() << "no line";
            LineNode top{}, whole{};
            const int first = l == at.para->firstLine;
            GetHLineNode(doc, &at, &top, first, 0);
            GetHLineNode(doc, &at, &whole, first, l->height);
            const bool asTop = l->leftOffset == top.leftOffset && l->usableWidth == top.usableWidth;
            const bool asWhole = l->leftOffset == whole.leftOffset && l->usableWidth == whole.usableWidth;
            if (!asTop && !asWhole)
                return ::testing::AssertionFailure()
                       << "a line on page " << pg->number << " at y " << at.lineY << " is " << l->leftOffset << "+"
                       << l->usableWidth << ", its place gives " << top.leftOffset << "+" << top.usableWidth;
            if (l == pg->lastLine) break;
        }
    return ::testing::AssertionSuccess();
}

TEST_F(Formatting, SplittingAParagraphOnItsSecondPageLeavesTheFirstPageItsParagraph)
{
    Type(Words(30));
    ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
    Type(Words(1500));   // over two pages
    FormatAll();
    ASSERT_GE(doc->pageCount, 2u);
    Paragraph *spanning = doc->firstPara->next;
    ASSERT_EQ(doc->firstPage->lastPara, spanning);
    // A split high on page 2, above the y where page 1's last line lies.
    Location at;
    ASSERT_EQ(LineToLocation(doc, &at, doc->firstPage->next->firstLine->next, spanning, nullptr), 1);
    doc->locs[LOC_CURSOR] = at;
    ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1);
    EXPECT_EQ(doc->firstPage->lastPara, spanning);
    ExpectAsAfresh("split on page 2");
}

TEST_F(Formatting, LinesMovedOntoAnotherPageTakeTheWidthTheyHaveThere)
{
    struct Case {
        const char *what;
        bool frameOnPageTwo, mirrored;
    };
    const Case cases[] = {{"a frame at the top of page 2", true, false}, {"mirrored margins", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        doc->layout.mirrored = c.mirrored;
        doc->layout.left = 10000;
        doc->layout.right = 30000;
        Build(40);
        ASSERT_GE(doc->pageCount, 3u);
        if (c.frameOnPageTwo) {
            // Text on its left, over the upper half of page 2.
            auto *frame = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
            frame->x = doc->pageSize.width / 2;
            frame->width = doc->pageSize.width / 3;
            frame->y = 0;
            frame->height = doc->pageSize.height / 2;
            frame->flow = 1;
            Page *second = doc->firstPage->next;
            second->firstFrame = second->lastFrame = frame;
        }
        FormatAll();
        ASSERT_TRUE(WidthsFitTheirPlaces(doc)) << "formatted afresh";
        // Words typed and deleted on page 1 move lines on and back.
        for (int i = 0; i < 12 && !HasFatalFailure(); i++) {
            doc->locs[LOC_CURSOR] = At(Rand(0, 200));
            if (i % 3 == 2) {
                Location s = doc->locs[LOC_CURSOR], e = s;
                GetNextPos(doc, &e, 1, 150);
                DeleteDataLoc(doc, &s, &e, 1, 1, 0);
            } else {
                ASSERT_NO_FATAL_FAILURE(TypeAndReformat(Words(40)));
            }
            ASSERT_TRUE(WidthsFitTheirPlaces(doc)) << "edit " << i;
            ExpectAsAfresh("edit " + std::to_string(i));
        }
    }
}

TEST_F(Formatting, FixedLineHeightsAreHeldBetweenFourPixelsAndTheTextArea)
{
    const MUNIT least = PULength100(doc, 4, 0);
    const MUNIT text = doc->pageSize.height - doc->layout.top - doc->layout.bottom;
    struct Case {
        MUNIT height;
        uint16_t spacing;
        MUNIT expected;
    };
    const Case cases[] = {
        {0, 0, least},        {1, 0, least},     {6000, 0, 6000},       {6000, 2, 12000},
        {0x7FFFFFFF, 0, text}, {0xFFFFFFFF, 1, text * 3 / 2},
    };
    Build(30);
    for (const Case &c : cases) {
        for (Paragraph *p = doc->firstPara; p; p = p->next) {
            ParaStyle s = *p->style;
            s.fixedHeight = 1;
            s.lineHeight = c.height;
            s.spacing = c.spacing;
            ModifyParagraph(doc, p, &s, PS_FIXEDHEIGHT | PS_LINEHEIGHT | PS_SPACING);
        }
        FormatAll();
        ASSERT_TRUE(LinesAndPagesHold(doc)) << c.height;
        for (const LineNode *l = doc->firstLine; l; l = l->next) {
            ASSERT_EQ(l->height, c.expected) << c.height;
            ASSERT_LE(l->baseline, l->height) << c.height;
        }
        for (int i = 0; i < 20 && !HasFatalFailure(); i++) {
            PlaceCursor();
            ASSERT_NO_FATAL_FAILURE(TypeAndReformat("abc "));
            ExpectAsAfresh("typing with a fixed height of " + std::to_string(c.height));
        }
    }
}

}  // namespace

namespace {

// The text without the breaks formatting writes.
std::string TextWithoutBreaks(const Document *doc)
{
    std::string s;
    const std::string all = ChainText(doc);
    for (size_t i = 0; i < all.size(); i++) {
        const bool paraEnd = all[i] == char(CH_PAGEEND) || i + 1 == all.size();
        if ((all[i] == char(CH_LINEEND) || all[i] == char(CH_HYPHENBREAK)) && !paraEnd) {
            // A line end that closes a paragraph stays: it is followed by a new paragraph's text.
            continue;
        }
        s += all[i];
    }
    return s;
}

// Every allocation of an edit fails in turn, from the Nth on: the edit is done
// or refused, and the document stays usable, its cursor at the text's start.
TEST_F(Formatting, EditsThatRunOutOfMemoryLeaveAUsableDocument)
{
    struct Edit {
        const char *what;
        void (*run)(Formatting &t);
    };
    const Edit edits[] = {
        {"delete 5-30", [](Formatting &t) {
             Location s = t.At(5), e = t.At(30);
             DeleteDataLoc(t.doc, &s, &e, 1, 1, 0);
         }},
        {"split", [](Formatting &t) {
             // The split's own allocations are its business; here its reformatting fails.
             SetAllocFailure(0);
             ASSERT_EQ(SplitParagraph(t.doc, &t.doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
             SetAllocFailure(t.failFrom, true);
             t.countFrom = AllocationsMade();
             Location from;
             LineBeforeStart(t.doc, &t.doc->locs[LOC_CURSOR], &from);
             LineBeforeStart(t.doc, &from, &from);
             FormatLines(t.doc, &from, FormatFlags{1, 0, 1, 1, 1, 2, 0, 0, 0, 1, 0});
         }},
        {"colour", [](Formatting &t) {
             t.MarkBlock(3, 50);
             MakeNewTextStyle(t.doc, t.doc->locs[LOC_BLOCKSTART].run, TS_COLOUR, 2, nullptr, 1);
         }},
        {"font", [](Formatting &t) {
             t.MarkBlock(3, 400);
             MakeNewTextStyle(t.doc, t.doc->locs[LOC_BLOCKSTART].run, 0, 24, "Times.font", 1);
         }},
    };
    for (const Edit &e : edits)
        for (long n = 1;; n++) {
            SCOPED_TRACE(std::string(e.what) + ", allocations failing from the " + std::to_string(n) + "th");
            TearDown();
            SetUp();
            // 60 letters, then longer paragraphs over two pages.
            Type(std::string(60, 'x'));
            ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
            for (int i = 0; i < 12; i++) {
                Type(Words(60));
                ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
            }
            FormatAll();
            doc->locs[LOC_CURSOR] = At(20);
            const std::string before = TextWithoutBreaks(doc);
            StartRecordingCalls();
            failFrom = n;
            SetAllocFailure(n, true);
            countFrom = AllocationsMade();
            e.run(*this);
            SetAllocFailure(0);
            const bool failed = AllocationsMade() - countFrom >= uint64_t(n);
            ASSERT_TRUE(LinesAndPagesHold(doc));
            ASSERT_NO_FATAL_FAILURE(CheckLineEnds());
            // The document goes on: formatted whole, typed in, formatted again.
            FormatAll();
            ASSERT_TRUE(LinesAndPagesHold(doc));
            doc->locs[LOC_CURSOR] = At(2);
            ASSERT_NO_FATAL_FAILURE(TypeAndReformat("ab "));
            ExpectAsAfresh("typing after the edit");
            if (!failed) {
                EXPECT_NE(TextWithoutBreaks(doc), before);
                break;
            }
        }
}

}  // namespace

namespace {

TEST_F(Formatting, ThroughABlockLinesAreBrokenToTheBlocksEndAndNoFurther)
{
    Build(16);
    // The longest paragraph before the last, the block inside it.
    Paragraph *blockPara = doc->firstPara;
    for (Paragraph *p = doc->firstPara; p->next; p = p->next)
        if (p->lineCount > blockPara->lineCount) blockPara = p;
    ASSERT_GE(blockPara->lineCount, 4u);
    const long start = GlobalPos(doc, blockPara->firstBlock, blockPara->firstOffset);
    MarkBlock(start + 2, start + long(blockPara->length) - 2);
    // Lines after the block's paragraph are only placed: their nodes stay.
    std::vector<const LineNode *> after;
    for (const LineNode *l = blockPara->next->firstLine; l; l = l->next) after.push_back(l);
    // Raised text that keeps its font makes its lines taller where their breaks stay.
    doc->indexSettings.shiftOnly = 1;
    MakeNewTextStyle(doc, doc->locs[LOC_BLOCKSTART].run, TS_TOGGLE_POSITION, POS_SUPERSCRIPT, nullptr, 1);
    std::vector<const LineNode *> now;
    for (const LineNode *l = blockPara->next->firstLine; l; l = l->next) now.push_back(l);
    EXPECT_EQ(now, after);
    ExpectAsAfresh("superscript over most of a paragraph");
}

TEST_F(Formatting, CollectingRecordsTheStartParagraphUnlessTextIsRedrawnAtOnce)
{
    Build(4);
    for (uint16_t atOnce : {0, 1}) {
        doc->display.redrawText = atOnce;
        doc->awaitingRedraw = nullptr;
        doc->locs[LOC_CURSOR] = At(3);
        Location from;
        ASSERT_EQ(GetFirstFormatLine(doc, &from, 0, 0), 1);
        FormatFlags f = Typing();
        f.collect = 1;
        ASSERT_EQ(FormatLines(doc, &from, f), 1);
        EXPECT_EQ(doc->awaitingRedraw, atOnce ? nullptr : doc->firstPara) << atOnce;
    }
}

TEST_F(Formatting, TextFlowEndsBelowTheLowestFlowingFrameOfTheLastPageWithOne)
{
    Build(40);
    ASSERT_GE(doc->pageCount, 3u);
    Page *second = doc->firstPage->next, *third = second->next;
    auto frame = [&](Page *pg, MUNIT y, MUNIT height, uint16_t flow) {
        auto *f = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
        f->y = y;
        f->height = height;
        f->distance = 300;
        f->flow = flow;
        LinkTail(pg->firstFrame, pg->lastFrame, f);
    };
    MUNIT bottom = 1;
    EXPECT_EQ(FindLastTextFlow(doc, &bottom), nullptr);
    EXPECT_EQ(bottom, 0u);
    EXPECT_EQ(testtextflows(nullptr, 0, doc->firstPage, 0, doc->firstPara), 1) << "no flow at all";
    frame(doc->firstPage, 20000, 10000, 1);
    frame(second, 30000, 20000, 2);
    frame(second, 60000, 5000, 3);
    frame(third, 90000, 40000, 0);   // no flow: not counted
    Page *flow = FindLastTextFlow(doc, &bottom);
    ASSERT_EQ(flow, second);
    EXPECT_EQ(bottom, 65300u);
    struct Case {
        const char *where;
        Page *page;
        MUNIT y;
        int past;
    };
    const Case cases[] = {
        {"an earlier page", doc->firstPage, 200000, 0},
        {"above the lowest bottom", second, 50000, 0},
        {"on the lowest bottom", second, 65300, 0},
        {"below it", second, 65301, 1},
        {"a later page", third, 0, 1},
    };
    for (const Case &c : cases) {
        // The paragraph of a line at that place, as the formatter asks.
        const Paragraph *para = c.page == second && c.y > bottom ? second->lastPara : c.page->firstPara;
        EXPECT_EQ(testtextflows(flow, bottom, c.page, c.y, para), c.past) << c.where;
    }
    // A paragraph that begins before the one around the bottom is never past the flow.
    EXPECT_EQ(testtextflows(flow, bottom, third, 0, doc->firstPara), 0);
}

}  // namespace

namespace {

// A text block filled to its last bytes: the breaks formatting writes need a
// new block, and every allocation of that fails in turn.
TEST_F(Formatting, BreaksThatFindNoRoomLeaveTheNodesInStepWithTheText)
{
    for (long n = 1;; n++) {
        SCOPED_TRACE("allocations failing from the " + std::to_string(n) + "th");
        TearDown();
        SetUp();
        std::string text = Words(900);
        text.resize(BLOCK_SIZE - 8);
        Type(text);
        SetAllocFailure(n, true);
        countFrom = AllocationsMade();
        const int done = FormatWholeText(doc);
        SetAllocFailure(0);
        const bool failed = AllocationsMade() - countFrom >= uint64_t(n);
        ASSERT_TRUE(LinesAndPagesHold(doc));
        ASSERT_NO_FATAL_FAILURE(CheckLineEnds());
        EXPECT_EQ(done, failed ? 0 : 1);
        FormatAll();
        ASSERT_NO_FATAL_FAILURE(TypeAndReformat("ab "));
        ExpectAsAfresh("typing after formatting a full block");
        if (!failed) break;
    }
}

}  // namespace

TEST_F(Formatting, ParagraphsWhoseNumberWidensAreBrokenAgain)
{
    // Each paragraph starts with its number; the column holds "9." and its words
    // on the first line, but not "10." and the same words. Renumbering by a
    // paragraph added or taken away at the start moves the breaks of every
    // paragraph whose number changed width, far past the edit.
    const std::string words = " slovo slovo slovo slovo slovo slovo";
    TFont *font = GetStyleFont(doc, doc->firstPara->firstRun);
    ASSERT_STRNE(font->name, "topaz.font") << "the drawer's fonts are found";
    const int32_t fits = TFontFormatLength(font, ("9." + words).c_str(), -1, 0);
    const int32_t digit = TFontFormatLength(font, "1", 1, 0);
    ASSERT_GT(digit, 4);
    const MUNIT width = PULength100(doc, int16_t(fits + 2), 1);
    ParaStyle *style = doc->firstPara->style;
    style->firstIndent = style->leftIndent = style->rightIndent = 0;
    doc->layout.right = doc->pageSize.width - doc->layout.left - width;
    for (int i = 0; i < 14; i++) {
        Type(std::string(1, char(CH_FIELD_NUMBER)) + words + words);
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
    }
    FormatAll();
    auto numberOf = [&](int n) {
        Paragraph *p = doc->firstPara;
        while (n-- > 0) p = p->next;
        return std::string(ComplexParaNumbering(doc, p, 1));
    };
    ASSERT_EQ(numberOf(8), "9.");

    doc->locs[LOC_CURSOR] = At(0);
    ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1);
    ExpectAsAfresh("after a paragraph added at the start");
    ASSERT_EQ(numberOf(9), "10.");

    Location s = At(0), e = s;
    GetNextPos(doc, &e, 1, 1);
    ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 1, 0), 1);
    ExpectAsAfresh("after the paragraph at the start is taken away");
}

TEST_F(Formatting, EditingAWordOverSeveralLinesHyphenatesItAsAfresh)
{
    // The hyphenator breaks no word over 30 letters; in a narrow column such a
    // word fills lines by the letter. An edit on its third line that brings it
    // to 30 letters, or past them, changes the lines above the edit's.
    const std::string word = Utf8ToCodePage("nejneobhospodařovávatelnějšími");   // 30 letters
    struct Case {
        const char *what;
        std::string text;
        int change;   // letters typed (more than 0) or deleted at the word's 25th letter
    };
    const Case cases[] = {
        {"shortened to 30 letters", "nej" + word, -3},
        {"grown past 30 letters", word, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        doc->layout.left = (doc->pageSize.width - 10800) / 2;
        doc->layout.right = doc->pageSize.width - 10800 - doc->layout.left;
        doc->hyphenation = 1;
        Prefs.speller.hyphenByDictionary = 0;
        ParaStyle *style = doc->firstPara->style;
        style->hyphenate = 1;
        style->firstIndent = style->leftIndent = style->rightIndent = 0;
        Type("slovo " + c.text + " text a slovo");
        FormatAll();
        // The word's 25th letter, past the soft breaks formatting wrote.
        const std::string text = ChainText(doc);
        long at = 6;
        for (int letters = 0; letters < 24; at++)
            if (text[size_t(at)] != CH_LINEEND && text[size_t(at)] != CH_HYPHENBREAK) letters++;
        while (text[size_t(at)] == CH_LINEEND || text[size_t(at)] == CH_HYPHENBREAK) at++;
        ASSERT_GE(std::count(text.begin(), text.begin() + at, char(CH_LINEEND)) +
                      std::count(text.begin(), text.begin() + at, char(CH_HYPHENBREAK)),
                  2)
            << "the edit lies on the word's third line or later";
        doc->locs[LOC_CURSOR] = At(at);
        if (c.change > 0) {
            TypeAndReformat(std::string(size_t(c.change), 'x'));
        } else {
            Location s = At(at), e = s;
            GetNextPos(doc, &e, 1, uint32_t(-c.change));
            ASSERT_EQ(DeleteDataLoc(doc, &s, &e, 1, 1, 0), 1);
        }
        ExpectAsAfresh(c.what);
    }
}
