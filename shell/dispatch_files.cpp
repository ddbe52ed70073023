// The file commands: a new document from the default template, opening and importing,
// the recent documents, saving and exporting, and quitting.
#include <cstdio>
#include <cstring>

#include "display/view.h"
#include "engine/commands.h"
#include "engine/messages.h"
#include "engine/notedname.h"
#include "engine/records.h"
#include "files/exports.h"
#include "files/fileaccess.h"
#include "files/filetype.h"
#include "platform/intuition.h"
#include "shell/config.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/menus.h"
#include "shell/requesters.h"

namespace {

bool InRange(uint32_t code, uint32_t lo, uint32_t hi) { return code >= lo && code <= hi; }

bool IsOpenCode(uint32_t c)
{
    return c == CMD_NEW || InRange(c, CMD_OPEN, CMD_IMPORT_QVE1X) || c == CMD_IMPORT_TEXT602 ||
           c == CMD_IMPORT_HTML || c == CMD_IMPORT_AMIGAGUIDE || InRange(c, CMD_RECENT_1, CMD_RECENT_4);
}

bool IsSaveCode(uint32_t c)
{
    return InRange(c, CMD_SAVE, CMD_EXPORT_QVE1X) || c == CMD_EXPORT_TEXT602 || c == CMD_EXPORT_HTML ||
           c == CMD_EXPORT_AMIGAGUIDE;
}

// The requester's pattern for a kind of file; null keeps the pattern the user chose last.
const char *PatternFor(uint32_t code)
{
    switch (code) {
    case CMD_IMPORT_QVE1X: case CMD_SAVE: case CMD_SAVEAS: case CMD_EXPORT_QVE1X: return "#?.qve";
    case CMD_IMPORT_WORDWORTH: case CMD_EXPORT_WORDWORTH: return "#?.wwd";
    case CMD_IMPORT_RTF: case CMD_EXPORT_RTF: return "#?.rtf";
    case CMD_IMPORT_PROWRITE: case CMD_EXPORT_PROWRITE: return "#?.pw";
    case CMD_IMPORT_AMIGAGUIDE: case CMD_EXPORT_AMIGAGUIDE: return "#?.guide";
    default: return nullptr;
    }
}

// A script's path split at its file part into the document's directory and name. A part
// that does not fit its field leaves both as they were and gives message 100, rather than
// open or write a file of a cut name.
bool TakeScriptPath(DispatchState &st, Document *doc, const char *path)
{
    const char *slash = std::strrchr(path, '/'), *colon = std::strrchr(path, ':');
    const char *cut = slash && (!colon || slash > colon) ? slash : colon;
    const char *name = cut ? cut + 1 : path;
    // A volume keeps its colon; a folder is named without its final slash.
    const size_t dirLength = !cut ? 0 : cut == colon ? size_t(cut - path + 1) : size_t(cut - path);
    const size_t nameLength = std::strlen(name);
    if (dirLength >= sizeof doc->directory || nameLength >= sizeof doc->fileName || !nameLength) {
        RefuseCommand(st, 100);
        return false;
    }
    std::memcpy(doc->directory, path, dirLength);
    doc->directory[dirLength] = 0;
    std::memcpy(doc->fileName, name, nameLength + 1);
    return true;
}

bool StillOpen(const Document *doc)
{
    for (int i = 0; i < NumDocs; i++)
        if (Docs[i] == doc) return true;
    return false;
}

void TellScriptFailed(DispatchState &st)
{
    if (st.rec->Origin == ORIGIN_AREXX && st.rc) *st.rc = 5;
}

// Opening a file into the document in hand while nothing was typed into it, else into a new
// one: the default template (4001), a chosen or named file, a recent one, or an import.
void OpenDocument(DispatchState &st)
{
    const uint32_t code = st.code;
    st.undoKind = UNDO_KEEP;
    // A recent place that holds nothing opens nothing.
    const int slot = InRange(code, CMD_RECENT_1, CMD_RECENT_4) ? int(code - CMD_RECENT_1 + 1) : 0;
    if (slot && !RecentDocsPath[slot][0] && !RecentDocsName[slot][0]) return;
    // 1. The target document; a reused one's name is noted.
    Document *doc = st.doc;
    const bool made = !doc || !doc->untouched;
    if (made) {
        if (!CreateDoc()) {
            TellScriptFailed(st);
            return;
        }
        doc = Docs[ActiveDoc];
    }
    const NotedName before = NoteName(doc);
    auto abandon = [&]() {
        if (made) CloseDoc(doc, 0);
        else RestoreName(doc, before);
        if (made) {
            st.doc = ActiveDoc >= 0 ? Docs[ActiveDoc] : nullptr;
            if (!st.doc) st.skipTail = true;
        }
        TellScriptFailed(st);
    };
    // 2. The file.
    bool chosen = true;
    if (code == CMD_NEW) {
        std::snprintf(doc->fileName, sizeof doc->fileName, "%s", GS(18));
    } else if (st.rec->Origin == ORIGIN_AREXX && st.rec->Text && st.rec->Text[0]) {
        chosen = TakeScriptPath(st, doc, st.rec->Text);
    } else if (slot) {
        std::memcpy(doc->directory, RecentDocsPath[slot], RECENT_PATH_BYTES);
        std::memcpy(doc->fileName, RecentDocsName[slot], RECENT_NAME_BYTES);
    } else {
        chosen = QVTFileRequester(doc, GS(203), GS(204), PatternFor(code), 0, 0, 0) != 0;
    }
    if (!chosen) {
        abandon();
        return;
    }
    // 3.-6. Recognised, read and laid out. A template read back takes the untitled name.
    const int read = ImportDocument(doc, int(code), before.fileName);
    if (read == IMPORT_ABANDONED && code == CMD_NEW) {
        // No template in the drawer yet: the new document stays, empty and untitled,
        // so that there is something to type in.
        RestoreName(doc, before);
        ReformatDoc(doc, 1, 1, 1);
        st.doc = doc;
        st.showCursor = true;
        return;
    }
    if (read == IMPORT_ABANDONED) {
        abandon();
        return;
    }
    if (read == IMPORT_FAILED) {
        // The reader spoke, and may have closed the document.
        if (!StillOpen(doc)) {
            st.doc = ActiveDoc >= 0 ? Docs[ActiveDoc] : nullptr;
            st.skipTail = !st.doc;
        } else {
            st.doc = doc;
        }
        TellScriptFailed(st);
        return;
    }
    doc->untouched = 0;
    if (code != CMD_NEW) UpdateRecentDocsMenu(doc->directory);
    st.undoKind = UNDO_DROP;
    st.doc = doc;
    st.showCursor = true;
    st.menuMask = st.gadgetMask = -1;
}

// The writer of a save or export code: 1 when the whole file was written.
int WriteByCode(Document *doc, uint32_t code, int named)
{
    switch (code) {
    case CMD_EXPORT_WORDWORTH: return SaveDiskWoWo(doc, 0);
    case CMD_EXPORT_PROWRITE: return SaveDiskWoWo(doc, 1);
    case CMD_EXPORT_RTF: return SaveDiskRTF(doc, 0);
    case CMD_EXPORT_ASCII: return SaveDiskASCII(doc);
    case CMD_EXPORT_QVE1X: return SaveDiskDoc(doc, named, 1);
    case CMD_EXPORT_TEXT602: case CMD_EXPORT_HTML: case CMD_EXPORT_AMIGAGUIDE:
        return SaveDiskExternal(doc, int(code));
    default: return SaveDiskDoc(doc, named, 0);
    }
}

// Saving (4013, 4014) and exporting. An export keeps the document's own name and state.
void SaveDocument(DispatchState &st)
{
    Document *doc = st.doc;
    const uint32_t code = st.code;
    st.undoKind = UNDO_KEEP;
    if (!doc || doc->editingHF || doc->objectsSelected) return;
    // 1. The name: kept by a save of a document saved before, else named now.
    const NotedName before = NoteName(doc);
    const int named = !(code == CMD_SAVE && doc->saved);
    if (named) {
        bool chosen;
        if (st.rec->Origin == ORIGIN_AREXX && st.rec->Text && st.rec->Text[0])
            chosen = TakeScriptPath(st, doc, st.rec->Text);
        else
            chosen = QVTFileRequester(doc, GS(203), GS(205), PatternFor(code), 1, 0, 0) != 0;
        if (!chosen) {
            RestoreName(doc, before);
            TellScriptFailed(st);
            return;
        }
    }
    // 2. The writer.
    const bool save = code == CMD_SAVE || code == CMD_SAVEAS;
    const int written = WriteByCode(doc, code, named);
    if (written && save) doc->modified = 0;
    // 3. The name kept only by a save that worked; the recent list learns a new one.
    doc->untouched = 0;
    if (written && save && named) UpdateRecentDocsMenu(doc->directory);
    if (!save || !written) RestoreName(doc, before);
    if (!written) TellScriptFailed(st);
    if (doc->win.window)
        if (const char *title = TextTitleDocWindow(doc)) SetWindowTitles(doc->win.window, title, kTitleUnchanged);
}

}  // namespace

bool DispatchFileCommand(DispatchState &st)
{
    if (IsOpenCode(st.code)) {
        OpenDocument(st);
        return true;
    }
    if (IsSaveCode(st.code)) {
        SaveDocument(st);
        return true;
    }
    if (st.code == CMD_QUIT) {
        // No other program's windows can stand on the program's screen here, so it can
        // always be closed: the loop shuts the program down.
        st.quit = true;
        return true;
    }
    return false;
}
