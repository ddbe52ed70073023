// timer.h: the 10 Hz tick. The window system turns ticks into IDCMP_INTUITICKS for the
// active window; this is only their source: a descriptor that Wait watches.
#pragma once
#include <cstdint>

#include "platform/exec.h"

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

// A delay: once the time has passed, the request comes back to its reply port as a message,
// so that a program waits for something with a timeout by waiting on both signals at once.
struct TimeRequest {
    Message tr_node;                // tr_node.mn_ReplyPort: where it comes back
    // The timer's own.
    int fd = -1;
    int source = 0;
    bool pending = false;
};
// Gives the request its timer, to come back to replyPort; the request stays where it is
// until closed. False, with a line on standard error, when the system refused a timer.
bool OpenTimeRequest(TimeRequest *request, MsgPort *replyPort);
// Stops a pending delay (it does not come back) and gives the timer up.
void CloseTimeRequest(TimeRequest *request);
// Starts the delay; one already pending starts again from now. A delay of 0 comes back at
// the next Wait. A request that came back must be taken off its port first.
void SendTimeRequest(TimeRequest *request, uint32_t seconds, uint32_t micros);
// Stops a pending delay: it does not come back. False when it was not pending: one that
// came back already waits on the port and must be taken off before it is sent again.
bool AbortTimeRequest(TimeRequest *request);
