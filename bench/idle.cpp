// The window system at rest and at start on the headless host.
// Idle: on the headless host (or the one QVE_HOST names), a 1920 x 1080 screen with its backdrop and 8 overlapping document windows, text in
// each, the active one receiving the 10 Hz tick and every window's cursor changing phase
// every fourth tick, as the program blinks it; the program's loop Waits on every window's
// port. Measured as the processor time the whole process took over the wall time.
// Frame: on that screen, one line of the front window drawn and the screen shown, composing
// only what changed and, for comparison, everything.
// Start-up: a fresh process, from being started to the first frame holding a document
// window handed to the host; of the program in the drawer, and of the window system's part
// alone: fonts found and opened, the screen, its backdrop and one document window opened, a
// line of text drawn and shown.
// One line a figure:
//   idle cpu_percent=<p> seconds=<s> wakes=<n>
//   frame changed|whole median_us=<m> p99_us=<p>      a line drawn, the screen shown
//   startup window_system|program first_window_median_ms=<m> worst_ms=<w> runs=<n>
//   startup program first_window=none (...)     while the program shows no window
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "longdoc.h"
#include "platform/diskfont.h"
#include "platform/host/host.h"
#include "platform/intuition.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

constexpr uint32_t kDocumentGadgets = WFLG_CLOSEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIZEGADGET;
constexpr uint32_t kDocumentIDCMP = IDCMP_INTUITICKS | IDCMP_RAWKEY | IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS |
                                    IDCMP_CLOSEWINDOW | IDCMP_NEWSIZE | IDCMP_REFRESHWINDOW;

Screen *OpenBenchScreen(int32_t width, int32_t height, TextAttr *font)
{
    NewScreen ns{};
    ns.Width = width;
    ns.Height = height;
    ns.Depth = 3;
    ns.DefaultTitle = "RI Deradu";
    ns.PubName = "QVEDITOR.1";
    ns.Font = font;
    ns.DisplayID = HIRES_KEY;
    int32_t error = 0;
    Screen *s = OpenScreen(&ns, &error);
    if (!s) std::fprintf(stderr, "bench: no screen (error %d)\n", int(error));
    return s;
}

Window *OpenBenchWindow(Screen *s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, uint32_t idcmp,
                        const char *title)
{
    NewWindow nw{};
    nw.LeftEdge = x;
    nw.TopEdge = y;
    nw.Width = w;
    nw.Height = h;
    nw.Flags = flags;
    nw.IDCMPFlags = idcmp;
    nw.Title = title;
    nw.Screen = s;
    return OpenWindow(&nw);
}

// Paper and a few lines of text in the document font.
void DrawPage(Window *w, TextFont *font)
{
    RastPort *rp = w->RPort;
    SetDrMd(rp, JAM1);
    SetAPen(rp, 2);
    RectFill(rp, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1, w->Height - w->BorderBottom - 1);
    SetFont(rp, font);
    SetAPen(rp, 1);
    const std::string line = Utf8ToCodePage("Příliš žluťoučký kůň úpěl ďábelské ódy, the quick brown fox.");
    for (int32_t y = w->BorderTop + 30; y < w->Height - w->BorderBottom - 10; y += 24) {
        Move(rp, w->BorderLeft + 20, y);
        Text(rp, line.c_str(), int32_t(line.size()));
    }
}

void FlipCursor(Window *w)
{
    RastPort *rp = w->RPort;
    SetDrMd(rp, COMPLEMENT);
    RectFill(rp, w->BorderLeft + 40, w->BorderTop + 14, w->BorderLeft + 41, w->BorderTop + 33);
    SetDrMd(rp, JAM1);
}

TextFont *DocumentFont()
{
    static TextAttr attr{Prefs.DefaultFont.name, Prefs.DefaultFont.desc.ysize, 0, 0};
    TextFont *f = OpenDiskFont(&attr);
    if (!f) std::fprintf(stderr, "bench: the document font did not open\n");
    return f;
}

// The screen of the idle and frame measures: its backdrop and 8 overlapping document
// windows with text, the last one opened active and in front.
struct Scene {
    Screen *screen = nullptr;
    Window *backdrop = nullptr;
    std::vector<Window *> docs;
    TextFont *font = nullptr;
};

bool OpenScene(Scene *scene)
{
    UseProgramDrawer();
    // The headless host unless QVE_HOST asks for another (the SDL host under a display).
    if (!std::getenv("QVE_HOST")) HostSelect(HOST_HEADLESS);
    static char screenFont[] = "QVEditor.font";
    static TextAttr sf{screenFont, 10, 0, 0};
    OpenDiskFont(&sf);
    Screen *s = scene->screen = OpenBenchScreen(1920, 1080, &sf);
    scene->font = DocumentFont();
    if (!s || !scene->font) return false;
    scene->backdrop = OpenBenchWindow(s, 0, s->BarHeight + 1, 1920, 1080 - s->BarHeight - 1,
                                      WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_SIMPLE_REFRESH, IDCMP_MOUSEBUTTONS,
                                      nullptr);
    for (int i = 0; i < 8; i++) {
        Window *w = OpenBenchWindow(s, 40 + 110 * i, 40 + 45 * i, 900, 620, kDocumentGadgets | WFLG_ACTIVATE,
                                    kDocumentIDCMP, "Nepojmenovaný");
        if (!w) break;
        DrawPage(w, scene->font);
        scene->docs.push_back(w);
    }
    // Settle: the first frames show everything once.
    PumpIntuition();
    return scene->backdrop && scene->docs.size() == 8;
}

void CloseScene(Scene *scene)
{
    for (Window *w : scene->docs) CloseWindow(w);
    CloseWindow(scene->backdrop);
    CloseScreen(scene->screen);
    CloseFont(scene->font);
}

void BM_Idle(benchmark::State &state)
{
    Scene scene;
    if (!OpenScene(&scene)) {
        state.SkipWithError("no screen, font or windows");
        CloseScene(&scene);
        return;
    }
    uint32_t signals = 0;
    for (Window *w : scene.docs) signals |= 1u << w->UserPort->mp_SigBit;
    double seconds = 0, cpu = 0;
    long wakes = 0;
    for (auto _ : state) {
        int ticks = 0;
        const auto t0 = Clock::now();
        const double c0 = CpuSeconds();
        while (Seconds(t0, Clock::now()) < 10.0) {
            Wait(signals);
            wakes++;
            for (Window *w : scene.docs)
                while (Message *m = GetMsg(w->UserPort)) {
                    ticks += reinterpret_cast<IntuiMessage *>(m)->Class == IDCMP_INTUITICKS;
                    ReplyMsg(m);
                }
            if (ticks >= 4) {
                ticks = 0;
                for (Window *w : scene.docs) FlipCursor(w);
            }
        }
        cpu = CpuSeconds() - c0;
        seconds = Seconds(t0, Clock::now());
        state.SetIterationTime(seconds);
    }
    const double percent = 100 * cpu / seconds;
    state.counters["cpu_percent"] = percent;
    std::printf("idle cpu_percent=%.2f seconds=%.1f wakes=%ld\n", percent, seconds, wakes);
    CloseScene(&scene);
}

// The frame after a key: one line of the front window drawn again, then the screen shown,
// as the window system shows it (what changed) and, for comparison, composed and handed
// to the host whole.
void BM_FrameAfterLine(benchmark::State &state, bool whole)
{
    Scene scene;
    if (!OpenScene(&scene)) {
        state.SkipWithError("no screen, font or windows");
        CloseScene(&scene);
        return;
    }
    Window *front = scene.docs.back();
    RastPort *rp = front->RPort;
    const std::string line = Utf8ToCodePage("Příliš žluťoučký kůň úpěl ďábelské ódy.");
    std::vector<double> us;
    for (auto _ : state) {
        SetDrMd(rp, JAM2);
        SetAPen(rp, 1);
        SetBPen(rp, 2);
        Move(rp, front->BorderLeft + 20, front->BorderTop + 54);
        Text(rp, line.c_str(), int32_t(line.size()));
        const auto t0 = Clock::now();
        if (whole) {
            Screen *s = scene.screen;
            ComposeLayers(s->LayerInfo);
            const ColorMap *cm = s->ViewPort.colorMap;
            HostPresent(s->host, s->BitMap->planes[0], s->BitMap->bytesPerRow, s->Width, s->Height, cm->colorTable,
                        cm->count);
        } else {
            ShowScreen(scene.screen);
        }
        const double t = Seconds(t0, Clock::now());
        state.SetIterationTime(t);
        us.push_back(t * 1e6);
    }
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2], p99 = us[us.size() * 99 / 100];
    state.counters["median_us"] = median;
    std::printf("frame %s median_us=%.1f p99_us=%.1f\n", whole ? "whole" : "changed", median, p99);
    CloseScene(&scene);
}

void BM_FrameOfChanges(benchmark::State &state) { BM_FrameAfterLine(state, false); }
void BM_FrameWhole(benchmark::State &state) { BM_FrameAfterLine(state, true); }

// The child of the window system's start-up measure: starts as the program would, up to the
// first frame holding a document window, which the window system tells.
int FirstWindowChild()
{
    UseProgramDrawer();
    char topazName[] = "topaz.font", screenFont[] = "QVEditor.font";
    TextAttr topaz{topazName, 8, 0, 0}, sf{screenFont, 10, 0, 0};
    TextFont *rom = OpenFont(&topaz);
    TextFont *screenFace = OpenDiskFont(&sf);
    TextFont *font = DocumentFont();
    Screen *s = OpenBenchScreen(1280, 1024, &sf);
    if (!rom || !screenFace || !font || !s) return 1;
    Window *backdrop = OpenBenchWindow(s, 0, s->BarHeight + 1, s->Width, s->Height - s->BarHeight - 1,
                                       WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_SIMPLE_REFRESH, IDCMP_MOUSEBUTTONS,
                                       nullptr);
    Window *doc = OpenBenchWindow(s, 0, s->BarHeight + 1, s->Width, s->Height - s->BarHeight - 1,
                                  kDocumentGadgets | WFLG_ACTIVATE, kDocumentIDCMP, "Nepojmenovaný");
    if (!backdrop || !doc) return 1;
    DrawPage(doc, font);
    ShowScreen(s);
    return 0;
}

// Starts the program with the headless host and waits, at most 10 s, until the first frame
// holding a window other than a backdrop reached the host, which the program tells on the
// descriptor of QVE_FIRST_FRAME_FD. The milliseconds from starting it; -1 when it ended or
// did not show one in time. The program is stopped afterwards.
double TimeToFirstWindow(const std::string &program, const std::vector<std::string> &args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> envText = {"QVE_HOST=headless", "QVE_FIRST_FRAME_FD=" + std::to_string(pipeFds[1])};
    std::vector<char *> env;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "QVE_HOST=", 9) != 0 && std::strncmp(*e, "QVE_FIRST_FRAME_FD=", 19) != 0) env.push_back(*e);
    for (std::string &e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its own report lines would mix with these.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    char got = 0;
    const bool drawn = poll(&p, 1, 10000) == 1 && read(pipeFds[0], &got, 1) == 1;
    const auto t1 = Clock::now();
    close(pipeFds[0]);
    // Asked to end, and made to after 2 s.
    kill(pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; i++) usleep(10000);
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return drawn ? Seconds(t0, t1) * 1000 : -1;
}

// Median and worst of the runs, in one line under the name.
void ReportStartUp(benchmark::State &state, const char *name, const std::string &program,
                   const std::vector<std::string> &args)
{
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = TimeToFirstWindow(program, args);
        if (t < 0) {
            std::printf("startup %s first_window=none (%s showed no window)\n", name, program.c_str());
            state.SkipWithError("no window shown");
            return;
        }
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["first_window_ms"] = ms[ms.size() / 2];
    std::printf("startup %s first_window_median_ms=%.1f worst_ms=%.1f runs=%zu\n", name, ms[ms.size() / 2], ms.back(),
                ms.size());
}

// The window system's part of start-up, in a process of its own (this one, as its child).
void BM_StartUpWindowSystem(benchmark::State &state)
{
    ReportStartUp(state, "window_system", "/proc/self/exe", {"--first-window"});
}

// The program itself, from the drawer the build lays out.
void BM_StartUpProgram(benchmark::State &state)
{
    ReportStartUp(state, "program", ExecutableFolder() + "/QVEditor/QVEditor", {});
}

}  // namespace

BENCHMARK(BM_StartUpWindowSystem)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfChanges)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_FrameWhole)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_Idle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--first-window") == 0) return FirstWindowChild();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
