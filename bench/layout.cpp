// Layout of a long document: a 2000-page A4 document in the default font (Czech
// and English text, some tabs, justified paragraphs, hyphenation on) formatted
// from scratch, then single characters typed at its start, middle and end, each
// with the reformatting a keystroke does. Prints one line a figure:
//   layout document pages=<n> bytes=<b>
//   layout full_format_ms=<t> pages=<n>
//   layout type_<where> median_us=<m> p99_us=<p> worst_us=<w>
//   layout peak_rss_mb=<m>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <random>
#include <vector>

#include "engine/format.h"
#include "engine/messages.h"
#include "engine/navigation.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "longdoc.h"

namespace {

constexpr uint32_t PAGES = 2000;
constexpr long FIRST_BYTES = 6000000;   // a first guess; the text grows to the pages

Document *doc;

using Clock = std::chrono::steady_clock;
double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

long TextBytes()
{
    long bytes = 0;
    for (Paragraph *p = doc->firstPara; p; p = p->next) bytes += p->length;
    return bytes;
}

// The long text, hyphenated, every fourth paragraph justified, grown until
// formatting gives it the pages: each round adds the bytes the pages still
// missing take at the text's measured bytes a page.
void BuildText()
{
    UseProgramDrawer();
    Prefs.speller.hyphenation = 1;
    doc = BuildLongDocument(FIRST_BYTES, 11, 40);
    std::mt19937 rng(12);
    Paragraph *unstyled = doc->firstPara;
    int n = 0;
    for (;;) {
        for (Paragraph *p = unstyled; p; p = p->next, n++) {
            if (n % 4 != 0) continue;
            ParaStyle justified = *p->style;
            justified.alignment = ALIGN_JUSTIFY;
            ModifyParagraph(doc, p, &justified, 0x10);
        }
        FormatWholeText(doc);
        if (doc->pageCount >= PAGES) break;
        const long perPage = TextBytes() / long(std::max(doc->pageCount, 1u));
        unstyled = doc->lastPara;
        BlockToLocation(doc, &doc->locs[LOC_CURSOR], doc->lastPara->lastBlock, doc->lastPara->lastOffset, nullptr,
                        nullptr);
        // A little short of the pages, so that the last rounds close in on them.
        AppendLongText(doc, rng, std::max(perPage / 2, perPage * long(PAGES - doc->pageCount) * 97 / 100), 40);
    }
    std::printf("layout document pages=%u bytes=%ld\n", doc->pageCount, TextBytes());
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
    std::vector<double> us;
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
        FormatLines(doc, &from, f);
        auto t1 = Clock::now();
        double d = Micros(t0, t1);
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
    }
    std::sort(us.begin(), us.end());
    const double p99 = us[us.size() * 99 / 100];
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = p99;
    state.counters["worst_us"] = us.back();
    std::printf("layout type_%s median_us=%.2f p99_us=%.2f worst_us=%.2f\n", name, us[us.size() / 2], p99, us.back());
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
