// eventloop.h: the event loop. Each pass sleeps until a window or the script port has
// something, turns every waiting message into a command record, hands the list to the
// dispatcher and answers the script message of the pass.
#pragma once
#include <cstdint>

#include "platform/timer.h"

struct CommandRecord;
struct Document;
struct Window;

// 1 until the first pass put the new-document record in slot 0.
extern int16_t FirstPass;
// Started without shell arguments, and the program's path as started.
constexpr int PROGRAM_PATH_BYTES = 640;
extern int16_t FromWB;
extern char QVTFileName[PROGRAM_PATH_BYTES];

// The answer to the script message of a pass. Words and blocks are answered with at most 128
// characters; paths and entered texts come whole.
constexpr int AREXX_RESULT_BYTES = 1024;
struct ARexxAnswer {
    int32_t rc;
    int32_t number;                  // -1: none
    char result[AREXX_RESULT_BYTES]; // empty: none
    int16_t noDispatch;              // the script port answered the message itself
};

// What lasts from pass to pass.
struct LoopState {
    int quit = 0;                    // set by the dispatcher, the script port's QUIT, or the
                                     // screen's desktop window closed
    int records = 0;                 // gathered in the last pass
    ARexxAnswer answer{};
    // While a quit waits for macros, the wait for them wakes at least this often.
    MsgPort *timerPort = nullptr;
    TimeRequest timer;
    bool timerOpen = false;
};

// Takes the waiting messages of the main window and of every document window, in table
// order, into commands from slot on, at most to the pass's limit; returns the next free slot.
// A size-verify message dispatches what was gathered before it.
int GatherWindowMessages(LoopState &st, int slot);
// Drains a tool window's port into records from slot on (at most to slot 99) with the code
// and target given, the window's record in Doc; returns the next free slot.
int GetSpecialWindowMessages(int slot, Window *window, uint32_t code, uint8_t target, Document *record);
// One pass. Without wait it does not sleep at its end (tests). Returns 1 when the loop ends.
int EventPass(LoopState &st, bool wait);
// Passes until a quit ends the loop, once no macro the program started is still running.
void EventLoop();
