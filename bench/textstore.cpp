// The text store under a long document: 2000 pages (about 6 MB) built through
// insertion, then single characters typed at its start, middle and end and
// 300 bytes deleted at its start. Each case prints a line:
//   textstore <case> median_us=<m> worst_us=<w> blocks=<n>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "longdoc.h"

namespace {

constexpr long PAGES = 2000, BYTES_PER_PAGE = 3000;

Document *doc;

void BuildDocument()
{
    Prefs = PrefsDefaults;
    doc = BuildLongDocument(PAGES * BYTES_PER_PAGE, 7, 12);
}

long BlockCount()
{
    long n = 0;
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next) n++;
    return n;
}

// A location on the given byte of the whole text.
Location LocationAt(long pos)
{
    Location l{};
    long base = 0;
    for (Paragraph *p = doc->firstPara; p; p = p->next) {
        if (pos < base + long(p->length)) {
            l.para = p;
            l.index = uint32_t(pos - base);
            break;
        }
        base += p->length;
    }
    l.block = doc->firstBlock;
    NewBlockOffsetAdd(l.block, l.offset, uint32_t(pos));
    l.run = l.para->firstRun;
    l.line = l.para->firstLine;
    l.page = doc->firstPage;
    return l;
}

long TextLength()
{
    long n = 0;
    for (Paragraph *p = doc->firstPara; p; p = p->next) n += p->length;
    return n;
}

void Report(benchmark::State &state, const char *name, std::vector<double> &us)
{
    std::sort(us.begin(), us.end());
    double median = us[us.size() / 2], worst = us.back();
    state.counters["median_us"] = median;
    state.counters["worst_us"] = worst;
    std::printf("textstore %s median_us=%.3f worst_us=%.3f blocks=%ld\n", name, median, worst, BlockCount());
}

// Types one character at a time at a fixed place, the cursor moving on.
void TypeAt(benchmark::State &state, const char *name, double where)
{
    if (!doc) BuildDocument();
    doc->locs[LOC_CURSOR] = LocationAt(long(double(TextLength() - 1) * where));
    std::vector<double> us;
    for (auto _ : state) {
        const uint8_t c = 'x';
        auto t0 = std::chrono::steady_clock::now();
        InsertInBlock(doc, &doc->locs[LOC_CURSOR], &c, 1, 0, DOC_LOCATIONS, nullptr, 0);
        auto t1 = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
    }
    Report(state, name, us);
}

void BM_TypeAtStart(benchmark::State &state) { TypeAt(state, "type_start", 0.0); }
void BM_TypeInMiddle(benchmark::State &state) { TypeAt(state, "type_middle", 0.5); }
void BM_TypeAtEnd(benchmark::State &state) { TypeAt(state, "type_end", 1.0); }

// Deletes 300 bytes at the start of the text, put back (untimed) before each
// deletion; the blocks behind the first are refilled as far as they reach.
void BM_Delete300AtStart(benchmark::State &state)
{
    if (!doc) BuildDocument();
    const std::string bytes(300, 'd');
    std::vector<double> us;
    for (auto _ : state) {
        Location at = LocationAt(0);
        InsertInBlock(doc, &at, reinterpret_cast<const uint8_t *>(bytes.data()), 300, 0, DOC_LOCATIONS, nullptr, 1);
        at = LocationAt(0);
        auto t0 = std::chrono::steady_clock::now();
        DeleteInBlock(doc, &at, 300, DOC_LOCATIONS, nullptr, 0);
        auto t1 = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
    }
    Report(state, "delete300_start", us);
}

}  // namespace

BENCHMARK(BM_TypeAtStart)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_TypeInMiddle)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_TypeAtEnd)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_Delete300AtStart)->UseManualTime()->Iterations(50);

BENCHMARK_MAIN();
