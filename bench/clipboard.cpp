// The clipboard with a large block: 1 MB of a long document copied to the shared unit and
// pasted at the end of another document (the text inserted with its runs, not laid out).
// Prints one line a figure:
//   clipboard block_bytes=<b> pasted_bytes=<p> copy_ms=<median> paste_ms=<median> worst_copy_ms=<w> worst_paste_ms=<w>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/clipboard.h"
#include "longdoc.h"

namespace {

constexpr long BLOCK_BYTES = 1 << 20;

using Clock = std::chrono::steady_clock;
double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A location on byte pos of the document's text.
Location At(Document *doc, long pos)
{
    MemoryBlock *b = doc->firstBlock;
    uint32_t off = 0;
    NewBlockOffsetAdd(b, off, uint32_t(pos));
    Location l{};
    BlockToLocation(doc, &l, b, off, nullptr, nullptr);
    return l;
}

void BM_CopyPaste(benchmark::State &state)
{
    UseProgramDrawer();
    char folder[] = "/tmp/qve-bench-clip-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    setenv("XDG_RUNTIME_DIR", folder, 1);   // the clipboard units of this run alone
    Document *doc = BuildLongDocument(BLOCK_BYTES + 100000, 5, 30);
    FormatWholeText(doc);
    doc->locs[LOC_BLOCKSTART] = At(doc, 0);
    doc->locs[LOC_BLOCKEND] = At(doc, BLOCK_BYTES);
    doc->blockMarked = 1;
    std::vector<double> copy, paste;
    long pasted = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!BlockToClip(doc, 0)) state.SkipWithError("the copy failed");
        auto t1 = Clock::now();
        Document *target = InitDocObjects();
        int32_t paragraphs = 0;
        auto t2 = Clock::now();
        if (!ClipToText(target, &paragraphs, 0)) state.SkipWithError("the paste failed");
        auto t3 = Clock::now();
        pasted = TextBytes(target);
        CloseDocObjects(target);
        copy.push_back(Millis(t0, t1));
        paste.push_back(Millis(t2, t3));
        state.SetIterationTime((copy.back() + paste.back()) / 1000);
    }
    std::sort(copy.begin(), copy.end());
    std::sort(paste.begin(), paste.end());
    std::printf("clipboard block_bytes=%ld pasted_bytes=%ld copy_ms=%.1f paste_ms=%.1f worst_copy_ms=%.1f "
                "worst_paste_ms=%.1f\n",
                BLOCK_BYTES, pasted, copy[copy.size() / 2], paste[paste.size() / 2], copy.back(), paste.back());
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_CopyPaste)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
