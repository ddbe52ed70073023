// Writing RTF: the 2000-page document of the layout benchmark exported as RTF, as the
// export command writes it, into a temporary folder. Prints one line a figure:
//   rtfwrite document pages=<n> bytes=<b>
//   rtfwrite write_ms=<t> file_bytes=<b> written=<0|1>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/exports.h"
#include "longdoc.h"

namespace {

constexpr uint32_t PAGES = 2000;

void BM_WriteRtf(benchmark::State &state)
{
    UseProgramDrawer();
    Prefs.speller.hyphenation = 1;
    Document *doc = BuildDocumentOfPages(PAGES, "rtfwrite");
    char folder[] = "/tmp/qve-rtfwrite-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder);
    std::snprintf(doc->fileName, sizeof doc->fileName, "%s", "long.rtf");
    const std::string path = std::string(folder) + "/long.rtf";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int written = SaveDiskRTF(doc, 0);
        const auto t1 = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(ms / 1000);
        struct stat st {};
        stat(path.c_str(), &st);
        std::printf("rtfwrite write_ms=%.1f file_bytes=%lld written=%d\n", ms, (long long)st.st_size, written);
        state.counters["write_ms"] = ms;
    }
    std::filesystem::remove_all(folder);
    CloseDocObjects(doc);
}

}  // namespace

BENCHMARK(BM_WriteRtf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
