// The tick on Linux: a periodic timerfd, and an eventfd for the ticks tests make, both
// behind one epoll descriptor so that their users need not know which is in force.
// Delays: a one-shot timerfd each, a wait source of exec's Wait.
#include "platform/timer.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

int tick_fd = -1;       // the epoll descriptor handed out
int clock_fd = -1;
int test_fd = -1;
bool manual = false;

void ArmClock(bool on)
{
    itimerspec period{};
    if (on) {
        period.it_interval.tv_nsec = 1000000000L / kTicksPerSecond;
        period.it_value = period.it_interval;
    }
    timerfd_settime(clock_fd, 0, &period, nullptr);
}

bool Open()
{
    if (tick_fd >= 0) return true;
    tick_fd = epoll_create1(EPOLL_CLOEXEC);
    clock_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    test_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (tick_fd < 0 || clock_fd < 0 || test_fd < 0) {
        std::fprintf(stderr, "timer: no tick source: %s\n", std::strerror(errno));
        for (int *fd : {&tick_fd, &clock_fd, &test_fd})
            if (*fd >= 0) { close(*fd); *fd = -1; }
        return false;
    }
    for (int fd : {clock_fd, test_fd}) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        epoll_ctl(tick_fd, EPOLL_CTL_ADD, fd, &ev);
    }
    ArmClock(!manual);
    return true;
}

uint64_t Drain(int fd)
{
    uint64_t count = 0;
    return read(fd, &count, sizeof count) == sizeof count ? count : 0;
}

}  // namespace

int TickFd() { return Open() ? tick_fd : -1; }

uint32_t TakeTicks()
{
    if (!Open()) return 0;
    const uint64_t clock = Drain(clock_fd);
    const uint64_t test = Drain(test_fd);
    const uint64_t due = (manual ? 0 : clock) + test;
    return due > UINT32_MAX ? UINT32_MAX : uint32_t(due);
}

void SetTestTicks(bool on)
{
    manual = on;
    if (!Open()) return;
    ArmClock(!manual);
    Drain(clock_fd);    // ticks of the other mode do not carry over
    Drain(test_fd);
}

void TestTicks(uint32_t count)
{
    if (!Open() || count == 0) return;
    const uint64_t n = count;
    (void)!write(test_fd, &n, sizeof n);
}

namespace {

// The delay is over when its timerfd has expired: the request goes back to its port.
void DeliverTimeRequest(void *data)
{
    auto *request = static_cast<TimeRequest *>(data);
    if (!request->pending || Drain(request->fd) == 0) return;
    request->pending = false;
    ReplyMsg(&request->tr_node);
}

void Disarm(TimeRequest *request)
{
    const itimerspec off{};
    timerfd_settime(request->fd, 0, &off, nullptr);
    Drain(request->fd);
}

}  // namespace

bool OpenTimeRequest(TimeRequest *request, MsgPort *replyPort)
{
    if (!request) return false;
    *request = TimeRequest{};
    request->tr_node.mn_ReplyPort = replyPort;
    request->tr_node.mn_Length = uint16_t(sizeof(TimeRequest));
    request->fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (request->fd < 0) {
        std::fprintf(stderr, "timer: no delay timer: %s\n", std::strerror(errno));
        return false;
    }
    request->source = AddWaitSource(request->fd, DeliverTimeRequest, request);
    if (!request->source) {
        close(request->fd);
        request->fd = -1;
        return false;
    }
    return true;
}

void CloseTimeRequest(TimeRequest *request)
{
    if (!request || request->fd < 0) return;
    RemWaitSource(request->source);
    close(request->fd);
    request->fd = -1;
    request->source = 0;
    request->pending = false;
}

void SendTimeRequest(TimeRequest *request, uint32_t seconds, uint32_t micros)
{
    if (!request || request->fd < 0) return;
    Disarm(request);
    // A zero it_value would disarm the timer: the shortest delay is a nanosecond.
    itimerspec due{};
    const uint64_t nanos = uint64_t(seconds) * 1000000000u + uint64_t(micros) * 1000u;
    due.it_value.tv_sec = time_t(nanos / 1000000000u);
    due.it_value.tv_nsec = long(nanos % 1000000000u);
    if (nanos == 0) due.it_value.tv_nsec = 1;
    request->pending = true;
    timerfd_settime(request->fd, 0, &due, nullptr);
}

bool AbortTimeRequest(TimeRequest *request)
{
    if (!request || request->fd < 0 || !request->pending) return false;
    Disarm(request);
    request->pending = false;
    return true;
}
