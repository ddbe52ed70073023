// The script port end to end: QVEditor of the drawer beside the benchmarks on the headless
// host, a 100-page document typed into it through the port, then queries and cursor moves.
// The latency of one command as a script's connection sees it, and the commands a second
// that one rx script gets through. Prints one line a figure:
//   arexx latency median_us=<m> p99_us=<p>
//   arexx rx_script commands=<n> per_second=<r>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/rexx.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint32_t PAGES = 100;
constexpr int SCRIPT_COMMANDS = 20000;

fs::path root;
pid_t program = -1;
int port = -1;

std::string Ask(const std::string &line)
{
    RexxWireReply reply{};
    if (!RexxSendCommand(port, line, reply)) {
        std::fprintf(stderr, "bench: the program went away at %s\n", line.c_str());
        std::exit(1);
    }
    return reply.hasNumber ? std::to_string(reply.number) : reply.result;
}

pid_t Spawn(const std::vector<std::string> &args)
{
    std::vector<std::string> env = {"QVE_HOST=headless", "XDG_RUNTIME_DIR=" + (root / "run").string()};
    for (char **e = environ; *e; e++) {
        const std::string v = *e;
        if (v.rfind("QVE_HOST=", 0) && v.rfind("XDG_RUNTIME_DIR=", 0)) env.push_back(v);
    }
    std::vector<char *> argv, envp;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) ? -1 : pid;
}

// The program in a drawer of its own, its port answering, and the document typed in.
void StartProgram()
{
    char name[] = "/tmp/qve-bench-arexx-XXXXXX";
    if (!mkdtemp(name)) std::exit(1);
    root = name;
    const fs::path built = ExecutableFolder() + "/QVEditor";
    fs::create_directories(root / "QVEditor" / "QVEData");
    fs::create_directory(root / "run");
    for (const char *file : {"QVEditor", "rx", "QVEData/Fonts.map"})
        fs::copy_file(built / file, root / "QVEditor" / file);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    program = Spawn({(root / "QVEditor" / "QVEditor").string()});
    for (int i = 0; i < 3000 && port < 0; i++) {
        port = RexxConnect("QVEDITOR");
        if (port < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (program < 0 || port < 0) {
        std::fprintf(stderr, "bench: QVEditor did not open its port\n");
        std::exit(1);
    }
    // The first pass makes the document; until then a command is told there is none.
    RexxWireReply reply{};
    for (int i = 0; i < 3000 && RexxSendCommand(port, "QUERY PAGES", reply) && reply.rc != 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const char *sentence = "Každý odstavec dokumentu má několik řádků textu, the paragraph runs on and on. ";
    while (std::stoul(Ask("QUERY PAGES")) < PAGES) {
        for (int i = 0; i < 6; i++) Ask(std::string("TEXT ") + sentence);
        Ask("INSERT PARAGRAPH");
    }
    Ask("CURSOR BOF");
    std::printf("bench arexx document_pages=%s\n", Ask("QUERY PAGES").c_str());
}

void StopProgram()
{
    if (port >= 0) {
        Ask("QUIT FORCE");
        close(port);
    }
    int status;
    if (program > 0) waitpid(program, &status, 0);
    fs::remove_all(root);
}

const char *kMix[] = {"QUERY PAGE", "CURSOR DOWN", "QUERY CHAR", "CURSOR RIGHT", "QUERY LBOP", "CURSOR UP"};

void BM_Latency(benchmark::State &state)
{
    if (port < 0) StartProgram();
    std::vector<double> us;
    size_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Ask(kMix[i++ % std::size(kMix)]);
        const double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        us.push_back(t);
        state.SetIterationTime(t / 1e6);
    }
    std::sort(us.begin(), us.end());
    std::printf("arexx latency median_us=%.1f p99_us=%.1f\n", us[us.size() / 2], us[us.size() * 99 / 100]);
}

// One rx script of many commands, timed as a whole: the interpreter, the wire and the loop.
void BM_Script(benchmark::State &state)
{
    if (port < 0) StartProgram();
    const fs::path script = root / "many.rexx";
    {
        std::ofstream out(script);
        out << "/* many commands */\noptions results\ndo i = 1 to " << SCRIPT_COMMANDS / 6 << "\n";
        for (const char *c : kMix) out << "  '" << c << "'\n";
        out << "end\nexit 0\n";
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t rx = Spawn({(root / "QVEditor" / "rx").string(), script.string()});
        int status = 0;
        waitpid(rx, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("rx failed");
        const int commands = SCRIPT_COMMANDS / 6 * 6;
        std::printf("arexx rx_script commands=%d per_second=%.0f\n", commands, commands / seconds);
    }
}

BENCHMARK(BM_Latency)->UseManualTime()->Iterations(20000);
BENCHMARK(BM_Script)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    StopProgram();
    benchmark::Shutdown();
    return 0;
}
