// The document view over a 2000-page document built as the layout benchmark builds its own, in a
// 800 x 600 document window of the headless host: scrolling by a few lines (strip
// redraw), a full window redraw, and the cursor brought into view after a jump, at
// the start, middle and end and at zoom 100 and 400. Prints one line a figure:
//   view document pages=<n> bytes=<b>
//   view <what>_zoom<z>_<where> median_us=<m> p99_us=<p>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "display/linedraw.h"
#include "display/textruns.h"
#include "display/view.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "longdoc.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "printing/bandlayer.h"

namespace {

constexpr uint32_t PAGES = 2000;

Document *doc;
Screen *screen;
Window *win;

using Clock = std::chrono::steady_clock;

void SetUp()
{
    HostSelect(HOST_HEADLESS);
    UseProgramDrawer();
    doc = BuildDocumentOfPages(PAGES, "view");
    NewScreen ns{};
    ns.Width = 1024;
    ns.Height = 768;
    ns.Depth = 3;
    ns.PubName = "VIEWBENCH";
    screen = OpenScreen(&ns, nullptr);
    NewWindow nw{};
    nw.Width = 800;
    nw.Height = 600;
    nw.Flags = WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_CLOSEGADGET;
    nw.Title = "Bench";
    nw.Screen = screen;
    win = OpenWindow(&nw);
    doc->win.window = win;
    doc->win.rport = win->RPort;
    doc->win.layer = win->WLayer;
    doc->viewOptions.horizRuler = doc->viewOptions.vertRuler = 1;
    doc->view.cursorOn = 1;
    doc->fmt.lineDrawFlag = 1;
    CreateLayer(nullptr, 800, 144, 3, 0);
    UpdateDocWinInfo(doc, 1);
}

// The cursor on the first line of the page at a fraction of the document, in view.
void PlaceCursor(double where, uint16_t zoom)
{
    doc->zoom = zoom;
    doc->view.scrollX = doc->view.scrollY = 0;
    const uint32_t target = std::max<uint32_t>(1, uint32_t(where * doc->pageCount));
    Page *page = doc->firstPage;
    while (page->next && page->number < target) page = page->next;
    DrawCursor(doc, 1, 0, 0, 0, 1);
    LineToLocation(doc, &doc->locs[LOC_CURSOR], page->firstLine, page->firstPara, page->prev ? page->prev : page);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    doc->currentPage = page->number;
    UpdateDocWinInfo(doc, 1);
    RedrawNewSizeWindow(doc, 1, 0, 1);
}

void Report(benchmark::State &state, const std::string &name, std::vector<double> &us)
{
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2], p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    std::printf("view %s median_us=%.1f p99_us=%.1f\n", name.c_str(), median, p99);
}

// Runs each iteration's preparation, then times its action alone.
template <class Prepare, class Act> std::vector<double> Measure(benchmark::State &state, Prepare prepare, Act act)
{
    std::vector<double> us;
    for (auto _ : state) {
        prepare();
        auto t0 = Clock::now();
        act();
        auto t1 = Clock::now();
        const double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
    }
    return us;
}

const char *WhereName(double where) { return where == 0 ? "start" : where < 1 ? "middle" : "end"; }

// Scrolls three lines down and back up, alternately, on the page at where.
void Scroll(benchmark::State &state, uint16_t zoom, double where)
{
    if (!doc) SetUp();
    PlaceCursor(where, zoom);
    SetNewVertPos(doc, int64_t(doc->pageSize.height) * (doc->currentPage - 1) + 60000, 0, 0);
    int64_t step = -9000;
    std::vector<double> us = Measure(state, [&] { step = -step; }, [&] { SetNewVertPos(doc, 0, step, 0); });
    Report(state, "scroll_strip_zoom" + std::to_string(zoom) + "_" + WhereName(where), us);
}

void Redraw(benchmark::State &state, uint16_t zoom, double where)
{
    if (!doc) SetUp();
    PlaceCursor(where, zoom);
    std::vector<double> us = Measure(state, [] {}, [] { RedrawNewSizeWindow(doc, 1, 0, 1); });
    Report(state, "full_redraw_zoom" + std::to_string(zoom) + "_" + WhereName(where), us);
}

// The cursor one line further down each time, kept in view.
void FollowCursor(benchmark::State &state, uint16_t zoom, double where)
{
    if (!doc) SetUp();
    PlaceCursor(where, zoom);
    auto next = [&] {
        Location &c = doc->locs[LOC_CURSOR];
        DrawCursor(doc, 1, 0, 0, 0, 1);
        if (!GetNextPos(doc, &c, 0, 0) || !GetNextPos(doc, &c, 1, 1)) PlaceCursor(where, zoom);
        doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    };
    std::vector<double> us = Measure(state, next, [] { MakeCursorVisible(doc, 0, 0, 0); });
    Report(state, "cursor_down_zoom" + std::to_string(zoom) + "_" + WhereName(where), us);
}

void Register()
{
    for (uint16_t zoom : {uint16_t(100), uint16_t(400)})
        for (double where : {0.0, 0.5, 1.0}) {
            const std::string tail = std::to_string(zoom) + "/" + WhereName(where);
            benchmark::RegisterBenchmark(("BM_ScrollStrip/" + tail).c_str(),
                                         [=](benchmark::State &s) { Scroll(s, zoom, where); })
                ->UseManualTime()->Iterations(200);
            benchmark::RegisterBenchmark(("BM_FullRedraw/" + tail).c_str(),
                                         [=](benchmark::State &s) { Redraw(s, zoom, where); })
                ->UseManualTime()->Iterations(50);
            benchmark::RegisterBenchmark(("BM_CursorDown/" + tail).c_str(),
                                         [=](benchmark::State &s) { FollowCursor(s, zoom, where); })
                ->UseManualTime()->Iterations(300);
        }
}

}  // namespace

int main(int argc, char **argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
