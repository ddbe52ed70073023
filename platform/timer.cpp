// The tick on Linux: a periodic timerfd, and an eventfd for the ticks tests make, both
// behind one epoll descriptor so that their users need not know which is in force.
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
