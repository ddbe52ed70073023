// The view's window geometry and full redraw are not written yet: each call is recorded.
#include <string>

#include "display/view.h"
#include "engine/standin.h"

void UpdateDocWinInfo(Document *, int forgetCursor) { RecordCall("UpdateDocWinInfo " + std::to_string(forgetCursor)); }

void RedrawNewSizeWindow(Document *, int redrawText, int refitToolbar, int clearBackground)
{
    RecordCall("RedrawNewSizeWindow " + std::to_string(redrawText) + " " + std::to_string(refitToolbar) + " " +
               std::to_string(clearBackground));
}
