// Layout of a long document: a 2000-page A4 document in the default font (Czech
// and English text, some tabs, justified paragraphs, hyphenation on) formatted
// from scratch, then single characters typed at its start, middle and end, each
// with the reformatting a keystroke does in a window showing the cursor's page:
// the pages past the one after it wait for idle time, whose placing of them is
// measured apart (waiting_us, 0 when none waited). Prints one line a figure:
//   layout document pages=<n> bytes=<b>
//   layout full_format_ms=<t> pages=<n>
//   layout type_<where> median_us=<m> p99_us=<p> worst_us=<w> waiting_p99_us=<i> waiting_worst_us=<j>
//   layout peak_rss_mb=<m>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <random>
#include <vector>

#include "engine/messages.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "longdoc.h"

namespace {

constexpr uint32_t PAGES = 2000;

Document *doc;

using Clock = std::chrono::steady_clock;
double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

// The long text, hyphenated, of the pages.
void BuildText()
{
    UseProgramDrawer();
    Prefs.speller.hyphenation = 1;
    doc = BuildDocumentOfPages(PAGES, "layout");
}

void BM_FullFormat(benchmark::State &state)
{
    if (!doc) BuildText();
    double ms = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        FormatWholeText(doc);
        auto t1 = Clock::now();
        ms = Micros(t0, t1) / 1000;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["full_format_ms"] = ms;
    std::printf("layout full_format_ms=%.1f pages=%u\n", ms, doc->pageCount);
}

void TypeAt(benchmark::State &state, const char *name, double where)
{
    if (!doc) BuildText();
    PlaceCursorAt(doc, where);
    std::vector<double> us, waiting;
    for (auto _ : state) {
        const uint8_t c = 'x';
        auto t0 = Clock::now();
        Location from;
        GetFirstFormatLine(doc, &from, 0, 0);
        InsertInBlock(doc, &doc->locs[LOC_CURSOR], &c, 1, 0, DOC_LOCATIONS, &from, 1);
        FormatFlags f{};
        f.drawAsYouGo = 1;
        f.breakLines = 1;
        f.previousMayChange = 1;
        f.tidyRuns = 1;
        doc->fmt.deferAfterPage = doc->locs[LOC_CURSOR].page->number + 1;
        FormatLines(doc, &from, f);
        doc->fmt.deferAfterPage = 0;
        auto t1 = Clock::now();
        double d = Micros(t0, t1);
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
        PlaceWaitingPages(doc, 0);
        waiting.push_back(Micros(t1, Clock::now()));
    }
    std::sort(us.begin(), us.end());
    std::sort(waiting.begin(), waiting.end());
    const double p99 = us[us.size() * 99 / 100];
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = p99;
    state.counters["worst_us"] = us.back();
    std::printf("layout type_%s median_us=%.2f p99_us=%.2f worst_us=%.2f waiting_p99_us=%.2f waiting_worst_us=%.2f\n",
                name, us[us.size() / 2], p99, us.back(), waiting[waiting.size() * 99 / 100], waiting.back());
}

void BM_TypeAtStart(benchmark::State &state) { TypeAt(state, "start", 0.0); }
void BM_TypeInMiddle(benchmark::State &state) { TypeAt(state, "middle", 0.5); }
void BM_TypeAtEnd(benchmark::State &state) { TypeAt(state, "end", 1.0); }

void BM_PeakMemory(benchmark::State &state)
{
    for (auto _ : state) state.SetIterationTime(1e-9);
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_mb"] = double(u.ru_maxrss) / 1024;
    std::printf("layout peak_rss_mb=%.1f\n", double(u.ru_maxrss) / 1024);
}

}  // namespace

BENCHMARK(BM_FullFormat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtStart)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_TypeInMiddle)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_TypeAtEnd)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_PeakMemory)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
