// The commands of the marked block and of undo: cut, copy, erase and undo.
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/undo.h"
#include "files/clipboard.h"
#include "shell/dispatch.h"
#include "shell/requesters.h"

namespace {

// Cut (4100), copy (4101) and erase (4103): the block to the clipboard and/or its text away.
void BlockCommand(DispatchState &st)
{
    Document *doc = st.doc;
    if (!doc->blockMarked) {
        RefuseCommand(st, 251);
        return;
    }
    ChangePointer(doc->win.window, doc, nullptr, 1, 1);
    if (st.code != CMD_ERASE && !BlockToClip(doc, 0)) {
        BeepEditor();
        // A cut whose copy failed keeps the text, so nothing is lost; a script hears of it.
        if (st.rec->Origin == ORIGIN_AREXX && st.rc) *st.rc = 5;
        ChangePointer(doc->win.window, doc, nullptr, 0, 0);
        return;
    }
    if (st.code != CMD_COPY) DeleteMarkedBlock(st, true);
    else st.undoKind = UNDO_KEEP;
    ChangePointer(doc->win.window, doc, nullptr, 0, 0);
}

}  // namespace

bool DispatchBlockCommand(DispatchState &st)
{
    Document *doc = st.doc;
    switch (st.code) {
    case CMD_CUT: case CMD_COPY: case CMD_ERASE:
        // Selected frames are erased by the frame commands.
        if (!doc || (st.code == CMD_ERASE && doc->objectsSelected)) return st.code != CMD_ERASE;
        BlockCommand(st);
        return true;
    case CMD_UNDO:
        if (!doc || !Prefs.general.UndoActive) return true;
        DoUndoOperation(doc);
        doc->modified = 1;
        doc->untouched = 0;
        st.showCursor = true;
        st.menuMask = st.gadgetMask = -1;
        return true;
    default:
        return false;
    }
}
