/*
 * Checks the RTF reader from its smallest parts up to whole files. The first tests call the word
 * scanner, the unit conversions and the font table directly. The others write a string of RTF to
 * disk, load it into the fixture's document and compare paragraphs, runs, styles, page setup and
 * reported messages. Tests that load many inputs close the document and make a new one for each,
 * so nothing carries over. The last test repeats one load with a different allocation failing each
 * time.
 */
#include <climits>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "files/rtf.h"
#include "layout/format.h"
#include "tests/files/reader_fixture.h"

namespace {

struct RtfReader : ReaderTest {
    // Reads the RTF text; the reader's result.
    int Load(const std::string &rtf, int close = 0)
    {
        // The reader takes no path: it finds the file through the document, so the file must be
        // put in place before the load.
        PutFile(doc, rtf, "in.rtf");
        return LoadDiskRTF(doc, close);
    }
    // Every paragraph lies where the block chain holds it, in order.
    void ExpectWholeText()
    {
        // The paragraphs are joined and compared with the raw block chain, so a gap, an overlap or
        // a wrong order shows as a difference. The last page must also end on the document's own
        // last paragraph and line.
        std::string joined;
        for (const std::string &p : Paragraphs(doc)) joined += p;
        EXPECT_EQ(joined, ChainText(doc));
        EXPECT_EQ(doc->lastPage->lastPara, doc->lastPara);
        EXPECT_EQ(doc->lastPage->lastLine, doc->lastLine);
    }
};

TEST(RtfTokenizer, ScansWordsAndBoundsWhatIsTooLong)
{
    // Here consumed counts letters, sign and digits but not the delimiter, while digits leaves out
    // the sign: "li-720" consumes 6 and has 3 digits. A word too long for the buffer comes back
    // empty, and a number too large is held at INT32_MAX.
    struct Case { std::string text; int consumed; const char *word; int32_t param; int digits; };
    const std::string longWord(40, 'a');
    const Case cases[] = {
        {"par Hello", 3, "par", 0, 0},
        {"fs24Text", 4, "fs", 24, 2},
        {"li-720\\fi", 6, "li", -720, 3},
        {"b0}", 2, "b", 0, 1},
        {"ul-x", 2, "ul", 0, 0},               // a minus without digits is not the parameter
        {longWord + "12 x", 42, "", 12, 2},    // consumed, so a reader moves past it
        {"sl99999999999999 ", 16, "sl", INT32_MAX, 14},
    };
    for (const Case &c : cases) {
        // The outputs start with values no case expects, so a scan that leaves one of them unset
        // fails.
        char word[32] = "x";
        int32_t param = -1;
        int digits = -1;
        EXPECT_EQ(Nacti_dalsi_prikaz(c.text.data(), c.text.data() + c.text.size(), word, &param, &digits),
                  c.consumed) << c.text;
        EXPECT_STREQ(word, c.word) << c.text;
        EXPECT_EQ(param, c.param) << c.text;
        EXPECT_EQ(digits, c.digits) << c.text;
    }
}

TEST(RtfUnits, ConvertTwipsAndFontSizes)
{
    // One twip is 15 units: 1440 * 15 = 21600. Values below 0 or above 99420 give 0 and are not
    // held to the nearest limit.
    EXPECT_EQ(Prepocti_TWIPStoMUNIT(1440), 21600u);
    EXPECT_EQ(Prepocti_TWIPStoMUNIT(99420), 1491300u);
    EXPECT_EQ(Prepocti_TWIPStoMUNIT(99421), 0u);
    EXPECT_EQ(Prepocti_TWIPStoMUNIT(-1), 0u);
    // The factor 11560 stands for 1.156. With 0 as second argument the size is multiplied, 10 *
    // 1.156 = 11.56; with 1 it is divided, 12 / 1.156 = 10.38. Both are rounded to the nearest
    // whole size.
    Prefs.file.RtfSizeFactor = 11560;
    EXPECT_EQ(Prepocti_velikost_fontu(10, 0), 12);   // 11.56
    EXPECT_EQ(Prepocti_velikost_fontu(12, 1), 10);   // 10.38
}

TEST_F(RtfReader, ReadsParagraphsAndPageBreaks)
{
    // A \page ends its paragraph with a form feed in place of the line end, and "Last", which has
    // no \par, still gets a line end. The font name must not turn up in the text.
    ASSERT_EQ(Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Hello\\par World\\page Last}"), 1);
    EXPECT_EQ(Paragraphs(doc), (std::vector<std::string>{"Hello\n", "World\f", "Last\n"}));
    EXPECT_TRUE(readerMessages.empty());
    ExpectWholeText();
    EXPECT_EQ(doc->saved, 0u);
    EXPECT_EQ(FormatWholeText(doc), 1);
}

TEST_F(RtfReader, LongTextFillsBlocksToTheirLoadLimit)
{
    // One paragraph of 10001 bytes, counting its line end, has to run across block borders. The
    // limit on each block and the count of exactly three together show that blocks are neither
    // overfilled nor left mostly empty.
    const std::string text(10000, 'x');
    ASSERT_EQ(Load("{\\rtf1 " + text + "\\par}"), 1);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{text + "\n"});
    int blocks = 0;
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next, blocks++) EXPECT_LE(UsedBytes(b), BLOCK_LOAD_USED);
    EXPECT_EQ(blocks, 3);
    ExpectWholeText();
}

TEST_F(RtfReader, RefusesDamagedFilesWithTheirMessage)
{
    // Sixteen groups inside the outer one make 17 levels, which still load. The case with 17
    // inside makes 18 and is refused with message 2121.
    const std::string deep16 = std::string(16, '{') + "x" + std::string(16, '}');
    // A message of 0 marks a text that must load without any report.
    struct Case { std::string rtf; int message; };
    const Case cases[] = {
        {"{\\RTF1 x}", 2120},
        {"{ \\rtf1 x}", 2120},
        {"plain text here", 2120},
        {"{\\rtf1 {open", 2122},
        {"{\\rtf1 x\\pict y}", 2122},
        {"{\\rtf1 x\\header y}", 2122},
        {"{\\rtf1{\\f0\\stylesheet}}", 2122},
        {"{\\rtf1{\\stylesheet{\\b\\s1 a;}}}", 2122},
        {"{\\rtf1 " + std::string(17, '{') + "x" + std::string(17, '}') + "}", 2121},
        {"{\\rtf1 {\\info {\\title never closed}", 2122},
        {"{\\rtf1 " + deep16 + "}", 0},
        {"{\\rtf", 2122},
        {"{\\rt", 0},   // four bytes or less: an empty document
    };
    for (const Case &c : cases) {
        // Messages and document are both renewed, since a refused load leaves its message and
        // whatever text it had read.
        readerMessages.clear();
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(Load(c.rtf), c.message ? 0 : 1) << c.rtf;
        if (c.message) {
            EXPECT_EQ(readerMessages, std::vector<std::string>{GS(c.message)}) << c.rtf;
        } else {
            EXPECT_TRUE(readerMessages.empty()) << c.rtf;
        }
        // With close at 0 the document survives a refused load, so it must be consistent after
        // failures as well as successes.
        ExpectWholeText();
        for (const std::string &p : Paragraphs(doc)) EXPECT_TRUE(p.back() == '\n' || p.back() == '\f') << c.rtf;
    }
}

TEST_F(RtfReader, PassesOverWhatItDoesNotUnderstand)
{
    // The word is longer than the scanner's buffer, so it has to be passed over together with its
    // number, leaving no stray q or 9 in the text.
    const std::string longWord = "\\" + std::string(40, 'q') + "99";
    // An unknown word is dropped but the text of its group stays, which gives "kept". The escape
    // \'zz has no hex digits, so only its mark goes and "zz" remains. The counts after \bin cover
    // raw braces: four are skipped in the first group and three in the second, and the next brace
    // closes the group. Counting them as groups would lose "e" and "f".
    ASSERT_EQ(Load("{\\rtf1 {\\*\\generator Writer;}{\\unknownword kept}" + longWord +
                   " a\\-b\\:c\\'zzd{\\info{\\title T}}{\\colortbl;\\red0;}"
                   "{\\*\\bin4 {{{{}e{\\pict\\bin3 }}}}f\\par}"),
              1);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"keptabczzdef\n"});
}

// A word after a closed group starts no group: it neither skips the outer group nor opens
// a header at the outer level.
TEST_F(RtfReader, AWordAfterAnEmptyGroupBelongsToTheGroupOutside)
{
    // In the first case the brace after \g closes the outer group, so "W" lies behind the end of
    // the document and is not read. A refused text still leaves one empty paragraph.
    struct Case { std::string rtf; int result; std::vector<std::string> paragraphs; int message; };
    const Case cases[] = {
        {"{\\rtf{\\*}\\g}W}}", 1, {"\n"}, 0},
        {"{\\rtf1{\\*}\\info x}", 1, {"x\n"}, 0},
        {"{\\rtf1{}\\pict y}", 0, {"\n"}, 2122},
        {"{\\rtf1{\\*}\\header y}", 0, {"\n"}, 2122},
    };
    for (const Case &c : cases) {
        readerMessages.clear();
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(Load(c.rtf), c.result) << c.rtf;
        EXPECT_EQ(Paragraphs(doc), c.paragraphs) << c.rtf;
        EXPECT_EQ(readerMessages, c.message ? std::vector<std::string>{GS(c.message)} : std::vector<std::string>{})
            << c.rtf;
        EXPECT_EQ(doc->header.switchedOn, 0) << c.rtf;
        ExpectWholeText();
    }
}

TEST_F(RtfReader, EscapesAndSpecialCharacters)
{
    // Characters without a counterpart are replaced by plain ones: \~ and \line become spaces, \_
    // and \emdash hyphens, \cell a tab. Date, time and the page words become the single control
    // bytes 0x16 to 0x19, and \row supplies the line end.
    ASSERT_EQ(Load("{\\rtf1 a\\~b\\_c\\{\\}\\\\\\emdash\\bullet\\lquote\\rdblquote\\tab\\cell\\line "
                   "\\chdate\\chtime\\chpgn\\chpgc\\emspace\\row}"),
              1);
    const std::string want = std::string("a b-c{}\\-\xb7'\"\t\t ") + "\x16\x17\x18\x19\xa0\n";
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{want});
}

TEST_F(RtfReader, CzechFromTheWindowsCodePage)
{
    Prefs.file.ImportCodePage = 3;
    // \u is not among the words read, so its fallback byte is the text.
    ASSERT_EQ(Load("{\\rtf1\\ansi\\ansicpg1250\\uc1 \\'e8\\u345\\'f8\\'c8{\\b \\'e1}\\par}"), 1);
    // The bytes e8, f8, c8 and e1 are stored as c3, d2, e3 and c1. The bold group around the last
    // one changes its format, not its conversion.
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"\xc3\xd2\xe3\xc1\n"});
}

TEST_F(RtfReader, CharacterFormatsMakeRunsAndGroupsRestoreThem)
{
    // Sizes in \fs are half points, so \fs24 is 12 points and 12 * 1.156 = 13.87 gives 14. The
    // tiny \fs2 would come out near 1 and is held to 4.
    Prefs.file.RtfSizeFactor = 11560;
    // Each letter is meant to start one run. Closing the two groups drops bold, italic and
    // underline before "d", and \b\b0 cancels itself out without leaving an empty run before "e".
    ASSERT_EQ(Load("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\froman{\\*\\panose 02}Times New Roman;}}"
                   "\\f0\\fs24 a{\\b b{\\i\\ul c}}\\super d\\nosupersub\\b\\b0 e\\f1\\fs21 f\\fs2 g\\caps h\\plain i\\par}"),
              1);
    Paragraph *p = doc->firstPara;
    struct Want { uint32_t start; uint16_t soft, pos; const char *font; uint16_t size; };
    const Want want[] = {
        {0, 0, 0, "Helvetica.font", 14},
        {1, FS_BOLD, 0, "Helvetica.font", 14},
        {2, FS_BOLD | FS_ITALIC | FS_UNDERLINE, 0, "Helvetica.font", 14},
        {3, 0, POS_SUPERSCRIPT, "Helvetica.font", 14},
        {4, 0, 0, "Helvetica.font", 14},
        {5, 0, 0, "Times.font", 12},
        {6, 0, 0, "Times.font", 4},
        {7, FS_ALLCAPS, 0, "Times.font", 4},
        {8, 0, 0, "Helvetica.font", 14},   // plain: the default font, 12 points
    };
    int i = 0;
    for (TextStyle *r = p->firstRun; r; r = r->next, i++) {
        // An extra run must stop the test here, before the table is read past its end; a missing
        // one is caught by the count after the loop.
        ASSERT_LT(i, int(std::size(want)));
        EXPECT_EQ(r->start, want[i].start) << i;
        EXPECT_EQ(r->softStyle, want[i].soft) << i;
        EXPECT_EQ(r->position, want[i].pos) << i;
        EXPECT_STREQ(r->font->name, want[i].font) << i;
        EXPECT_EQ(r->font->desc.ysize, want[i].size) << i;
    }
    EXPECT_EQ(i, int(std::size(want)));
    // Fonts loaded on the way but used by no run or style must not stay in the document's list.
    for (TFont *f = doc->firstFont; f; f = f->next) EXPECT_GT(f->useCount, 0u) << f->name;
}

TEST_F(RtfReader, FontNamesAreMappedAndBounded)
{
    // The second name is too long and the third already carries a font ending in capitals. Font 50
    // is used in the text though only its table entry speaks of it.
    ASSERT_EQ(Load("{\\rtf1{\\fonttbl{\\f0 Courier New;}{\\f1 Some Extremely Long Family Name Here;}"
                   "{\\f2 ExtraFace.FONT;}{\\f50 Fifty;}}\\f0 a\\f1 b\\f2 c\\f50 d\\par}"),
              1);
    TextStyle *r = doc->firstPara->firstRun;
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->font->name, "Courier.font");
    // Names no face serves, cut to 26 letters or not, fall back to one font.
    ASSERT_NE(r = r->next, nullptr);
    // The letters b, c and d share this run: two names fall back to the same font, and the third
    // change of font has no effect.
    EXPECT_EQ(r->start, 1u);
    EXPECT_STREQ(r->font->name, "topaz.font");
    EXPECT_EQ(r->next, nullptr) << "font 50 is not in the table: the run keeps the font before";
}

TEST(RtfImportTable, MapsPairsInOrderWithAWildcard)
{
    const std::string path = ::testing::TempDir() + "/qve-rtf-import";
    {
        // The inner block closes the stream, so the whole table is on disk before it is read.
        std::ofstream out(path, std::ios::binary);
        // Split at commas, CR and LF, this gives the pairs Arial to Helvetica, empty to empty,
        // NoMap to empty and * to Times.
        out << "Arial,Helvetica\r\n\nNoMap,\n*,Times\n";
    }
    int32_t size = 0;
    char *table = Nacti_tabulku_fontu(path.c_str(), &size);
    ASSERT_NE(table, nullptr);
    // CR and LF each end a name: the empty names pair up with each other.
    EXPECT_STREQ(Konverze_fontu("ARIAL", table, size), "Helvetica");
    EXPECT_EQ(Konverze_fontu("NoMap", table, size), nullptr) << "an empty target maps to nothing";
    // The wildcard stands last, so it serves only names that no earlier pair has matched. NoMap
    // and the empty name match before it and get nothing.
    EXPECT_STREQ(Konverze_fontu("Other", table, size), "Times");
    EXPECT_EQ(Konverze_fontu("", table, size), nullptr);
    // The table is released with the size its reader returned, so the two have to be kept
    // together.
    Uvolni_tabulku_fontu(table, size);
    EXPECT_EQ(Nacti_tabulku_fontu((path + ".missing").c_str(), &size), nullptr);
    std::filesystem::remove(path);
}

TEST_F(RtfReader, ParagraphFormats)
{
    // The first paragraph gives its tab stops out of order and sets \tqr before only one of them.
    // The second replaces the format after \pard, and the third has nothing but a first line
    // pulled far to the left.
    ASSERT_EQ(Load("{\\rtf1\\paperw12240\\paperh15840\\margl1440\\margr1440"
                   "\\pard\\qc\\li720\\fi-360\\ri360\\sb120\\sa2000\\sl360\\slmult1\\tqr\\tx2880\\tx720\\tb1440 a\\tqr b\\par"
                   "\\pard\\qj\\sl-300\\hyphpar0\\box\\brdrs\\brsp80\\brsp40\\brdrbtw c\\par"
                   "\\pard\\fi-2000 d\\par}"),
              1);
    const ParaStyle *a = doc->firstPara->style;
    EXPECT_EQ(a->alignment, uint32_t(ALIGN_CENTRE));
    EXPECT_EQ(a->leftIndent, 10800u);
    // The first indent is stored from the margin, not from the left indent: (720 - 360) * 15 =
    // 5400. That is why \fi-2000 without a left indent ends at 0 in the third paragraph.
    EXPECT_EQ(a->firstIndent, 5400u);
    EXPECT_EQ(a->rightIndent, 5400u);
    EXPECT_EQ(a->spaceBefore, 1800);
    EXPECT_EQ(a->spaceAfter, 21600);   // held to 1440 twips
    // With \slmult1 the 360 picks a relative spacing. The negative \sl-300 in the next paragraph
    // means an exact height, 300 * 15 = 4500.
    EXPECT_EQ(a->spacing, 1u);
    EXPECT_EQ(a->fixedHeight, 0);
    EXPECT_EQ(a->tabs[0].tabPos, 10800u);
    EXPECT_EQ(a->tabs[0].tabKind, 1);
    // Stops are sorted by position, and \tqr counts for the next \tx only: 2880 is kind 2, while
    // 720, read after it, is back to kind 1.
    EXPECT_EQ(a->tabs[1].tabPos, 43200u);
    EXPECT_EQ(a->tabs[1].tabKind, 2);
    // The vertical line from \tb1440 has its own position and width in the entry, apart from the
    // tab stop beside it. A width of -1 marks an entry without a line.
    EXPECT_EQ(a->tabs[0].linePos, 21600u);
    EXPECT_EQ(a->tabs[0].lineWidth, 2);
    EXPECT_EQ(a->tabs[1].lineWidth, -1);
    EXPECT_EQ(Paragraphs(doc)[0], "a\tb\n") << "tqr after text is a tab";

    const ParaStyle *c = doc->firstPara->next->style;
    EXPECT_EQ(c->alignment, uint32_t(ALIGN_JUSTIFY));
    EXPECT_EQ(c->fixedHeight, 1);
    EXPECT_EQ(c->lineHeight, 4500u);
    EXPECT_EQ(c->hyphenate, 0);
    for (int16_t b : c->border) EXPECT_EQ(b, 2);
    // This is the 80 twips of the first \brsp; the 40 that follows does not replace it.
    EXPECT_EQ(c->borderDistance, 1200);
    EXPECT_EQ(c->borderFlags, BORDER_ON | BORDER_THICKER | BORDER_DISTLINES);
    EXPECT_EQ(c->tabs[0].tabKind, 0) << "pard clears the tab stops";

    EXPECT_EQ(doc->firstPara->next->next->style->firstIndent, 0u) << "a first line left of the margin";
}

TEST_F(RtfReader, PageSetupBeforeTheFirstText)
{
    struct Case { std::string words; MUNIT width, height; uint32_t format; MUNIT left, top; };
    // Sizes known as a paper get its format, others count as user paper. \landscape neither turns
    // the page nor sets the flag, and a width of 1000 twips, 15000 units, is raised to 21600.
    const Case cases[] = {
        {"\\paperw11906\\paperh16838\\margl1134\\margt1417", 178590, 252570, PAPER_USER, 17010, 21255},
        {"\\paperw12240\\paperh15840\\landscape", 183600, 237600, PAPER_LETTER, Prefs.pageLayout.left,
         Prefs.pageLayout.top},
        {"\\paperw1000\\paperh15840", 21600, 237600, PAPER_USER, 10800, Prefs.pageLayout.top},
    };
    for (const Case &c : cases) {
        CloseDocObjects(doc);
        doc = InitDocObjects();
        // The "x" fixes the page: the width and margin after it are ignored. The page number words
        // still count there, with -5 raised to 1.
        ASSERT_EQ(Load("{\\rtf1" + c.words + " x\\paperw20000\\margl9999\\pgnstart-5\\pgnucrm\\par}"), 1) << c.words;
        EXPECT_EQ(doc->pageSize.width, c.width) << c.words;
        EXPECT_EQ(doc->pageSize.height, c.height) << c.words;
        EXPECT_EQ(doc->pageSize.format, c.format) << c.words;
        EXPECT_EQ(doc->pageSize.landscape, 0) << c.words;
        // On the narrowest page the margins leave no room, so the left one may be reduced and is
        // not compared. The next check requires 10800 units between the margins in every case.
        if (c.width > c.left + 10800) {
            EXPECT_EQ(doc->layout.left, c.left) << c.words;
        }
        EXPECT_LE(doc->layout.left + doc->layout.right + 10800, doc->pageSize.width) << c.words;
        EXPECT_EQ(doc->layout.top, c.top) << c.words;
        EXPECT_EQ(doc->items.firstPage, 1) << "a page number below 0 is held to the limit";
        EXPECT_EQ(doc->items.pageStyle, 2u);
    }
}

TEST_F(RtfReader, StyleSheetNamesStylesAndTheirFollowersByNumber)
{
    // Style numbers 0, 5 and 2 differ from the list positions, so looking up \snext or \s by
    // position would give wrong links. The character style 10 must not join the paragraph styles.
    ASSERT_EQ(Load("{\\rtf1{\\stylesheet{\\s0\\ql Normal;}{\\s5\\qc\\b\\snext0 Nadpis \\'e8;}"
                   "{\\*\\cs10 Char style;}{\\s2\\fs40\\snext5 Big;}}"
                   "\\pard\\s5 Title\\par\\pard\\s2 Body\\par}"),
              1);
    std::vector<std::string> names;
    for (NamedParaStyle *n = doc->firstNamed; n; n = n->next) names.push_back(n->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Normal", "Nadpis \xe8", "Big"}));
    NamedParaStyle *normal = doc->firstNamed, *title = normal->next, *big = title->next;
    EXPECT_EQ(title->contents.following, normal);
    EXPECT_EQ(big->contents.following, title) << "followed by style 5, not the fifth in the list";
    EXPECT_EQ(title->takesFormat, 1);
    EXPECT_EQ(title->takesChars, 1);
    EXPECT_EQ(title->fontOnly, 0);
    // This style sets only a size, so it counts as font only, unlike the one that also centres.
    EXPECT_EQ(big->fontOnly, 1);
    EXPECT_EQ(title->style.alignment, uint32_t(ALIGN_CENTRE));
    EXPECT_EQ(doc->firstPara->named, title);
    EXPECT_EQ(doc->firstPara->next->named, big);
    EXPECT_EQ(doc->firstPara->style->alignment, uint32_t(ALIGN_LEFT)) << "the style's format is not the text's";
}

TEST_F(RtfReader, FirstHeaderAndFooterAreRead)
{
    ASSERT_EQ(Load("{\\rtf1{\\header Head\\chpgn\\par}{\\headerl Second\\par}{\\headerr Third\\par}"
                   "{\\footer Foot}Body\\par}"),
              1);
    // Headers are read through the same document, so the reader must have put the body back before
    // it returns.
    EXPECT_EQ(doc->editingHF, 0);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"Body\n"});
    EXPECT_EQ(doc->header.switchedOn, 1);
    EXPECT_EQ(doc->footer.switchedOn, 1);
    // The exchange brings the header's text into the document, so the same paragraph helper can
    // read it. The second call goes on to the footer, and the last one restores the body.
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"Head\x18\n"});
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 0, 0), 1);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"Foot\n"});
    ExchangeDocHeader(doc, 1, 0, 0);
}

TEST_F(RtfReader, TablesReadAsTabsAndParagraphs)
{
    // Row and cell definitions add no text. Each \cell gives a tab, also after the last cell, and
    // each \row ends the paragraph.
    ASSERT_EQ(Load("{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
                   "\\trowd\\cellx1000\\cellx2000\\pard\\intbl C\\cell D\\cell\\row}"),
              1);
    EXPECT_EQ(Paragraphs(doc), (std::vector<std::string>{"A\tB\t\n", "C\tD\t\n"}));
}

TEST_F(RtfReader, ClosesTheDocumentOnFailureAndTouchesNoOther)
{
    Document *other = InitDocObjects();
    ASSERT_NE(other, nullptr);
    AppendText(other, "kept");
    const std::string before = ChainText(other);
    EXPECT_EQ(Load("{\\rtf1 text {\\b unclosed", 1), 0);
    // The pointer is dead once the reader has closed the document, and clearing it keeps later
    // code from closing it again.
    doc = nullptr;   // closed by the reader
    EXPECT_EQ(readerMessages, std::vector<std::string>{GS(2122)});
    EXPECT_EQ(ChainText(other), before);
    CloseDocObjects(other);
}

TEST_F(RtfReader, MissingFileIsReported)
{
    // The name is set by hand because PutFile would create the file.
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder.c_str());
    std::snprintf(doc->fileName, sizeof doc->fileName, "absent.rtf");
    EXPECT_EQ(LoadDiskRTF(doc, 0), 0);
    EXPECT_EQ(readerMessages, std::vector<std::string>{GS(2109)});
}

TEST_F(RtfReader, EveryAllocationFailedInTurnLeavesAWholeDocument)
{
    // The text reaches fonts, a style, a header, several runs and more than one block, so that
    // allocations of many kinds fail in turn.
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\stylesheet{\\s1\\qc H;}}"
                            "{\\header H\\par}\\s1 Title\\par\\pard\\f1 a{\\b b}" + std::string(5000, 'c') +
                            "\\par d\\par}";
    PutFile(doc, rtf, "in.rtf");
    const uint64_t start = AllocationsMade();
    ASSERT_EQ(LoadDiskRTF(doc, 0), 1);
    // An undisturbed load gives the number of allocations, which is the range of the loop below.
    const long total = long(AllocationsMade() - start);
    CloseDocObjects(doc);
    // The fixture's document must be gone before the loop, which expects no live records at all
    // after each round.
    doc = nullptr;
    int failures = 0;
    for (long n = 1; n <= total; n++) {
        Document *d = InitDocObjects();
        ASSERT_NE(d, nullptr);
        PutFile(d, rtf, "in.rtf");
        readerMessages.clear();
        // Set only after the document and the file exist, so that the count starts with the
        // reader's own allocations. It is turned off again before the checks, which may allocate
        // too.
        SetAllocFailure(n);
        const int got = LoadDiskRTF(d, 0);
        SetAllocFailure(0);
        // A missing import table only leaves names unmapped; everything else is reported.
        if (got == 0) {
            failures++;
            EXPECT_EQ(readerMessages, std::vector<std::string>{GS(120)}) << n;
        }
        std::string joined;
        for (const std::string &p : Paragraphs(d)) {
            joined += p;
            EXPECT_TRUE(p.back() == '\n' || p.back() == '\f') << n;
        }
        EXPECT_EQ(joined, ChainText(d)) << n;
        // A failure inside the header must still bring the body back into the document.
        EXPECT_EQ(d->editingHF, 0) << n;
        CloseDocObjects(d);
        EXPECT_EQ(StructureLiveTotal(), 0u) << n;
    }
    // At most two failed allocations may go without a refused load, so the test cannot pass by
    // failing nothing.
    EXPECT_GE(failures, total - 2) << "the reader's allocations were failed in turn";
}

}  // namespace
