#include "platform/intuition.h"

#include <sys/time.h>

namespace {

constexpr int64_t EPOCH_1978 = 252460800;   // 1978-01-01 in Unix seconds
int64_t test_clock = -1;

}  // namespace

void CurrentTime(uint32_t *seconds, uint32_t *micros)
{
    if (test_clock >= 0) {
        *seconds = uint32_t(test_clock);
        *micros = 0;
        return;
    }
    timeval tv;
    gettimeofday(&tv, nullptr);
    *seconds = uint32_t(tv.tv_sec - EPOCH_1978);
    *micros = uint32_t(tv.tv_usec);
}

void SetTestClock(int64_t seconds) { test_clock = seconds; }

std::tm LocalTime(uint32_t seconds)
{
    // localtime_r reads TZ only once; tzset makes a changed zone count.
    tzset();
    time_t t = time_t(int64_t(seconds) + EPOCH_1978);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
