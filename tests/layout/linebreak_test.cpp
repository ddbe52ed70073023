// Line breaking read back from the paragraph's bytes, in a fixed-width font
// whose every character is 80 format units (10 pixels at 80 pixels per inch).
#include "engine/prefs.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/linebreak.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/units.h"
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

namespace {

constexpr MUNIT CHAR = 2700;   // one character of the test font, in MUNIT

struct LineBreaking : EngineTest {
    // A fixed-width font and a text width of the given number of characters.
    void SetUpLine(int chars)
    {
        TFont *f = doc->firstFont;
        for (int c = 1; c < 256; c++) f->formatWidths[c] = 80, f->screenWidths[c] = 10;
        f->screenHeight = 10;
        f->screenBaseline = 8;
        f->formatHeight = 80;
        f->formatBaseline = 64;
        ParaStyle *s = doc->firstStyle;
        s->firstIndent = s->leftIndent = s->rightIndent = 0;
        doc->layout.left = 10800;
        doc->layout.right = doc->pageSize.width - doc->layout.left - MUNIT(chars) * CHAR;
    }
    // Breaks the first paragraph line by line; returns its bytes and the widths.
    std::string Break(std::vector<int32_t> *widths = nullptr, std::vector<uint16_t> *spaces = nullptr)
    {
        Paragraph *p = doc->firstPara;
        Location loc = LocationAt(doc, 0);
        loc.page = doc->firstPage;
        for (int guard = 0; loc.para && guard < 200; guard++) {
            LineNode node{};
            uint16_t stop, pageBreak, justifiable;
            int32_t change;
            int32_t w = FormatOneLine(doc, &loc, nullptr, linetabs, &node, &stop, &change, &pageBreak,
                                      p->style->alignment == ALIGN_JUSTIFY, loc.index == 0, &justifiable, 0);
            if (widths) widths->push_back(w);
            if (spaces) spaces->push_back(uint16_t(numspaces_inline));
            p->lineCount = uint32_t(int64_t(p->lineCount) + change);
        }
        std::string text = ChainText(doc);
        return text.substr(0, p->length - 1);
    }
};

struct BreakCase {
    const char *text;
    int chars;
    const char *expected;
};

TEST_F(LineBreaking, WritesBreakBytesWhereLinesEnd)
{
    const BreakCase cases[] = {
        {"one two three", 7, "one two \nthree"},       // trailing spaces stay on their line
        {"averylongword", 5, "avery\nlongw\nord"},     // a word longer than the line splits where it overflows
        {"ab    cd", 4, "ab    \ncd"},
        {"ab\xa0" "cd ef", 4, "ab\xa0" "c\nd ef"},     // the hard space never breaks
        {"a\tb", 10, "a\tb"},
        {"fits exactly", 12, "fits exactly"},
        {"x", 0, "x"},                                 // a line with no width still takes one character
    };
    for (const BreakCase &c : cases) {
        TearDown();
        SetUp();
        SetUpLine(c.chars);
        AppendText(doc, c.text);
        EXPECT_EQ(Break(), c.expected) << c.text;
    }
}

TEST_F(LineBreaking, ReformattingAnUnchangedParagraphRewritesNothingAndStops)
{
    SetUpLine(7);
    AppendText(doc, "one two three four five");
    const std::string once = Break();
    Location loc = LocationAt(doc, 0);
    loc.page = doc->firstPage;
    LineNode node{};
    uint16_t stop = 0, pageBreak, justifiable;
    int32_t change = 0;
    FormatOneLine(doc, &loc, nullptr, linetabs, &node, &stop, &change, &pageBreak, 0, 1, &justifiable, 0);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(change, 0);
    EXPECT_EQ(ChainText(doc).substr(0, once.size()), once);
}

TEST_F(LineBreaking, TrailingSpacesNeitherCountNorStretch)
{
    SetUpLine(8);
    doc->firstStyle->alignment = ALIGN_JUSTIFY;
    AppendText(doc, "aa bb cc dd ee");
    std::vector<int32_t> widths;
    std::vector<uint16_t> spaces;
    EXPECT_EQ(Break(&widths, &spaces), "aa bb cc \ndd ee");
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], 8 * 80);   // "aa bb cc"
    EXPECT_EQ(spaces[0], 2);
    EXPECT_EQ(widths[1], 5 * 80);
}

TEST_F(LineBreaking, TabStopsOfEveryKind)
{
    struct TabCase {
        uint16_t kind;
        const char *text;
        int32_t gap, width;
    };
    const TabCase cases[] = {
        {1, "a\t123", 7 * 80, 11 * 80},   // left: the text starts at the stop
        {2, "a\t123", 4 * 80, 8 * 80},    // right: the text ends at the stop
        {3, "a\t1234", 5 * 80, 10 * 80},  // centre: half of the text each side
        {4, "a\t12,50", 5 * 80, 11 * 80}, // decimal: the digits before the comma end at the stop
    };
    for (const TabCase &c : cases) {
        TearDown();
        SetUp();
        SetUpLine(20);
        doc->tabs.decimalPoint = 0;
        doc->firstStyle->tabs[0] = {8 * CHAR, c.kind, 0, -1};
        AppendText(doc, c.text);
        std::vector<int32_t> widths;
        Break(&widths);
        ASSERT_EQ(widths.size(), 1u) << c.kind;
        EXPECT_EQ(linetabs[0], c.gap) << c.kind;
        EXPECT_EQ(linetabs[1], -1) << c.kind;
        EXPECT_EQ(widths[0], c.width) << c.kind;
        EXPECT_EQ(doc->firstLine->measuredWidth, -1);
    }
}

TEST_F(LineBreaking, TabsPastTheLineEndIt)
{
    SetUpLine(10);
    doc->tabs.distance = 20 * CHAR;   // the default grid lies beyond the line
    AppendText(doc, "ab\tcd");
    EXPECT_EQ(Break(), "ab\t\ncd");
    TearDown();
    SetUp();
    SetUpLine(4);
    AppendText(doc, "abcd\tef");   // the tab starts past the usable width, then fills a line
    EXPECT_EQ(Break(), "abcd\n\t\nef");
}

TEST_F(LineBreaking, FieldsMeasureAsTheirText)
{
    SetUpLine(12);
    AppendText(doc, "page \x18 of \x19");
    std::vector<int32_t> widths;
    EXPECT_EQ(Break(&widths), "page \x18 of \x19");
    EXPECT_EQ(widths[0], (5 + 1 + 4 + 1) * 80);   // "page 1 of 1"
}

TEST_F(LineBreaking, SearchTabTakesTheFirstStopAfterXWithinTheLimit)
{
    ParaStyle s{};
    s.tabs[0] = {5000, 2, 0, -1};
    s.tabs[1] = {9000, 1, 0, -1};
    FoundTab t;
    EXPECT_EQ(SearchTab(&t, 100, &s, 10800, 20000), 1);
    EXPECT_EQ(t.pos, 5000u);
    EXPECT_EQ(SearchTab(&t, 5000, &s, 10800, 20000), 1);
    EXPECT_EQ(t.pos, 9000u);
    EXPECT_EQ(SearchTab(&t, 9000, &s, 10800, 20000), 1);   // past the stops the grid: 10800
    EXPECT_EQ(t.pos, 10800u);
    EXPECT_EQ(SearchTab(&t, 11000, &s, 10800, 20000), 0);  // 21600 lies past the limit
    EXPECT_EQ(SearchTab(&t, 12000, &s, 10800, 30000), 1);
    EXPECT_EQ(t.pos, 21600u);
    EXPECT_EQ(SearchTab(&t, 10, &s, 0, 30000), 1);          // no distance divides by zero
    EXPECT_EQ(t.pos, 5000u);
    ParaStyle none{};
    EXPECT_EQ(SearchTab(&t, 10, &none, 0, 30000), 1);
    EXPECT_GT(t.pos, 10u);
}

}  // namespace

namespace {

TEST_F(LineBreaking, HyphenationBreaksWordsWithASoftBreakOrAtTheirOwnHyphen)
{
    struct Case {
        const char *text;   // UTF-8
        int chars;
        uint8_t breakByte;  // the byte that ends the first line
    };
    const Case cases[] = {
        {"xxxxx rozdělení", 10, CH_HYPHENBREAK},   // between two letters: 13, a hyphen is drawn
        {"xxxxx ab-cdefgh", 10, CH_LINEEND},       // right after the word's own hyphen: 10
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        SetUpLine(c.chars);
        doc->hyphenation = 1;
        Prefs.speller.hyphenByDictionary = 0;
        doc->firstStyle->hyphenate = 1;
        doc->firstPara->style->hyphenate = 1;
        const std::string text = Utf8ToCodePage(c.text);
        AppendText(doc, text);
        std::vector<int32_t> widths;
        const std::string broken = Break(&widths);
        // The first line ends inside the word, with the break byte asked for.
        const size_t end = broken.find_first_of("\n\r");
        ASSERT_NE(end, std::string::npos) << c.text;
        EXPECT_GT(end, text.find(' ') + 1) << c.text;
        EXPECT_EQ(uint8_t(broken[end]), c.breakByte) << c.text;
        EXPECT_LE(widths[0], c.chars * 80) << c.text;
        std::string joined = broken;
        joined.erase(end, 1);
        EXPECT_EQ(joined, text) << c.text;
    }
}


}  // namespace

namespace {

TEST_F(LineBreaking, RaisedTextKeepingItsFontMakesTheLineTaller)
{
    SetUpLine(20);
    AppendText(doc, "base raised");
    auto firstLineHeight = [&] {
        LineNode node{};
        Location loc = LocationAt(doc, 0);
        loc.page = doc->firstPage;
        uint16_t stop, pageBreak, justifiable;
        int32_t change;
        FormatOneLine(doc, &loc, nullptr, linetabs, &node, &stop, &change, &pageBreak, 0, 1, &justifiable, 0);
        return node.height;
    };
    const MUNIT plain = firstLineHeight();
    doc->indexSettings.shiftOnly = 1;
    Location at = LocationAt(doc, 5);
    auto *raised = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
    raised->position = POS_SUPERSCRIPT;
    AddNewTextStyle(doc, &at, raised, 1);
    const int32_t k = doc->firstFont->screenHeight / 3 + 1;   // a third of the font's height and a pixel
    EXPECT_EQ(firstLineHeight(), plain + MUNIT(k) * 300);      // 300 MUNIT a pixel at 72 per inch
}

TEST_F(LineBreaking, AnOldBreakByteLendsTheLineNoHeight)
{
    // A soft break left at the line's start in a tall run: the line holds only
    // "cd" of the normal font, and is as high as formatting afresh makes it.
    SetUpLine(20);
    AppendText(doc, "\ncd");
    LineNode plain{}, node{};
    uint16_t stop, pageBreak, justifiable;
    int32_t change;
    Location loc = LocationAt(doc, 1);
    loc.page = doc->firstPage;
    FormatOneLine(doc, &loc, nullptr, linetabs, &plain, &stop, &change, &pageBreak, 0, 0, &justifiable, 0);
    auto *tall = static_cast<TFont *>(InitStructure(KIND_TFONT, doc->firstFont));
    LinkTail(doc->firstFont, doc->lastFont, tall);
    tall->screenFont = tall->scaledFont = tall->savedFont = nullptr;
    tall->useCount = 0;
    tall->screenHeight = 30;
    tall->screenBaseline = 24;
    SetTFontName(tall, "Tall.font");
    Location at = LocationAt(doc, 1);
    auto *normal = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
    AddNewTextStyle(doc, &at, normal, 1);   // "cd" keeps the normal font
    DropFont(doc, doc->firstPara->firstRun->font);
    doc->firstPara->firstRun->font = tall;  // the old break byte takes the tall one
    UseFont(tall);
    loc = LocationAt(doc, 0);
    loc.page = doc->firstPage;
    FormatOneLine(doc, &loc, nullptr, linetabs, &node, &stop, &change, &pageBreak, 0, 1, &justifiable, 0);
    EXPECT_EQ(ChainText(doc).substr(0, 2), "cd");
    EXPECT_EQ(node.height, plain.height);
    EXPECT_EQ(node.baseline, plain.baseline);
}

}  // namespace

namespace {

TEST_F(LineBreaking, FramesBesideTheLineTakeTheirRoom)
{
    // The page: width W, margins 10800 each side; the line at y 30000 with no indents.
    ParaStyle *s = doc->firstStyle;
    s->firstIndent = s->leftIndent = s->rightIndent = 0;
    doc->layout.left = doc->layout.right = 10800;
    const MUNIT W = doc->pageSize.width;
    struct Case {
        uint16_t flow;
        MUNIT x, width;
        MUNIT left, usable;   // expected
    };
    const Case cases[] = {
        {0, 50000, 20000, 0, W - 21600},                          // no flow: nothing changes
        {1, 100000, 20000, 0, 100000 - 1000 - 10800},              // text on the left of the frame
        {2, 20000, 30000, 20000 + 30000 + 1000 - 10800, W - (20000 + 30000 + 1000) - 10800},
        {3, 50000, 20000, 0, 0},                                   // no text beside: blocked
        {4, 20000, 30000, 20000 + 30000 + 1000 - 10800, W - (20000 + 30000 + 1000) - 10800},  // left half: text right
        {4, W - 40000, 30000, 0, W - 40000 - 1000 - 10800},         // right half: text left
    };
    for (const Case &c : cases) {
        auto *f = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
        f->x = c.x;
        f->width = c.width;
        f->y = 20000;
        f->height = 20000;
        f->distance = 1000;
        f->flow = c.flow;
        doc->firstPage->firstFrame = doc->firstPage->lastFrame = f;
        Location loc = LocationAt(doc, 0);
        loc.page = doc->firstPage;
        loc.lineY = 30000;
        LineNode node{};
        GetHLineNode(doc, &loc, &node, 1, 0);
        EXPECT_EQ(node.leftOffset, c.left) << "flow " << c.flow << " at " << c.x;
        EXPECT_EQ(node.usableWidth, c.usable) << "flow " << c.flow << " at " << c.x;
        loc.lineY = 60000;   // below the frame and its distance: the full width
        GetHLineNode(doc, &loc, &node, 1, 0);
        EXPECT_EQ(node.usableWidth, W - 21600) << "flow " << c.flow;
        doc->firstPage->firstFrame = doc->firstPage->lastFrame = nullptr;
        FreeStructure(KIND_FRAME, f);
    }
}

}  // namespace

namespace {

// No line end follows another inside a paragraph, and none starts it: every line
// holds at least one byte of text.
::testing::AssertionResult NoEmptyLines(Document *doc)
{
    long pos = 0;
    for (const Paragraph *p = doc->firstPara; p; pos += p->length, p = p->next) {
        const std::string bytes = ChainText(doc).substr(size_t(pos), p->length);
        for (size_t i = 0; i < bytes.size(); i++)
            if (ENDLINE(uint8_t(bytes[i])) && (i == 0 ? bytes.size() > 1 : ENDLINE(uint8_t(bytes[i - 1]))))
                return ::testing::AssertionFailure() << "an empty line at byte " << pos + long(i);
    }
    return ::testing::AssertionSuccess();
}

TEST_F(LineBreaking, ATabWithNoRoomForItStillTakesALine)
{
    // A column narrower than a tab's first format unit: the tab stands alone on
    // its line as any character wider than the line does.
    struct Case {
        const char *text, *expected;
    };
    const Case cases[] = {
        {"\tab", "\t\na\nb"},
        {"a\tb", "a\n\t\nb"},
        {"\t\t", "\t\n\t"},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        SetUpLine(0);
        doc->layout.right -= 20;   // 20 MUNIT of column
        AppendText(doc, c.text);
        EXPECT_EQ(Break(), c.expected) << c.text;
    }
}


}  // namespace

namespace {

// Lines broken by the formatter in the fonts the program drawer ships.
struct ShippedFontLines : EngineTest {
    // A text column of the given width, with no indents.
    void Column(MUNIT width)
    {
        ParaStyle *s = doc->firstStyle;
        s->firstIndent = s->leftIndent = s->rightIndent = 0;
        doc->layout.left = 10800;
        doc->layout.right = doc->pageSize.width - doc->layout.left - width;
    }
    // A text column just wider than the given text in the document's font.
    void ColumnFor(const char *text)
    {
        TFont *font = GetStyleFont(doc, doc->firstPara->firstRun);
        ASSERT_STRNE(font->name, "topaz.font") << "the drawer's fonts are found";
        Column(PULength100(doc, int16_t(TFontFormatLength(font, text, -1, 0) + 8), 1));
    }
    // A run in the font of the given name and size from byte pos on.
    void FontFrom(long pos, const char *name, uint16_t size)
    {
        TextAttr attr{const_cast<char *>(name), size, 0, 0};
        TFont *font = AddNewTFont(doc, doc->lastFont, &attr);
        ASSERT_NE(font, nullptr) << name;
        Location at = LocationAt(doc, pos);
        auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
        run->font = font;
        AddNewTextStyle(doc, &at, run, 1);
    }
    std::vector<MUNIT> Heights() const
    {
        std::vector<MUNIT> h;
        for (const LineNode *l = doc->firstLine; l; l = l->next) h.push_back(l->height);
        return h;
    }
};

TEST_F(ShippedFontLines, ALineStartingOnARunsFirstByteMeasuresInThatRun)
{
    // Locations may keep the run that ends just before their byte, as typing
    // continues in it; the line starting there must not take its font.
    const std::string first = "Tall words here ";
    AppendText(doc, first + "small words follow");
    FontFrom(0, "Times.font", 24);
    TFont *tall = GetStyleFont(doc, RunAt(doc->firstPara, 0));
    Column(PULength100(doc, int16_t(TFontFormatLength(tall, first.c_str(), -1, 0) + 8), 1));
    FontFrom(long(first.size()), "Helvetica.font", 10);
    ASSERT_EQ(FormatWholeText(doc), 1);
    ASSERT_EQ(ChainText(doc).substr(0, first.size() + 1), first + "\n");
    const LineNode fresh = *doc->firstLine->next;
    Location at = LocationAt(doc, long(first.size()) + 1);
    ASSERT_NE(at.run->prev, nullptr);
    at.run = at.run->prev;   // the tall run, ending in front of the line
    at.line = doc->firstLine->next;
    LineNode node{};
    uint16_t stop, pageBreak, justifiable;
    int32_t change;
    const int32_t width =
        FormatOneLine(doc, &at, nullptr, linetabs, &node, &stop, &change, &pageBreak, 0, 0, &justifiable, 0);
    EXPECT_EQ(node.height, fresh.height);
    EXPECT_EQ(node.baseline, fresh.baseline);
    EXPECT_EQ(width, fresh.measuredWidth);
}

TEST_F(ShippedFontLines, ALineTakesTheHeightOfItsOwnTextOnly)
{
    const std::string first = "small words here ";
    ColumnFor(first.c_str());
    AppendText(doc, first + "Tall and small again");
    ASSERT_EQ(FormatWholeText(doc), 1);
    const MUNIT plain = doc->firstLine->height;
    FontFrom(long(first.size()), "Times.font", 24);   // "Tall" and all after it
    ASSERT_EQ(FormatWholeText(doc), 1);
    const std::string text = ChainText(doc);
    ASSERT_EQ(text.substr(0, first.size() + 1), first + "\n") << "the tall word starts the second line";
    const std::vector<MUNIT> h = Heights();
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(h[0], plain);
    EXPECT_GT(h[1], plain);
    // Formatting again, over the break bytes now in place, changes nothing.
    ASSERT_EQ(FormatWholeText(doc), 1);
    EXPECT_EQ(Heights(), h);
    EXPECT_EQ(ChainText(doc), text);
}

}  // namespace

namespace {

TEST_F(LineBreaking, ASplitAfterALinesLastCharacterLeavesNoEmptyLine)
{
    // The soft break left behind the split point would otherwise stay as a line
    // of its own at the old paragraph's end.
    struct Case {
        const char *text;
        int chars;
        long split;
        const char *expected;   // the whole text, paragraph ends included
    };
    const Case cases[] = {
        {"ab", 0, 1, "a\nb\n"},               // characters alone on lines with no room
        {"\tb", 0, 1, "\t\nb\n"},             // a tab alone
        {"ab\tcd", 10, 3, "ab\t\ncd\n"},      // a tab that ends its line
        {"one two", 4, 4, "one \ntwo\n"},     // trailing spaces
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        SetUpLine(c.chars);
        doc->tabs.distance = 20 * CHAR;
        AppendText(doc, c.text);
        ASSERT_EQ(FormatWholeText(doc), 1);
        // The split point: character c.split of the text, past the soft breaks.
        const std::string broken = ChainText(doc);
        long pos = 0;
        for (long chars = 0; chars < c.split || ENDLINE(uint8_t(broken[size_t(pos)])); pos++)
            if (!ENDLINE(uint8_t(broken[size_t(pos)]))) chars++;
        const Location at = LocationAt(doc, pos);
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], at.block, at.offset, nullptr, nullptr), 1);
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1) << c.text;
        EXPECT_EQ(ChainText(doc), c.expected) << c.text;
        ASSERT_EQ(FormatWholeText(doc), 1);
        EXPECT_EQ(ChainText(doc), c.expected) << c.text << ", formatted again";
    }
}

}  // namespace

namespace {

// The paragraphs of a text without the soft breaks formatting wrote.
std::vector<std::string> ParagraphTexts(Document *doc)
{
    std::vector<std::string> paras;
    const std::string text = ChainText(doc);
    long pos = 0;
    for (const Paragraph *p = doc->firstPara; p; pos += p->length, p = p->next) {
        std::string t;
        for (uint32_t i = 0; i + 1 < p->length; i++)
            if (!ENDLINE(uint8_t(text[size_t(pos + i)]))) t += text[size_t(pos + i)];
        paras.push_back(t);
    }
    return paras;
}

TEST_F(ShippedFontLines, ASplitAnywhereLeavesWhatFormattingAfreshGives)
{
    // A half-inch column between the default indents, so that first lines have
    // no room at all, hyphenation on, and tabs.
    const std::string text = Utf8ToCodePage("a\trozdělení textu\tformátování a zpravodajství");
    for (long split = 0; split < long(text.size()); split++) {
        auto setUp = [](Document *d) {
            d->hyphenation = 1;
            Prefs.speller.hyphenByDictionary = 0;
            d->layout.right = d->pageSize.width - d->layout.left - 10800 - d->firstStyle->leftIndent -
                              d->firstStyle->rightIndent;
        };
        setUp(doc);
        AppendText(doc, text);
        ASSERT_EQ(FormatWholeText(doc), 1);
        const std::string broken = ChainText(doc);
        long pos = 0;
        for (long chars = 0; chars < split || ENDLINE(uint8_t(broken[size_t(pos)])); pos++)
            if (!ENDLINE(uint8_t(broken[size_t(pos)]))) chars++;
        const Location at = LocationAt(doc, pos);
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], at.block, at.offset, nullptr, nullptr), 1);
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1);
        const std::string incremental = ChainText(doc);

        // The same two paragraphs typed into a new document and formatted once.
        const std::vector<std::string> paras = ParagraphTexts(doc);
        ASSERT_EQ(paras.size(), 2u);
        Document *fresh = InitDocObjects();
        ASSERT_NE(fresh, nullptr);
        setUp(fresh);
        AppendText(fresh, paras[0] + paras[1]);
        Location end = LocationAt(fresh, long(paras[0].size()));
        ASSERT_EQ(SplitParagraph(fresh, &end, nullptr, 0, 0, 0), 1);
        ASSERT_EQ(FormatWholeText(fresh), 1);
        EXPECT_EQ(incremental, ChainText(fresh)) << "split at " << split;
        CloseDocObjects(fresh);
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
    }
}

}  // namespace

namespace {

TEST_F(ShippedFontLines, FormattingAgainOverItsOwnBreaksChangesNothing)
{
    // One long word: its lines hyphenate the same whether the soft breaks of an
    // earlier pass lie ahead in the word or not.
    const struct {
        const char *word;
        size_t length;
    } cases[] = {
        {"nejneobhospodarovavatelnejsimi", 30},
        {"nejneobhospodarovavatelnejsimi", 200},   // longer than a word the engine is offered
        {"rozdelovani", 40},
        {"zpravodajstvi", 200},
    };
    for (const auto &c : cases) {
        TearDown();
        SetUp();
        ColumnFor("nnnnnnnnnnnn");   // twelve letters of the monospaced default font
        doc->hyphenation = 1;
        Prefs.speller.hyphenByDictionary = 0;
        doc->firstStyle->hyphenate = 1;
        std::string text;
        while (text.size() < c.length) text += c.word;
        text.resize(c.length);
        AppendText(doc, text);
        ASSERT_EQ(FormatWholeText(doc), 1);
        const std::string once = ChainText(doc);
        if (c.length < 65) {
            EXPECT_NE(once.find('\r'), std::string::npos) << c.word << ": the word hyphenates";
        }
        ASSERT_EQ(FormatWholeText(doc), 1);
        EXPECT_EQ(ChainText(doc), once) << c.word << " " << c.length;
    }
}

TEST_F(ShippedFontLines, ColumnsWithNoRoomFormatToOneCharacterALine)
{
    // A page set up narrower than its margins, and a frame beside which no text
    // goes: formatting ends, and no line is left empty.
    Column(30);
    AppendText(doc, "\tab\tc d\t");
    Location end = LocationAt(doc, long(ChainText(doc).size()) - 1);
    ASSERT_EQ(SplitParagraph(doc, &end, nullptr, 0, 0, 0), 1);
    AppendText(doc, "\t\tx");
    ASSERT_EQ(FormatWholeText(doc), 1);
    EXPECT_TRUE(NoEmptyLines(doc));
    EXPECT_EQ(doc->firstPara->lineCount, 8u);

    ColumnFor("a column of thirty characters.");
    auto *f = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
    f->y = 0;
    f->height = doc->pageSize.height;
    f->width = 1000;
    f->flow = 3;
    doc->firstPage->firstFrame = doc->firstPage->lastFrame = f;
    ASSERT_EQ(FormatWholeText(doc), 1);
    EXPECT_TRUE(NoEmptyLines(doc));
    EXPECT_EQ(doc->firstPara->lineCount, 8u);
    doc->firstPage->firstFrame = doc->firstPage->lastFrame = nullptr;
    FreeStructure(KIND_FRAME, f);
}

}  // namespace
