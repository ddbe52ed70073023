// The command interpreter: the list run, the frame around every record and the
// tail after it. The editing codes are in dispatch_edit.cpp.
#include <utility>

#include "shell/dispatch.h"

#include "display/frames.h"
#include "display/view.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/undo.h"
#include "layout/format.h"
#include "platform/intuition.h"
#include "shell/docwindow.h"
#include "shell/macro.h"
#include "shell/menus.h"
#include "shell/requesters.h"

int MemoryWarningAccepted;
int32_t AutoScrollState = 1;

namespace {

// Idle ticks after which the anchored frames are placed again.
constexpr uint32_t FRAME_IDLE_TICKS = 49;
// Pages a tick places of those typing left waiting: a slice short enough not to hold up a key.
constexpr uint32_t WAITING_PAGES_A_TICK = 400;

bool InRange(uint32_t code, uint32_t lo, uint32_t hi) { return code >= lo && code <= hi; }

// Applies the pending character style at the cursor before typing: the typed text
// takes it, the text behind the cursor keeps its old style.
void ApplyPendingStyle(DispatchState &st)
{
    Document *doc = st.doc;
    Location &cursor = doc->locs[LOC_CURSOR];
    Paragraph *para = cursor.para;
    TextStyle *before = cursor.run;
    TextStyle *run = doc->pending;
    doc->pending = nullptr;
    AddNewTextStyle(doc, &cursor, run, 0);
    DropFont(doc, run->font);   // the list holds the use the pending style held
    if (before && before->start == cursor.index) {
        // The earlier run would cover nothing: it takes the new style and the new
        // run the old one, which then covers the text behind the cursor.
        std::swap(before->font, run->font);
        std::swap(before->softStyle, run->softStyle);
        std::swap(before->position, run->position);
        std::swap(before->colour, run->colour);
        cursor.run = before;
        if (FirstParaChar(&cursor)) {
            ParaStyle copy = *para->style;
            SetDefaultRun(&copy, before);
            ModifyParagraph(doc, para, &copy, PS_ALL);
        }
    } else if (before && !(run->next && run->next->start == cursor.index)) {
        auto *rest = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, before));
        if (rest) {
            LinkAfter(para->firstRun, para->lastRun, run, rest);
            rest->start = cursor.index;
            UseFont(rest->font);
        }
    }
    for (Location &l : doc->locs)
        if (l.block && l.para == para && l.index == cursor.index) l.run = cursor.run;
    st.styleApplied = true;
    st.menuMask |= 0x07;
    st.gadgetMask |= 0x30;
}

// Frees the pending character style, its font going when nothing else uses it.
void DropPendingStyle(Document *doc)
{
    TextStyle *pending = doc->pending;
    doc->pending = nullptr;
    TFont *font = pending->font;
    FreeStructure(KIND_TEXTSTYLE, pending);
    DropFont(doc, font);
}

// Typing, a tab, a break or a single deletion at the cursor, which reformat from the cursor's
// line on and cannot reach the paragraphs past the view (not the two around a waiting one).
bool TypingInView(const DispatchState &st)
{
    const Document *doc = st.doc;
    switch (st.code) {
    case CMD_TYPE_INSERT: case CMD_INSERT_TAB: case CMD_TYPE_OVERWRITE: case CMD_TAB_OVERWRITE:
    case CMD_INSERT_TEXT: case CMD_DELETE_CHAR: case CMD_DELETE_BACK: case CMD_INSERT_PARAGRAPH:
    case CMD_INSERT_PAGEBREAK:
        break;
    default:
        return false;
    }
    const Location &cursor = doc->locs[LOC_CURSOR];
    const Paragraph *waiting = doc->fmt.waitingPara;
    return cursor.para && cursor.page && !doc->blockMarked &&
           !doc->objectsSelected && !doc->editingHF && doc->pageCount + 1 < MAX_PAGES &&
           (!waiting || (cursor.para != waiting && cursor.para->next != waiting));
}

// Steps 4a to 4h of the frame: the record's work.
void RunCommand(DispatchState &st)
{
    Document *doc = st.doc;
    const uint32_t code = st.code;
    const bool frames = doc && doc->objectsSelected;
    // a. Deleting with frames selected erases the frames.
    if (frames && InRange(code, CMD_DELETE_CHAR, CMD_DELETE_BOW)) st.code = st.rec->Command = CMD_ERASE;
    if (doc) {
        // Typing near the cursor leaves the pages past the one after the view to be placed
        // later; a tick places a slice of them, any other command all before it runs.
        if (doc->fmt.waitingPara && !TypingInView(st))
            PlaceWaitingPagesOf(doc, st.code == CMD_TICK ? WAITING_PAGES_A_TICK : 0);
        // b. The selected frames' handles on the first visible page.
        LocalReselect(doc, doc->locs[LOC_FIRSTVISIBLE].page, 1);
        // c. Typing whose redraw waited is drawn before a command that needs the screen.
        if (doc->awaitingRedraw && !testdontdraw(st.code) && (st.code != CMD_TICK || doc->view.keyIdleTicks > 5))
            RedrawUnrefreshedArea(doc);
        // d. Frames left undrawn.
        if (doc->view.idleTicks == 6 || doc->display.redrawGraphics) RedrawUnrefreshedObjects(doc);
        // e. Anchored frames are placed again only after idle time or before printing.
        const bool idle = (st.code == CMD_TICK && AutoScrollState == 1) || st.code == CMD_BEEP;
        if (!frames && !doc->editingHF && idle) doc->view.frameIdleTicks++;
        else doc->view.frameIdleTicks = 0;
        if (doc->view.frameIdleTicks > FRAME_IDLE_TICKS || st.code == CMD_PRINT) {
            PlaceRelativeFrames(doc);
            doc->view.frameIdleTicks = 0;
        }
        // f. Typing takes the pending character style.
        if (doc->pending && !frames &&
            (InRange(st.code, CMD_TYPE_INSERT, 1027) || st.code == CMD_INSERT_PARAGRAPH ||
             st.code == CMD_INSERT_PAGEBREAK))
            ApplyPendingStyle(st);
        // g. An edit at the cursor brings a scrolled-away cursor back first.
        if (!doc->view.cursorOn && !frames && InRange(st.code, 1000, 1999)) MakeCursorVisible(doc, 0, 0, 0);
    }
    // h. By code range.
    if (InRange(st.code, 1000, 1999)) {
        if (doc && !frames) {
            // The page after the view, or after the cursor's where the document has no view.
            if (TypingInView(st)) {
                const Page *shown = doc->win.window ? doc->locs[LOC_LASTVISIBLE].page : nullptr;
                doc->fmt.deferAfterPage = (shown ? shown : doc->locs[LOC_CURSOR].page)->number + 1;
            }
            DispatchEditing(st);
            doc->fmt.deferAfterPage = 0;
        }
    } else if (InRange(st.code, 4000, 5000)) {
        if (!DispatchInsertCommand(st) && !DispatchBlockCommand(st) && !DispatchCloseCommand(st) &&
            !DispatchFileCommand(st) && !DispatchZoomCommand(st))
            DispatchMenuCommand(st);
    } else if (st.code >= 12000) {
        if (doc) DispatchWindowEvent(st);
    } else {
        st.undoKind = UNDO_KEEP;
    }
}

// The tail after a record that has a document.
void RunTail(DispatchState &st)
{
    Document *doc = st.doc;
    // 1. The undo record.
    if (st.code == CMD_NOP) st.undoKind = UNDO_KEEP;
    if (Prefs.general.UndoActive && st.undoKind != UNDO_KEEP) UpdateUndoInfo(doc, st.undoKind, st.undoData);
    // 2. The macro line, of the code the record arrived with.
    if (doc->macroState && st.macroFlag) AddMacroCommand(doc, st.arrivedCode, st.macroValue, st.macroText);
    // 3. The pending style does not outlive a move, a deletion, a click or a block.
    if ((st.dropStyle || doc->blockMarked) && doc->pending) {
        DropPendingStyle(doc);
        st.menuMask |= 0x07;
        st.gadgetMask |= 0x30;
    }
    // 4. The cursor in view, menus, toolbar and ruler markers.
    if (st.showCursor) {
        if (doc->pageCount != st.pagesAtEntry) st.gadgetMask |= 0xc0;
        MakeCursorVisible(doc, st.menuMask, st.gadgetMask, st.redrawSymbols);
    } else {
        if (st.menuMask) RedrawMenus(doc, st.menuMask);
        if (st.gadgetMask) RedrawGadgets(doc, st.gadgetMask);
        if (st.redrawSymbols) DrawSymbols(doc);
    }
    // Typing deferred the pages past the one after the view it started in; a break that took
    // the cursor, and the view with it, to the next page brings them a page nearer.
    const Page *last = doc->locs[LOC_LASTVISIBLE].page;
    if (doc->fmt.waitingPara && last && doc->fmt.waitingPage->number <= last->number + 1)
        PlaceWaitingPagesOf(doc, WAITING_PAGES_A_TICK);
    // 5. The title shows whether the document has unsaved changes.
    if (doc->modified != st.modifiedAtEntry && doc->win.window)
        if (const char *title = TextTitleDocWindow(doc)) SetWindowTitles(doc->win.window, title, kTitleUnchanged);
}

}  // namespace

void PlaceWaitingPagesOf(Document *doc, uint32_t pages)
{
    const uint32_t before = doc->pageCount;
    PlaceWaitingPages(doc, pages);
    if (doc->pageCount == before) return;
    // The pages in view read the page count in their fields, headers and footers: they are drawn
    // again with it, as the scrollers are.
    RedrawGadgets(doc, 0xc0);
    if (doc->win.window) RedrawNewSizeWindow(doc, 1, 0, 1);
}

void RefuseCommand(DispatchState &st, int message)
{
    if (st.rec->Origin == ORIGIN_AREXX) {
        if (st.rc) *st.rc = 5;
    } else {
        Information2(st.doc, GS(message));
    }
}

int testdontdraw(uint32_t code)
{
    switch (code) {
    case CMD_TYPE_INSERT: case CMD_INSERT_TAB: case 1022: case CMD_INSERT_TEXT:
    case CMD_INSERT_PARAGRAPH: case CMD_INSERT_PAGEBREAK: case CMD_DELETE_LINE: case CMD_IGNORE:
        return 1;
    default:
        return InRange(code, CMD_DELETE_CHAR, CMD_DELETE_BOS) ? 1 : 0;
    }
}

int DispatchMessages(int32_t *rc, CommandRecord *single)
{
    CommandRecord *list = single ? single : commands;
    const int16_t savedCount = num_commands;
    if (single) num_commands = 1;
    const int count = num_commands;
    int result = 0;
    int macroFlag = 1;   // what the previous record left for this one
    for (int i = 0; i < count && list[i].Command;) {
        CommandRecord *rec = &list[i];
        DispatchState st{};
        st.rec = rec;
        st.rc = rc;
        st.index = i;
        st.count = count;
        st.doc = rec->Target == TARGET_DOC ? rec->Doc : nullptr;
        st.code = st.arrivedCode = rec->Command;
        st.macroFlag = macroFlag;
        st.resumeAt = i + 1;
        macroFlag = 1;
        Document *doc = st.doc;
        if ((rec->Target == TARGET_MAIN || rec->Target == TARGET_DOC) && !doc && !InRange(st.code, 4000, 5000)) {
            i++;
            continue;
        }
        // 1. Memory guard: cancelling drops the rest of the list. A script is refused instead
        // of asked.
        if (!MemoryWarningAccepted && !CheckFreeMemory(0)) {
            if (rec->Origin == ORIGIN_AREXX) {
                if (rc) *rc = 5;
                break;
            }
            if (!AlertQuestion(GS(126))) break;
            MemoryWarningAccepted = 1;
        }
        // 2. The document's state at entry; its window takes no ticks meanwhile.
        if (doc) {
            if (doc->win.window) ModifyIDCMP(doc->win.window, DOCWINDOW_IDCMP_WORKING);
            st.pagesAtEntry = doc->pageCount;
            st.modifiedAtEntry = doc->modified;
        }
        // 3. A help request over a menu item or button.
        if (rec->Class & IDCMP_MENUHELP) {
            if (st.code != CMD_NOP) GetEditorHelp(st.code);
            st.undoKind = UNDO_KEEP;
            st.macroFlag = 0;
            st.menuMask = -1;
        } else {
            RunCommand(st);   // 4.
        }
        if (st.quit) {
            result = 1;
            break;
        }
        if (doc && !st.skipTail) {
            RunTail(st);
            // 6. Ticks and menu verification again.
            if (doc->win.window) ModifyIDCMP(doc->win.window, DOCWINDOW_IDCMP_FULL);
        }
        if (st.stopList) break;
        if (st.rerun) {
            // The rewritten record runs again through the whole frame, without a macro line.
            macroFlag = 0;
            i = st.resumeAt - 1;
            continue;
        }
        i = st.resumeAt;
    }
    if (single) num_commands = savedCount;
    return result;
}
