// Waiting in a modal loop: a dialog's loop runs while the main loop does not, so the
// document windows whose contents only their owner can draw are repainted here.
#include "shell/modalwait.h"

#include "display/view.h"
#include "engine/records.h"
#include "platform/intuition.h"
#include "shell/doctable.h"

void RefreshSimpleWindows()
{
    for (int i = 0; i < NumDocs; i++) {
        Document *doc = Docs[i];
        Window *w = doc ? doc->win.window : nullptr;
        if (!w || !(w->Flags & WFLG_SIMPLE_REFRESH) || !w->UserPort) continue;
        bool refresh = false;
        while (auto *msg = reinterpret_cast<IntuiMessage *>(GetMsg(w->UserPort))) {
            refresh |= msg->Class == IDCMP_REFRESHWINDOW;
            ReplyMsg(&msg->ExecMessage);
        }
        if (!refresh) continue;
        BeginRefresh(w);
        const int16_t *box = doc->view.inner;
        if (doc->win.rport && box[2] > 0 && box[3] > 0) {
            SetAPen(doc->win.rport, 0);   // the window's background pen
            SetDrMd(doc->win.rport, JAM2);
            RectFill(doc->win.rport, box[0], box[1], box[0] + box[2] - 1, box[1] + box[3] - 1);
        }
        EndRefresh(w, 1);
        RedrawNewSizeWindow(doc, 1, 1, 1);
    }
}

void MYWaitPort(Window *window)
{
    RefreshSimpleWindows();
    if (window && window->UserPort) WaitPort(window->UserPort);
}
