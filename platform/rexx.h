// rexx.h: the script port's library: a context holds the port, takes one command message at a
// time with its arguments parsed, replies to it, and runs macro scripts that talk back to it.
#pragma once
#include <cstdint>

struct RexxContext;

// The port of the name for the command table; null when it cannot be made.
RexxContext *ARexxCreateContext(const char *portName);
// A null context is ignored.
void ARexxFreeContext(RexxContext *context);
// Non-zero when a message was taken; the context then holds the command and its arguments.
int ARexxGetMsg(RexxContext *context);
// Replies to the message taken: the result only when not empty, the number only when not -1.
void ARexxReply(RexxContext *context, int32_t rc, const char *result, int32_t number);
// The signals the context's ports raise, and those of them received by the last wait.
uint32_t ARexxSignalMask(const RexxContext *context);
void ARexxHandleSignals(RexxContext *context, uint32_t received);
// Macros the program started that have not ended yet.
int ARexxMacrosRunning(const RexxContext *context);
