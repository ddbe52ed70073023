// The SDL host under a virtual X server that the test starts itself: a screen opens,
// a frame reaches the window's surface, and events come back from the server and from
// SDL's own queue.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>

#include "platform/host/host.h"
#include "platform/host/host_screen.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/keymap.h"

extern char **environ;

// SDL keeps a D-Bus connection for the desktop's input methods, and this SDL has no way
// to have D-Bus shut down at its end: what D-Bus holds then is no leak of ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

bool OnPath(const char *program)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// A virtual X server on a display number it finds free itself and writes to a pipe
// once it accepts connections; killed at the end.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string display;

    bool Start()
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) return false;
        const char *argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (failed) {
            pid = -1;
            close(ready[0]);
            return false;
        }
        // The number comes as a line; the pipe closes early when the server gave up.
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end && number.find('\n') == std::string::npos) {
            pollfd p{ready[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[16];
            const ssize_t n = read(ready[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, size_t(n));
        }
        close(ready[0]);
        if (number.find('\n') == std::string::npos) return false;
        display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~VirtualDisplay()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Takes host events until one of kind arrives (at x, y for a mouse move), sleeping on
// the host's descriptor.
bool AwaitEvent(HostEventKind kind, HostEvent *e, int ms, int32_t x = -1, int32_t y = -1)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        while (HostTakeEvent(e))
            if (e->kind == kind && (x < 0 || (e->x == x && e->y == y))) return true;
        pollfd p{HostEventFd(), POLLIN, 0};
        poll(&p, 1, 50);
    }
    return false;
}

}  // namespace

TEST(SdlHost, ShowsAFrameAndBringsEventsBackUnderXvfb) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_TRUE(x.Start()) << "Xvfb did not start";
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);   // else SDL would fall back to an off-screen driver
    ASSERT_TRUE(HostSelect(HOST_SDL));

    // 1. A screen opens as a window and shows a frame through its colours.
    HostScreen *s = HostOpenScreen(64, 48, "Dokument \xC3");   // the code page's 'č'
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(s->window), "Dokument \xC4\x8D");
    std::vector<uint8_t> pens(64 * 48, 0);
    for (int y = 0; y < 48; y++)
        for (int x = 32; x < 64; x++) pens[size_t(y * 64 + x)] = uint8_t(y < 24 ? 1 : 9);
    const uint16_t colours[10] = {0x000, 0xF80, 0, 0, 0, 0, 0, 0, 0, 0x08F};
    ASSERT_TRUE(HostPresent(s, pens.data(), 64, 64, 48, colours, 10));
    SDL_Surface *surface = SDL_GetWindowSurface(s->window);
    ASSERT_NE(surface, nullptr);
    struct Probe { int x, y; uint8_t r, g, b; };
    auto check = [&](std::initializer_list<Probe> probes, const char *what) {
        SDL_LockSurface(surface);
        for (const Probe &p : probes) {
            const uint8_t *row = static_cast<const uint8_t *>(surface->pixels) + p.y * surface->pitch;
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + p.x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
            uint8_t r, g, b;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            EXPECT_EQ(r, p.r) << what << " " << p.x << "," << p.y;
            EXPECT_EQ(g, p.g) << what << " " << p.x << "," << p.y;
            EXPECT_EQ(b, p.b) << what << " " << p.x << "," << p.y;
        }
        SDL_UnlockSurface(surface);
    };
    check({{5, 5, 0, 0, 0}, {40, 5, 255, 136, 0}, {63, 47, 0, 136, 255}}, "whole frame");
    // A frame changed only in a box reaches the window in that box alone.
    std::fill(pens.begin(), pens.end(), uint8_t(9));
    const HostBox box = {0, 0, 10, 10};
    ASSERT_TRUE(HostPresent(s, pens.data(), 64, 64, 48, colours, 10, &box, 1));
    check({{5, 5, 0, 136, 255}, {40, 5, 255, 136, 0}, {20, 20, 0, 0, 0}}, "one box");

    // 2. The server reports the pointer moved within the window.
    SDL_WarpMouseInWindow(s->window, 20, 10);
    HostEvent e;
    ASSERT_TRUE(AwaitEvent(HOST_MOUSEMOVE, &e, 3000, 20, 10));
    EXPECT_EQ(e.screen, s);

    // 3. What comes through SDL's queue: a key, typed text and the close button.
    const uint32_t id = SDL_GetWindowID(s->window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    key.key.keysym.sym = SDLK_F1;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    std::strcpy(text.text.text, "\xC5\x98" "e" "\xE2\x82\xAC");   // "Ře€"
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    for (SDL_Event *ev : {&key, &text, &close}) ASSERT_EQ(SDL_PushEvent(ev), 1);
    ASSERT_TRUE(AwaitEvent(HOST_RAWKEY, &e, 1000));
    EXPECT_EQ(e.code, RAWKEY_F1);
    EXPECT_EQ(e.screen, s);
    ASSERT_TRUE(AwaitEvent(HOST_TEXT, &e, 1000));
    EXPECT_STREQ(e.text, "\xF2" "e");
    EXPECT_EQ(e.unmapped, 1);
    ASSERT_TRUE(AwaitEvent(HOST_CLOSE, &e, 1000));
    EXPECT_EQ(e.screen, s);

    // 4. The desktop clipboard.
    ASSERT_TRUE(HostSetClipboard("P\xC5\x99\xC3\xADli\xC5\xA1"));
    EXPECT_EQ(HostGetClipboard(), "P\xC5\x99\xC3\xADli\xC5\xA1");

    HostCloseScreen(s);
    EXPECT_TRUE(HostSelect(HOST_HEADLESS));     // stops SDL before the server goes
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
}

namespace {

// The colours a screen shows, pixel by pixel: the SDL window's surface, or the headless frame.
std::vector<uint32_t> Shown(Screen *screen)
{
    ShowScreen(screen);
    std::vector<uint32_t> rgb;
    if (SDL_Window *w = screen->host->window) {
        SDL_Surface *surface = SDL_GetWindowSurface(w);
        SDL_LockSurface(surface);
        for (int y = 0; y < screen->Height; y++)
            for (int x = 0; x < screen->Width; x++) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch +
                                        x * surface->format->BytesPerPixel,
                            surface->format->BytesPerPixel);
                uint8_t r, g, b;
                SDL_GetRGB(pixel, surface->format, &r, &g, &b);
                rgb.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
            }
        SDL_UnlockSurface(surface);
    } else {
        for (int y = 0; y < screen->Height; y++)
            for (int x = 0; x < screen->Width; x++) {
                uint8_t c[3];
                HostFrameRGB(screen->host, x, y, c);
                rgb.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
            }
    }
    return rgb;
}

struct Views {
    std::vector<uint32_t> menu, requester;
    bool window = false;   // shown by a window of the host's
};
Screen *shown_screen;
std::vector<uint32_t> *requester_view;

// A menu opened with the right button and a requester answered with a key, as each host shows them.
Views ShowMenuAndRequester()
{
    Views v;
    NewScreen ns{};
    ns.Width = 320;
    ns.Height = 200;
    ns.Depth = 3;
    Screen *screen = OpenScreen(&ns, nullptr);
    EXPECT_NE(screen, nullptr);
    if (!screen) return v;
    v.window = screen->host->window != nullptr;
    NewWindow nw{};
    nw.TopEdge = 20;
    nw.Width = 300;
    nw.Height = 150;
    nw.Flags = WFLG_ACTIVATE | WFLG_DRAGBAR;
    nw.IDCMPFlags = IDCMP_MENUPICK;
    nw.Title = "Okno";
    nw.Screen = screen;
    Window *window = OpenWindow(&nw);
    const NewMenu table[] = {{NM_TITLE, "Soubory", nullptr, 0, 0, nullptr},
                             {NM_ITEM, "Nový", "N", 0, 0, nullptr},
                             {NM_ITEM, "Tučné", nullptr, CHECKIT | CHECKED, 0, nullptr},
                             {NM_END, nullptr, nullptr, 0, 0, nullptr}};
    Menu *strip = CreateMenus(table, nullptr);
    VisualInfo *vi = GetVisualInfo(screen);
    EXPECT_TRUE(window && strip && LayoutMenus(strip, vi, nullptr) && SetMenuStrip(window, strip));
    HostQueueButton(screen->host, 3, true, strip->LeftEdge + 4, 4);
    for (int i = 0; i < 20 && !MenusShown(screen); i++) PumpIntuition();
    v.menu = Shown(screen);
    HostQueueButton(screen->host, 3, false, 300, 190);
    PumpIntuition();
    // The requester is looked at from inside its wait, then answered with its rightmost button.
    shown_screen = screen;
    requester_view = &v.requester;
    const int source = AddWaitSource(-1, [](void *) {
        if (!requester_view->empty() || shown_screen->FirstWindow->Title == nullptr ||
            std::strcmp(shown_screen->FirstWindow->Title, "Dotaz") != 0)
            return;
        *requester_view = Shown(shown_screen);
        HostEvent e{};
        e.kind = HOST_RAWKEY;
        e.screen = shown_screen->host;
        e.code = 0x35;
        e.qualifier = IEQUALIFIER_LCOMMAND;
        HostQueueEvent(e);
    }, nullptr);
    const EasyStruct es{sizeof(EasyStruct), 0, "Dotaz", "%s", "Ano|Ne"};
    HostQueueButton(screen->host, 1, false, 0, 0);   // input waiting, so that the headless host waits too
    EXPECT_EQ(EasyRequest(window, &es, "Uložit?"), 0);
    RemWaitSource(source);
    ClearMenuStrip(window);
    FreeMenus(strip);
    FreeVisualInfo(vi);
    CloseWindow(window);
    CloseScreen(screen);
    return v;
}

}  // namespace

TEST(SdlHost, ShowsMenusAndRequestersAsTheHeadlessHostDoes) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(HostSelect(HOST_HEADLESS));
    const Views headless = ShowMenuAndRequester();
    VirtualDisplay x;
    ASSERT_TRUE(x.Start()) << "Xvfb did not start";
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(HostSelect(HOST_SDL));
    const Views sdl = ShowMenuAndRequester();
    EXPECT_TRUE(HostSelect(HOST_HEADLESS));
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    EXPECT_TRUE(sdl.window) << "SDL showed the screen";
    ASSERT_FALSE(headless.menu.empty());
    ASSERT_FALSE(headless.requester.empty());
    EXPECT_TRUE(sdl.menu == headless.menu) << "the menu";
    EXPECT_TRUE(sdl.requester == headless.requester) << "the requester";
    EXPECT_FALSE(headless.menu == headless.requester);
}

TEST(SdlHost, WithoutADisplayTheHeadlessHostTakesOverAndSaysSo) {
    // No display of any kind, and no driver asked for.
    std::string saved[3];
    const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (int i = 0; i < 3; i++) {
        if (const char *v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    ASSERT_TRUE(HostSelect(HOST_SDL));
    testing::internal::CaptureStderr();
    HostScreen *s = HostOpenScreen(32, 16, "bez displeje");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(HostInUse(), HOST_HEADLESS);
    EXPECT_EQ(s->window, nullptr);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("headless host"), std::string::npos) << err;
    // The screen works as a headless one: a frame is kept and read back.
    std::vector<uint8_t> pens(32 * 16, 3);
    const uint16_t colours[4] = {0, 0, 0, 0xFFF};
    ASSERT_TRUE(HostPresent(s, pens.data(), 32, 32, 16, colours, 4));
    EXPECT_EQ(HostFramePen(s, 31, 15), 3);
    HostCloseScreen(s);
    for (int i = 0; i < 3; i++)
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
}
