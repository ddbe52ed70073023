// The macro recorder is not built yet: stopping a recording is a recorded call.
#include "shell/macro.h"

#include "platform/standin.h"

void StopMacroRecord(Document *) { RecordCall("StopMacroRecord"); }
