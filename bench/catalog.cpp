// Reading catalogs of the largest size accepted (4 MB): one of many strings, one of
// chunks nobody asked for, and one of groups nested as deep as the file allows (the
// reader refuses it past its depth bound). Each case prints a line:
//   catalog <case> median_ms=<m> worst_ms=<w>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/locale.h"

namespace {

constexpr size_t kBytes = (4 << 20) - 64;

void Put32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}

std::string Header(const char *id, size_t size)
{
    std::string h(id, 4);
    Put32(h, uint32_t(size));
    return h;
}

std::string Version() { return Header("FVER", 38) + "$VER: QVEditor.catalog 2.0 (1.1.2000)" + '\0'; }

std::string ManyStrings()
{
    std::string strs;
    for (uint32_t n = 0; strs.size() + 20 < kBytes - 64; n++) {
        Put32(strs, n);
        Put32(strs, 8);
        strs += "Seite %u";
    }
    std::string body = "CTLG" + Version() + Header("STRS", strs.size()) + strs;
    return Header("FORM", body.size()) + body;
}

std::string ManyChunks()
{
    std::string body = "CTLG" + Version() + Header("STRS", 12) + std::string("\0\0\0\1\0\0\0\4Gut\0", 12);
    while (body.size() + 8 < kBytes) body += Header("SKIP", 0);
    return Header("FORM", body.size()) + body;
}

// Groups inside groups until the file is full; each header names the size left.
std::string DeepGroups()
{
    const size_t depth = kBytes / 12;
    std::string image;
    image.reserve(depth * 12);
    for (size_t i = 0; i < depth; i++) image += Header("FORM", (depth - i) * 12 - 8) + "CTLG";
    return image;
}

void ReadCase(benchmark::State &state, const char *name, const std::string &image)
{
    namespace fs = std::filesystem;
    char dir[] = "/tmp/qve-catbench-XXXXXX";
    if (!mkdtemp(dir)) return;
    const fs::path old = fs::current_path(), drawer = dir;
    fs::create_directories(drawer / "Catalogs/deutsch");
    std::ofstream(drawer / "Catalogs/deutsch/QVEditor.catalog", std::ios::binary) << image;
    fs::current_path(drawer);
    // The refused case says why on standard error, once an iteration.
    const int savedErr = dup(2), null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        CloseCatalog(OpenCatalog(nullptr, "QVEditor.catalog", nullptr, "deutsch", 2));
        auto t1 = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(d / 1e3);
        ms.push_back(d);
    }
    dup2(savedErr, 2);
    close(savedErr);
    close(null);
    fs::current_path(old);
    fs::remove_all(drawer);
    std::sort(ms.begin(), ms.end());
    std::printf("catalog %s median_ms=%.3f worst_ms=%.3f\n", name, ms[ms.size() / 2], ms.back());
}

void BM_ManyStrings(benchmark::State &state) { ReadCase(state, "strings", ManyStrings()); }
void BM_ManyChunks(benchmark::State &state) { ReadCase(state, "skipped_chunks", ManyChunks()); }
void BM_DeepGroups(benchmark::State &state) { ReadCase(state, "deep_groups", DeepGroups()); }

}  // namespace

BENCHMARK(BM_ManyStrings)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ManyChunks)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeepGroups)->UseManualTime()->Iterations(5);

BENCHMARK_MAIN();
