// A document's window.
#include <cstdio>
#include <cstring>

#include "shell/docwindow.h"

#include "display/view.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "layout/document.h"
#include "platform/exec.h"
#include "platform/graphics_draw.h"
#include "platform/layers.h"
#include "shell/arexx.h"
#include "shell/menus.h"
#include "shell/screen.h"
#include "shell/toolbar.h"

namespace {

// The macro menu, the eighth, whole.
constexpr uint32_t MACRO_MENU = FULLMENUNUM(7, NOITEM, NOSUB);

// The menus, the gadget blocks and the region, each when made; the window itself is gone.
void FreeWindowParts(Document *doc)
{
    FreeDocMenu(doc);
    FreeDocGList(doc);
    DisposeRegion(doc->win.region);
    doc->win.region = nullptr;
}

}  // namespace

int InitDocWindow(Document *doc, int number, int32_t left, int32_t top)
{
    struct Screen *screen = ::Screen;
    if (!screen) return 0;
    // 1. The template.
    NewWindow nw{};
    nw.Width = DOCWINDOW_WIDTH;
    nw.Height = DOCWINDOW_HEIGHT;
    nw.MinWidth = DOCWINDOW_MIN_WIDTH;
    nw.MinHeight = DOCWINDOW_MIN_HEIGHT;
    nw.MaxWidth = DOCWINDOW_MAX_WIDTH;
    nw.MaxHeight = DOCWINDOW_MAX_HEIGHT;
    nw.Screen = screen;
    nw.Flags = WFLG_CLOSEGADGET | WFLG_DEPTHGADGET | WFLG_DRAGBAR | WFLG_SIZEGADGET | WFLG_SIZEBRIGHT |
               WFLG_SIZEBBOTTOM | WFLG_ACTIVATE | WFLG_REPORTMOUSE;
    nw.Flags |= Prefs.general.SaveGfxMemory ? WFLG_SIMPLE_REFRESH : WFLG_SMART_REFRESH | WFLG_NOCAREREFRESH;
    nw.IDCMPFlags = DOCWINDOW_IDCMP_FULL;

    // 2. A new window reaches from its corner to the screen's right and bottom edges and
    //    numbers the name; a reopened one takes its saved box.
    char oldName[sizeof doc->fileName];
    std::memcpy(oldName, doc->fileName, sizeof oldName);
    if (number >= 0) {
        nw.LeftEdge = left;
        nw.TopEdge = top;
        nw.Width = screen->Width - left;
        nw.Height = screen->Height - top;
        const size_t used = std::strlen(doc->fileName);
        std::snprintf(doc->fileName + used, sizeof doc->fileName - used, " %d", number);
    } else {
        nw.LeftEdge = doc->win.left;
        nw.TopEdge = doc->win.top;
        nw.Width = doc->win.width;
        nw.Height = doc->win.height;
    }
    nw.Title = doc->fileName;

    // 3. The clip region over the window's box.
    const Rectangle box{0, 0, int16_t(nw.Width - 1), int16_t(nw.Height - 1)};
    doc->win.region = NewRegion();
    bool made = doc->win.region && OrRectRegion(doc->win.region, &box);
    // 4. The menu strip.
    made = made && InitDocMenu(doc);
    // 5. The gadgets, for the inside of the borders (the title bar is the screen font's
    //    height under the top border) less the toolbar and the rulers shown.
    if (made) {
        const int32_t top = screen->WBorTop + screen->Font->ySize + 1;
        const int32_t innerW = nw.Width - screen->WBorLeft - screen->WBorRight -
                               (doc->viewOptions.vertRuler ? RULER_SIZE : 0);
        const int32_t innerH = nw.Height - top - screen->WBorBottom - RULER_SIZE -
                               (doc->viewOptions.horizRuler ? RULER_SIZE : 0);
        made = InitDocGList(doc, innerW, innerH);
    }
    // 6. The window.
    Window *window = made ? OpenWindow(&nw) : nullptr;
    if (!window) {
        FreeWindowParts(doc);
        std::memcpy(doc->fileName, oldName, sizeof oldName);
        return 0;
    }

    // 7. The strip goes on; the window's parts are noted in the document.
    if (doc->win.menuStrip) SetMenuStrip(window, doc->win.menuStrip);
    if (number >= 0) doc->win.number = uint16_t(number);
    doc->win.screen = screen;
    doc->win.window = window;
    doc->win.rport = window->RPort;
    doc->win.port = window->UserPort;
    doc->win.layer = window->WLayer;
    doc->win.left = window->LeftEdge;
    doc->win.top = window->TopEdge;
    doc->win.width = window->Width;
    doc->win.height = window->Height;
    OpenDocGList(doc);

    // 8. The document starts from the screen's first eight colours.
    NewDocumentPalette(doc);
    SetNewPalette(screen, doc->palette, 8);

    // 9. Geometry, check marks and contents.
    UpdateDocWinInfo(doc, 1);
    RedrawMenus(doc, -1);
    RedrawNewSizeWindow(doc, 1, 1, 1);

    // 10. Macros need the script port.
    if (!ARexxContext) OffMenu(window, MACRO_MENU);
    return 1;
}

void CloseDocWindow(Document *doc)
{
    if (Window *window = doc->win.window) {
        // The box is kept for reopening the window.
        doc->win.left = window->LeftEdge;
        doc->win.top = window->TopEdge;
        doc->win.width = window->Width;
        doc->win.height = window->Height;
        InstallClipRegion(window->WLayer, nullptr);
        ClearMenuStrip(window);
        CloseDocGList(doc);
        CloseWindow(window);
    }
    doc->win.window = nullptr;
    doc->win.rport = nullptr;
    doc->win.layer = nullptr;
    doc->win.port = nullptr;
    doc->win.screen = nullptr;
    FreeWindowParts(doc);
}
