// RTF files written by other programs (tests/files/fixtures/README says how they were made).
#include <string>
#include <vector>

#include "files/rtf.h"
#include "layout/format.h"
#include "tests/files/reader_fixture.h"

namespace {

struct RtfFromPrograms : ReaderTest {
    int LoadFixture(const char *name)
    {
        PutFixture(doc, name);
        return LoadDiskRTF(doc, 0);
    }
    const ParaStyle *Style(int n)
    {
        Paragraph *p = doc->firstPara;
        while (n-- && p) p = p->next;
        return p ? p->style : nullptr;
    }
};

TEST_F(RtfFromPrograms, OfficeSuiteDocument)
{
    Prefs.file.ImportCodePage = 3;   // Windows 1250: the fallback bytes of the letters it shares
    ASSERT_EQ(LoadFixture("office.rtf"), 1);
    EXPECT_TRUE(readerMessages.empty());
    // Letters outside the Western code page came as \u with "?" for the fallback; the
    // list label's group keeps its tab. Expected bytes as recode writes "\tP?íliš žlu?ou?ký
    // k??" and "Úp?l ?ábelské ódy a ?áp." in the editor's code page.
    EXPECT_EQ(Paragraphs(doc), (std::vector<std::string>{
                                   "\tP?\xc9li\xd3 \xdalu?ou?k\xd9 k??\n",
                                   "\xf5p?l ?\xc1\x62\x65lsk\xd7 \xcf\x64y a ?\xc1p.\n",
                                   "Konec.\n",
                               }));
    // A4 with the margins of the source: 1.25 inch left, 1 inch elsewhere.
    EXPECT_EQ(doc->pageSize.width, 178590u);
    EXPECT_EQ(doc->pageSize.height, 252570u);
    EXPECT_EQ(doc->layout.left, 27000u);
    EXPECT_EQ(doc->layout.right, 21600u);
    EXPECT_EQ(doc->layout.top, 21600u);
    EXPECT_EQ(doc->layout.bottom, 21600u);
    EXPECT_EQ(doc->layout.headerDist, 18000u) << "held to the top margin less 3600";

    const ParaStyle *body = Style(1);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->alignment, uint32_t(ALIGN_JUSTIFY));
    EXPECT_EQ(body->leftIndent, 10800u);
    EXPECT_EQ(body->firstIndent, 16200u);
    // Runs: the body font (Liberation Serif mapped to Times), italic, the mono font.
    Paragraph *p = doc->firstPara->next;
    std::vector<std::string> fonts;
    std::vector<uint16_t> styles;
    for (TextStyle *r = p->firstRun; r; r = r->next) {
        fonts.push_back(r->font->name);
        styles.push_back(r->softStyle);
    }
    EXPECT_EQ(fonts, (std::vector<std::string>{"Times.font", "Times.font", "Times.font", "Courier.font",
                                               "Times.font"}));
    EXPECT_EQ(styles, (std::vector<uint16_t>{0, FS_ITALIC, 0, 0, 0}));

    // The heading style names style 0 as its follower, which is first in the list.
    NamedParaStyle *heading = doc->firstNamed;
    while (heading && std::string(heading->name) != "Nadpis") heading = heading->next;
    ASSERT_NE(heading, nullptr);
    EXPECT_STREQ(doc->firstNamed->name, "Normal");
    EXPECT_EQ(heading->contents.following, doc->firstNamed);
    EXPECT_EQ(heading->style.alignment, uint32_t(ALIGN_CENTRE));
    EXPECT_EQ(heading->style.defaultRun.softStyle, FS_BOLD);
    EXPECT_EQ(heading->style.spaceAfter, 4200);
    EXPECT_EQ(Style(2)->alignment, uint32_t(ALIGN_LEFT));

    EXPECT_EQ(doc->header.switchedOn, 1);
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"Z\xc1hlav\xc9\n"});
    ExchangeDocHeader(doc, 1, 1, 0);
    EXPECT_EQ(FormatWholeText(doc), 1);
}

TEST_F(RtfFromPrograms, PandocDocumentWithATable)
{
    ASSERT_EQ(LoadFixture("pandoc.rtf"), 1);
    EXPECT_TRUE(readerMessages.empty());
    // Every letter beyond ASCII is a \u escape with "?" as its fallback; a table cell is
    // its paragraph, then the tab of its cell end; a row end is a paragraph end.
    EXPECT_EQ(Paragraphs(doc), (std::vector<std::string>{
                                   "P??li? ?lu?ou?k? k??\n",
                                   "?p?l ??belsk? ?dy. Tu?n? a kurz?vou.\n",
                                   "Jm?no\n", "\tPo?et\n", "\t\n", "??p\n", "\t2\n", "\t\n", "\n",
                                   "Posledn? odstavec.\n",
                               }));
    EXPECT_EQ(Style(0)->spaceAfter, 2700);
    EXPECT_EQ(doc->firstPara->firstRun->softStyle, FS_BOLD);
    EXPECT_STREQ(doc->firstPara->firstRun->font->name, "Helvetica.font");
    EXPECT_EQ(FormatWholeText(doc), 1);
}

}  // namespace
