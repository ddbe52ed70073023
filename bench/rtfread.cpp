// Reading RTF: the 2000-page document of the layout benchmark exported as RTF, as the
// export command writes it (Windows 1250 letters), opened into a new document and laid
// out. The reading runs in a process of its own, so that its peak memory is its own.
// Prints one line a figure:
//   rtfread document pages=<n> bytes=<b>
//   rtfread file_bytes=<b>
//   rtfread read_ms=<t> layout_ms=<t> total_ms=<t> pages=<n> read=<0|1> formatted=<0|1>
//   rtfread peak_rss_mb=<m>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/exports.h"
#include "files/filehooks.h"
#include "files/rtf.h"
#include "longdoc.h"
#include "shell/startup.h"

extern char **environ;

namespace {

constexpr uint32_t PAGES = 2000;
constexpr int WINDOWS_1250 = 3;

using Clock = std::chrono::steady_clock;
double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

const char *rtfPath = nullptr;

void BM_ReadAndLayout(benchmark::State &state)
{
    UseProgramDrawer();
    // The program's own answers to the model's calls upward: the fonts the reader adds
    // to the document are opened as in the program, not left without their widths.
    InstallViewHooks();
    Prefs.speller.hyphenation = 1;
    OpenModelPool();
    SetTestFreeMemory(1ll << 32, 1ll << 32);
    Prefs.file.ImportCodePage = WINDOWS_1250;
    for (auto _ : state) {
        Document *doc = InitDocObjects();
        const std::string path = rtfPath;
        const size_t slash = path.rfind('/');
        std::snprintf(doc->directory, sizeof doc->directory, "%s", path.substr(0, slash).c_str());
        std::snprintf(doc->fileName, sizeof doc->fileName, "%s", path.substr(slash + 1).c_str());
        const auto t0 = Clock::now();
        const int read = LoadDiskRTF(doc, 0);
        const auto t1 = Clock::now();
        const int formatted = FormatWholeText(doc);
        const auto t2 = Clock::now();
        state.SetIterationTime(Millis(t0, t2) / 1000);
        std::printf("rtfread read_ms=%.1f layout_ms=%.1f total_ms=%.1f pages=%u read=%d formatted=%d\n",
                    Millis(t0, t1), Millis(t1, t2), Millis(t0, t2), doc->pageCount, read, formatted);
        state.counters["read_ms"] = Millis(t0, t1);
        state.counters["layout_ms"] = Millis(t1, t2);
        CloseDocObjects(doc);
    }
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    std::printf("rtfread peak_rss_mb=%.1f\n", double(u.ru_maxrss) / 1024);
    std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_ReadAndLayout)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Without arguments: writes the document as RTF and runs this program again on it.
// With "--read <file>": the measured reading.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        rtfPath = argv[2];
        int one = 1;
        char *none[] = {argv[0], nullptr};
        benchmark::Initialize(&one, none);
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    UseProgramDrawer();
    Prefs.speller.hyphenation = 1;
    Document *doc = BuildDocumentOfPages(PAGES, "rtfread");
    char folder[] = "/tmp/qve-rtfread-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "rtfread: no temporary folder\n");
        return 1;
    }
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder);
    std::snprintf(doc->fileName, sizeof doc->fileName, "%s", "long.rtf");
    const int written = SaveDiskRTF(doc, 0);
    CloseDocObjects(doc);
    CloseModelPool();
    std::string path = std::string(folder) + "/long.rtf";
    struct stat st {};
    if (!written || stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "rtfread: the export did not write %s\n", path.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::printf("rtfread file_bytes=%lld\n", (long long)st.st_size);
    std::fflush(stdout);
    char read[] = "--read";
    char *args[] = {argv[0], read, path.data(), nullptr};
    pid_t pid;
    int status = 1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args, environ) == 0) waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
    return status == 0 ? 0 : 1;
}
