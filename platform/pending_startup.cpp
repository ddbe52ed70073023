// The script port's library is not written yet: no context can be made, so the program runs
// without a port and nothing else here is reached with a context.
#include "platform/rexx.h"

RexxContext *ARexxCreateContext(const char *) { return nullptr; }

void ARexxFreeContext(RexxContext *) {}

int ARexxGetMsg(RexxContext *) { return 0; }

void ARexxReply(RexxContext *, int32_t, const char *, int32_t) {}

uint32_t ARexxSignalMask(const RexxContext *) { return 0; }

void ARexxHandleSignals(RexxContext *, uint32_t) {}

int ARexxMacrosRunning(const RexxContext *) { return 0; }

