// The file commands the program has so far: a new document, and quitting.
#include "display/view.h"
#include "engine/commands.h"
#include "engine/records.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"

namespace {

// A new document. Documents are not read from files yet, so the default template cannot
// fill it: the new document stays, empty and untitled, where a missing template would
// close it again and leave nothing to type in.
void NewDocument(DispatchState &st)
{
    // 1. The document in hand while nothing was typed into it, else a new one.
    Document *doc = st.doc;
    if (!doc || !doc->untouched) {
        // It said why; a script hears of it too.
        if (!CreateDoc()) {
            if (st.rec->Origin == ORIGIN_AREXX && st.rc) *st.rc = 5;
            return;
        }
        doc = Docs[ActiveDoc];
    }
    // 6. Formatted whole and shown, the cursor at its start.
    ReformatDoc(doc, 1, 1, 1);
    st.doc = doc;
    st.showCursor = true;
}

}  // namespace

bool DispatchFileCommand(DispatchState &st)
{
    switch (st.code) {
    case CMD_NEW:
        NewDocument(st);
        return true;
    case CMD_QUIT:
        // No other program's windows can stand on the program's screen here, so it can
        // always be closed: the loop shuts the program down.
        st.quit = true;
        return true;
    default:
        return false;
    }
}
