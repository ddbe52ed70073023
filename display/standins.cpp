// The page objects are not drawn yet: their entry points record the call.
#include "display/frames.h"
#include "platform/graphics.h"
#include <string>

#include "platform/standin.h"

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
