// The export writers: the bytes they write, and their refusals.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "files/exports.h"
#include "files/rtf.h"
#include "files/rtfwrite.h"
#include "layout/document.h"
#include "layout/fields.h"
#include "layout/paragraphs.h"
#include "platform/codepage.h"
#include "tests/files/files_fixture.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so line ends and high bytes compare exactly. A file that cannot be opened gives
// an empty string.
std::string Slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file preferences are copied when the fixture is built and put back in TearDown, so a test
// may set code pages without changing what the next test sees.
struct Exports : FilesTest {
    FilePrefs savedPrefs = Prefs.file;
    void TearDown() override
    {
        Prefs.file = savedPrefs;
        FilesTest::TearDown();
    }
    // Paragraphs of UTF-8 text, each ended by a line end; bytes below 32 stay as they are.
    void Paragraphs(const std::vector<std::string> &texts)
    {
        for (size_t i = 0; i < texts.size(); i++) {
            const std::string bytes = Utf8ToCodePage(texts[i]);
            // The first text goes into the paragraph the document already has; each later one
            // first splits off a new last paragraph.
            if (i) {
                // The chain's text ends with the last paragraph's line end, so one less than its
                // size is the place just before it: \"abc\\n\" has 4 bytes and splits at 3.
                const long end = long(ChainText(doc).size()) - 1;
                Location at = LocationAt(doc, end);
                ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 0, 0, 0), 1);
            }
            AppendText(doc, bytes);
        }
    }
    // A run reaches to the start of the next one, so a styled stretch needs a second run with
    // softStyle 0 to end it.
    TextStyle *AddRun(Paragraph *p, uint32_t index, uint16_t softStyle)
    {
        return AddRunAt(doc, p, index, [&](TextStyle *run) { run->softStyle = softStyle; });
    }
};

TEST_F(Exports, PlainTextLeavesSoftBreaksOutAndWritesTheExportCodePage)
{
    Prefs.file.ExportCodePage = 3;   // Windows EE
    Paragraphs({"Žluťoučký kůň", "pě\rl\n\x19", ""});
    Name("out.txt");
    ASSERT_EQ(SaveDiskASCII(doc), 1);
    const std::string count = ConvertPageNumber(doc, 1);
    // Both the carriage return and the line feed inside the second paragraph vanish, and byte 0x19
    // becomes the text that ConvertPageNumber gives. The two line ends at the close belong to the
    // second paragraph and to the empty third one.
    EXPECT_EQ(Slurp(folder / "out.txt"), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\np\xECl" + count + "\n\n");
    EXPECT_TRUE(told.empty());
}

TEST_F(Exports, AFileThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    Prefs.file.ExportCodePage = 3;
    Paragraphs({"text"});
    std::snprintf(doc->directory, sizeof doc->directory, "%s", (folder / "missing").c_str());
    std::snprintf(doc->fileName, sizeof doc->fileName, "%s", "out");
    EXPECT_EQ(SaveDiskASCII(doc), 0);
    EXPECT_EQ(SaveDiskRTF(doc, 0), 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_STREQ(told[0].c_str(), GS(2107));
    EXPECT_STREQ(told[1].c_str(), GS(2107));
    // Neither writer may leave a partly made file behind in the folder above the missing one.
    EXPECT_TRUE(fs::is_empty(folder));
}

// The sample document of the RTF checks: Czech text, a bold run, a centred paragraph with
// indents and a tab stop, a hard space, a tab, braces and a backslash.
struct RtfExport : Exports {
    void Sample()
    {
        Paragraphs({"Příliš žluťoučký kůň úpěl ďábelské ódy.", "Střed {a} \\ x\ty\u00A0z"});
        Paragraph *second = doc->firstPara->next;
        // Positions count code page bytes, one for each letter: \"Příliš \" takes 0 to 6, so bold
        // covers 7 to 16, the second word and its space, and the plain run starts at 17.
        AddRun(doc->firstPara, 7, FS_BOLD);
        AddRun(doc->firstPara, 17, 0);
        // The format is changed on a copy and then handed to the second paragraph, so anything
        // else that points to the present style keeps its format.
        auto *copy = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, second->style));
        copy->alignment = ALIGN_CENTRE;
        // Lengths are in units of 21600 to the inch, or 15 to a twip, so this indent is one inch
        // and the tab stop below stands at two.
        copy->leftIndent = 21600;
        copy->firstIndent = 10800;
        copy->tabs[0] = {43200, 2, 0, -1};
        ShareParaStyle(doc, second, copy);
        Name("sample.rtf");
    }
};

fs::path Expected(const char *name)
{
    // QVE_SOURCE_DIR must be set in the environment, since a path cannot be built from a null
    // pointer.
    return fs::path(std::getenv("QVE_SOURCE_DIR")) / "tests/files/data/exports" / name;
}

TEST_F(RtfExport, WritesTheSampleAsItsExpectedFile)
{
    Sample();
    ASSERT_EQ(SaveDiskRTF(doc, 0), 1);
    EXPECT_EQ(Slurp(folder / "sample.rtf"), Slurp(Expected("sample.rtf")));
    EXPECT_TRUE(told.empty());
}

// An office suite read the expected file back as the document's text, letter for letter.
TEST_F(RtfExport, TheExpectedFileReadsBackAsTheDocumentsText)
{
    Sample();
    std::string text;
    // PlainParagraphText adds to the string it is given, so the loop gathers the whole document.
    for (Paragraph *p = doc->firstPara; p; p = p->next) PlainParagraphText(doc, p, text);
    EXPECT_EQ(Slurp(Expected("sample.office.txt")), "\xEF\xBB\xBF" + CodePageToUtf8(text.c_str()));
}

// Written and read back by the editor's own RTF reader: text, runs, paragraph formats and
// page setup survive.
TEST_F(RtfExport, ReadsBackThroughTheRtfReader)
{
    Sample();
    Prefs.file.ImportCodePage = 3;   // the reader takes letter bytes in Windows EE
    doc->pageSize.width = 183600;
    doc->layout.left = 43200;
    ASSERT_EQ(InitHeader(doc, 1), 1);
    // The exchange puts the header's text in the place of the body, so AppendText writes into the
    // header. The second exchange must come before the save, or the two would be written in each
    // other's place.
    ExchangeMems(doc, &doc->header);
    AppendText(doc, "Hlavicka");
    ExchangeMems(doc, &doc->header);
    ASSERT_EQ(SaveDiskRTF(doc, 0), 1);
    Document *back = InitDocObjects();
    ASSERT_NE(back, nullptr);
    std::snprintf(back->directory, sizeof back->directory, "%s", folder.c_str());
    std::snprintf(back->fileName, sizeof back->fileName, "%s", "sample.rtf");
    ASSERT_EQ(LoadDiskRTF(back, 0), 1) << (told.empty() ? "" : told.back());
    EXPECT_EQ(ChainText(back), ChainText(doc));
    EXPECT_EQ(back->pageSize.width, 183600u);
    EXPECT_EQ(back->layout.left, 43200u);
    const Paragraph *a = back->firstPara, *b = a ? a->next : nullptr;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->style->alignment, uint32_t(ALIGN_CENTRE));
    EXPECT_EQ(b->style->leftIndent, 21600u);
    EXPECT_EQ(b->style->firstIndent, 10800u);
    EXPECT_EQ(b->style->tabs[0].tabPos, 43200u);
    EXPECT_EQ(b->style->tabs[0].tabKind, 2);
    std::string runs;
    // Each run is written as start:softStyle, so one comparison checks the number of runs, their
    // order and their styles.
    for (const TextStyle *r = a->firstRun; r; r = r->next) runs += std::to_string(r->start) + ":" + std::to_string(r->softStyle) + " ";
    EXPECT_EQ(runs, "0:0 7:2 17:0 ");
    ASSERT_TRUE(back->header.exists);
    ExchangeMems(back, &back->header);
    EXPECT_EQ(ChainText(back), "Hlavicka\n");
    // Undoes the exchange, so the body is in its own place again when the document is closed.
    ExchangeMems(back, &back->header);
    CloseDocObjects(back);
}

// Text larger than the output buffer goes out whole and in order.
TEST_F(RtfExport, ALongParagraphPassesThroughTheBufferIntact)
{
    std::string words;
    // Each multiple of 7 is followed by braces instead of a space, so characters that need a
    // backslash fall all along the text. It comes to 29748 bytes, and to 31464 once the 858 pairs
    // are escaped.
    for (int i = 0; i < 6000; i++) words += std::to_string(i) + (i % 7 ? " " : "{}");
    Paragraphs({words});
    Name("long.rtf");
    ASSERT_EQ(SaveDiskRTF(doc, 0), 1);
    std::string escaped;
    for (char c : words) {
        if (c == '{' || c == '}') escaped += '\\';
        escaped += c;
    }
    const std::string got = Slurp(folder / "long.rtf");
    // Proves that the text really outgrew the buffer; with a larger buffer the test would
    // otherwise pass without testing the passage from one filling to the next.
    ASSERT_GT(got.size(), size_t(RTF_BUFFER_BYTES));
    // The space in front ends the last control word, and the tail is the end of the paragraph and
    // of the file, so nothing may be lost, doubled or added between.
    EXPECT_NE(got.find(" " + escaped + "\\par\n}\n"), std::string::npos);
}

// The control words of a paragraph format, each case changing one part of the default.
struct FormatCase { const char *what; void (*change)(ParaStyle &); const char *words; };
// A leading ! means that the words must be absent. Spacing values 1 to 4 count lines of 240 twips,
// so 4 gives 960; larger values are lengths, so 3000 / 15 gives 200, and 5 is cut to 0. A fixed
// height wins over line spacing: 3600 gives -240 although spacing is 2.
const FormatCase kFormats[] = {
    {"space in lines", [](ParaStyle &s) { s.spaceBefore = 1; s.spaceAfter = 4; }, "\\sb240\\sa960"},
    {"space in MUNIT", [](ParaStyle &s) { s.spaceBefore = 5; s.spaceAfter = 3000; }, "\\sb0\\sa200"},
    {"one and a half", [](ParaStyle &s) { s.spacing = 1; }, "\\sl360\\slmult1\\hyph"},
    {"double", [](ParaStyle &s) { s.spacing = 2; }, "\\sl480\\slmult1\\hyph"},
    {"fixed height", [](ParaStyle &s) { s.fixedHeight = 1; s.lineHeight = 3600; s.spacing = 2; },
     "\\sl-240\\slmult0\\hyph"},
    {"justified", [](ParaStyle &s) { s.alignment = ALIGN_JUSTIFY; }, "\\qj"},
    {"right", [](ParaStyle &s) { s.alignment = ALIGN_RIGHT; }, "\\qr"},
    {"no hyphenation", [](ParaStyle &s) { s.hyphenate = 0; }, "\\hyphpar0"},
    {"tab kinds and a line",
     [](ParaStyle &s) {
         // The first two values are a stop's position and kind. The third entry has no stop but a
         // line at 64800, which becomes \\tb4320.
         s.tabs[0] = {21600, 1, 0, -1};
         s.tabs[1] = {43200, 4, 0, -1};
         s.tabs[2] = {0, 0, 64800, 2};
     },
     "\\tx1440\\tqdec\\tx2880\\tb4320"},
    {"borders by width",
     [](ParaStyle &s) {
         s.borderFlags = BORDER_ON | BORDER_NOJOIN;
         // Borders go in the order top, bottom, left, right. The distance of 600 gives 40 twips on
         // each side.
         s.border[0] = 1; s.border[1] = 2; s.border[2] = 4; s.border[3] = 6;
         s.borderDistance = 600;
     },
     "\\brdrt\\brdrhair\\brsp40\\brdrb\\brdrs\\brsp40\\brdrl\\brdrth\\brsp40"
     "\\brdrr\\brdrs\\brdrw60\\brsp40"},
    {"borders joined, bar",
     [](ParaStyle &s) { s.borderFlags = BORDER_ON | BORDER_MIRROR; s.border[0] = 2; }, "\\brsp0\\brdrbtw\\brdrbar"},
    {"borders off", [](ParaStyle &s) { s.borderFlags = BORDER_NOJOIN; s.border[0] = 2; }, "!\\brdr"},
};

TEST_F(Exports, ParagraphFormatsBecomeTheirControlWords)
{
    for (const FormatCase &c : kFormats) {
        ParaStyle style = *doc->firstPara->style;
        // Tab stops, hyphenation and borders are brought to known values before the case changes
        // its part, so the document's default style cannot supply or hide the words looked for.
        for (TabStop &t : style.tabs) t = {0, 0, 0, -1};
        style.hyphenate = 1;
        for (int16_t &b : style.border) b = -1;
        c.change(style);
        char buffer[RTF_BUFFER_BYTES];
        int32_t used = 0;
        ASSERT_EQ(Zapis_formatu_odstavce(doc, nullptr, buffer, used, &style, nullptr, 0), 0) << c.what;
        // The buffer is not taken as a terminated string; used tells how many bytes were written.
        const std::string words(buffer, size_t(used));
        if (c.words[0] == '!') EXPECT_EQ(words.find(c.words + 1), std::string::npos) << c.what << ": " << words;
        else EXPECT_NE(words.find(c.words), std::string::npos) << c.what << ": " << words;
    }
}

// A style-sheet entry holds only the parts its style takes; a paragraph names its style.
TEST_F(Exports, NamedStylesWriteWhatTheyTake)
{
    auto *named = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
    named->style = *doc->firstPara->style;
    named->style.alignment = ALIGN_CENTRE;
    named->style.defaultRun.softStyle = FS_BOLD;
    // Without a font the style has no font to name, which makes the exact comparison below
    // possible and leaves the fontOnly case with nothing to write.
    named->style.defaultRun.font = nullptr;
    named->takesFormat = 1;
    char buffer[RTF_BUFFER_BYTES];
    int32_t used = 0;
    ASSERT_EQ(Zapis_formatu_odstavce(doc, nullptr, buffer, used, &named->style, named, 1), 0);
    EXPECT_EQ(std::string(buffer, size_t(used)).find("\\plain"), std::string::npos);
    EXPECT_NE(std::string(buffer, size_t(used)).find("\\qc"), std::string::npos);
    named->takesFormat = 0;
    named->takesChars = 1;
    // Output is added at used, so each call starts again from 0 to be checked alone.
    used = 0;
    ASSERT_EQ(Zapis_formatu_odstavce(doc, nullptr, buffer, used, &named->style, named, 1), 0);
    EXPECT_EQ(std::string(buffer, size_t(used)), "\\plain\\b\\nosupersub");
    named->fontOnly = 1;
    used = 0;
    ASSERT_EQ(Zapis_formatu_odstavce(doc, nullptr, buffer, used, &named->style, named, 1), 0);
    EXPECT_EQ(used, 0);
    FreeStructure(KIND_NAMEDPARASTYLE, named);
}

// The chunks of an IFF form, walked by hand: id and contents, in file order.
std::vector<std::pair<std::string, std::string>> Chunks(const std::string &file, std::string *formType)
{
    std::vector<std::pair<std::string, std::string>> chunks;
    // A FORM header takes 12 bytes: id, size and type. Anything shorter or different gives no
    // chunks and leaves formType as it was.
    if (file.size() < 12 || file.compare(0, 4, "FORM") != 0) return chunks;
    *formType = file.substr(8, 4);
    for (size_t at = 12; at + 8 <= file.size();) {
        const auto *b = reinterpret_cast<const unsigned char *>(file.data() + at + 4);
        const size_t size = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
        chunks.emplace_back(file.substr(at, 4), file.substr(at + 8, size));
        // A chunk of odd size is followed by a pad byte that its size does not count: one byte of
        // text moves on by 8 + 1 + 1 = 10. Without this the next id would be read one byte early.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

uint32_t Be(const std::string &s, size_t at, int bytes)
{
    uint32_t v = 0;
    // Most significant byte first, so 0x16 0x80 gives 5760. The cast keeps bytes above 0x7F from
    // being extended as negative numbers. The string must hold all the bytes asked for.
    for (int i = 0; i < bytes; i++) v = v << 8 | uint8_t(s[at + size_t(i)]);
    return v;
}

TEST_F(Exports, WordWorthAndProWriteHoldTheChunksTheirReadersTake)
{
    Prefs.file.ExportCodePage = 3;
    Paragraphs({"Dnes je \x16.", "Č"});
    AddRunAt(doc, doc->firstPara, 5, [](TextStyle *r) { r->softStyle = FS_ITALIC; });
    doc->pageSize.width = 183600;   // 8.5 inches
    Name("out.ww");
    ASSERT_EQ(SaveDiskWoWo(doc, 0), 1);
    std::string type;
    auto chunks = Chunks(Slurp(folder / "out.ww"), &type);
    EXPECT_EQ(type, "WOWO");
    std::string ids;
    for (auto &c : chunks) ids += c.first + " ";
    EXPECT_EQ(ids, "WVRN WFNT WDOC WPAR WTAB WTXT WFSC WPAR WTAB WTXT WFSC ");
    ASSERT_EQ(chunks.size(), 11u);
    // The width is written in thousandths of a point: 8.5 inches times 72000.
    EXPECT_EQ(Be(chunks[2].second, 4, 4), 612000u);
    EXPECT_EQ(chunks[5].second, "Dnes je \x02.");
    EXPECT_EQ(chunks[6].second.size(), 24u);   // two runs of 12 bytes
    // The second run's record starts at byte 12, with the run's start first and its style at byte
    // 17.
    EXPECT_EQ(Be(chunks[6].second, 12, 4), 5u);
    EXPECT_EQ(uint8_t(chunks[6].second[17]), FS_ITALIC);
    EXPECT_EQ(chunks[9].second, "\xC8");   // in Windows EE

    doc->pageSize.width = 172800;   // 8 inches
    doc->items.firstPage = 7;
    doc->items.pageStyle = 2;       // upper-case roman
    Name("out.pw");
    ASSERT_EQ(SaveDiskWoWo(doc, 1), 1);
    chunks = Chunks(Slurp(folder / "out.pw"), &type);
    EXPECT_EQ(type, "WORD");
    // The ids are gathered by appending, so those of the first file must go before the second is
    // listed.
    ids.clear();
    for (auto &c : chunks) ids += c.first + " ";
    EXPECT_EQ(ids, "FONT DOC  PSET SECT PARA TABS TEXT FSCC PARA TABS TEXT FSCC ");
    ASSERT_EQ(chunks.size(), 12u);
    EXPECT_EQ(Be(chunks[1].second, 0, 2), 7u);
    // The page style is renumbered on the way out: 2 in the document is 1 in the file.
    EXPECT_EQ(Be(chunks[1].second, 2, 1), 1u);
    // This format takes the width in 720ths of an inch, so 8 inches give 5760.
    EXPECT_EQ(Be(chunks[2].second, 4, 2), 5760u);
    EXPECT_EQ(chunks[7].second.size(), 16u);   // two runs of 8 bytes
    EXPECT_EQ(Be(chunks[7].second, 8, 2), 5u);
    EXPECT_TRUE(told.empty());
}

TEST_F(Exports, TheConverterFormatsAreRefusedNotFaked)
{
    Paragraphs({"text"});
    Name("out.html");
    for (int code : {4081, 4083, 4085}) EXPECT_EQ(SaveDiskExternal(doc, code), 0);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_STREQ(told[0].c_str(), GS(2157));
    // Name without contents only names the document, so an empty folder shows that the refused
    // saves made no file.
    EXPECT_TRUE(fs::is_empty(folder));
}

// A disk that fills up part way: every writer says so, and the older file stays.
TEST_F(Exports, AWriteThatFailsPartWayKeepsTheOldFileAndSaysSo)
{
    Prefs.file.ExportCodePage = 3;
    std::string words;
    // 36000 bytes of text, well past the limit of 20000 set below, so each writer can open its
    // file and fails only later.
    for (int i = 0; i < 6000; i++) words += "slovo ";
    Paragraphs({words});
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails instead of ending the process
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // at the end.
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const struct { const char *name; int (*save)(Document *); int message; } writers[] = {
        {"out.txt", SaveDiskASCII, 2108},
        {"out.rtf", [](Document *d) { return SaveDiskRTF(d, 0); }, 2113},
        {"out.ww", [](Document *d) { return SaveDiskWoWo(d, 0); }, 2104},
        {"out.pw", [](Document *d) { return SaveDiskWoWo(d, 1); }, 2104},
    };
    for (const auto &w : writers) {
        told.clear();
        Name(w.name, "the older file");
        EXPECT_EQ(w.save(doc), 0) << w.name;
        ASSERT_FALSE(told.empty()) << w.name;
        EXPECT_STREQ(told.back().c_str(), GS(w.message)) << w.name;
        EXPECT_EQ(Slurp(folder / w.name), "the older file") << w.name;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    // One older file for each of the four writers, and no unfinished file beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

TEST(RtfUnits, ConvertAsTheFilesExpect)
{
    // 15 units make a twip and the remainder is dropped, so 14 gives 0. The largest length
    // converted is 518400; anything above gives 0.
    const struct { uint32_t munit, twips; } lengths[] = {
        {0, 0}, {21600, 1440}, {15, 1}, {14, 0}, {518400, 34560}, {518401, 0}, {0xFFFFFFFFu, 0},
    };
    for (const auto &l : lengths) EXPECT_EQ(Prepocti_MUNITtoTWIPS(l.munit), l.twips) << l.munit;

    const uint32_t saved = Prefs.file.RtfSizeFactor;
    // A factor of 10000 leaves sizes alone; divide chooses between dividing and multiplying by it.
    // Results go to the nearest whole number with halves upward: 10 / 1.5 gives 7, 5 / 2 gives 3,
    // and 3 times 0.5 gives 2.
    const struct { uint32_t factor; int32_t size; int divide; int32_t result; } sizes[] = {
        {10000, 12, 1, 12}, {15000, 10, 0, 15}, {15000, 10, 1, 7}, {20000, 3, 1, 2}, {20000, 5, 1, 3},
        {5000, 3, 0, 2},
    };
    for (const auto &s : sizes) {
        Prefs.file.RtfSizeFactor = s.factor;
        EXPECT_EQ(Prepocti_velikost_fontu(s.size, s.divide), s.result) << s.factor << " " << s.size;
    }
    Prefs.file.RtfSizeFactor = saved;
}

}  // namespace
