// Key to pixels: the program started on the headless host with a document in its window,
// keys pressed on the host's keyboard and the time until the window's pixels show them:
// the key's message taken from the host, the event loop's pass (keyboard mapping,
// dispatcher, reformatting, drawing) and the screen handed to the host. In a 1-page
// document and in the 2000-page document of the layout benchmark, at zoom 100 and 400,
// a single key, Return, or a burst of 100 keys in one pass, at the start, middle and end of the text.
// A burst is typed faster than the display: its drawing waits for the keys to pause (six
// idle ticks), and the figure is of the work the program does then, not of the pause.
// Besides the whole, the part spent drawing: the formatter's drawing as it goes, the view
// rebuilt after reformatting and the drawing that waited. Typing leaves the pages past the
// one after the view to the idle ticks that follow: their work is measured apart, the
// longest tick and all the ticks of a key together. Every key starts from a document whose
// pages are all placed. One line a figure:
//   keytopixels document pages=<n> bytes=<b>
//   keytopixels <doc>_zoom<z>_<keys>_<where> p50_us=<m> p99_us=<p> worst_us=<w> draw_p50_us=<d> draw_p99_us=<e>
//               tick_p99_us=<t> ticks_p99_us=<a>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/view.h"
#include "engine/viewhooks.h"
#include "layout/navigation.h"
#include "longdoc.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "engine/commands.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/eventloop.h"
#include "shell/screen.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A little under the page limit, so that the typing measured is never refused at it.
constexpr uint32_t PAGES = 1990;
constexpr int BURST = 100;

Document *docs[2];   // the 1-page and the long document, each in its window
LoopState loop;

// The time spent in the view's drawing for the formatter, added up around its hooks.
ViewHooks program;
double drawUs;
struct Timed {
    Clock::time_point t0 = Clock::now();
    ~Timed() { drawUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }
};
void TimedRebuild(Document *doc, int makeVisible)
{
    Timed t;
    program.redrawAfterFormat(doc, makeVisible);
}
// Lines placed on other pages than the one in view only pass by: a clock read for each
// of the many a long reformatting places would cost more than they do.
uint32_t pageInView;
void TimedBegin(Document *doc)
{
    Timed t;
    const Page *first = doc->locs[LOC_FIRSTVISIBLE].page;
    pageInView = first ? first->number : 0;
    program.beginDrawing(doc);
}
void TimedLine(Document *doc, Location *line, int draw)
{
    if (!line->page || line->page->number != pageInView) return program.drawPlacedLine(doc, line, draw);
    Timed t;
    program.drawPlacedLine(doc, line, draw);
}
void TimedEnd(Document *doc)
{
    Timed t;
    program.endDrawing(doc);
}

// The program as a user starts it, in a drawer of its own holding the shipped font map
// (so that nothing it writes lands in the build's drawer), with its two documents.
void StartProgram()
{
    UseProgramDrawer();
    const std::string shipped = ProgramDrawer();
    char name[] = "/tmp/qve-keytopixels-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    fs::create_directory(fs::path(name) / "QVEData");
    fs::copy_file(fs::path(shipped) / "QVEData" / "Fonts.map", fs::path(name) / "QVEData" / "Fonts.map");
    SetProgramDrawer(name);
    HostSelect(HOST_HEADLESS);
    if (Start() != START_DONE) {
        std::fprintf(stderr, "keytopixels: the program did not start\n");
        std::exit(1);
    }
    FirstPass = 0;
    SetTestFreeMemory(1ll << 32, 1ll << 32);
    Prefs.speller.hyphenation = 1;
    Prefs.general.UndoActive = 1;
    for (int i = 0; i < 2; i++) {
        if (CreateDoc() != 1) std::abort();
        docs[i] = Docs[ActiveDoc];
    }
    // The short text fits its page; the long one is the layout benchmark's.
    std::mt19937 rng(11);
    AppendLongText(docs[0], rng, 2500, 40);
    FormatWholeText(docs[0]);
    std::printf("keytopixels document pages=%u bytes=%ld\n", docs[0]->pageCount, TextBytes(docs[0]));
    rng.seed(11);
    AppendLongText(docs[1], rng, 6000000, 40);
    GrowDocumentToPages(docs[1], PAGES, "keytopixels");
    fs::remove_all(name);
    SetProgramDrawer(shipped.c_str());
    program = viewHooks;
    viewHooks.redrawAfterFormat = TimedRebuild;
    viewHooks.beginDrawing = TimedBegin;
    viewHooks.drawPlacedLine = TimedLine;
    viewHooks.endDrawing = TimedEnd;
}

// The document's window in front with the cursor at a fraction of its text, shown there.
void ShowAt(Document *doc, double where, uint16_t zoom)
{
    ActivateWindow(doc->win.window);
    for (int i = 0; i < 3; i++) {
        PumpIntuition();
        EventPass(loop, false);
    }
    EraseCursor(doc);
    doc->zoom = zoom;
    PlaceCursorAt(doc, where);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    UpdateDocWinInfo(doc, 1);
    RedrawAfterFormat(doc, 1);
}

// Letters of the keyboard by their usages: a to n; Return and Backspace.
uint32_t Usage(int i) { return 4u + uint32_t(i % 14); }
constexpr uint32_t RETURN = 40, BACKSPACE = 42;
constexpr int RETURN_KEY = 0;   // the case of one Return

// The loop's passes until every message is taken (the window system hands the host's
// events to the window, the pass maps and dispatches them), then the drawing that waited
// for the keys to pause, as the sixth idle tick runs it.
void RunPasses(Document *doc)
{
    for (int pass = 0; pass < 8; pass++) {
        PumpIntuition();
        EventPass(loop, false);
        if (loop.records == 0) break;
    }
    if (doc->awaitingRedraw) {
        Timed t;
        doc->view.keyIdleTicks = 6;
        CommandRecord tick{CMD_TICK, ORIGIN_UI, TARGET_DOC, doc, IDCMP_INTUITICKS, 0, 0, nullptr, nullptr, 0, 0, 0, 0};
        DispatchMessages(nullptr, &tick);
    }
}

// The idle ticks after typing until no page waits to be placed: the longest and all together.
void IdleTicks(Document *doc, double &longest, double &all)
{
    longest = all = 0;
    while (doc->fmt.waitingPara) {
        CommandRecord tick{CMD_TICK, ORIGIN_UI, TARGET_DOC, doc, IDCMP_INTUITICKS, 0, 0, nullptr, nullptr, 0, 0, 0, 0};
        const auto t0 = Clock::now();
        DispatchMessages(nullptr, &tick);
        const double d = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        longest = std::max(longest, d);
        all += d;
    }
}

void KeysToPixels(benchmark::State &state)
{
    if (!docs[0]) StartProgram();
    Document *doc = docs[state.range(0)];
    const uint16_t zoom = uint16_t(state.range(1));
    const bool enter = state.range(2) == RETURN_KEY;
    const int keys = enter ? 1 : int(state.range(2));
    const double where = state.range(3) / 100.0;
    ShowAt(doc, where, zoom);
    std::vector<double> us, draw, tick, ticks;
    const long bytesBefore = TextBytes(doc);
    for (auto _ : state) {
        drawUs = 0;
        const auto t0 = Clock::now();
        // 1. The keys pressed on the host; a burst's are released as they go, a single
        // key's once it is shown, as a person lets go of it.
        for (int i = 0; i < keys; i++) {
            HostQueueKey(Screen->host, enter ? RETURN : Usage(i), true);
            if (keys > 1) HostQueueKey(Screen->host, Usage(i), false);
        }
        // 2.-3. The loop's passes, and the drawing that waited for the keys to pause.
        RunPasses(doc);
        // 4. The screen handed to the host.
        ShowScreen(Screen);
        const auto t1 = Clock::now();
        const double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
        draw.push_back(drawUs);
        // 5. The idle ticks that place the pages left waiting.
        double longest, all;
        IdleTicks(doc, longest, all);
        tick.push_back(longest);
        ticks.push_back(all);
        // 6. Untimed: the keys let go of, and Backspace as often, so that every round
        // types into the same text at the same place.
        if (keys == 1) HostQueueKey(Screen->host, enter ? RETURN : Usage(0), false);
        for (int i = 0; i < keys; i++) {
            HostQueueKey(Screen->host, BACKSPACE, true);
            HostQueueKey(Screen->host, BACKSPACE, false);
        }
        RunPasses(doc);
        IdleTicks(doc, longest, all);
    }
    if (TextBytes(doc) != bytesBefore) std::fprintf(stderr, "keytopixels: the text did not come back to its length\n");
    std::sort(us.begin(), us.end());
    std::sort(draw.begin(), draw.end());
    std::sort(tick.begin(), tick.end());
    std::sort(ticks.begin(), ticks.end());
    auto at = [](const std::vector<double> &v, int percent) { return v[std::min(v.size() - 1, v.size() * percent / 100)]; };
    state.counters["p50_us"] = at(us, 50);
    state.counters["p99_us"] = at(us, 99);
    std::printf("keytopixels %s_zoom%u_%s_%s p50_us=%.1f p99_us=%.1f worst_us=%.1f draw_p50_us=%.1f draw_p99_us=%.1f "
                "tick_p99_us=%.1f ticks_p99_us=%.1f\n",
                state.range(0) ? "pages2000" : "page1", unsigned(zoom), enter ? "return" : keys == 1 ? "key" : "burst100",
                where == 0 ? "start" : where == 1 ? "end" : "middle", at(us, 50), at(us, 99), us.back(), at(draw, 50),
                at(draw, 99), at(tick, 99), at(ticks, 99));
}

void Cases(benchmark::internal::Benchmark *b)
{
    for (int doc : {0, 1})
        for (int zoom : {100, 400})
            for (int keys : {1, RETURN_KEY, BURST})
                for (int where : {0, 50, 100}) b->Args({doc, zoom, keys, where});
}
BENCHMARK(KeysToPixels)->Apply(Cases)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
