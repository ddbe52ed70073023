// The toolkit's hold on a screen.
#include "platform/gadtools.h"

#include "platform/exec.h"

VisualInfo *GetVisualInfo(struct Screen *screen)
{
    if (!screen) return nullptr;
    auto *vi = static_cast<VisualInfo *>(AllocVec(sizeof(VisualInfo), MEMF_CLEAR));
    if (vi) vi->screen = screen;
    return vi;
}

void FreeVisualInfo(VisualInfo *vi) { FreeVec(vi); }
