// A seeded random walk of what a person does in a document window, run twice: once as the
// program runs it, where typing leaves the pages past the view waiting, and once with every
// page placed after each record. After every record the two show the same pages up to the
// one after the view and the same text and cursor; the window shows what a full redraw
// draws; at the end the pages, once placed, are those of formatting the text afresh.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "display/view.h"
#include "engine/viewhooks.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "platform/codepage.h"
#include "platform/keymap.h"
#include "printing/bandlayer.h"
#include "shell/dispatch.h"
#include "tests/layout/format_fixture.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct Walk {
    std::vector<std::string> steps;   // what each record left, where the runs must agree
    std::string lists;                // the first record after which the lines and pages disagreed
    std::string layout;               // every page placed, at the end
    std::string fresh;                // the same text formatted afresh
    int waited = 0;                   // records after which pages waited
};

struct WaitingPagesWalk : DocWindowTest, ::testing::WithParamInterface<unsigned> {
    ViewHooks program;
    std::optional<TestClipboard> clip;
    Document *second = nullptr;
    std::mt19937 rng;
    std::vector<char> scratch;   // the inserted string of the record being run

    void SetUp() override
    {
        DocWindowTest::SetUp();
        ASSERT_EQ(CreateLayer(nullptr, 800, 144, 3, 0), 1);
        program = viewHooks;
        FillDrawingHooks(viewHooks);
        // As the program shows what a pass reformatted without drawing it as it went.
        viewHooks.redrawAfterFormat = [](Document *d, int makeVisible) {
            if (d->win.window) RedrawAfterFormat(d, makeVisible);
        };
        clip.emplace("schránka ");
    }
    void TearDown() override
    {
        clip.reset();
        viewHooks = program;
        FreeLayer(nullptr, 800, 144, 3, 0);
        second = nullptr;
        DocWindowTest::TearDown();
    }
    long Rand(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }
    std::string Words(long n)
    {
        static const char *words[] = {"a", "slovo", "dlouhé", "text", "odstavec", "the", "formatting", "x", "i"};
        std::string s;
        for (long i = 0; i < n; i++) s += std::string(words[Rand(0, 8)]) + (Rand(0, 15) ? " " : "\t");
        return Utf8ToCodePage(s);
    }
    // Paragraphs of mixed length, a long one over pages and now and then a page break,
    // formatted whole and shown from the start; a page number and the page count on page 1.
    void Fill(Document *d, int paragraphs)
    {
        for (int i = 0; i < paragraphs; i++) {
            const std::string t = Words(i % 17 == 5 ? 900 : Rand(1, 80));
            Location &c = d->locs[LOC_CURSOR];
            ASSERT_EQ(InsertInBlock(d, &c, reinterpret_cast<const uint8_t *>(t.data()), uint32_t(t.size()), 0,
                                    DOC_LOCATIONS, nullptr, 0),
                      1);
            ASSERT_EQ(SplitParagraph(d, &c, nullptr, Rand(0, 30) == 0, 0, 1), 1);
        }
        ASSERT_EQ(FormatWholeText(d), 1);
        ShowCursorAt(d, 3);
    }
    void Run(Document *d, const std::vector<CommandRecord> &records, bool placeAll)
    {
        for (const CommandRecord &r : records) {
            RunPass({r});
            if (placeAll) PlaceWaitingPagesOf(d, 0);
        }
    }
    // One thing a person does, chosen by the walk's generator.
    void Step(bool placeAll, std::string &what)
    {
        Document *d = Rand(0, 14) ? doc : second;
        auto rec = [&](uint32_t code, uint16_t key = 0, uint16_t qualifier = 0) {
            return DocRecord(d, code, key, qualifier);
        };
        const long pick = Rand(0, 99);
        if (d == second) what += "in the second window: ";
        std::vector<CommandRecord> records;
        if (pick < 30) {
            records.push_back(rec(CMD_TYPE_INSERT, uint16_t("abc de"[Rand(0, 5)])));
        } else if (pick < 33) {
            records.push_back(rec(CMD_INSERT_TAB));
        } else if (pick < 43) {
            records.push_back(rec(CMD_INSERT_PARAGRAPH));
        } else if (pick < 46) {
            records.push_back(rec(CMD_INSERT_PAGEBREAK));
        } else if (pick < 54) {
            records.push_back(rec(CMD_DELETE_BACK));
        } else if (pick < 60) {
            records.push_back(rec(CMD_DELETE_CHAR));
        } else if (pick < 65) {
            const std::string t = Words(Rand(1, 25)).substr(0, 160);
            scratch.assign(t.begin(), t.end());
            scratch.push_back(0);
            records.push_back(rec(CMD_INSERT_TEXT));
            records.back().Text = scratch.data();
        } else if (pick < 69) {
            // A burst of keys in one pass, merged into one insertion.
            std::vector<CommandRecord> keys;
            for (int i = 0; i < 6; i++) keys.push_back(rec(CMD_TYPE_INSERT, uint16_t('k' + i)));
            what += "burst ";
            RunPass(keys);
            if (placeAll) PlaceWaitingPagesOf(d, 0);
            return;
        } else if (pick < 73) {
            CommandRecord tick = rec(CMD_TICK);
            tick.Class = IDCMP_INTUITICKS;
            records.push_back(tick);
        } else if (pick < 80) {
            static const uint32_t moves[] = {CMD_CURSOR_DOWN, CMD_CURSOR_UP,       CMD_CURSOR_PAGEDOWN,
                                             CMD_CURSOR_PAGEUP, CMD_CURSOR_NEXTPARA, CMD_CURSOR_PREVPARA,
                                             CMD_CURSOR_EOL,  CMD_CURSOR_BOF};
            records.push_back(rec(moves[Rand(0, 7)]));
        } else if (pick < 83) {
            records.push_back(rec(CMD_UNDO));
        } else if (pick < 88) {
            // A block marked with the keys, then cut, copied, typed over or dropped.
            for (long i = Rand(1, 12); i > 0; i--) records.push_back(rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_CONTROL));
            static const uint32_t then[] = {CMD_CUT, CMD_COPY, CMD_TYPE_INSERT, CMD_BLOCK_DROP};
            records.push_back(rec(then[Rand(0, 3)], 'z'));
        } else if (pick < 90) {
            records.push_back(rec(CMD_PASTE));
        } else if (pick < 92) {
            static const uint32_t zooms[] = {CMD_ZOOM_NORMAL, CMD_ZOOM_FITWIDTH, CMD_ZOOM_FITPAGE};
            records.push_back(rec(zooms[Rand(0, 2)]));
        } else if (pick < 94) {
            const int32_t dh = Rand(0, 1) ? 40 : -40;
            if (d->win.window->Height + dh > 120 && d->win.window->Height + dh < 400) SizeWindow(d->win.window, 0, dh);
            records.push_back(rec(CMD_WINDOW_CHANGED));
        } else {
            static const uint32_t styles[] = {CMD_FONT_BOLD, CMD_PARAGRAPH_DOUBLELINE, CMD_PARAGRAPH_SINGLELINE,
                                              CMD_PARAGRAPH_CENTER};
            records.push_back(rec(styles[Rand(0, 3)]));
        }
        for (const CommandRecord &r : records) what += std::to_string(r.Command) + " ";
        Run(d, records, placeAll);
    }
    // How many pixels of the window differ from a full redraw of the same text.
    static size_t AgainstFullRedraw(Document *d)
    {
        if (d->awaitingRedraw) RedrawUnrefreshedArea(d);
        auto pixels = [d] {
            EraseCursor(d);
            std::string all;
            Window *w = d->win.window;
            for (int32_t y = 0; y < w->Height; y++)
                for (int32_t x = 0; x < w->Width; x++) all += char(ReadPixel(w->RPort, x, y));
            return all;
        };
        const std::string drawn = pixels();
        RedrawNewSizeWindow(d, 1, 0, 1);
        const std::string full = pixels();
        size_t n = 0;
        for (size_t i = 0; i < drawn.size(); i++) n += drawn[i] != full[i];
        return n;
    }
    // The walk from a fresh program: a document of a dozen pages and more, and a second one.
    Walk WalkOnce(unsigned seed, bool placeAll, int steps)
    {
        Walk w;
        rng.seed(seed);
        Fill(doc, 90);
        RunPass({DocRecord(doc, CMD_INSERT_PAGENUMBER), DocRecord(doc, CMD_TYPE_INSERT, '/'),
                 DocRecord(doc, CMD_INSERT_PAGECOUNT)});
        EXPECT_GT(doc->pageCount, 8u);
        EXPECT_EQ(CreateDoc(), 1);
        second = Docs[NumDocs - 1];
        Fill(second, 20);
        // The second window opened over the first: the first comes to the front, where its pixels show.
        WindowToFront(doc->win.window);
        RedrawNewSizeWindow(doc, 1, 0, 1);
        for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); i++) {
            std::string what = "step " + std::to_string(i) + ": ";
            Step(placeAll, what);
            std::string s = what;
            for (Document *d : {doc, second}) {
                const Location &c = d->locs[LOC_CURSOR];
                const Page *last = d->locs[LOC_LASTVISIBLE].page;
                s += "\ntext " + std::to_string(std::hash<std::string>{}(TypedText(d))) + "\ncursor " + std::to_string(GlobalPos(d, c.block, c.offset)) +
                     " block " + std::to_string(d->blockMarked) + "\n" +
                     PagesUpTo(d, (last ? last->number : c.page->number) + 1);
                w.waited += d->fmt.waitingPara != nullptr;
                // Past the waiting paragraph the pages are an earlier layout's, which may overlap.
                if (w.lists.empty() && !d->fmt.waitingPara && !LinesAndPagesHold(d))
                    w.lists = what + LinesAndPagesHold(d).message();
            }
            // The window against a full redraw: alike in both runs.
            w.steps.push_back(s + "pixels off " + std::to_string(AgainstFullRedraw(doc)) + "\n");

        }
        // Idle ticks place what waits.
        CommandRecord tick = DocRecord(doc, CMD_TICK);
        tick.Class = IDCMP_INTUITICKS;
        for (int i = 0; i < 20 && doc->fmt.waitingPara; i++) RunPass({tick});
        EXPECT_EQ(doc->fmt.waitingPara, nullptr);
        PlaceWaitingPagesOf(second, 0);
        EXPECT_TRUE(LinesAndPagesHold(doc));
        w.layout = Layout(doc);
        EXPECT_EQ(FormatWholeText(doc), 1);
        w.fresh = Layout(doc);
        return w;
    }
};

TEST_P(WaitingPagesWalk, ShowsWhatPlacingEveryPageShows)
{
    constexpr int STEPS = 200;
    const Walk waiting = WalkOnce(GetParam(), false, STEPS);
    ASSERT_FALSE(HasFatalFailure());
    TearDown();
    SetUp();
    const Walk placed = WalkOnce(GetParam(), true, STEPS);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(waiting.waited, 10) << "typing left pages waiting";
    EXPECT_EQ(placed.waited, 0);
    ASSERT_EQ(waiting.steps.size(), placed.steps.size());
    for (size_t i = 0; i < waiting.steps.size(); i++) {
        ASSERT_EQ(LayoutDifference(waiting.steps[i], placed.steps[i]), "") << waiting.steps[i].substr(0, 60);
    }
    EXPECT_EQ(waiting.lists, "");
    EXPECT_EQ(LayoutDifference(waiting.layout, placed.layout), "");
    EXPECT_EQ(LayoutDifference(waiting.layout, waiting.fresh), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WaitingPagesWalk, ::testing::Values(3u, 11u, 57u));

}  // namespace
