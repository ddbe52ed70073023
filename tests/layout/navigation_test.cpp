// Moving locations through a laid-out text: characters, lines, words and
// sentences, raw positions and line nodes turned into complete locations, and
// the letter case of the marked block.
#include <random>

#include "engine/commands.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/units.h"
#include "layout_fixture.h"

namespace {

using Navigation = LayoutTest;

// Three paragraphs over several lines and pages: a page break, soft breaks of
// both kinds, and paragraph spacing that makes every vertical rule count.
const char *kText = "one two three |four five|six\nseven^eight nine|ten\fpage two|starts here\nend";

void SpaceParagraphs(Document *doc)
{
    ParaStyle *s = doc->firstPara->style;   // every paragraph shares it
    s->leading = 150;
    s->spaceBefore = 600;
    s->spaceAfter = 2;   // two line heights
    s->borderFlags = BORDER_ON;
    s->border[0] = 2;
    s->border[1] = -1;
    s->borderDistance = 90;
}

TEST_F(Navigation, BlockToLocationFillsEveryFieldOfEveryByte)
{
    SpaceParagraphs(doc);
    Build(kText, LayoutShape{3000, 3, 0});
    ASSERT_GE(doc->pageCount, 3u);
    for (long g = 0; g < long(expect.size()); g++) {
        const Location &want = expect[size_t(g)];
        Location got{};
        ASSERT_EQ(BlockToLocation(doc, &got, want.block, want.offset, nullptr, nullptr), 1) << g;
        EXPECT_TRUE(SameLocation(got, Expect(g))) << "byte " << g;
        // A hint at the right paragraph and page gives the same; so does a hint
        // past the position, which the search starts again from the text's start.
        Location hinted{};
        ASSERT_EQ(BlockToLocation(doc, &hinted, want.block, want.offset, want.para, want.page), 1);
        EXPECT_TRUE(SameLocation(hinted, Expect(g))) << "byte " << g << " hinted";
        Location late{};
        ASSERT_EQ(BlockToLocation(doc, &late, want.block, want.offset, doc->lastPara, doc->lastPage), 1);
        EXPECT_TRUE(SameLocation(late, Expect(g))) << "byte " << g << " hint past it";
    }
}

TEST_F(Navigation, BlockToLocationRefusesPositionsOutsideTheText)
{
    Build("ab\ncd");
    Location l{};
    // A block that is not in the chain, and a position past the text's end.
    MemoryBlock stray{};
    uint8_t byte = 'x';
    stray.data = &byte;
    stray.size = 8;
    stray.free = 7;
    EXPECT_EQ(BlockToLocation(doc, &l, &stray, 0, nullptr, nullptr), 0);
    EXPECT_EQ(BlockToLocation(doc, &l, doc->lastBlock, UsedBytes(doc->lastBlock), nullptr, nullptr), 0);
    EXPECT_EQ(BlockToLocation(doc, &l, nullptr, 0, nullptr, nullptr), 0);
}

TEST_F(Navigation, LineToLocationGivesEachLinesFirstByte)
{
    SpaceParagraphs(doc);
    Build(kText, LayoutShape{3000, 2, 0});
    long g = 0;
    for (LineNode *line : lines) {
        Location got{};
        ASSERT_EQ(LineToLocation(doc, &got, line, nullptr, nullptr), 1);
        EXPECT_TRUE(SameLocation(got, Expect(g))) << "line starting at " << g;
        while (!ENDLINE(ChainText(doc)[size_t(g)])) g++;
        g++;
    }
    LineNode stray{};
    Location l{};
    EXPECT_EQ(LineToLocation(doc, &l, &stray, nullptr, nullptr), 0);
}

TEST_F(Navigation, CharacterStepsVisitEveryByteInBothDirections)
{
    SpaceParagraphs(doc);
    Build(kText, LayoutShape{3000, 3, 0});
    const long last = long(expect.size()) - 1;
    Location l = Expect(0);
    for (long g = 1; g <= last; g++) {
        ASSERT_EQ(GetNextPos(doc, &l, 1, 1), 1) << g;
        ASSERT_TRUE(SameLocation(l, Expect(g))) << "forward to " << g;
    }
    // The text's last byte: the move fails and the location stays.
    EXPECT_EQ(GetNextPos(doc, &l, 1, 1), 0);
    EXPECT_TRUE(SameLocation(l, Expect(last)));
    for (long g = last - 1; g >= 0; g--) {
        ASSERT_EQ(GetPrevPos(doc, &l, 1, 1), 1) << g;
        ASSERT_TRUE(SameLocation(l, Expect(g))) << "back to " << g;
    }
    EXPECT_EQ(GetPrevPos(doc, &l, 1, 1), 0);
    EXPECT_TRUE(SameLocation(l, Expect(0)));
}

struct MoveCase {
    const char *what;
    bool forward;
    int cross;
    uint32_t count;
    long from, to;   // byte positions in kLines
    int result;
};
// "ab cd|ef\ngh|ij": line ends at 5, 8 and 11, the final byte 14.
const char *kLines = "ab cd|ef\ngh|ij";
const MoveCase kMoves[] = {
    {"to the line's end from its middle", true, 0, 0, 1, 5, 1},
    {"to the line's end, crossing allowed", true, 1, 0, 1, 5, 1},
    {"from a line end over it", true, 1, 0, 5, 6, 1},
    {"from a line end, no crossing", true, 0, 0, 5, 5, 1},
    {"counted, stopping on the line end", true, 0, 4, 3, 5, 1},
    {"counted across a soft break", true, 1, 4, 3, 7, 1},
    {"counted across a paragraph end", true, 1, 2, 7, 9, 1},
    {"past the text's end", true, 1, 9, 10, 14, 0},
    {"to the line's start", false, 0, 0, 7, 6, 1},
    {"from a line start, no crossing", false, 0, 0, 6, 6, 1},
    {"from a line start onto the line end before", false, 1, 0, 6, 5, 1},
    {"counted, stopping at the line start", false, 0, 5, 8, 6, 1},
    {"counted back across a paragraph start", false, 1, 2, 10, 8, 1},
    {"back past the text's start", false, 1, 20, 3, 0, 0},
};

TEST_F(Navigation, MovesStopAtLineEndsUnlessTheyCross)
{
    Build(kLines);
    for (const MoveCase &c : kMoves) {
        Location l = Expect(c.from);
        const int r = c.forward ? GetNextPos(doc, &l, c.cross, c.count) : GetPrevPos(doc, &l, c.cross, c.count);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_TRUE(SameLocation(l, Expect(c.to))) << c.what;
    }
}

TEST_F(Navigation, CrossingAPageStartLandsOnThePreviousPage)
{
    SpaceParagraphs(doc);
    Build("aaa|bbb|ccc|ddd\neee", LayoutShape{3000, 2, 0});
    // "ccc" starts page 2 inside the first paragraph, "eee" starts page 3.
    for (long start : {8L, 16L}) {
        Location l = Expect(start);
        ASSERT_EQ(l.page->firstLine, l.line);
        ASSERT_EQ(GetPrevPos(doc, &l, 1, 1), 1);
        EXPECT_TRUE(SameLocation(l, Expect(start - 1))) << start;
        EXPECT_EQ(l.page, Expect(start).page->prev);
        EXPECT_EQ(l.lineY, int32_t(l.page->lastLineY));
        ASSERT_EQ(GetNextPos(doc, &l, 1, 1), 1);
        EXPECT_TRUE(SameLocation(l, Expect(start))) << start;
    }
}

TEST_F(Navigation, RunsFollowTheIndexBothWays)
{
    Build("abcdef|ghij\nklm");
    TextStyle *bold = AddRun(Para(0), 2, [](TextStyle &r) { r.softStyle = FS_BOLD; });
    TextStyle *italic = AddRun(Para(0), 8, [](TextStyle &r) { r.softStyle = FS_ITALIC; });
    Location l = Expect(0);
    ASSERT_EQ(GetNextPos(doc, &l, 1, 3), 1);
    EXPECT_EQ(l.run, bold);
    ASSERT_EQ(GetNextPos(doc, &l, 1, 6), 1);
    EXPECT_EQ(l.run, italic);
    ASSERT_EQ(GetNextPos(doc, &l, 1, 3), 1);   // into the next paragraph: its first run
    EXPECT_EQ(l.run, Para(1)->firstRun);
    ASSERT_EQ(GetPrevPos(doc, &l, 1, 1), 1);   // back onto the end byte: the last run
    EXPECT_EQ(l.run, italic);
    ASSERT_EQ(GetPrevPos(doc, &l, 1, 10), 1);
    EXPECT_EQ(l.run, Para(0)->firstRun);
    // A raw position made whole takes the run in force at its byte.
    for (size_t g = 0; g < expect.size(); g++) {
        Location got{};
        ASSERT_EQ(BlockToLocation(doc, &got, expect[g].block, expect[g].offset, nullptr, nullptr), 1) << g;
        EXPECT_EQ(got.run, RunAt(got.para, got.index)) << "byte " << g;
    }
}

// A word move from a byte of a one-paragraph or two-paragraph text.
struct WordCase {
    const char *what;
    const char *text;
    long from, to;
    int sentence, all, endOfWord;
};
const WordCase kNextWords[] = {
    {"inside a word, two spaces, a word", "alpha  beta", 1, 7, 0, 0, 0},
    {"end of word: the first of the spaces", "alpha  beta", 1, 5, 0, 0, 1},
    {"from a gap to the next word", "alpha  beta", 5, 7, 0, 0, 0},
    {"end of word from a gap: the next word's end", "ab  cd ef", 2, 6, 0, 0, 1},
    {"a soft break inside a word is no gap", "averylo|ngword next", 2, 15, 0, 0, 0},
    {"a hyphenation break is no gap", "hyphen^ated next", 2, 12, 0, 0, 0},
    {"a soft break after the spaces", "one |two", 0, 5, 0, 0, 0},
    {"a comma is no separator by default", "a,b c", 0, 4, 0, 0, 0},
    {"a comma is one among all separators", "a,b c", 0, 2, 0, 1, 0},
    {"the last word of a paragraph: after its end", "abc def\nxyz", 5, 8, 0, 0, 0},
    {"end of word at a paragraph's end", "abc def\nxyz", 5, 7, 0, 0, 1},
    {"next sentence after a full stop and a space", "One two. Three four.", 1, 9, 1, 0, 0},
    {"a full stop in a number ends no sentence", "Pi is 3.14 now. Next", 0, 16, 1, 0, 0},
    {"from the blank after a mark", "Hi! There", 3, 4, 1, 0, 0},
    {"question mark and tab", "Why?\tBecause", 0, 5, 1, 0, 0},
};

TEST_F(Navigation, NextWordAndSentence)
{
    for (const WordCase &c : kNextWords) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Build(c.text);
        Location l = Expect(c.from);
        EXPECT_EQ(GetNextWord(doc, &l, nullptr, nullptr, nullptr, c.sentence, c.all, c.endOfWord), 1);
        EXPECT_TRUE(SameLocation(l, Expect(c.to)));
        // The bare position gives the same byte.
        MemoryBlock *b = Expect(c.from).block;
        uint32_t o = Expect(c.from).offset;
        EXPECT_EQ(GetNextWord(doc, nullptr, Expect(c.from).para, &b, &o, c.sentence, c.all, c.endOfWord), 1);
        EXPECT_EQ(GlobalPos(doc, b, o), c.to);
    }
}

const WordCase kPrevWords[] = {
    {"inside a word: its start", "alpha beta", 8, 6, 0, 0, 0},
    {"at a word's start: the word before", "alpha beta", 6, 0, 0, 0, 0},
    {"over two spaces", "ab  cd", 4, 0, 0, 0, 0},
    {"a soft break after the spaces", "one |two three", 6, 5, 0, 0, 0},
    {"a soft break inside a word", "one averylo|ngword", 14, 4, 0, 0, 0},
    {"from a paragraph's start into the one before", "abc def\nxyz", 8, 4, 0, 0, 0},
    {"all separators stop at a comma", "ab,cd", 4, 3, 0, 1, 0},
    {"inside a sentence: its start", "One two. Three four.", 15, 9, 1, 0, 0},
    {"from a sentence's first byte: the one before", "One two. Three four.", 9, 0, 1, 0, 0},
    {"one byte into a sentence: its start", "One. Two", 6, 5, 1, 0, 0},
    {"a mark ending the line before", "One. |Two three", 12, 6, 1, 0, 0},
    {"from a line's first byte after the mark", "One. |Two. Three", 6, 0, 1, 0, 0},
    {"a mark ending the paragraph starts no sentence", "Aa. \nBb", 5, 0, 1, 0, 0},
};

TEST_F(Navigation, PreviousWordAndSentence)
{
    for (const WordCase &c : kPrevWords) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Build(c.text);
        Location l = Expect(c.from);
        EXPECT_EQ(GetPrevWord(doc, &l, nullptr, nullptr, nullptr, c.sentence, c.all), 1);
        EXPECT_TRUE(SameLocation(l, Expect(c.to)));
        MemoryBlock *b = Expect(c.from).block;
        uint32_t o = Expect(c.from).offset;
        EXPECT_EQ(GetPrevWord(doc, nullptr, Expect(c.from).para, &b, &o, c.sentence, c.all), 1);
        EXPECT_EQ(GlobalPos(doc, b, o), c.to);
    }
}

TEST_F(Navigation, WordMovesAtTheTextsEdges)
{
    Build("abc\ndef");
    Location l = Expect(0);
    EXPECT_EQ(GetPrevWord(doc, &l, nullptr, nullptr, nullptr, 0, 0), 0);
    EXPECT_TRUE(SameLocation(l, Expect(0)));
    // The last word: the text ends first; the location stops on the final byte.
    l = Expect(5);
    EXPECT_EQ(GetNextWord(doc, &l, nullptr, nullptr, nullptr, 0, 0, 0), 0);
    EXPECT_TRUE(SameLocation(l, Expect(7)));
}

TEST_F(Navigation, WithoutSeparatorsWordMovesRunToTheParagraphsEnds)
{
    Build("one two, three\nnext");
    no_separator_separator = 1;
    Location l = Expect(5);
    EXPECT_EQ(GetPrevWord(doc, &l, nullptr, nullptr, nullptr, 0, 1), 1);
    EXPECT_TRUE(SameLocation(l, Expect(0)));
    l = Expect(14);   // the paragraph's end byte, as after cursor left
    EXPECT_EQ(GetPrevWord(doc, &l, nullptr, nullptr, nullptr, 0, 1), 1);
    EXPECT_TRUE(SameLocation(l, Expect(0)));
    l = Expect(2);
    EXPECT_EQ(GetNextWord(doc, &l, nullptr, nullptr, nullptr, 0, 1, 0), 1);
    EXPECT_TRUE(SameLocation(l, Expect(15)));
    no_separator_separator = 0;
}

struct CaseCase {
    const char *what;
    uint32_t code;
    const char *text;
    long from, to;   // the block, end excluded
    const char *expected;
};
const CaseCase kCases[] = {
    {"lower", CMD_CASE_LOWER, "MiXeD Text", 0, 10, "mixed text"},
    {"upper, accented letters too", CMD_CASE_UPPER, "ab\xC1\xC2 cd", 1, 4, "aB\xE1\xE2 cd"},
    {"toggled", CMD_CASE_CHANGE, "aBc", 0, 3, "AbC"},
    {"two words in mixed case capitalised", CMD_CASE_CAPITAL, "hELLO wORLD", 0, 11, "Hello World"},
    {"a block starting inside a word", CMD_CASE_CAPITAL, "heLLO", 2, 5, "hello"},
    {"a word broken over two lines stays one", CMD_CASE_CAPITAL, "hyph^ENATED x", 0, 13, "Hyph\renated X"},
    {"every paragraph starts a word", CMD_CASE_CAPITAL, "ab\ncd", 0, 5, "Ab\nCd"},
    {"a digit is no letter", CMD_CASE_CAPITAL, "3rd", 0, 3, "3Rd"},
    {"a block whose start lies after its end", CMD_CASE_UPPER, "abc def ghi", 7, 2, "abC DEF ghi"},
};

TEST_F(Navigation, ChangeBlockCase)
{
    for (const CaseCase &c : kCases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Prefs.general.CzechCaseRule = 1;   // accented upper case at 224-255
        Build(c.text);
        doc->blockMarked = 1;
        doc->locs[LOC_BLOCKSTART] = Expect(c.from);
        doc->locs[LOC_BLOCKEND] = Expect(c.to);
        ChangeBlockCase(doc, c.code);
        std::string want = c.expected;
        for (char &ch : want)
            if (ch == '\r') ch = char(CH_HYPHENBREAK);
        EXPECT_EQ(ChainText(doc), want + "\n");
        EXPECT_TRUE(Para(0)->changed);
    }
}

TEST_F(Navigation, ChangeBlockCaseWantsAMarkedBlock)
{
    Build("abc");
    doc->locs[LOC_BLOCKSTART] = Expect(0);
    doc->locs[LOC_BLOCKEND] = Expect(3);
    ChangeBlockCase(doc, CMD_CASE_UPPER);
    EXPECT_EQ(ChainText(doc), "abc\n");
}

// Points on a line, in window pixels at 100 %: every byte 10 pixels wide.
struct PointTest : LayoutTest {
    int16_t left = 0;   // the window x of the left margin

    void Show()
    {
        doc->view.view[0] = 20;
        doc->view.view[1] = 30;
        doc->view.view[2] = 780;
        doc->view.view[3] = 900;
        doc->view.scrollX = doc->view.scrollY = 0;
        doc->view.viewWidth = doc->pageSize.width;
        doc->view.viewHeight = doc->pageSize.height;
        left = UnitToPointNoCheck(doc, doc->layout.left, 1);
    }
    // The index the point lands on, keeping the line of the location at pos.
    long At(long pos, int x, int noRangeCheck = 0, int *result = nullptr)
    {
        Location l = Expect(pos);
        const int r = CoordsToLocation(doc, &l, int16_t(x), 40, 0, 1, noRangeCheck);
        if (result) *result = r;
        EXPECT_TRUE(SameLocation(l, Expect(GlobalPos(doc, l.block, l.offset))));
        return GlobalPos(doc, l.block, l.offset);
    }
    int16_t Px(MUNIT m) { return _100ZoomLength(doc, UPLength100(doc, m, 1), 1); }
};

TEST_F(PointTest, PointsAlongALeftAlignedLine)
{
    Build("ab cd  |efgh");   // text 50 pixels wide, two trailing spaces, line end at 7
    Show();
    struct {
        int dx;
        long want;
    } points[] = {
        {-1, 0},  {0, 0},  {9, 0},  {10, 1},  {25, 2},  {49, 4},   // on the characters
        {50, 5},  {59, 5}, {60, 6}, {75, 7},                        // among the trailing spaces
        {700, 7},                                                   // beyond the usable width
    };
    for (const auto &p : points) EXPECT_EQ(At(0, left + p.dx), p.want) << "dx " << p.dx;
    // The second line: a point far right gives its paragraph's end.
    EXPECT_EQ(At(8, left + 300), 12);
}

TEST_F(PointTest, CentredRightAlignedAndIndentedLines)
{
    Build("ab\ncd\nef|gh");
    Show();
    const MUNIT usable = lines[0]->usableWidth;
    const int32_t freeUnits = UPLength100(doc, usable, 1) - 160;
    ParaStyle centre = *Para(0)->style, right = centre;
    centre.alignment = ALIGN_CENTRE;
    right.alignment = ALIGN_RIGHT;
    Para(0)->style = &centre;
    Para(1)->style = &right;
    const int16_t c0 = left + _100ZoomLength(doc, freeUnits / 2, 1), r0 = left + _100ZoomLength(doc, freeUnits, 1);
    EXPECT_EQ(At(0, c0 - 1), 0);
    EXPECT_EQ(At(0, c0 + 15), 1);
    EXPECT_EQ(At(3, r0 - 30), 3);
    EXPECT_EQ(At(3, r0 + 15), 4);
    EXPECT_EQ(At(3, r0 + 40), 5);
    // A click left of an indented line gives its first byte.
    lines[2]->leftOffset = 5400;
    EXPECT_EQ(At(6, left + Px(5400) - 1), 6);
    EXPECT_EQ(At(6, left + Px(5400) + 12), 7);
    Para(0)->style = Para(1)->style = Para(2)->style;
}

TEST_F(PointTest, JustifiedLinesSpreadTheirSpaces)
{
    Build("a b c|d e");
    Show();
    ParaStyle *shared = Para(0)->style, justified = *shared;
    justified.alignment = ALIGN_JUSTIFY;
    Para(0)->style = &justified;
    const int16_t right = left + _100ZoomLength(doc, UPLength100(doc, lines[0]->usableWidth, 1), 1);
    EXPECT_EQ(At(0, right - 2), 4);        // 'c' stands at the right edge
    EXPECT_EQ(At(0, left + 15), 1);       // the first space is wide
    EXPECT_EQ(At(6, left + 25), 8);       // the last line is not stretched: 'e'
    Para(0)->style = shared;
}

TEST_F(PointTest, PointsFurtherRightNeverLandFurtherLeft)
{
    Build("ab cd\tef  gh   |last");
    Show();
    ParaStyle *shared = Para(0)->style, style = *shared;
    Para(0)->style = &style;
    for (uint32_t alignment : {ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT, ALIGN_JUSTIFY}) {
        style.alignment = alignment;
        long previous = 0;
        for (int dx = -20; dx < 760; dx++) {
            const long at = At(0, left + dx);
            ASSERT_GE(at, previous) << "alignment " << alignment << " dx " << dx;
            ASSERT_LE(at, 15);
            previous = at;
        }
        EXPECT_EQ(previous, 15) << "alignment " << alignment;
    }
    Para(0)->style = shared;
}

TEST_F(PointTest, PointsFindTheirLineOnThePageInView)
{
    SpaceParagraphs(doc);
    Build("l0|l1|l2|l3\nl4|l5|l6|l7", LayoutShape{3000, 4, 0});   // page 2 holds l4 to l7
    Show();
    doc->locs[LOC_FIRSTVISIBLE] = Expect(18);   // l6
    auto lineAt = [&](MUNIT pageY) {
        Location l{};
        EXPECT_EQ(CoordsToLocation(doc, &l, int16_t(left + 5), UnitToPointNoCheck(doc, pageY, 0), 0, 0, 0), 1);
        return GlobalPos(doc, l.block, l.offset);
    };
    for (long start : {12L, 15L, 18L, 21L}) {
        const Location &line = expect[size_t(start)];
        EXPECT_EQ(lineAt(MUNIT(line.lineY) + 1500), start) << "inside the line at " << start;
    }
    // The space above the paragraph belongs to its first line; points above
    // and below the text stop at the page's first and last lines.
    EXPECT_EQ(lineAt(MUNIT(expect[12].lineY) - 700), 12);
    EXPECT_EQ(lineAt(doc->layout.top / 2), 12);
    EXPECT_EQ(lineAt(MUNIT(expect[21].lineY) + 30000), 21);
}

TEST_F(PointTest, PointsOutsideTheView)
{
    Build("abc");
    Show();
    int r = -1;
    At(0, 10, 0, &r);   // left of the view box
    EXPECT_EQ(r, 0);
    EXPECT_EQ(At(0, 10, 1, &r), 0);   // without the range check: left of the line
    EXPECT_EQ(r, 1);
    Location l = Expect(0);
    EXPECT_EQ(CoordsToLocation(doc, &l, int16_t(left + 5), 5, 0, 1, 0), 0);   // above the view box
}

// Every move ends where BlockToLocation of its byte says, over a long text in
// several memory blocks, paragraphs and pages.
TEST_F(Navigation, RandomWalkAgreesWithBlockToLocation)
{
    SpaceParagraphs(doc);
    std::mt19937 rng(1234);
    std::string text;
    const char *words[] = {"lorem", "ipsum", "dolor.", "sit", "amet,", "x"};
    for (int i = 0; i < 900; i++) {
        text += words[rng() % 6];
        const unsigned r = rng() % 20;
        text += r == 0 ? "\n" : r == 1 ? "\f" : r < 5 ? " |" : r == 5 ? "^" : " ";
    }
    text += "end";
    Build(text, LayoutShape{2700, 7, 0});
    ASSERT_GT(doc->pageCount, 10u);
    ASSERT_NE(doc->firstBlock, doc->lastBlock);
    Location l = Expect(0);
    for (int step = 0; step < 3000; step++) {
        const unsigned kind = rng() % 8;
        const uint32_t count = rng() % 12;
        const int cross = int(rng() % 4 != 0);
        switch (kind) {
        case 0: case 1: GetNextPos(doc, &l, cross, count); break;
        case 2: case 3: GetPrevPos(doc, &l, cross, count); break;
        case 4: GetNextWord(doc, &l, nullptr, nullptr, nullptr, int(rng() % 2), int(rng() % 2), int(rng() % 2)); break;
        case 5: GetPrevWord(doc, &l, nullptr, nullptr, nullptr, int(rng() % 2), int(rng() % 2)); break;
        default: {
            // A jump to a random byte, as a reformat resolves the cursor.
            const Location &to = expect[rng() % expect.size()];
            ASSERT_EQ(BlockToLocation(doc, &l, to.block, to.offset, l.para, l.page), 1);
        }
        }
        Location resolved{};
        ASSERT_EQ(BlockToLocation(doc, &resolved, l.block, l.offset, nullptr, nullptr), 1) << step;
        ASSERT_TRUE(SameLocation(l, resolved)) << "step " << step << " kind " << kind;
        ASSERT_TRUE(SameLocation(l, Expect(GlobalPos(doc, l.block, l.offset)))) << "step " << step;
    }
}

// The same over a text the formatter laid out: every move ends where
// BlockToLocation says, and the lines that start and end pages lie where the
// pages say.
TEST_F(Navigation, MovesOverAFormattedTextAgreeWithItsPages)
{
    SpaceParagraphs(doc);
    std::mt19937 rng(77);
    const char *words[] = {"lorem ", "ipsum. ", "dolor ", "\t", "sit amet, ", "consectetur "};
    for (int p = 0; p < 60; p++) {
        std::string t;
        for (int n = int(rng() % 60) + 1; n > 0; n--) t += words[rng() % 6];
        Location &c = doc->locs[LOC_CURSOR];
        ASSERT_EQ(InsertInBlock(doc, &c, reinterpret_cast<const uint8_t *>(t.data()), uint32_t(t.size()), 0,
                                DOC_LOCATIONS, nullptr, 0),
                  1);
        ASSERT_EQ(SplitParagraph(doc, &c, nullptr, rng() % 15 == 0, 0, 1), 1);
    }
    ASSERT_EQ(FormatWholeText(doc), 1);
    ASSERT_GT(doc->pageCount, 3u);

    // Every byte resolves; page boundaries agree with the pages' records.
    std::vector<Location> all;
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next)
        for (uint32_t o = 0; o < UsedBytes(b); o++) {
            Location l{};
            ASSERT_EQ(BlockToLocation(doc, &l, b, o, nullptr, nullptr), 1) << GlobalPos(doc, b, o);
            if (all.empty() || all.back().line != l.line) {
                if (l.page->firstLine == l.line) {
                    EXPECT_EQ(l.lineY, int32_t(l.page->firstLineY)) << "page " << l.page->number;
                }
                if (l.page->lastLine == l.line) {
                    EXPECT_EQ(l.lineY, int32_t(l.page->lastLineY)) << "page " << l.page->number;
                }
            }
            all.push_back(l);
        }
    // Walking every byte forward and back gives the same locations.
    Location l = all.front();
    for (size_t i = 1; i < all.size(); i++) {
        ASSERT_EQ(GetNextPos(doc, &l, 1, 1), 1);
        ASSERT_TRUE(SameLocation(l, all[i])) << "forward to " << i;
    }
    for (size_t i = all.size() - 1; i-- > 0;) {
        ASSERT_EQ(GetPrevPos(doc, &l, 1, 1), 1);
        ASSERT_TRUE(SameLocation(l, all[i])) << "back to " << i;
    }
    for (int step = 0; step < 2000; step++) {
        const uint32_t count = rng() % 30;
        switch (rng() % 6) {
        case 0: GetNextPos(doc, &l, 1, count); break;
        case 1: GetPrevPos(doc, &l, 1, count); break;
        case 2: GetNextPos(doc, &l, int(rng() % 2), 0); break;
        case 3: GetPrevPos(doc, &l, int(rng() % 2), 0); break;
        case 4: GetNextWord(doc, &l, nullptr, nullptr, nullptr, int(rng() % 2), int(rng() % 2), int(rng() % 2)); break;
        default: GetPrevWord(doc, &l, nullptr, nullptr, nullptr, int(rng() % 2), int(rng() % 2));
        }
        ASSERT_TRUE(SameLocation(l, all[size_t(GlobalPos(doc, l.block, l.offset))])) << "step " << step;
    }
}

}  // namespace
