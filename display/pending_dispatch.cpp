// The view's cursor keeping, deferred redraw and ruler markers, and the frames'
// placement, are not built yet: each call is only recorded.
#include <cstdio>

#include "display/frames.h"
#include "display/view.h"
#include "engine/standin.h"

void MakeCursorVisible(Document *, int32_t menuMask, int32_t gadgetMask, int redrawSymbols)
{
    char text[64];
    std::snprintf(text, sizeof text, "MakeCursorVisible 0x%X 0x%X %d", unsigned(menuMask), unsigned(gadgetMask),
                  redrawSymbols);
    RecordCall(text);
}

void RedrawUnrefreshedArea(Document *) { RecordCall("RedrawUnrefreshedArea"); }

void DrawSymbols(Document *) { RecordCall("DrawSymbols"); }

void RedrawUnrefreshedObjects(Document *) { RecordCall("RedrawUnrefreshedObjects"); }

void PlaceRelativeFrames(Document *) { RecordCall("PlaceRelativeFrames"); }
