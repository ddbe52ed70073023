// The choice of host, and the calls of host.h that go to whichever is in use.
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/host/host_screen.h"

namespace {

// The choice is made once and then kept: chosen guards it, kind holds it, and sdl_started tells
// whether SDL is really running, which with HOST_SDL chosen begins only when the first screen
// opens.
bool chosen = false;
HostKind kind = HOST_HEADLESS;
bool sdl_started = false;
// The open screens, by plain pointer: HostOpenScreen gives the record to its caller and
// HostCloseScreen deletes it. While the list holds a screen, HostSelect refuses to change the
// host.
std::vector<HostScreen *> screens;

// Readable while either the queue or the display has something: one descriptor over
// both. A display that gives no descriptor is looked at every 10 ms instead.
int event_fd = -1;
// At most one of these two is set at a time: the timer is made only when the display gives no
// descriptor.
int display_fd = -1;
int poll_timer_fd = -1;

// Level-triggered, so event_fd stays readable until whatever made fd readable has been read away.
void Watch(int fd)
{
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    epoll_ctl(event_fd, EPOLL_CTL_ADD, fd, &ev);
}

// Called both when a screen opens and when event_fd is made, since either may come first; it does
// nothing until both are there, and nothing again once a source is watched.
void WatchDisplay()
{
    if (event_fd < 0 || kind != HOST_SDL || !sdl_started || screens.empty() || display_fd >= 0 ||
        poll_timer_fd >= 0)
        return;
    display_fd = SdlEventFd(screens.back());
    if (display_fd >= 0) {
        Watch(display_fd);
        return;
    }
    poll_timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (poll_timer_fd < 0) return;
    itimerspec period{};
    period.it_interval.tv_nsec = 10000000L;
    // The first expiry must be set too: a zero it_value would leave the timer disarmed.
    period.it_value = period.it_interval;
    timerfd_settime(poll_timer_fd, 0, &period, nullptr);
    Watch(poll_timer_fd);
}

void UnwatchDisplay()
{
    // The display's descriptor belongs to SDL, so it is only taken out of the epoll set; the timer
    // is ours and is closed.
    if (display_fd >= 0 && event_fd >= 0) epoll_ctl(event_fd, EPOLL_CTL_DEL, display_fd, nullptr);
    display_fd = -1;
    if (poll_timer_fd >= 0) close(poll_timer_fd);
    poll_timer_fd = -1;
}

void Choose()
{
    if (chosen) return;
    chosen = true;
    const char *want = std::getenv("QVE_HOST");
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    kind = display ? HOST_SDL : HOST_HEADLESS;
    // QVE_HOST beats the display variables: "sdl" with no display still tries SDL, and
    // HostOpenScreen falls back if that fails. An empty value counts as unset.
    if (want && std::strcmp(want, "sdl") == 0) kind = HOST_SDL;
    else if (want && std::strcmp(want, "headless") == 0) kind = HOST_HEADLESS;
    else if (want && *want)
        std::fprintf(stderr, "QVE_HOST=%s is neither sdl nor headless; using %s\n", want,
                     kind == HOST_SDL ? "sdl" : "headless");
}

}  // namespace

HostKind HostInUse()
{
    Choose();
    return kind;
}

bool HostSelect(HostKind k)
{
    if (!screens.empty()) return false;
    // Settles the choice first, so that a later Choose cannot overwrite the kind set here.
    Choose();
    if (k != kind && sdl_started) {
        // Before SdlStop, while the display's descriptor is still open.
        UnwatchDisplay();
        SdlStop();
        sdl_started = false;
    }
    kind = k;
    return true;
}

HostScreen *HostOpenScreen(int32_t width, int32_t height, const char *title)
{
    // 1. The size must be one a frame can have.
    if (width <= 0 || height <= 0 || width > kHostMaxSide || height > kHostMaxSide) {
        std::fprintf(stderr, "host: a screen of %d x %d pixels cannot be opened\n", int(width), int(height));
        return nullptr;
    }
    // 2. The SDL host starts with its first screen.
    Choose();
    if (kind == HOST_SDL && !sdl_started) {
        if (SdlStart()) {
            sdl_started = true;
        } else {
            std::fprintf(stderr, "host: no display to show screens on; they stay in memory (headless host)\n");
            // Later screens go straight to memory, without trying SDL again.
            kind = HOST_HEADLESS;
        }
    }
    auto screen = std::make_unique<HostScreen>();
    screen->title = title ? title : "";
    screen->openWidth = width;
    screen->openHeight = height;
    // On failure the unique_ptr frees the record, which is not yet listed.
    if (kind == HOST_SDL && !SdlOpen(screen.get())) return nullptr;
    screens.push_back(screen.get());
    WatchDisplay();
    return screen.release();
}

void HostCloseScreen(HostScreen *screen)
{
    if (!screen) return;
    if (kind == HOST_SDL) SdlClose(screen);
    // Queued events hold the bare screen pointer, so they must go before the record is deleted.
    DropHostEvents(screen);
    std::erase(screens, screen);
    delete screen;
}

void HostSetTitle(HostScreen *screen, const char *title)
{
    if (!screen) return;
    screen->title = title ? title : "";
    if (kind == HOST_SDL) SdlSetTitle(screen);
}

bool HostPresent(HostScreen *screen, const uint8_t *pens, int32_t stride, int32_t width,
                 int32_t height, const uint16_t *colours, int numColours, const HostBox *changed,
                 int numChanged)
{
    if (!StoreFrame(screen, pens, stride, width, height, colours, numColours, changed, numChanged)) return false;
    const bool shown = kind != HOST_SDL || SdlShow(screen);
    // Cleared under the headless host too, where nothing else would empty the list that StoreFrame
    // adds to.
    screen->wholeStale = false;
    screen->stale.clear();
    return shown;
}

void HostFlash(HostScreen *screen)
{
    if (!screen) return;
    screen->flashes++;
    if (kind == HOST_SDL) SdlFlash(screen);
}

void HostSetPointer(HostScreen *screen, const HostPointer &pointer)
{
    // An equal pointer stops here, which spares SDL from building a new cursor.
    if (!screen || screen->pointer == pointer) return;
    screen->pointer = pointer;
    if (kind == HOST_SDL) SdlShowPointer(screen);
}

HostPointer HostPointerOf(const HostScreen *screen) { return screen ? screen->pointer : HostPointer{}; }

uint32_t HostFlashCount(const HostScreen *screen) { return screen ? screen->flashes : 0; }

bool HostEventsWaiting() { return kind == HOST_SDL || QueuedHostEvents() > 0; }

bool HostTakeEvent(HostEvent *event)
{
    if (kind == HOST_SDL && sdl_started) {
        // Reading the expiry count makes the timer unreadable until its next tick; otherwise
        // event_fd would stay readable. The read does not block when no tick has passed.
        if (poll_timer_fd >= 0) {
            uint64_t count;
            (void)!read(poll_timer_fd, &count, sizeof count);
        }
        // Moves everything SDL has waiting into the shared queue, from which one event is then
        // taken; the rest keep the queue's descriptor readable.
        SdlPump();
    }
    return PopHostEvent(event);
}

int HostEventFd()
{
    if (event_fd >= 0) return event_fd;
    event_fd = epoll_create1(EPOLL_CLOEXEC);
    if (event_fd < 0) return -1;
    // Events queued earlier are not missed: the first one already made this descriptor readable.
    if (QueueEventFd() >= 0) Watch(QueueEventFd());
    WatchDisplay();
    return event_fd;
}

void HostQueueEvent(const HostEvent &event) { QueueHostEvent(event); }

bool HostQueueKey(HostScreen *screen, uint32_t usage, bool down)
{
    HostEvent e{};
    e.kind = HOST_RAWKEY;
    e.screen = screen;
    // Nothing is queued when the key has no translation. The unshifted character stays 0 here,
    // unlike for keys that come through SDL.
    if (!TranslateHostKey(&HostQualifiers(), usage, down, false, &e.code, &e.qualifier)) return false;
    QueueHostEvent(e);
    return true;
}

bool HostQueueButton(HostScreen *screen, int button, bool down, int32_t x, int32_t y)
{
    HostEvent e{};
    e.kind = HOST_MOUSEBUTTON;
    e.screen = screen;
    e.x = x;
    e.y = y;
    if (!TranslateHostButton(&HostQualifiers(), button, down, &e.code, &e.qualifier)) return false;
    QueueHostEvent(e);
    return true;
}

bool HostQueueText(HostScreen *screen, const char *utf8)
{
    // Left unset because MakeTextEvent clears it first. Its text field takes 32 characters and the
    // terminator; a 33rd that the code page has makes the call fail, and nothing is queued.
    HostEvent e;
    if (!MakeTextEvent(screen, utf8, &e)) return false;
    QueueHostEvent(e);
    return true;
}

bool HostSetClipboard(const std::string &utf8)
{
    // Until a first screen has started SDL, the copy in memory serves even when SDL is the chosen
    // host.
    return kind == HOST_SDL && sdl_started ? SdlSetClipboard(utf8) : HeadlessSetClipboard(utf8);
}

std::string HostGetClipboard()
{
    return kind == HOST_SDL && sdl_started ? SdlGetClipboard() : HeadlessGetClipboard();
}
