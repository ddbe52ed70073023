// Native documents of a long document: the 2000-page document saved in the native format,
// and read back into a new document (the model built, the text not laid out again). Prints
// one line a figure:
//   native document pages=<n> bytes=<b> file_bytes=<f>
//   native save_ms=<median> worst_ms=<w>
//   native load_ms=<median> worst_ms=<w>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/fileaccess.h"
#include "files/filetype.h"
#include "files/nativeformat.h"
#include "longdoc.h"
#include "shell/startup.h"

namespace {

constexpr uint32_t PAGES = 2000;

Document *doc;
std::string folder;

using Clock = std::chrono::steady_clock;
double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void Build()
{
    UseProgramDrawer();
    // The program's hooks: a document read back opens its fonts as the program does.
    InstallViewHooks();
    doc = BuildDocumentOfPages(PAGES, "native");
    char name[] = "/tmp/qve-bench-native-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder.c_str());
    std::snprintf(doc->fileName, sizeof doc->fileName, "long.qve");
    Prefs.file.BackupOn = 0;
    Prefs.file.SaveIcons = 0;
}

void Report(const char *name, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("native %s_ms=%.1f worst_ms=%.1f\n", name, ms[ms.size() / 2], ms.back());
}

void BM_Save(benchmark::State &state)
{
    if (!doc) Build();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!SaveDiskDoc(doc, 0, 0)) state.SkipWithError("the save failed");
        auto t1 = Clock::now();
        ms.push_back(Millis(t0, t1));
        state.SetIterationTime(ms.back() / 1000);
    }
    long bytes = 0;
    for (Paragraph *p = doc->firstPara; p; p = p->next) bytes += p->length;
    std::printf("native document pages=%u bytes=%ld file_bytes=%ld\n", doc->pageCount, bytes,
                long(std::filesystem::file_size(folder + "/long.qve")));
    Report("save", ms);
}

void BM_Load(benchmark::State &state)
{
    if (!doc) Build();
    SaveDiskDoc(doc, 0, 0);
    std::vector<double> ms;
    for (auto _ : state) {
        Document *loaded = InitDocObjects();
        std::snprintf(loaded->directory, sizeof loaded->directory, "%s", folder.c_str());
        std::snprintf(loaded->fileName, sizeof loaded->fileName, "long.qve");
        auto t0 = Clock::now();
        if (!LoadDiskDoc(loaded, 0)) state.SkipWithError("the load failed");
        auto t1 = Clock::now();
        ms.push_back(Millis(t0, t1));
        state.SetIterationTime(ms.back() / 1000);
        CloseDocObjects(loaded);
    }
    Report("load", ms);
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Save)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
