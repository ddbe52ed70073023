// Shared paragraph styles, tidy run lists and character attributes.
#include "engine/styles.h"
#include "engine_fixture.h"
#include "layout/fonts.h"
#include "layout/paragraphs.h"

namespace {

// Adds helpers for building paragraphs and runs and for counting what is left. The tests judge
// sharing by record addresses, list lengths and use counts together, because equal contents alone
// would not show that a record is shared or that an unused one has gone.
struct StyleTest : EngineTest {
    // Two paragraphs: "alpha" and "beta".
    void TwoParagraphs()
    {
        AppendText(doc, "alpha");
        // Index 5 is the paragraph's line end. The split puts another one in front of it, so the
        // text is "alpha", two line ends, and the empty second paragraph starts at 6, where "beta"
        // goes in.
        Location at = LocationAt(doc, 5);
        ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 0, 0, 0), 1);
        Location more = LocationAt(doc, 6);
        ASSERT_EQ(InsertInBlock(doc, &more, reinterpret_cast<const uint8_t *>("beta"), 4, 0, DOC_LOCATIONS,
                                nullptr, 0),
                  1);
    }
    // A run of the given colour from index on in the paragraph.
    TextStyle *AddRun(Paragraph *p, uint32_t index, uint16_t colour)
    {
        return AddRunAt(doc, p, index, [&](TextStyle *run) { run->colour = colour; });
    }
    void GiveRunFont(TextStyle *run, TFont *font)
    {
        // The new font is counted before the old one is dropped. If both were the same font with a
        // single use, dropping first would remove the record that the run is about to hold.
        UseFont(font);
        DropFont(doc, run->font);
        run->font = font;
    }
    int Runs(const Paragraph *p)
    {
        int n = 0;
        for (TextStyle *r = p->firstRun; r; r = r->next) n++;
        return n;
    }
    // Walks the document's style list, so a record shared by several paragraphs counts once.
    int StyleCount() const
    {
        int n = 0;
        for (ParaStyle *s = doc->firstStyle; s; s = s->next) n++;
        return n;
    }
};

TEST_F(StyleTest, EqualParagraphFormatsShareOneRecord)
{
    TwoParagraphs();
    Paragraph *a = doc->firstPara, *b = doc->lastPara;
    ASSERT_EQ(a->style, b->style);
    // Works on a copy, because changing the shared record in place would change both paragraphs.
    // The mask then limits the change to the alignment.
    ParaStyle centred = *a->style;
    centred.alignment = ALIGN_CENTRE;
    ModifyParagraph(doc, a, &centred, PS_ALIGNMENT);
    EXPECT_NE(a->style, b->style);
    EXPECT_EQ(StyleCount(), 2);
    // The second paragraph finds the centred record made for the first and joins it, which takes
    // the last use from the old one.
    ModifyParagraph(doc, b, &centred, PS_ALIGNMENT);
    EXPECT_EQ(a->style, b->style);
    EXPECT_EQ(a->style->useCount, 2u);
    EXPECT_EQ(StyleCount(), 1);   // the left-aligned record went with its last use
    ParaStyle left = *a->style;
    left.alignment = ALIGN_LEFT;
    ModifyParagraph(doc, a, &left, PS_ALIGNMENT);
    EXPECT_EQ(StyleCount(), 2);
    ModifyParagraph(doc, b, &left, PS_ALIGNMENT);
    EXPECT_EQ(StyleCount(), 1);
    EXPECT_EQ(a->style->useCount, 2u);
}

TEST_F(StyleTest, EqualityComparesFieldsAndIgnoresBordersThatAreOff)
{
    ParaStyle a{}, b{};
    a.alignment = b.alignment = ALIGN_LEFT;
    a.border[0] = 2;
    b.border[0] = 5;
    EXPECT_TRUE(EqualParaStyles(&a, &b));   // both off
    a.borderFlags = b.borderFlags = BORDER_ON;
    EXPECT_FALSE(EqualParaStyles(&a, &b));
    b.border[0] = 2;
    EXPECT_TRUE(EqualParaStyles(&a, &b));
    a.next = &b;   // links and counts are not part of a format
    a.useCount = 9;
    EXPECT_TRUE(EqualParaStyles(&a, &b));
    // The last tab and, further down, the last reserved byte are changed, so a comparison that
    // stops short of the end of either array fails here.
    b.tabs[9].lineWidth = -1;
    EXPECT_FALSE(EqualParaStyles(&a, &b));
    b.tabs[9].lineWidth = 0;
    b.reserved[23] = 1;
    EXPECT_FALSE(EqualParaStyles(&a, &b));
}

TEST_F(StyleTest, DeletingARunBetweenEqualRunsMergesThem)
{
    AppendText(doc, "aaabbbccc");
    Paragraph *p = doc->firstPara;
    // The runs are now colour 1 for bytes 0 to 2, colour 5 for 3 to 5 and colour 1 for 6 to 8.
    // Deleting the middle three bytes brings two equal runs together at index 3.
    AddRun(p, 3, 5);
    AddRun(p, 6, 1);
    ASSERT_EQ(Runs(p), 3);
    Location at = LocationAt(doc, 3);
    DeleteInBlock(doc, &at, 3, DOC_LOCATIONS, nullptr, 0);
    EXPECT_EQ(ChainText(doc), "aaaccc\n");
    EXPECT_EQ(Runs(p), 1);
    EXPECT_EQ(p->firstRun->colour, 1);
}

// Runs a deletion marks for removal go even when tidying cannot get its style
// copy, so the runs left cover the text they did before.
TEST_F(StyleTest, DeletionWithoutMemoryLeavesNoMarkedRun)
{
    // The expected text includes the final line end, but colours holds one digit for each byte
    // before it, because the style of the line end is not checked.
    struct Case { uint32_t at, count; const char *text, *colours; };
    const Case cases[] = {
        {2, 5, "aacc\n", "1177"},   // a marked run in the middle
        {0, 7, "cc\n", "77"},       // the first run and the one after it marked
        {3, 3, "aaaccc\n", "111777"},
    };
    for (const Case &c : cases) {
        uint64_t made = 0;
        // Pass 0 runs without failures and counts the allocations the deletion makes. Each later
        // pass fails from the nth allocation onwards, and the last one, at made + 1, lies beyond
        // them all. With made at 2, the passes are 0, 1, 2 and 3.
        for (long nth = 0;; nth++) {
            // The deletion changes the document, so each pass needs a new one.
            CloseDocObjects(doc);
            doc = InitDocObjects();
            ASSERT_NE(doc, nullptr);
            AppendText(doc, "aaabbbccc");
            Paragraph *p = doc->firstPara;
            AddRun(p, 3, 5);
            AddRun(p, 6, 7);
            Location at = LocationAt(doc, c.at);
            // Taken after the text and runs are set up, so only the deletion's own allocations are
            // counted.
            const uint64_t start = AllocationsMade();
            SetAllocFailure(nth, true);
            DeleteInBlock(doc, &at, c.count, DOC_LOCATIONS, nullptr, 0);
            // Failures are switched off before the checks, since the insertion below must be able
            // to allocate.
            SetAllocFailure(0);
            if (nth == 0) made = AllocationsMade() - start;
            EXPECT_EQ(ChainText(doc), c.text) << c.at << "+" << c.count << ", failing from " << nth;
            EXPECT_EQ(p->firstRun->start, 0u);
            // Strictly rising starts rule out a run that covers no bytes, such as a marked one
            // left in the list.
            for (TextStyle *r = p->firstRun; r->next; r = r->next)
                EXPECT_LT(r->start, r->next->start) << c.at << "+" << c.count << ", failing from " << nth;
            for (uint32_t i = 0; c.colours[i]; i++)
                EXPECT_EQ(RunAt(p, i)->colour, c.colours[i] - '0') << "byte " << i << ", failing from " << nth;
            // Text typed afterwards takes the style in force where it goes.
            Location end = LocationAt(doc, long(p->length) - 1);
            ASSERT_EQ(InsertInBlock(doc, &end, reinterpret_cast<const uint8_t *>("z"), 1, 0, DOC_LOCATIONS,
                                    nullptr, 0),
                      1);
            // The line end is at length - 1, so the typed byte is at length - 2. The text in front
            // of it has colour 7 in all three cases.
            EXPECT_EQ(RunAt(p, p->length - 2)->colour, 7);
            if (nth > long(made)) break;
        }
        // With no allocation in the deletion, the failing passes would have proved nothing.
        EXPECT_GE(made, 1u);
    }
}

TEST_F(StyleTest, RunsOverTheFinalLineEndsGoButTheFirstRunStays)
{
    AppendText(doc, "ab\n\n");   // two soft breaks before the paragraph end
    Paragraph *p = doc->firstPara;
    // This run covers nothing but the line ends from index 2 on, so tidying removes it although
    // its colour differs.
    AddRun(p, 2, 4);
    CheckTextStyleList(doc, p, p->firstRun, 1, nullptr);
    EXPECT_EQ(Runs(p), 1);
    EXPECT_EQ(p->firstRun->colour, 1);

    Location at = LocationAt(doc, 0);
    // With "ab" gone the first run covers only line ends as well, yet it has to stay so that the
    // paragraph still has a style.
    DeleteInBlock(doc, &at, 2, DOC_LOCATIONS, nullptr, 1);   // "\n\n\n": only line ends left
    EXPECT_EQ(Runs(p), 1);
    ASSERT_NE(p->firstRun, nullptr);
}

TEST_F(StyleTest, IndentsAndTabsAreHeldInsideTheTextWidth)
{
    const MUNIT w = doc->pageSize.width - doc->layout.left - doc->layout.right;
    ParaStyle wide = *doc->firstStyle;
    // An indent as wide as the text would leave no room for any. It is held at w - 10800, so 10800
    // units remain.
    wide.leftIndent = w;
    wide.tabs[0] = {w + 1, 1, 0, -1};
    wide.tabs[1] = {1000, 2, 0, -1};
    ModifyParagraph(doc, doc->firstPara, &wide, PS_LEFTINDENT | PS_TABS);
    const ParaStyle *s = doc->firstPara->style;
    EXPECT_EQ(s->leftIndent, w - 10800);
    EXPECT_EQ(s->tabs[0].tabPos, 1000u);   // the tab beyond the width went, the other sorted first
    EXPECT_EQ(s->tabs[0].tabKind, 2);
    EXPECT_EQ(s->tabs[1].tabKind, 0);
    // The second term comes to w - (w - 10800) - 10800 = 0, so the left indent has used up all the
    // spare width and the right indent must be 0.
    EXPECT_EQ(s->rightIndent, std::min<MUNIT>(Prefs.DefaultParaStyle.rightIndent, 0u + w - (w - 10800) - 10800));
}

// Sorting leaves unused tab stops and column lines at position 0, wherever they
// stood, so a paragraph given them still shares the style of one without.
TEST_F(StyleTest, UnusedTabsAndLinesSitAtZeroAndShare)
{
    ParaStyle s{};
    for (TabStop &t : s.tabs) t = {0, 0, 0, -1};
    s.tabs[0] = {9000, 0, 7000, -1};   // unused both ways, with stale positions
    // A tab stop and a column line share a slot but are sorted apart. The tab at 4000 goes to slot
    // 1, behind the one at 2000, while its line at 3000 is the only one in use and moves to slot
    // 0. Kind 0 marks an unused tab and width -1 an unused line.
    s.tabs[1] = {4000, 2, 3000, 2};
    s.tabs[2] = {2000, 1, 0, -1};
    SortTabsLines(&s);
    EXPECT_EQ(s.tabs[0].tabPos, 2000u);
    EXPECT_EQ(s.tabs[1].tabPos, 4000u);
    EXPECT_EQ(s.tabs[0].linePos, 3000u);
    for (int i = 2; i < 10; i++) {
        EXPECT_EQ(s.tabs[i].tabKind, 0) << i;
        EXPECT_EQ(s.tabs[i].tabPos, 0u) << i;
    }
    for (int i = 1; i < 10; i++) {
        EXPECT_EQ(s.tabs[i].lineWidth, -1) << i;
        EXPECT_EQ(s.tabs[i].linePos, 0u) << i;
    }

    TwoParagraphs();
    const MUNIT w = doc->pageSize.width - doc->layout.left - doc->layout.right;
    struct Case { const char *what; TabStop stale; };
    const Case cases[] = {
        {"an unused column line beyond the text width", {0, 0, w + 100, -1}},
        {"an unused tab stop inside the width", {1000, 0, 0, -1}},
    };
    for (const Case &c : cases) {
        ParaStyle src = *doc->firstPara->style;
        // Only stale values in an unused slot set the source apart from the style in use. Unless
        // they are cleared before the search for an equal style, a second record would appear.
        src.tabs[4] = c.stale;
        ModifyParagraph(doc, doc->lastPara, &src, PS_TABS);
        EXPECT_EQ(doc->lastPara->style, doc->firstPara->style) << c.what;
        EXPECT_EQ(StyleCount(), 1) << c.what;
    }
}

TEST_F(StyleTest, TakingTheCharacterStyleKeepsAFontOnlyRemovedRunsUsed)
{
    AppendText(doc, "aaabbb");
    Paragraph *p = doc->firstPara;
    TextAttr times{const_cast<char *>("Times.font"), 12, 0, 0};
    TFont *font = AddNewTFont(doc, doc->lastFont, &times);
    ASSERT_NE(font, doc->firstFont);
    TextStyle *b = AddRun(p, 3, 5);
    GiveRunFont(b, font);
    // Opening a font counts no use, so the one here is the run's.
    ASSERT_EQ(font->useCount, 1u);
    ParaStyle src = *p->style;   // a source outside the style list counts no use
    src.defaultRun.font = font;
    src.defaultRun.colour = 3;
    // This replaces the run that holds the font's only use, while the new run and style need that
    // same font. Its count must not reach zero on the way, or the record would be removed before
    // they take it.
    ModifyParagraph(doc, p, &src, PS_CHARACTERS);
    ASSERT_EQ(Runs(p), 1);
    EXPECT_EQ(p->firstRun->font, font);
    EXPECT_STREQ(font->name, "Times.font");
    EXPECT_EQ(p->firstRun->colour, 3);
    EXPECT_EQ(p->style->defaultRun.font, font);
    EXPECT_EQ(font->useCount, 2u);   // the run and the paragraph's style
}

TEST_F(StyleTest, AttributesWithoutABlockWaitForTheNextTypedText)
{
    AppendText(doc, "plain");
    TextStyle *run = doc->firstPara->firstRun;
    // No block is marked, so the change goes into doc->pending and the run itself is left alone.
    MakeNewTextStyle(doc, run, TS_TOGGLE_BITS, FS_BOLD, nullptr, 1);
    ASSERT_NE(doc->pending, nullptr);
    EXPECT_EQ(doc->pending->softStyle, FS_BOLD);
    EXPECT_EQ(run->softStyle, 0);   // the text around stays as it was
    MakeNewTextStyle(doc, run, TS_TOGGLE_POSITION, POS_SUPERSCRIPT, nullptr, 1);
    EXPECT_EQ(doc->pending->position, POS_SUPERSCRIPT);
    // The same position again switches it back to normal. Bold survives, which shows that each
    // call builds on the pending style and not on the plain run.
    MakeNewTextStyle(doc, run, TS_TOGGLE_POSITION, POS_SUPERSCRIPT, nullptr, 1);
    EXPECT_EQ(doc->pending->position, POS_NORMAL);
    EXPECT_EQ(doc->pending->softStyle, FS_BOLD);
}

TEST_F(StyleTest, AttributesOfAMarkedBlockChangeOnlyItsRuns)
{
    AppendText(doc, "one two three");
    doc->locs[LOC_BLOCKSTART] = LocationAt(doc, 4);
    doc->locs[LOC_BLOCKEND] = LocationAt(doc, 7);   // the byte at the end keeps its style
    doc->blockMarked = 1;
    Paragraph *p = doc->firstPara;
    // The run passed in starts in front of the block, but the block's limits decide what changes.
    // The text splits into runs at 0, 4 and 7, and only the middle one, "two", turns bold.
    MakeNewTextStyle(doc, p->firstRun, TS_TOGGLE_BITS, FS_BOLD, nullptr, 0);
    EXPECT_EQ(doc->pending, nullptr);
    ASSERT_EQ(Runs(p), 3);
    EXPECT_EQ(RunAt(p, 3)->softStyle, 0);
    EXPECT_EQ(RunAt(p, 4)->softStyle, FS_BOLD);
    EXPECT_EQ(RunAt(p, 6)->softStyle, FS_BOLD);
    EXPECT_EQ(RunAt(p, 7)->softStyle, 0);
    // A new font for the block: shared by name and size, counted by its runs.
    MakeNewTextStyle(doc, p->firstRun, 0, 12, "Times.font", 0);
    TFont *times = RunAt(p, 5)->font;
    EXPECT_STREQ(times->name, "Times.font");
    // Only the block's run uses the new font. The paragraph's default style and the runs on either
    // side keep the old one.
    EXPECT_EQ(times->useCount, 1u);
    EXPECT_EQ(RunAt(p, 0)->font, doc->firstFont);
}

TEST_F(StyleTest, FontsAreSharedAndCounted)
{
    TextAttr upper{const_cast<char *>("TIMES.font"), 12, 0, 0}, lower{const_cast<char *>("times.font"), 12, 0, 0},
        bigger{const_cast<char *>("times.font"), 13, 0, 0};
    TFont *a = AddNewTFont(doc, doc->lastFont, &upper);
    const uint32_t fonts = StructureLiveCount(KIND_TFONT);
    EXPECT_EQ(AddNewTFont(doc, doc->lastFont, &lower), a);   // letter case does not matter
    EXPECT_EQ(StructureLiveCount(KIND_TFONT), fonts);
    TFont *b = AddNewTFont(doc, doc->lastFont, &bigger);
    EXPECT_NE(a, b);
    UseFont(a);
    // A font with a use left is not removed, and the call returns null.
    EXPECT_EQ(RemoveTFont(doc, a), nullptr);   // still in use
    EXPECT_EQ(doc->lastFont, b);
    DropFont(doc, a);                           // the last use removes it
    // The count was taken when "TIMES.font" was already there. The size 13 font added one and this
    // removal took one away.
    EXPECT_EQ(StructureLiveCount(KIND_TFONT), fonts);
    TextAttr huge{const_cast<char *>("big.font"), 400, 0, 0};
    // Asking for size 400 does not give null: the caller receives a usable font of another name
    // and size.
    TFont *fallback = AddNewTFont(doc, doc->lastFont, &huge);
    EXPECT_STREQ(fallback->name, "topaz.font");
    EXPECT_EQ(fallback->desc.ysize, 8);
}

TEST_F(StyleTest, UnusedIndexFontsAreClosedWithTheirFont)
{
    doc->indexSettings.percent = 70;
    TextAttr d13{const_cast<char *>("Times.font"), 13, 0, 0}, d20{const_cast<char *>("Helvetica.font"), 20, 0, 0};
    TFont *f13 = AddNewTFont(doc, doc->lastFont, &d13);
    TFont *f20 = AddNewTFont(doc, doc->lastFont, &d20);
    // An index font's size is a percentage of its text font's, with the fraction cut off: 13 x 70
    // / 100 is 9.1 and gives 9.
    TFont *i13 = OpenIndexFont(doc, f13);
    EXPECT_EQ(i13->desc.ysize, 9);   // 13 x 70 / 100
    TFont *i20 = OpenIndexFont(doc, f20);
    TFont *iDefault = OpenIndexFont(doc, doc->firstFont);
    ASSERT_EQ(doc->indexFonts, iDefault);   // newest first: default, 20, 13
    // A second request for the same text font returns the index font already open instead of
    // adding another.
    EXPECT_EQ(OpenIndexFont(doc, f13), i13);
    // The text font has no uses, so it can go. Its index font sits between two others, and the
    // default's link must skip over it to the one for size 13.
    RemoveTFont(doc, f20);   // its index font, the chain's middle, goes
    EXPECT_EQ(doc->indexFonts, iDefault);
    EXPECT_EQ(iDefault->next, i13);
    // Now the index font at the end of the chain goes, so the default's link must become null.
    RemoveTFont(doc, f13);
    EXPECT_EQ(doc->indexFonts, iDefault);
    EXPECT_EQ(iDefault->next, nullptr);
    (void)i20;
}

}  // namespace
