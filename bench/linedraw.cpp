// Line drawing: one formatted 80-character line of mixed styles drawn through the
// drawing layer into a window, and a full 1280 x 1024 window of text lines at zoom
// 100 and 400. Prints one line a figure:
//   linedraw one_line_us=<t>
//   linedraw full_window_zoom<z>_ms=<t> lines=<n>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "display/linedraw.h"
#include "display/textruns.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "longdoc.h"
#include "platform/dos.h"
#include "platform/layers.h"
#include "printing/bandlayer.h"

namespace {

// Times DrawLine alone and in a loop over a page's lines, all on one shared document, bitmap and
// layer. Whichever benchmark runs first builds these through SetUpWindow; the later ones reuse
// them. Zoom is shared state too: SetZoom must run before drawing at another scale, and FullWindow
// puts it back to 100 when done. Each round hands its own clock reading to the library, so setup
// stays out of the figures.
constexpr int WIN_W = 1280, WIN_H = 1024;

Document *doc;
BitMap *bm;
Layer_Info *li;
Layer *win;

using Clock = std::chrono::steady_clock;

// The view's size is kept in document units, so it is worked out again from the fixed pixel size
// at each change of zoom.
void SetZoom(uint16_t zoom)
{
    doc->zoom = zoom;
    SetZoomResolutions(doc);
    doc->view.viewWidth = PULengthZoom(doc, WIN_W, 1);
    doc->view.viewHeight = PULengthZoom(doc, WIN_H, 0);
}

void SetUpWindow()
{
    UseProgramDrawer();
    doc = BuildLongDocument(100000, 5, 40);
    // Bold, italic and underlined stretches in every paragraph.
    for (Paragraph *p = doc->firstPara; p; p = p->next)
        for (uint32_t at = 7; at + 12 < p->length; at += 23) {
            Location l;
            MemoryBlock *b = p->firstBlock;
            uint32_t o = p->firstOffset;
            NewBlockOffsetAdd(b, o, at);
            l.block = b;
            l.offset = o;
            l.para = p;
            l.index = at;
            // Positions rise along the paragraph, so its last run so far is the one in force here.
            l.run = p->lastRun;
            auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, l.run));
            // Assigned, not or-ed, so styles do not pile up: positions 7, 30, 53 and 76 give 1, 2,
            // 4 and 1 again.
            run->softStyle = uint16_t(1u << (at / 23 % 3));
            AddNewTextStyle(doc, &l, run, 0);
        }
    FormatWholeText(doc);
    bm = AllocBitMap(WIN_W, WIN_H, 3, BMF_CLEAR, nullptr);
    li = NewLayerInfo();
    // Layer bounds are inclusive, hence the minus one.
    win = CreateUpfrontLayer(li, bm, 0, 0, WIN_W - 1, WIN_H - 1, LAYERSIMPLE, nullptr);
    doc->win.rport = win->rp;
    doc->win.layer = win;
    SetFont(win->rp, TopazFont());
    doc->view.view[2] = WIN_W;
    doc->view.view[3] = WIN_H;
    doc->locs[LOC_CURSOR].line = nullptr;
    CreateLayer(nullptr, 800, 144, 3, 0);
    SetZoom(100);
}

void BM_OneLine(benchmark::State &state)
{
    if (!doc) SetUpWindow();
    Location line;
    LineToLocation(doc, &line, doc->firstLine->next, nullptr, nullptr);
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        // A fresh copy each round, taken before the clock starts, keeps anything DrawLine does to
        // its Location out of the next round.
        Location l = line;
        auto t0 = Clock::now();
        DrawLine(doc, &l, 0, nullptr, 0, 0, 0, 0, 1, 0, 0, 0, 0);
        auto t1 = Clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(us / 1e6);
        total += us;
        n++;
    }
    state.counters["one_line_us"] = total / double(n);
    std::printf("linedraw one_line_us=%.2f\n", total / double(n));
}

// Every line whose top lies in the window, from the document's first line.
void FullWindow(benchmark::State &state, uint16_t zoom)
{
    if (!doc) SetUpWindow();
    SetZoom(zoom);
    double total = 0;
    long n = 0, lines = 0;
    for (auto _ : state) {
        // Reset each round, so the printed count is of one window, not the sum of all rounds.
        lines = 0;
        auto t0 = Clock::now();
        for (LineNode *node = doc->firstLine; node && node != doc->firstPage->lastLine->next; node = node->next) {
            Location l;
            if (!LineToLocation(doc, &l, node, nullptr, doc->firstPage)) break;
            // A line cut by the bottom edge is still drawn: a top at pixel 1023 counts, one at
            // 1024 ends the loop.
            if (UnitToPointNoCheck(doc, MUNIT(l.lineY), 0) >= WIN_H) break;
            DrawLine(doc, &l, 0, nullptr, 0, 0, 0, 0, 1, 0, 0, 0, 0);
            lines++;
        }
        auto t1 = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(ms / 1e3);
        total += ms;
        n++;
    }
    state.counters["full_window_ms"] = total / double(n);
    std::printf("linedraw full_window_zoom%u_ms=%.3f lines=%ld\n", zoom, total / double(n), lines);
    SetZoom(100);
}

void BM_FullWindowZoom100(benchmark::State &state) { FullWindow(state, 100); }
void BM_FullWindowZoom400(benchmark::State &state) { FullWindow(state, 400); }

}  // namespace

// With a fixed iteration count the library does not rerun the function to find one, so its figure
// is printed once per run.
BENCHMARK(BM_OneLine)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_FullWindowZoom100)->UseManualTime()->Iterations(50);
BENCHMARK(BM_FullWindowZoom400)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
