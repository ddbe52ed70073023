// The document table.
#include <algorithm>
#include <cstring>

#include "shell/doctable.h"

#include "engine/messages.h"
#include "engine/notedname.h"
#include "engine/records.h"
#include "files/fileaccess.h"
#include "layout/document.h"
#include "platform/intuition.h"
#include "shell/arexx.h"
#include "shell/docwindow.h"
#include "shell/menus.h"
#include "shell/requesters.h"
#include "shell/screen.h"

Document *Docs[10];
int16_t NumDocs;
int16_t OpenedDocs;
int16_t ActiveDoc = -1;
int16_t ARexxCloseForce;
int16_t ARexxQuitForce;

namespace {

constexpr const char *NATIVE_PATTERN = "#?.qve";
// A new window leaves at least this many rows of the screen below its top.
constexpr int32_t CASCADE_ROOM = 120;

// The lowest window number no open document has; 1 when all are taken.
int FreeWindowNumber()
{
    for (int n = 1; n <= MAX_DOCS; n++) {
        bool used = false;
        for (int i = 0; i < NumDocs; i++) used = used || Docs[i]->win.number == n;
        if (!used) return n;
    }
    return 1;
}

// Each number steps one title bar down the screen.
int32_t CascadeTop(const struct Screen *s, int number)
{
    const int32_t top = (number - 1) * (s->Font->ySize + s->WBorTop + 1) + s->BarHeight + 1;
    return std::min(top, int32_t(s->Height) - CASCADE_ROOM);
}

// Yes in the save question: under the document's name, or a name asked for first. The
// document keeps its old name when the save does not happen.
int SaveBeforeClosing(Document *doc)
{
    const NotedName before = NoteName(doc);
    int saved;
    if (doc->saved == 0)
        saved = QVTFileRequester(doc, GS(203), GS(205), NATIVE_PATTERN, 1, 0, 0) && SaveDiskDoc(doc, 1, 0);
    else
        saved = SaveDiskDoc(doc, 0, 0);
    if (!saved) RestoreName(doc, before);
    return saved;
}

// The slot to make active once a document has gone: the active window's document, else
// the first document window on the screen, else the first slot.
int16_t NextActiveDoc()
{
    if (NumDocs == 0) return -1;
    if (::Screen) {
        for (Window *w = ::Screen->FirstWindow; w; w = w->NextWindow)
            if ((w->Flags & WFLG_WINDOWACTIVE) && GetWinDocId(w) >= 0) return int16_t(GetWinDocId(w));
        for (Window *w = ::Screen->FirstWindow; w; w = w->NextWindow)
            if (GetWinDocId(w) >= 0) return int16_t(GetWinDocId(w));
    }
    return 0;
}

}  // namespace

int CreateDoc()
{
    // 1. Eight at most.
    if (NumDocs >= MAX_DOCS) {
        Information2(nullptr, GS(154));
        return 0;
    }
    // 2. The record, from the preferences.
    Document *doc = InitDocObjects();
    if (!doc) {
        Information2(nullptr, GS(121));
        return 0;
    }
    // 3. The number.
    OpenedDocs++;
    const int number = FreeWindowNumber();
    // 4, 5. The window, in the number's place of the cascade.
    const int32_t top = ::Screen ? CascadeTop(::Screen, number) : 0;
    if (!InitDocWindow(doc, number, 0, top)) {
        CloseDocObjects(doc);
        Information2(nullptr, GS(121));
        return 0;
    }
    // 6. Into the table, active.
    Docs[NumDocs] = doc;
    ActiveDoc = NumDocs;
    NumDocs++;
    if (ARexxContext) SetMacroMenu();
    UpdateRecentDocsMenu(nullptr);
    return 1;
}

int CloseDoc(Document *doc, int ask)
{
    // 1. A modified document is saved, left unsaved or kept open, as the user says.
    if (doc->modified && !ARexxCloseForce && !ARexxQuitForce) {
        const int answer = Question(doc->win.window, doc, doc->fileName, GS(250), GS(ask ? 3 : 2));
        if (ask && answer == 0) return 0;
        if (answer == 1 && !SaveBeforeClosing(doc)) return 0;
    }
    // 2. The force holds for one close.
    ARexxCloseForce = 0;
    // 3. Out of the table; the slots behind move down.
    for (int i = 0; i < NumDocs; i++)
        if (Docs[i] == doc) {
            std::copy(Docs + i + 1, Docs + NumDocs, Docs + i);
            Docs[--NumDocs] = nullptr;
            break;
        }
    // 4. The window.
    CloseDocWindow(doc);
    // 5. Another document becomes the active one.
    ActiveDoc = NextActiveDoc();
    // 6. The document with everything it owns.
    CloseDocObjects(doc);
    return 1;
}

int GetWinDocId(const Window *window)
{
    // A document whose window is closed for the moment has none to match.
    if (!window) return -1;
    for (int i = 0; i < MAX_DOCS; i++)
        if (Docs[i] && Docs[i]->win.window == window) return i;
    return -1;
}
