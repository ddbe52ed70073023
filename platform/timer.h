// timer.h: the 10 Hz tick. The window system turns ticks into IDCMP_INTUITICKS for the
// active window; this is only their source: a descriptor that Wait watches.
#pragma once
#include <cstdint>

constexpr uint32_t kTicksPerSecond = 10;

// Readable while ticks are due; -1 when the system refused a timer (then no ticks come).
// The same descriptor serves for the whole run, whichever way the ticks are made.
int TickFd();
// The ticks due since the last call (several when the program was busy), 0 when none.
// Never blocks.
uint32_t TakeTicks();

// Test switch: while set the clock makes no ticks; only TestTicks does.
void SetTestTicks(bool manual);
void TestTicks(uint32_t count);
