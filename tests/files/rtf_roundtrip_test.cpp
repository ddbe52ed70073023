// A document written as RTF and read back lays out as the original did: the same pages,
// the same lines in every paragraph, the same soft breaks, with the drawer's fonts.
#include <cstring>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "engine/styles.h"
#include "files/exports.h"
#include "files/rtf.h"
#include "layout/format.h"
#include "layout/paragraphs.h"
#include "platform/codepage.h"
#include "tests/files/reader_fixture.h"

namespace {

struct RtfRoundTrip : ReaderTest {
    void SetUp() override
    {
        ReaderTest::SetUp();
        // The document opens its fonts through the drawer's font map, as a user's does.
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        Prefs.file.ImportCodePage = 3;   // the writer's code page
    }

    // Appends a paragraph of UTF-8 text, ended by a page break when asked.
    Paragraph *Add(const std::string &utf8, bool pageBreak = false)
    {
        const std::string bytes = Utf8ToCodePage(utf8);
        AppendText(doc, bytes);
        Location at = LocationAt(doc, long(ChainText(doc).size()) - 1);
        Paragraph *p = at.para;
        EXPECT_EQ(SplitParagraph(doc, &at, nullptr, pageBreak, 0, 0), 1);
        return p;
    }
    template <class Change> void Format(Paragraph *p, Change change)
    {
        auto *copy = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, p->style));
        change(*copy);
        ShareParaStyle(doc, p, copy);
    }
    TFont *Font(const char *name, uint16_t size)
    {
        TextAttr desc{const_cast<char *>(name), size, 0, 0};
        TFont *f = AddNewTFont(doc, doc->lastFont, &desc);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // A run of another font from index on, back to the paragraph's font at until.
    void FontRun(Paragraph *p, uint32_t from, uint32_t until, TFont *font)
    {
        TFont *before = RunAt(p, from)->font;
        AddRunAt(doc, p, from, [&](TextStyle *r) { r->font = font; });
        AddRunAt(doc, p, until, [&](TextStyle *r) { r->font = before; });
    }
};

// What formatting made of a document: where each page begins (paragraph and line) and
// how far down its first and last lines lie, and each paragraph's lines with the soft
// breaks the formatter put into its text. (Continuous y is left out: a page height is
// written in whole twips, so later pages may start a few units higher when read back.)
std::vector<std::string> Layout(Document *d)
{
    std::vector<std::string> shape{"pages " + std::to_string(d->pageCount)};
    int n = 0;
    for (Paragraph *p = d->firstPara; p; p = p->next, n++) {
        int line = 0;
        for (LineNode *l = p->firstLine; l; l = l->next, line++) {
            for (Page *pg = d->firstPage; pg; pg = pg->next)
                if (pg->firstLine == l)
                    shape.push_back("page " + std::to_string(pg->number) + " at " + std::to_string(n) + "." +
                                    std::to_string(line) + ", lines at " + std::to_string(pg->firstLineY) + ".." +
                                    std::to_string(pg->lastLineY));
            if (l == p->lastLine) break;
        }
        shape.push_back(std::to_string(n) + ": " + std::to_string(p->lineCount) + " lines " + ParagraphBytes(p));
    }
    return shape;
}

std::string Words(std::mt19937 &rng, int count, int tabEvery)
{
    static const char *const kWords[] = {"dokument", "odstavec", "řádek", "Žluťoučký", "kůň", "úpěl", "ďábelské",
                                         "ódy", "the", "paragraph", "line", "page", "of", "and", "a"};
    std::string s;
    for (int i = 0; i < count; i++) {
        if (i) s += tabEvery && i % tabEvery == 0 ? "\t" : " ";
        s += kWords[rng() % (sizeof kWords / sizeof kWords[0])];
    }
    return s;
}

TEST_F(RtfRoundTrip, ReadsBackToTheSamePagesAndLines)
{
    std::mt19937 rng(7);
    TFont *serif = Font("Times.font", 24), *sans = Font("QVEditor.font", 13), *large = Font("Times.font", 40);
    doc->tabs.distance = 30000;   // the tabs without a stop of their own go by it
    doc->items.firstPage = 95;    // page numbers in upper-case roman, as wide as XCVIII
    doc->items.pageStyle = 2;
    doc->layout.headerDist = 14400;
    doc->layout.footerDist = 7200;
    for (int round = 0; round < 6; round++) {
        Add(Words(rng, 90, 0));
        Paragraph *justified = Add(Words(rng, 140, 0));
        Format(justified, [](ParaStyle &s) { s.alignment = ALIGN_JUSTIFY; });
        Paragraph *indented = Add(Words(rng, 70, 9));
        Format(indented, [](ParaStyle &s) {
            s.leftIndent = 21600;
            s.firstIndent = 32400;
            s.rightIndent = 10800;
            s.spaceBefore = 3000;
            s.spaceAfter = 4500;
        });
        Paragraph *mixed = Add(Words(rng, 120, 0));
        FontRun(mixed, 20, 140, serif);
        FontRun(mixed, 300, 420, sans);
        AddRunAt(doc, mixed, 500, [](TextStyle *r) { r->softStyle = FS_BOLD | FS_ITALIC; });
        Add(Words(rng, 8, 0) + " \x18 " + Words(rng, 40, 0) + " \x18");   // page numbers
        Paragraph *tabbed = Add("Položka\t12,50\tkonec\tdalší", round == 2);
        Format(tabbed, [](ParaStyle &s) {
            s.tabs[0] = {43200, 1, 0, -1};
            s.tabs[1] = {86400, 2, 0, -1};
        });
        Paragraph *centred = Add(Words(rng, 30, 0));
        Format(centred, [](ParaStyle &s) { s.alignment = ALIGN_CENTRE; s.hyphenate = 0; });
        Paragraph *spaced = Add(Words(rng, 60, 0));
        Format(spaced, [&](ParaStyle &s) { s.spacing = round % 2 ? 1 : 2; });
        Paragraph *fixed = Add(Words(rng, 60, 0));
        Format(fixed, [](ParaStyle &s) { s.fixedHeight = 1; s.lineHeight = 4500; });
        Paragraph *boxed = Add(Words(rng, 50, 0));
        Format(boxed, [](ParaStyle &s) {
            s.borderFlags |= BORDER_ON;
            s.border[0] = 2;
            s.border[1] = 4;
            s.border[2] = 6;
            s.borderDistance = 600;
        });
        Add("");
        Paragraph *heading = Add(Words(rng, 12, 0));
        AddRunAt(doc, heading, 0, [&](TextStyle *r) { r->font = large; r->softStyle = FS_UNDERLINE; });
    }
    ASSERT_EQ(FormatWholeText(doc), 1);
    const std::vector<std::string> original = Layout(doc);
    ASSERT_GT(doc->pageCount, 3u) << "the document is to span pages";

    PutFile(doc, "", "pages.rtf");
    ASSERT_EQ(SaveDiskRTF(doc, 0), 1);
    Document *back = InitDocObjects();
    ASSERT_NE(back, nullptr);
    std::memcpy(back->directory, doc->directory, sizeof back->directory);
    std::memcpy(back->fileName, doc->fileName, sizeof back->fileName);
    EXPECT_EQ(LoadDiskRTF(back, 0), 1) << (readerMessages.empty() ? "" : readerMessages.back());
    EXPECT_EQ(FormatWholeText(back), 1);
    const std::vector<std::string> read = Layout(back);
    EXPECT_EQ(back->layout.headerDist, 14400u);
    EXPECT_EQ(back->layout.footerDist, 7200u);
    CloseDocObjects(back);
    EXPECT_EQ(read, original);
}

// A file of another program lays out as the same text formatted by hand from its source,
// a markdown file: paragraphs apart at blank lines, "> " a quotation indented by half an
// inch, ** and * bold and italic, each letter beyond ASCII the "?" pandoc gives readers
// without Unicode. pandoc sets them in Helvetica at the reader's 12 points (14 pixels at
// the size factor), 180 twips after each paragraph.
TEST_F(RtfRoundTrip, AFileOfAnotherProgramLaysOutAsItsSourceFormattedByHand)
{
    std::ifstream in(std::filesystem::path(std::getenv("QVE_SOURCE_DIR")) / "tests/files/fixtures/pages.md");
    std::stringstream source;
    source << in.rdbuf();
    ASSERT_FALSE(source.str().empty());
    TFont *helvetica = Font("Helvetica.font", 14);
    std::string md = source.str();
    for (size_t at = 0, next; at < md.size(); at = next + 2) {
        next = std::min(md.find("\n\n", at), md.size() - 1);
        std::string line = md.substr(at, next - at);
        const bool quote = line.starts_with("> ");
        if (quote) line.erase(0, 2);
        std::string text;
        std::vector<std::pair<uint32_t, uint16_t>> runs{{0, 0}};
        uint16_t style = 0;
        for (size_t i = 0; i < line.size(); i++) {
            const uint8_t c = uint8_t(line[i]);
            if (c == '*') {
                const bool bold = i + 1 < line.size() && line[i + 1] == '*';
                style ^= bold ? FS_BOLD : FS_ITALIC;
                i += bold;
                runs.push_back({uint32_t(text.size()), style});
            } else if (c < 0x80) {
                text += char(c);
            } else if (c >= 0xC0) {
                text += '?';
            }
        }
        // Each paragraph after the first is split off in front of the text's end, which
        // stays the last paragraph's end, as the file's last \par ends the read text.
        if (at) {
            Location split = LocationAt(doc, long(ChainText(doc).size()) - 1);
            ASSERT_EQ(SplitParagraph(doc, &split, nullptr, 0, 0, 0), 1);
        }
        AppendText(doc, text);
        Paragraph *p = doc->lastPara;
        Format(p, [&](ParaStyle &s) {
            s.leftIndent = s.firstIndent = quote ? 10800 : 0;
            s.rightIndent = 0;
            s.alignment = ALIGN_LEFT;
            s.spaceBefore = 0;
            s.spaceAfter = 2700;
            s.hyphenate = 1;
        });
        for (auto [index, soft] : runs)
            AddRunAt(doc, p, index, [&](TextStyle *r) {
                r->font = helvetica;
                r->softStyle = soft;
            });
    }
    ASSERT_EQ(FormatWholeText(doc), 1);
    const std::vector<std::string> expected = Layout(doc);
    ASSERT_GT(doc->pageCount, 2u) << "the file is to span pages";

    Document *read = InitDocObjects();
    ASSERT_NE(read, nullptr);
    PutFixture(read, "pages.rtf");
    EXPECT_EQ(LoadDiskRTF(read, 0), 1) << (readerMessages.empty() ? "" : readerMessages.back());
    EXPECT_EQ(FormatWholeText(read), 1);
    EXPECT_EQ(Layout(read), expected);
    CloseDocObjects(read);
}

}  // namespace
