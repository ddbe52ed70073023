// Reading RTF: the 2000-page document of the layout benchmark written as RTF in the
// Windows 1250 code page, opened into a new document and laid out. The reading runs in
// a process of its own, so that its peak memory is its own. Prints one line a figure:
//   rtfread document pages=<n> bytes=<b>
//   rtfread file_bytes=<b>
//   rtfread read_ms=<t> layout_ms=<t> total_ms=<t> pages=<n>
//   rtfread peak_rss_mb=<m>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "files/codepages.h"
#include "files/filehooks.h"
#include "files/rtf.h"
#include "longdoc.h"

extern char **environ;

namespace {

constexpr uint32_t PAGES = 2000;
constexpr int WINDOWS_1250 = 3;

using Clock = std::chrono::steady_clock;
double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The document as RTF: page setup, one font, each paragraph with its alignment and
// indents; the formatter's soft line breaks are spaces again, its hyphenation breaks nothing.
std::string DocumentAsRtf(Document *doc)
{
    char head[256];
    const TFont *font = doc->firstFont;
    std::snprintf(head, sizeof head,
                  "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 %s;}}\\paperw%u\\paperh%u\\margl%u\\margr%u"
                  "\\margt%u\\margb%u\n",
                  font->name, doc->pageSize.width / 15, doc->pageSize.height / 15, doc->layout.left / 15,
                  doc->layout.right / 15, doc->layout.top / 15, doc->layout.bottom / 15);
    std::string rtf = head;
    const int halfPoints = 2 * Prepocti_velikost_fontu(font->desc.ysize, 1);
    for (Paragraph *p = doc->firstPara; p; p = p->next) {
        const ParaStyle *s = p->style;
        rtf += s->alignment == ALIGN_JUSTIFY ? "\\pard\\qj" : "\\pard\\ql";
        rtf += "\\li" + std::to_string(s->leftIndent / 15) + "\\ri" + std::to_string(s->rightIndent / 15) + "\\fi" +
               std::to_string((int32_t(s->firstIndent) - int32_t(s->leftIndent)) / 15);
        rtf += "\\plain\\fs" + std::to_string(halfPoints) + " ";
        MemoryBlock *b = p->firstBlock;
        uint32_t o = p->firstOffset;
        std::string bytes;
        for (uint32_t i = 0; i < p->length; i++) {
            bytes += char(b->data[o]);
            if (i + 1 < p->length) IncrementPosMB(b, o);
        }
        PrevodMeziKody(reinterpret_cast<uint8_t *>(bytes.data()), int32_t(bytes.size()), WINDOWS_1250, 0, 0);
        for (size_t i = 0; i < bytes.size(); i++) {
            const uint8_t c = uint8_t(bytes[i]);
            const bool last = i + 1 == bytes.size();
            if (last) rtf += c == CH_PAGEEND ? "\\page\n" : "\\par\n";
            else if (c == CH_LINEEND) rtf += ' ';
            else if (c == CH_HYPHENBREAK) continue;
            else if (c == CH_TAB) rtf += "\\tab ";
            else if (c == '\\' || c == '{' || c == '}') rtf += {'\\', char(c)};
            else if (c >= 0x80) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", c);
                rtf += hex;
            } else rtf += char(c);
        }
    }
    return rtf + "}";
}

const char *rtfPath = nullptr;

void BM_ReadAndLayout(benchmark::State &state)
{
    UseProgramDrawer();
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
        FormatWholeText(doc);
        const auto t2 = Clock::now();
        state.SetIterationTime(Millis(t0, t2) / 1000);
        std::printf("rtfread read_ms=%.1f layout_ms=%.1f total_ms=%.1f pages=%u read=%d\n", Millis(t0, t1),
                    Millis(t1, t2), Millis(t0, t2), doc->pageCount, read);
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
    const std::string rtf = DocumentAsRtf(doc);
    CloseDocObjects(doc);
    CloseModelPool();
    char path[] = "/tmp/qve-rtfread-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, rtf.data(), rtf.size()) != ssize_t(rtf.size())) {
        std::fprintf(stderr, "rtfread: cannot write %s\n", path);
        return 1;
    }
    close(fd);
    std::printf("rtfread file_bytes=%zu\n", rtf.size());
    std::fflush(stdout);
    char read[] = "--read";
    char *args[] = {argv[0], read, path, nullptr};
    pid_t pid;
    int status = 1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args, environ) == 0) waitpid(pid, &status, 0);
    unlink(path);
    return status == 0 ? 0 : 1;
}
