// Pointers: the active window's choice (SetPointer's image, the busy pointer or the normal
// one) goes to the host whenever its screen is shown.
#include "platform/intuition_internal.h"

void ShowPointer(Screen *screen)
{
    HostPointer p;
    const Window *a = ActiveWindowSlot();
    if (a && a->WScreen == screen) {
        p.busy = a->BusyPointer;
        // The image's rows follow two words of position control, two words a row.
        if (!p.busy && a->Pointer && a->PtrHeight > 0)
            p.rows.assign(a->Pointer + 2, a->Pointer + 2 + 2 * a->PtrHeight);
        if (!p.rows.empty()) {
            p.xOffset = a->XOffset;
            p.yOffset = a->YOffset;
        }
    }
    HostSetPointer(screen->host, p);
}
