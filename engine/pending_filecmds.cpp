// Undoing is not built yet: the call is recorded and nothing is undone.
#include "engine/pending_filecmds.h"
#include "platform/standin.h"

void DoUndoOperation(Document *) { RecordCall("DoUndoOperation"); }
