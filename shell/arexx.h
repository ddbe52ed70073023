// arexx.h: the program's script port.
#pragma once
#include <cstdint>

struct RexxContext;
struct ARexxCommand;

// The command table handed to the port: 60 commands and the end row.
constexpr int AREXX_COMMANDS = 60;
extern const ARexxCommand ARexxCommands[AREXX_COMMANDS + 1];

// The port's context; null while the program runs without a port.
extern RexxContext *ARexxContext;
// Set by SELECT BEGIN until SELECT END: the script's cursor moves extend the block.
extern int16_t ARexxMarking;
// Set by LOCKGUI until UNLOCKGUI, or until the last script ended: every window is blocked.
extern int16_t ARexxGuiLocked;
// The port's name.
inline constexpr const char *ARexxPortName = "QVEDITOR";

struct CommandRecord;
// Turns the message the context took into the record, or answers it itself (noDispatch set);
// rc, number (-1: none) and result (AREXX_RESULT_BYTES, empty: none) are the answer. 1 only
// for QUIT.
int HandleARexxMessage(RexxContext *context, CommandRecord *rec, int32_t *rc, int32_t *number, char *result,
                       int16_t *noDispatch);
// After each wait of the loop: windows a script locked come free when no script is left.
void ARexxAfterWait(RexxContext *context);
