// Measuring broken lines: widths, stretchable spaces, run groups, the width
// cache in the line node, hit tests, and the vertical spacing of lines.
#include <cctype>
#include <cstring>
#include <vector>

#include "layout/linebreak.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "layout_fixture.h"

namespace {

struct LineMeasure : LayoutTest {
    void SetUp() override
    {
        LayoutTest::SetUp();
        TFont *f = doc->firstFont;
        f->formatWidths[' '] = 40;
        f->formatWidths['i'] = 30;
        f->formatWidths['W'] = 120;
        f->formatWidths['a'] = 50;
        f->formatWidths['A'] = 90;
        f->formatWidths['b'] = 60;
        f->formatWidths['B'] = 100;
        f->formatWidths['-'] = 70;
        std::strcpy(doc->softHyphen, "-");
    }
    void ClearTabs()
    {
        for (TabStop &t : doc->firstPara->style->tabs) t = TabStop{0, 0, 0, -1};
    }
    // Measures the line starting at byte pos of the text.
    int32_t Measure(long pos, int justified = 0)
    {
        Location l = Expect(pos);
        return LineLength(doc, &l, linetabs, justified, 0, 0, 0);
    }
};

struct WidthCase {
    const char *text;   // the first line is measured
    int32_t width, spaces;
};
const WidthCase kWidths[] = {
    {"xyz", 240, 0},
    {"xy zq", 360, 1},
    {"xy  zq  |next", 400, 2},   // trailing spaces neither measured nor counted
    {"    |next", 0, 0},
    {"|next", 0, 0},              // a line that is only its end byte
    {"Wii", 180, 0},
    {"xy^zq", 230, 0},           // a hyphenation break shows the soft hyphen
    {"x\xA0y", 240, 0},          // the hard space is measured like a letter
};

TEST_F(LineMeasure, WidthsAndStretchableSpaces)
{
    for (const WidthCase &c : kWidths) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        Build(c.text);
        numspaces_inline = -1;
        EXPECT_EQ(Measure(0), c.width);
        EXPECT_EQ(numspaces_inline, c.spaces);
        EXPECT_EQ(linetabs[0], -1);
        // The line holds no tab: the measure is kept in its node.
        EXPECT_EQ(lines[0]->measuredWidth, c.width);
        EXPECT_EQ(lines[0]->stretchSpaces, c.spaces);
    }
}

TEST_F(LineMeasure, RunsMeasureInTheirFontAndCapitals)
{
    TFont *narrow = nullptr;
    struct RunCase {
        const char *what;
        void (*change)(TextStyle &, TFont *);
        int32_t width;
    } cases[] = {
        {"capitals from the third byte", [](TextStyle &r, TFont *) { r.softStyle |= FS_ALLCAPS; }, 50 + 60 + 90 + 100},
        {"bold measures as plain", [](TextStyle &r, TFont *) { r.softStyle |= FS_BOLD; }, 50 + 60 + 50 + 60},
        {"another font", [](TextStyle &r, TFont *f) { r.font = f; }, 50 + 60 + 20 + 20},
        {"superscript, shifted only", [](TextStyle &r, TFont *) { r.position = POS_SUPERSCRIPT; }, 220},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        narrow = AddTestFont(20);
        Build("abab");
        TextStyle *run = AddRun(Para(0), 2, [&](TextStyle &r) { c.change(r, narrow); });
        (void)run;
        EXPECT_EQ(Measure(0), c.width);
        // A hit test measures run by run and must agree on every byte.
        Location l = Expect(0);
        EXPECT_EQ(LineLength(doc, &l, linetabs, 0, c.width, 0, 0), c.width);
        EXPECT_EQ(l.index, 3u);
    }
}

TEST_F(LineMeasure, NodeAnswersUntilPrintingOrAHitTest)
{
    Build("xy zq");
    ASSERT_EQ(Measure(0), 360);
    doc->firstFont->formatWidths['x'] = 200;   // as if the line were stale
    EXPECT_EQ(Measure(0), 360);
    doc->print.printing = 1;   // printer fonts: always measured afresh
    EXPECT_EQ(Measure(0), 480);
    doc->print.printing = 0;
    Location l = Expect(0);
    EXPECT_EQ(LineLength(doc, &l, linetabs, 0, 250, 0, 0), 280);   // 'y' (200..280) reaches 250
    EXPECT_EQ(l.index, 1u);
}

TEST_F(LineMeasure, PageFieldsMeasureAsTheLinesPage)
{
    Build("aa|bb|cc", LayoutShape{3000, 1, 0});
    doc->currentPage = 7;
    Measure(6);
    EXPECT_EQ(doc->currentPage, 3u);
    doc->fmt.drawingHF = 1;   // a header or footer keeps the page being drawn
    doc->currentPage = 7;
    Measure(3);
    EXPECT_EQ(doc->currentPage, 7u);
}

// The byte a hit test stops on for every stop x, from the widths alone: the
// first byte whose end reaches the stop, else the line's end.
TEST_F(LineMeasure, HitTestsAreMonotoneAndLandOnTheByteUnderThePoint)
{
    Build("Wa bi  ab|next");
    const std::string line = "Wa bi  ab";
    const TFont *f = doc->firstFont;
    std::vector<int32_t> ends;
    int32_t x = 0;
    for (char c : line) ends.push_back(x += f->formatWidths[uint8_t(c)]);
    uint32_t previous = 0;
    for (int32_t stop = 1; stop <= x + 50; stop++) {
        Location l = Expect(0);
        LineLength(doc, &l, linetabs, 0, stop, 0, 0);
        uint32_t want = uint32_t(line.size());   // the line's end byte
        for (size_t i = 0; i < ends.size(); i++)
            if (stop <= ends[i]) {
                want = uint32_t(i);
                break;
            }
        ASSERT_EQ(l.index, want) << "stop " << stop;
        ASSERT_GE(l.index, previous) << "stop " << stop;
        ASSERT_EQ(GlobalPos(doc, l.block, l.offset), long(l.index));
        previous = l.index;
    }
}

TEST_F(LineMeasure, JustifiedHitTestsStretchTheSpacesButNotOnTheLastLine)
{
    // "xa ba xb|" then "xa ba xb": spaces of 40 with 10 extra each, the first one more.
    Build("xa ba xb|xa ba xb");
    struct Hit {
        long lineStart;
        int32_t stop;
        uint32_t index;
    } hits[] = {
        {0, 180, 2},    // the first space ends at 130 + 51 = 181
        {0, 182, 3},
        {0, 341, 5},    // 'b' 181..241, 'a' ..291, space ..341
        {0, 342, 6},
        {9, 170, 11},   // the paragraph's last line: plain widths, the space 130..170
        {9, 171, 12},
    };
    for (const Hit &h : hits) {
        Location l = Expect(h.lineStart);
        LineLength(doc, &l, linetabs, 1, h.stop, 10, 1);
        EXPECT_EQ(l.index, h.index) << "line " << h.lineStart << " stop " << h.stop;
    }
}

struct TabCase {
    const char *what;
    const char *text;
    uint16_t kind;           // of the stop at one inch (640 format units); 0 none
    MUNIT usable;            // 0: between the margins
    int32_t width;
    std::vector<int32_t> gaps;
};
const TabCase kTabs[] = {
    {"left stop", "xy\tzq", 1, 0, 800, {480}},
    {"right stop: the text after it consumes the gap", "xy\tzq", 2, 0, 640, {320}},
    {"centre stop: half of each byte", "xy\tzq", 3, 0, 720, {400}},
    {"decimal stop: the comma and what follows extend right", "x\t12,5", 4, 0, 800, {400}},
    {"right stop, text wider than the gap", "xy\tzqzqzqzqzq", 2, 0, 960, {0}},
    {"no stop before the line's end: to the usable width", "xy\t|zq", 0, 10000, 296, {136}},
    {"a stop, then the default grid", "x\tx\ty", 1, 0, 1360, {560, 560}},
};

TEST_F(LineMeasure, TabGapsAndWhatFollowingTextConsumes)
{
    for (const TabCase &c : kTabs) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        doc->tabs.distance = 21600;
        doc->tabs.decimalPoint = 0;   // the comma
        ClearTabs();
        if (c.kind) doc->firstPara->style->tabs[0] = TabStop{21600, c.kind, 0, -1};
        Build(c.text, LayoutShape{3000, 1000, c.usable});
        EXPECT_EQ(Measure(0), c.width);
        for (size_t i = 0; i < c.gaps.size(); i++) EXPECT_EQ(linetabs[i], c.gaps[i]) << "gap " << i;
        EXPECT_EQ(linetabs[c.gaps.size()], -1);
        // A line with tabs is measured afresh every time.
        EXPECT_EQ(lines[0]->measuredWidth, -1);
    }
}

TEST_F(LineMeasure, HitTestsBehindARightTabUseTheStoredGap)
{
    ClearTabs();
    doc->firstPara->style->tabs[0] = TabStop{21600, 2, 0, -1};
    Build("xy\tzq");
    ASSERT_EQ(Measure(0), 640);   // "zq" ends at the stop
    struct {
        int32_t stop;
        uint32_t index;
    } hits[] = {{100, 1}, {161, 2}, {480, 2}, {481, 3}, {600, 4}, {641, 5}};
    for (const auto &h : hits) {
        Location l = Expect(0);
        LineLength(doc, &l, linetabs, 0, h.stop, 0, 0);
        EXPECT_EQ(l.index, h.index) << "stop " << h.stop;
    }
}

TEST_F(LineMeasure, TheTabTableNeverRunsPastItsEnd)
{
    ClearTabs();
    doc->tabs.distance = 2700;
    std::string many(300, '\t');
    Build("x" + many + "y");
    lines[0]->usableWidth = 30000000;   // room for every tab on the default grid
    const int32_t width = Measure(0);
    EXPECT_GT(width, 0);
    for (int i = 0; i < LINETABS - 1; i++) ASSERT_GE(linetabs[i], 0) << i;
    EXPECT_EQ(linetabs[LINETABS - 1], -1);
    // A hit test reads no further than the table either.
    Location l = Expect(0);
    LineLength(doc, &l, linetabs, 1, width + 1000, 3, 2);
    EXPECT_EQ(l.index, 302u);
}

TEST_F(LineMeasure, FieldsTakeTheWidthOfTheirText)
{
    std::string text;
    for (int i = 0; i < 11; i++) text += "a|";
    Build(text + "x\x18y", LayoutShape{3000, 1, 0});   // the page-number field on page 12
    const long start = long(text.size());
    EXPECT_EQ(Measure(start), 80 + 2 * 80 + 80);
    EXPECT_EQ(Measure(0), 50);
}

// What the line breaker measured is what measuring the line again gives: for
// every line of paragraphs with tabs of each kind, spaces and several runs.
TEST_F(LineMeasure, AFreshlyBrokenLineMeasuresAsTheBreakerSaid)
{
    ClearTabs();
    ParaStyle *style = doc->firstPara->style;
    style->hyphenate = 0;
    style->tabs[0] = TabStop{21600, 2, 0, -1};
    style->tabs[1] = TabStop{43200, 3, 0, -1};
    style->tabs[2] = TabStop{64800, 4, 0, -1};
    style->tabs[3] = TabStop{86400, 1, 0, -1};
    doc->tabs.decimalPoint = 0;
    std::string text;
    const char *pieces[] = {"lorem ", "ipsum  ", "\t12,50 ", "dolor", "\tsit ", "amet,", " Wii ", "\tab\t", "x "};
    unsigned seed = 7;
    for (int i = 0; i < 400; i++) {
        seed = seed * 1103515245 + 12345;
        text += pieces[(seed >> 16) % 9];
        if ((seed >> 8) % 37 == 0) text += "\n";
    }
    Build(text);
    for (Paragraph *p = doc->firstPara; p; p = p->next)
        if ((p->length & 3) == 0) AddRun(p, p->length / 2, [](TextStyle &r) { r.softStyle = FS_ALLCAPS; });
    for (int justified = 0; justified < 2; justified++) {
        style->alignment = justified ? ALIGN_JUSTIFY : ALIGN_LEFT;
        for (Paragraph *p = doc->firstPara; p; p = p->next) {
            Location loc{};
            ASSERT_EQ(BlockToLocation(doc, &loc, p->firstBlock, p->firstOffset, p, nullptr), 1);
            for (int n = 0; loc.para; n++) {
                Location start = loc;
                LineNode node{};
                uint16_t stop = 0, pageBreak = 0, justifiable = 0;
                int32_t change = 0;
                const int32_t broken = FormatOneLine(doc, &loc, &start, linetabs, &node, &stop, &change, &pageBreak,
                                                     uint16_t(justified), uint16_t(n == 0), &justifiable, 0);
                ASSERT_NE(broken, FORMAT_NO_MEMORY);
                const std::vector<int32_t> gaps(linetabs, linetabs + LINETABS);
                const int32_t spaces = numspaces_inline;
                // The same bytes measured again, as a line the node knows nothing of.
                start.line = &node;
                node.measuredWidth = -1;
                const bool lastOfParagraph = !loc.para;
                const int32_t measured = LineLength(doc, &start, linetabs, justified, 0, 0, 0);
                ASSERT_EQ(measured, broken) << "paragraph line " << n;
                for (int i = 0; i < LINETABS && gaps[size_t(i)] != -1; i++) {
                    ASSERT_EQ(linetabs[i], gaps[size_t(i)]) << "paragraph line " << n << " gap " << i;
                }
                // The stretchable spaces matter where they stretch: on justified
                // lines that are not their paragraph's last.
                if (justified && !lastOfParagraph) {
                    ASSERT_EQ(numspaces_inline, spaces) << "paragraph line " << n;
                }
            }
        }
    }
}

// Text over several blocks, through runs that change how its letters measure,
// breaks exactly where the next piece would no longer fit: the next letter of
// a word longer than the line, else the next word with the spaces before it.
// Each line is as wide as its letters in the font's table, without its
// trailing spaces.
TEST_F(LineMeasure, LinesBreakWhereTheNextPieceStopsFitting)
{
    for (const char *piece : {"abiWbaaib", "abi Wba  aib ", "a i  W b "}) {
        SCOPED_TRACE(piece);
        TearDown();
        SetUp();
        doc->firstPara->style->hyphenate = 0;
        std::string text;
        while (text.size() < 3 * BLOCK_SIZE) text += piece;
        Build(text);
        Paragraph *p = doc->firstPara;
        ASSERT_NE(p->firstBlock, p->lastBlock);
        for (uint32_t at : {1001u, 4095u, 4100u, 7000u})
            AddRun(p, at, [at](TextStyle &r) { r.softStyle = at % 2 ? FS_ALLCAPS : 0; });
        Location loc{};
        ASSERT_EQ(BlockToLocation(doc, &loc, p->firstBlock, p->firstOffset, p, nullptr), 1);
        std::vector<int32_t> widths, room;
        for (int n = 0; loc.para && n < 1000; n++) {
            LineNode node{};
            uint16_t stop = 0, pageBreak = 0, justifiable = 0;
            int32_t change = 0;
            widths.push_back(FormatOneLine(doc, &loc, nullptr, linetabs, &node, &stop, &change, &pageBreak, 0,
                                           uint16_t(n == 0), &justifiable, 0));
            p->lineCount = uint32_t(int64_t(p->lineCount) + change);
            room.push_back(UPLength100(doc, node.usableWidth, 1));
        }
        // The lines read back with each letter measured in the run now holding it.
        const TFont *font = doc->firstFont;
        const std::string chain = ChainText(doc).substr(0, p->length - 1);
        auto width = [&](uint32_t i) {
            const uint8_t c = uint8_t(chain[i]);
            return int32_t(font->formatWidths[RunAt(p, i)->softStyle & FS_ALLCAPS ? std::toupper(c) : c]);
        };
        struct Line {
            int32_t letters = 0, trailing = 0;
            uint32_t next = 0;   // index of the next line's first byte
        };
        std::vector<Line> lines(1);
        for (uint32_t i = 0; i < chain.size(); i++)
            if (chain[i] == char(CH_LINEEND)) {
                lines.back().next = i + 1;
                lines.emplace_back();
            } else if (chain[i] == ' ') {
                lines.back().trailing += width(i);
            } else {
                lines.back().letters += lines.back().trailing + width(i);
                lines.back().trailing = 0;
            }
        ASSERT_EQ(widths.size(), lines.size());
        ASSERT_GT(lines.size(), 10u);
        for (size_t l = 0; l < lines.size(); l++) {
            EXPECT_EQ(widths[l], lines[l].letters) << "line " << l;
            if (l + 1 == lines.size()) break;
            EXPECT_LE(lines[l].letters, room[l]) << "line " << l;
            int32_t next = width(lines[l].next);
            if (lines[l].trailing > 0)
                for (uint32_t i = lines[l].next + 1; i < chain.size() && chain[i] != ' ' && chain[i] != char(CH_LINEEND); i++)
                    next += width(i);
            EXPECT_GT(lines[l].letters + lines[l].trailing + next, room[l]) << "line " << l;
        }
    }
}

TEST_F(LineMeasure, NextFontStyleSkipsRunsThatMeasureAlike)
{
    Build("abcdefgh");
    TFont *other = AddTestFont(20);
    Paragraph *p = Para(0);
    TextStyle *r0 = p->firstRun;
    TextStyle *r1 = AddRun(p, 1, [](TextStyle &r) { r.softStyle = FS_BOLD; r.colour = 3; });
    TextStyle *r2 = AddRun(p, 2, [](TextStyle &r) { r.softStyle = FS_BOLD | FS_ALLCAPS; });
    TextStyle *r3 = AddRun(p, 3, [&](TextStyle &r) { r.font = other; });
    TextStyle *r4 = AddRun(p, 4, [](TextStyle &r) { r.position = POS_SUBSCRIPT; });
    EXPECT_EQ(NextFontStyle(r0), r2);
    EXPECT_EQ(NextFontStyle(r1), r2);
    EXPECT_EQ(NextFontStyle(r2), r3);
    EXPECT_EQ(NextFontStyle(r3), r4);
    EXPECT_EQ(NextFontStyle(r4), nullptr);
    EXPECT_EQ(NextFontStyle(nullptr), nullptr);
}

TEST_F(LineMeasure, EquivLocationsComparesTheByteOnly)
{
    Build("ab");
    Location a = Expect(1), b = Expect(1);
    b.lineY += 5;
    b.index = 9;
    EXPECT_EQ(EquivLocations(&a, &b), 1);
    EXPECT_EQ(EquivLocations(&a, &expect[0]), 0);
}

struct SpacingCase {
    const char *what;
    uint16_t before, after;
    MUNIT leading;
    int16_t top, bottom, distance;
    uint16_t flags;
    MUNIT above, below;   // first and last line of a paragraph, 1000 MUNIT high
};
const SpacingCase kSpacing[] = {
    {"space before of 3 line heights", 3, 0, 0, -1, -1, 0, 0, 3000, 0},
    {"space before of 5 MUNIT", 5, 0, 0, -1, -1, 0, 0, 5, 0},
    {"space after of 1 line height", 0, 1, 0, -1, -1, 0, 0, 0, 1000},
    {"leading above only", 0, 0, 120, -1, -1, 0, 0, 120, 0},
    {"top line of 2 half points and the distance", 0, 0, 0, 2, -1, 40, BORDER_ON, 340, 40},
    {"bottom line below", 0, 0, 0, -1, 4, 40, BORDER_ON, 40, 640},
    {"distance only with a line, and none", 0, 0, 0, -1, -1, 40, BORDER_ON | BORDER_DISTLINES, 0, 0},
    {"borders off", 0, 0, 0, 2, 2, 40, 0, 0, 0},
};

TEST_F(LineMeasure, SpaceAboveAndBelowLines)
{
    LineNode line{};
    line.height = 1000;
    for (const SpacingCase &c : kSpacing) {
        ParaStyle s{};
        s.spaceBefore = c.before;
        s.spaceAfter = c.after;
        s.leading = c.leading;
        s.border[0] = c.top;
        s.border[1] = c.bottom;
        s.borderDistance = c.distance;
        s.borderFlags = c.flags;
        EXPECT_EQ(GetFirstLineHeight(&s, &line, 1, 0), c.above) << c.what;
        EXPECT_EQ(GetFirstLineHeight(&s, &line, 1, 1), c.above + 1000) << c.what;
        EXPECT_EQ(GetLastLineHeight(&s, &line, 1, 0), c.below) << c.what;
        // Lines inside a paragraph keep only the leading above and nothing below.
        EXPECT_EQ(GetFirstLineHeight(&s, &line, 0, 1), c.leading + 1000) << c.what;
        EXPECT_EQ(GetLastLineHeight(&s, &line, 0, 0), 0u) << c.what;
    }
}

}  // namespace
