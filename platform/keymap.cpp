// Stand-ins until the layouts exist: calls are recorded, and applying succeeds
// unless a test asks it to fail.
#include "platform/keymap.h"

#include <string>

#include "engine/standin.h"

namespace {
bool fail_apply = false;
}

bool ApplyKeymapLayout(const char *name)
{
    RecordCall(std::string("ApplyKeymapLayout ") + name);
    return !fail_apply;
}

void RestoreStartKeymap() { RecordCall("RestoreStartKeymap"); }

void SetKeymapFailure(bool fail) { fail_apply = fail; }
