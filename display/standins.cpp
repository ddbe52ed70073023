// The view and the page objects are not drawn yet: their entry points record the call.
#include "display/frames.h"
#include "platform/graphics.h"
#include "display/view.h"
#include <string>

#include "engine/standin.h"

void RedrawVisibleClip(Document *, Location *, Location *, int, int, int, int) { RecordCall("RedrawVisibleClip"); }

void EraseCursor(Document *) { RecordCall("EraseCursor"); }

void BGFillDocWin(Document *, int32_t x, int32_t y, int32_t width, int32_t height, int, int)
{
    if (!RecordingCalls()) return;   // drawn on every line: build no record for nobody
    RecordCall("BGFillDocWin " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
               std::to_string(height));
}

void DisposeFrameContent(Document *, Frame *) { RecordCall("DisposeFrameContent"); }

Region *CreatePictSafeRegion(Document *, Page *, Frame *, const Rectangle *rect)
{
    // No pictures yet: the whole rectangle is safe.
    Region *r = NewRegion();
    if (r && rect && !OrRectRegion(r, rect)) {
        DisposeRegion(r);
        return nullptr;
    }
    return r;
}

void SetNeedRedraw(Document *, Region *, const Rectangle *rect, Frame *)
{
    if (!RecordingCalls()) return;   // made on every line drawn
    RecordCall(rect ? "SetNeedRedraw " + std::to_string(rect->minX) + " " + std::to_string(rect->minY) + " " +
                          std::to_string(rect->maxX) + " " + std::to_string(rect->maxY)
                    : "SetNeedRedraw");
}

void LocalReselect(Document *, Page *, int show) { RecordCall("LocalReselect " + std::to_string(show)); }
