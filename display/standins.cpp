// The view and the page objects are not drawn yet: their entry points record the call.
#include "display/frames.h"
#include "display/view.h"
#include "engine/standin.h"

void RedrawVisibleClip(Document *, Location *, Location *, int, int, int, int) { RecordCall("RedrawVisibleClip"); }

void EraseCursor(Document *) { RecordCall("EraseCursor"); }

void DisposeFrameContent(Document *, Frame *) { RecordCall("DisposeFrameContent"); }
