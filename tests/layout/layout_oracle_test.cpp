// The layout oracle: after every edit, what the edit's incremental reformatting
// left equals formatting the same text afresh, in columns from the page's full
// width down to none, with hyphenation on and off, under random typing,
// deleting, splitting and character changes over blocks, with paragraph numbers
// in the text.
#include "format_fixture.h"
#include "platform/codepage.h"

namespace {

struct Column {
    const char *name;
    MUNIT width;        // the text width the margins leave; 0 the page's own margins
    uint16_t hyphenate;
    int steps;
};

struct LayoutOracle : Formatting, ::testing::WithParamInterface<unsigned> {
    std::vector<std::string> czech;   // words in the code page

    void SetUp() override
    {
        Formatting::SetUp();
        for (const char *w : {"rozdělení", "odstavec", "nejneobhospodařovávatelnějšími", "a", "slovo", "dlouhé",
                              "přeformátování", "v", "text", "zkouška", "ab-cd", "čtyřiadvacet"})
            czech.push_back(Utf8ToCodePage(w));
        czech.push_back(std::string(1, char(CH_FIELD_NUMBER)) + ".");   // numbers move with splits and joins
    }
    std::string CzechWords(long n)
    {
        std::string s;
        for (long i = 0; i < n; i++) {
            s += czech[size_t(Rand(0, long(czech.size()) - 1))];
            s += Rand(0, 15) == 0 ? "\t" : " ";
        }
        return s;
    }
    // The margins leave the column's width; hyphenation as the column asks.
    void Shape(const Column &c)
    {
        if (c.width) {
            const MUNIT page = doc->pageSize.width, w = std::min(c.width, page);
            doc->layout.left = (page - w) / 2;
            doc->layout.right = page - w - doc->layout.left;
        }
        doc->hyphenation = c.hyphenate;
        Prefs.speller.hyphenByDictionary = 0;
        doc->firstStyle->hyphenate = c.hyphenate;
        doc->firstPara->style->hyphenate = c.hyphenate;
    }
    void Paragraphs(int n)
    {
        for (int i = 0; i < n; i++) {
            Type(Rand(0, 1) ? CzechWords(Rand(1, 60)) : Words(Rand(1, 60)));
            ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, Rand(0, 12) == 0, 0, 1), 1);
        }
        FormatAll();
    }
    // One random edit as the program makes it; what it was.
    std::string Edit()
    {
        PlaceCursor();
        static const char *fonts[] = {"Topaz-K8.font", "Times.font", "Helvetica.font"};
        switch (Rand(0, 7)) {
        case 0:
        case 1: {
            const std::string t = Rand(0, 4) == 0 ? CzechWords(Rand(1, 30)) : std::string(1, "abc d\t"[Rand(0, 5)]);
            TypeAndReformat(t);
            return "type " + std::to_string(t.size());
        }
        case 2: {
            Location s = doc->locs[LOC_CURSOR], e = s;
            GetNextPos(doc, &e, 1, uint32_t(Rand(0, 40)));
            return DeleteDataLoc(doc, &s, &e, 1, 1, 0) ? "delete" : "delete refused";
        }
        case 3:
            EXPECT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, Rand(0, 8) == 0, 1, 1), 1);
            return "split";
        default: {
            const long from = Rand(0, TextSize() - 2), to = std::min(TextSize() - 1, from + Rand(1, 400));
            MarkBlock(from, to);
            TextStyle *run = doc->locs[LOC_BLOCKSTART].run;
            const std::string where = " over " + std::to_string(from) + "-" + std::to_string(to);
            doc->blockMarked = 1;
            struct Unmark {
                Document *d;
                ~Unmark() { d->blockMarked = 0; }
            } unmark{doc};
            switch (Rand(0, 3)) {
            case 0: {
                const uint32_t size = uint32_t(Rand(6, 30));
                MakeNewTextStyle(doc, run, 0, size, fonts[Rand(0, 2)], 1);
                return "size " + std::to_string(size) + where;
            }
            case 1: MakeNewTextStyle(doc, run, TS_TOGGLE_POSITION, uint32_t(Rand(1, 2)), nullptr, 1); return "position" + where;
            case 2: MakeNewTextStyle(doc, run, TS_TOGGLE_BITS, FS_ALLCAPS, nullptr, 1); return "capitals" + where;
            default: MakeNewTextStyle(doc, run, TS_TOGGLE_BITS, FS_BOLD, nullptr, 1); return "bold" + where;
            }
        }
        }
    }
};

// Each seed is its own test, so that the runs share the cores.
TEST_P(LayoutOracle, IncrementalReformattingEqualsFormattingAfresh)
{
    const Column columns[] = {
        {"the page's width", 0, 0, 700},
        {"the page's width, hyphenated", 0, 1, 350},
        {"half an inch, hyphenated", 10800, 1, 250},
        {"three quarters of an inch, hyphenated", 16200, 1, 250},
        {"narrower than a letter", 1300, 0, 120},
        {"no width", 0xFFFFFFFF, 0, 60},
    };
    for (const Column &c : columns) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        rng.seed(GetParam());
        Shape(c);
        ASSERT_NO_FATAL_FAILURE(Paragraphs(c.width > 20000 || c.width == 0 ? 30 : 8));
        ASSERT_TRUE(LinesAndPagesHold(doc));
        for (int step = 0; step < c.steps && !HasFatalFailure(); step++) {
            const std::string what = Edit();
            ExpectAsAfresh("after " + what + " at step " + std::to_string(step));
        }
    }
}

// Seeds 6 and 7 find a line started in the run that ends just before it, 18 a
// renumbered paragraph broken again only to a break in place.
INSTANTIATE_TEST_SUITE_P(Seeds, LayoutOracle, ::testing::Values(6u, 7u, 18u, 23u),
                         [](const ::testing::TestParamInfo<unsigned> &i) { return "seed" + std::to_string(i.param); });

}  // namespace
