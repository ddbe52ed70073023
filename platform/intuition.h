// intuition.h: the window system. So far: the system time.
#pragma once
#include <cstdint>
#include <ctime>

// Seconds and microseconds since 1 January 1978, the system's epoch.
void CurrentTime(uint32_t *seconds, uint32_t *micros);
// Tests fix the clock (seconds since the system's epoch); a negative value lets it run.
void SetTestClock(int64_t seconds);
// The local calendar time of a system time (seconds since the system's epoch), in the
// time zone TZ names at the moment of the call.
std::tm LocalTime(uint32_t seconds);
