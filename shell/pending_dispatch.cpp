// The commands of the menus are not dispatched yet, and the macro recorder is not built:
// each call is recorded and nothing is done.
#include <string>

#include "platform/standin.h"
#include "shell/dispatch.h"
#include "shell/macro.h"
#include "shell/requesters.h"

void DispatchMenuCommand(DispatchState &st)
{
    RecordCall("DispatchMenuCommand " + std::to_string(st.code));
    st.undoKind = UNDO_KEEP;
    st.macroFlag = 0;
    // Nothing was done, and a script is told so.
    if (st.rec->Origin == ORIGIN_AREXX && st.rc) *st.rc = 5;
}

void AddMacroCommand(Document *, uint32_t code, int32_t value, const char *text)
{
    RecordCall("AddMacroCommand " + std::to_string(code) + " " + std::to_string(value) + " " +
               (text ? text : "-"));
}

