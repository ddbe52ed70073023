// The clipboard is not written yet: its entry points record the call.
#include <string>

#include "engine/standin.h"
#include "files/clipboard.h"

void WriteEmptyClip(uint16_t unit) { RecordCall("WriteEmptyClip " + std::to_string(unit)); }
