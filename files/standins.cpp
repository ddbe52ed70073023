// The clipboard is not written yet: its entry point records the call.
#include <string>

#include "files/clipboard.h"
#include "platform/standin.h"

void WriteEmptyClip(uint16_t unit) { RecordCall("WriteEmptyClip " + std::to_string(unit)); }
