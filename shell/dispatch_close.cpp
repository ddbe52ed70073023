// Closing the document in hand (command 4010, also the window's close gadget).
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/requesters.h"

bool DispatchCloseCommand(DispatchState &st)
{
    if (st.code != CMD_CLOSE) return false;
    Document *doc = st.doc;
    if (!doc) return true;
    BlockAllWindows(1);
    const int closed = CloseDoc(doc, 1);
    BlockAllWindows(0);
    // The records behind it may name the closed document: the pass ends here.
    st.macroFlag = 0;
    st.stopList = true;
    // A document the user kept gets its tail, so its window takes ticks again.
    if (closed) {
        st.skipTail = true;
        st.doc = nullptr;
    } else {
        st.undoKind = UNDO_KEEP;
        // Kept, by the user's answer or a failed save: a script hears the close did not happen.
        if (st.rec->Origin == ORIGIN_AREXX && st.rc) *st.rc = 5;
    }
    return true;
}
