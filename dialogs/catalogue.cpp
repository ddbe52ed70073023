// The dialog windows opened, drawn and closed from their definitions.
#include "dialogs/catalogue.h"

#include "dialogs/guitexts.h"
#include "engine/messages.h"

// Static storage starts each field at null or zero, so a slot that was never opened can be closed
// or searched for.
WindowState WindowStates[kWindowSlots];

int OpenCatalogueWindow(int slot, const char *title)
{
    if (slot < 0 || slot >= kWindowSlots || !WindowCatalogue[slot].name) return OGW_NOWINDOW;
    const WindowDefinition &d = WindowCatalogue[slot];
    WindowState &s = WindowStates[slot];
    s.Wdt = title ? title : GuiText(d.title);
    return Open_Global_Window(d.left, d.top, d.width, d.height, &s.GList, d.gadgets, d.count, &s.NumShortCuts, d.tags,
                              s.Gadgets, s.ShortCuts, &s.Wnd, d.flags, d.idcmp,
                              [](Window *w) {
                                  // The callback is told only which window to draw, so the slot is
                                  // found by comparing that pointer with each state's Wnd.
                                  for (int i = 0; i < kWindowSlots; i++)
                                      if (WindowStates[i].Wnd == w) RenderCatalogueWindow(i, w);
                              },
                              s.Wdt);
}

void CloseCatalogueWindow(int slot)
{
    if (slot < 0 || slot >= kWindowSlots) return;
    WindowState &s = WindowStates[slot];
    Close_Global_Window(&s.Wnd, &s.GList);
    for (Gadget *&g : s.Gadgets) g = nullptr;
    // The shortcut entries themselves stay; a count of zero makes them void.
    s.NumShortCuts = 0;
}

void RenderCatalogueWindow(int slot, Window *window)
{
    if (slot < 0 || slot >= kWindowSlots || !window) return;
    const WindowDefinition &d = WindowCatalogue[slot];
    // Has to run with this window's own design size first: ComputeX and ComputeY below are told
    // neither window nor slot.
    ComputeFont(d.width, d.height);
    const TagItem recessed[] = {{GT_VisualInfo, reinterpret_cast<uintptr_t>(VisualInfo)}, {GTBB_Recessed, 1}, {TAG_DONE, 0}};
    for (uint16_t i = 0; i < d.boxCount; i++) {
        const BoxDef &b = d.boxes[i];
        myDrawBevelBox(window->RPort, ComputeX(b.left) + OffX, ComputeY(b.top) + OffY, ComputeX(b.width),
                       ComputeY(b.height), recessed);
    }
}

bool BeginDialog(Document *doc, int slot, const char *title, DialogRun *run)
{
    // 1. The program's screen and its visual information; the outer dialog's are kept.
    *run = {slot, Scr, VisualInfo, false};
    Scr = dialogHooks.programScreen ? dialogHooks.programScreen() : nullptr;
    if (!Scr) {
        Scr = LockPubScreen(nullptr);
        UnlockPubScreen(nullptr, Scr);
    }
    VisualInfo = GetVisualInfo(Scr);
    // 2. The window.
    if (!VisualInfo || OpenCatalogueWindow(slot, title) != OGW_OK) {
        // run->blocked is still false here, so EndDialog skips the unblocking, yet it must still
        // be called to put Scr and VisualInfo back.
        dialogHooks.information2(doc, GS(81));
        return false;
    }
    // 4. The other windows wait.
    dialogHooks.blockAllWindows(1);
    run->blocked = true;
    return true;
}

void EndDialog(DialogRun *run)
{
    if (run->blocked) dialogHooks.blockAllWindows(0);
    run->blocked = false;
    CloseCatalogueWindow(run->slot);
    // The order matters. The window's gadgets were made with this visual information, so it goes
    // after the window; and it goes before the outer pointer returns, or the outer dialog's own
    // would be freed.
    FreeVisualInfo(VisualInfo);
    Scr = run->outerScr;
    VisualInfo = run->outerVisualInfo;
}
