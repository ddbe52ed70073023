// Pages left waiting: a pass of typing may stop placing past a given page, the
// earlier layout standing beyond it until the waiting pages are placed. A twin
// document takes the same edits with every page placed at once; the deferring
// one must show the same pages up to the page after the view after every edit,
// and the same whole layout (formatting afresh's) once its pages are placed.
#include "format_fixture.h"

namespace {

// Pages 1 and 2 exact, the rest may wait.
constexpr uint32_t VIEW_PAGE = 1;

struct WaitingPages : Formatting {
    Document *twin = nullptr;
    unsigned seed = 41;

    void TearDown() override
    {
        if (twin) CloseDocObjects(twin);
        twin = nullptr;
        Formatting::TearDown();
    }

    // Runs the work on the twin as if it were the document.
    template <typename F>
    void OnTwin(F &&work)
    {
        std::swap(doc, twin);
        work();
        std::swap(doc, twin);
    }

    // Two documents of the same text, formatted whole; the first one's typing defers.
    void BuildBoth(int paragraphs)
    {
        rng.seed(seed);
        ASSERT_NO_FATAL_FAILURE(Build(paragraphs));
        twin = InitDocObjects();
        ASSERT_NE(twin, nullptr);
        rng.seed(seed);
        OnTwin([&] { Build(paragraphs); });
        ASSERT_EQ(Layout(doc), Layout(twin));
        ASSERT_GT(doc->pageCount, 8u);
    }

    // Enough words typed at the start to move every page after the view, on the deferring document only.
    void TypeAPageAtTheStart()
    {
        doc->fmt.deferAfterPage = VIEW_PAGE + 1;
        Edit(0, 2, Words(300));
        doc->fmt.deferAfterPage = 0;
        ASSERT_NE(doc->fmt.waitingPara, nullptr);
    }

    // A byte of the text on the page in view.
    long OnViewPage()
    {
        const Page *pg = doc->firstPage;
        const long first = GlobalPos(doc, pg->firstPara->firstBlock, pg->firstPara->firstOffset);
        const long last = GlobalPos(doc, pg->lastPara->lastBlock, pg->lastPara->lastOffset);
        return Rand(first, last);
    }

    // One edit at byte pos, as typing makes it: kind 0 letters, 1 a break, 2 a
    // deletion of the byte before, 3 of the byte at the cursor.
    void Edit(int kind, long pos, const std::string &letters)
    {
        doc->locs[LOC_CURSOR] = At(pos);
        switch (kind) {
        case 0: TypeAndReformat(letters); break;
        case 1: ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1); break;
        default: {
            Location s = doc->locs[LOC_CURSOR];   // 2 the byte before, 3 the byte at the cursor
            if (kind == 2 && !GetPrevPos(doc, &s, 1, 1)) return;
            Location e = s;
            DeleteDataLoc(doc, &s, &e, 1, 1, 0);
        }
        }
    }
};

struct WaitingPagesSeeds : WaitingPages, ::testing::WithParamInterface<unsigned> {};

TEST_P(WaitingPagesSeeds, TypingNearTheStartShowsTheFreshPagesInViewAndLeavesTheRestForLater)
{
    seed = GetParam();
    ASSERT_NO_FATAL_FAILURE(BuildBoth(160));
    int waited = 0, sliced = 0;
    for (int step = 0; step < 400 && !HasFatalFailure(); step++) {
        const int kind = int(Rand(0, 5)) % 4;   // letters twice as often
        const long pos = OnViewPage();
        const std::string letters = Rand(0, 3) ? std::string(1, "ab d"[Rand(0, 3)]) : Words(Rand(3, 30));
        // As the dispatcher does: typing into the waiting paragraph or the one before it
        // (which may join it) first has the pages placed.
        doc->locs[LOC_CURSOR] = At(pos);
        const Paragraph *c = doc->locs[LOC_CURSOR].para;
        if (doc->fmt.waitingPara && (c == doc->fmt.waitingPara || c->next == doc->fmt.waitingPara)) {
            ASSERT_EQ(PlaceWaitingPages(doc, 0), 1);
        }
        doc->fmt.deferAfterPage = VIEW_PAGE + 1;
        Edit(kind, pos, letters);
        doc->fmt.deferAfterPage = 0;
        OnTwin([&] { Edit(kind, pos, letters); });
        ASSERT_EQ(ChainText(doc), ChainText(twin));
        const std::string what = "after edit " + std::to_string(kind) + " at " + std::to_string(pos) + ", step " +
                                 std::to_string(step);
        ASSERT_EQ(LayoutDifference(PagesUpTo(doc, VIEW_PAGE + 1), PagesUpTo(twin, VIEW_PAGE + 1)), "") << what;
        waited += doc->fmt.waitingPara != nullptr;
        // Now and then an idle tick places a slice.
        if (doc->fmt.waitingPara && Rand(0, 9) == 0) {
            ASSERT_EQ(PlaceWaitingPages(doc, uint32_t(Rand(1, 4))), 1);
            sliced++;
        }
    }
    EXPECT_GT(waited, 20) << "typing left pages waiting";
    EXPECT_GT(sliced, 3);
    // The rest placed in slices gives the twin's layout, which is formatting afresh's.
    while (doc->fmt.waitingPara) ASSERT_EQ(PlaceWaitingPages(doc, 3), 1);
    ASSERT_TRUE(LinesAndPagesHold(doc));
    EXPECT_EQ(LayoutDifference(Layout(doc), Layout(twin)), "");
    ExpectAsAfresh("once every page is placed");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WaitingPagesSeeds, ::testing::Values(41u, 7u, 19u));

TEST_F(WaitingPages, APassStartingAmongTheWaitingPagesHasThemPlacedFirst)
{
    // Typing in the waiting paragraph itself, and on the last page, past it.
    for (const bool inWaiting : {true, false}) {
        SCOPED_TRACE(inWaiting ? "in the waiting paragraph" : "on the last page");
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(BuildBoth(160));
        const std::mt19937 words = rng;
        ASSERT_NO_FATAL_FAILURE(TypeAPageAtTheStart());
        rng = words;
        OnTwin([&] { Edit(0, 2, Words(300)); });
        const Paragraph *w = doc->fmt.waitingPara;
        const long at = inWaiting ? GlobalPos(doc, w->firstBlock, w->firstOffset) + 2 : TextSize() - 3;
        Edit(0, at, "xyz ");
        OnTwin([&] { Edit(0, at, "xyz "); });
        EXPECT_EQ(doc->fmt.waitingPara, nullptr);
        EXPECT_EQ(LayoutDifference(Layout(doc), Layout(twin)), "");
        ExpectAsAfresh("after the typing");
    }
}

TEST_F(WaitingPages, FormattingTheWholeTextLeavesNothingWaiting)
{
    ASSERT_NO_FATAL_FAILURE(BuildBoth(160));
    ASSERT_NO_FATAL_FAILURE(TypeAPageAtTheStart());
    FormatAll();
    EXPECT_EQ(doc->fmt.waitingPara, nullptr);
    ASSERT_TRUE(LinesAndPagesHold(doc));
}

// Running out of memory in a pass that leaves pages waiting, or in placing them, leaves a
// document that is whole once formatted, and nothing waiting on records that may be gone.
TEST_F(WaitingPages, EveryFailedAllocationLeavesAWholeDocument)
{
    const struct {
        const char *what;
        void (*run)(WaitingPages &);
    } steps[] = {
        {"a break that defers", [](WaitingPages &t) {
             t.doc->locs[LOC_CURSOR] = t.At(5);
             t.doc->fmt.deferAfterPage = VIEW_PAGE + 1;
             SplitParagraph(t.doc, &t.doc->locs[LOC_CURSOR], nullptr, 0, 1, 1);
             t.doc->fmt.deferAfterPage = 0;
         }},
        {"placing the waiting pages", [](WaitingPages &t) { PlaceWaitingPages(t.doc, 0); }},
    };
    for (const auto &step : steps)
        for (long n = 1;; n++) {
            SCOPED_TRACE(std::string(step.what) + ", allocations failing from the " + std::to_string(n) + "th");
            TearDown();
            SetUp();
            rng.seed(seed);
            ASSERT_NO_FATAL_FAILURE(Build(160));
            ASSERT_NO_FATAL_FAILURE(TypeAPageAtTheStart());
            SetAllocFailure(n, true);
            const uint64_t from = AllocationsMade();
            step.run(*this);
            SetAllocFailure(0);
            const bool failed = AllocationsMade() - from >= uint64_t(n);
            // What still waits is a paragraph of the document.
            bool held = !doc->fmt.waitingPara;
            for (const Paragraph *p = doc->firstPara; p && !held; p = p->next) held = p == doc->fmt.waitingPara;
            ASSERT_TRUE(held);
            ASSERT_EQ(PlaceWaitingPages(doc, 0), 1);
            ASSERT_TRUE(LinesAndPagesHold(doc));
            FormatAll();
            doc->locs[LOC_CURSOR] = At(2);
            ASSERT_NO_FATAL_FAILURE(TypeAndReformat("ab "));
            ExpectAsAfresh("typing after the failure");
            if (!failed) break;
        }
}

}  // namespace
