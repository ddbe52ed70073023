// The program's answers to what the document model and its layout ask of the layers above.
#include "shell/startup.h"

#include "dialogs/guitexts.h"
#include "dialogs/toolkit.h"
#include "display/frames.h"
#include "display/linedraw.h"
#include "display/view.h"
#include "engine/viewhooks.h"
#include "files/clipboard.h"
#include "files/filehooks.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/selection.h"
#include "platform/amigaguide.h"
#include "platform/asl.h"
#include "shell/doctable.h"
#include "shell/help.h"
#include "shell/macro.h"
#include "shell/menus.h"
#include "shell/modalwait.h"
#include "shell/toolbar.h"
#include "shell/requesters.h"
#include "shell/screen.h"

// Fills the tables through which the document model, the dialogs and the file readers and writers
// call functions of the layers above them. Most entries are plain function addresses; small
// lambdas stand where the hook's parameters differ from the function's or a value must be read at
// call time. Apart from the two wait-hook setters nothing is called here, so the work happens only
// when a lower layer uses an entry.
void InstallViewHooks()
{
    viewHooks.reformatFromLineBefore = ReformatFromLineBefore;
    viewHooks.openDocFont = OpenDocFont;
    viewHooks.closeDocFont = CloseDocFont;
    viewHooks.markUnusedIndexFonts = MarkUnusedIndexFonts;
    viewHooks.eraseCursor = EraseCursor;
    viewHooks.drawSymbols = DrawSymbols;
    viewHooks.makeCursorVisible = MakeCursorVisible;
    viewHooks.redrawVisibleClip = RedrawVisibleClip;
    viewHooks.drawLine = DrawLine;
    viewHooks.disposeFrameContent = DisposeFrameContent;
    viewHooks.alertMessage = AlertMessage;
    viewHooks.information2 = Information2;
    viewHooks.beepEditor = BeepEditor;
    viewHooks.changePointer = ChangePointer;
    viewHooks.redrawMenus = RedrawMenus;
    viewHooks.redrawGadgets = RedrawGadgets;
    viewHooks.refitToolbar = RefitToolbar;
    viewHooks.stopMacroRecord = StopMacroRecord;
    viewHooks.setupLocale = SetupLocale;
    viewHooks.writeEmptyClip = WriteEmptyClip;
    viewHooks.blockToClip = BlockToClip;
    viewHooks.clipToText = ClipToText;
    viewHooks.deleteDataLoc = DeleteDataLoc;
    viewHooks.blockToLocation = [](Document *doc, Location *loc, MemoryBlock *block, uint32_t offset,
                                   const Location *near) {
        // Without a nearby paragraph there is no starting hint, so both hint arguments are null.
        if (!near || !near->para) return BlockToLocation(doc, loc, block, offset, nullptr, nullptr);
        // The page hint has to go with the paragraph's start, not with the place of near inside
        // it, hence the lookup; a near without a page gives a null page.
        return BlockToLocation(doc, loc, block, offset, near->para,
                               near->page ? PageOfParaStart(near->para, near->page) : nullptr);
    };
    viewHooks.unmarkBlock = UnmarkBlock;
    viewHooks.rebuildCursor = [](Document *doc) {
        Location &cursor = doc->locs[LOC_CURSOR], at{};
        // The result goes to a scratch location, so a failed lookup returns 0 with the cursor and
        // line start unchanged.
        if (!BlockToLocation(doc, &at, cursor.block, cursor.offset, nullptr, nullptr)) return 0;
        cursor = at;
        // The line start begins as a copy of the new cursor and GetPrevPos then works on it in
        // place, so the cursor must be stored first.
        doc->locs[LOC_LINESTART] = cursor;
        GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
        return 1;
    };
    dialogHooks.blockAllWindows = BlockAllWindows;
    dialogHooks.information2 = Information2;
    dialogHooks.beepEditor = BeepEditor;
    dialogHooks.waitPort = MYWaitPort;
    // The file requester and the guide wait through the same function as the dialogs.
    SetAslWaitHook(MYWaitPort);
    SetAmigaGuideWaitHook(MYWaitPort);
    dialogHooks.fileRequester = QVTFileRequester;
    // Read at each call, so a screen set after installation is the one returned.
    dialogHooks.programScreen = [] { return ::Screen; };
    dialogHooks.windowHelp = GetWindowHelp;
    // The readers' and writers' messages and questions, over the document's window.
    fileHooks.information = Information2;
    // A null document is allowed: the question then gets a null window.
    fileHooks.question = [](Document *doc, const char *title, const char *body, const char *buttons) {
        return Question(doc ? doc->win.window : nullptr, doc, title, body, buttons);
    };
    fileHooks.closeDocument = [](Document *doc) { CloseDoc(doc, 0); };
}
