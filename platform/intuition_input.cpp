// Input: the host's events hit-tested against the windows front to back, the window
// system's own drags and gadgets, keys to the active window, ticks, and the hook into Wait.
#include "platform/host/host.h"
#include "platform/intuition_internal.h"
#include "platform/intuition_menus.h"
#include "platform/keymap.h"
#include "platform/timer.h"

namespace {

// A press on a window's gadget, followed until the button is let go.
struct Press {
    Window *window = nullptr;
    WindowPart part = PART_INSIDE;
    int32_t startX = 0, startY = 0;     // the pointer on the screen when pressed
    int32_t left = 0, top = 0, width = 0, height = 0;   // the window's box then
};
Press press;
uint16_t last_qualifier = 0;
uint16_t outside_buttons = 0;       // by button: pressed where no window is
int host_source = 0, tick_source = 0;

constexpr uint16_t kCommandKeys = IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND;

Window *FrontWindowAt(const Screen *s, int32_t x, int32_t y)
{
    for (Layer *l = s->LayerInfo->top; l; l = l->back)
        if (x >= l->bounds.minX && x <= l->bounds.maxX && y >= l->bounds.minY && y <= l->bounds.maxY)
            return WindowOfLayer(s, l);
    return nullptr;
}

void TrackPointer(Screen *s, int32_t x, int32_t y)
{
    s->MouseX = int16_t(x);
    s->MouseY = int16_t(y);
    for (Window *w = s->FirstWindow; w; w = w->NextWindow) {
        w->MouseX = int16_t(x - w->LeftEdge);
        w->MouseY = int16_t(y - w->TopEdge);
    }
}

// The active window, when it is on the screen the event came to.
Window *ActiveOn(const Screen *s)
{
    Window *a = ActiveWindowSlot();
    return a && a->WScreen == s ? a : nullptr;
}

void Follow(const HostEvent &e)
{
    Window *w = press.window;
    const int32_t dx = e.x - press.startX, dy = e.y - press.startY;
    if (press.part == PART_DRAG) DragWindowBox(w, press.left + dx, press.top + dy, press.width, press.height);
    if (press.part == PART_SIZE)
        DragWindowBox(w, press.left, press.top, press.width + dx, press.height + dy);
}

// The left button let go over a pressed gadget: the gadget acts.
void Release(const HostEvent &e)
{
    Window *w = press.window;
    press.window = nullptr;
    const bool over = FrontWindowAt(w->WScreen, e.x, e.y) == w && PartAt(w, e.x - w->LeftEdge, e.y - w->TopEdge) == press.part;
    switch (press.part) {
    case PART_CLOSE:
        if (over) SendIntuiMessage(w, IDCMP_CLOSEWINDOW, 0, e.qualifier, nullptr);
        break;
    case PART_DEPTH:
        if (!over) break;
        if (w->WLayer == w->WScreen->LayerInfo->top) WindowToBack(w); else WindowToFront(w);
        break;
    case PART_DRAG:
    case PART_SIZE: {
        const bool sized = w->Width != press.width || w->Height != press.height;
        if (sized) SendIntuiMessage(w, IDCMP_NEWSIZE, 0, e.qualifier, nullptr);
        if (sized || w->LeftEdge != press.left || w->TopEdge != press.top)
            SendIntuiMessage(w, IDCMP_CHANGEWINDOW, CWCODE_MOVESIZE, e.qualifier, nullptr);
        break;
    }
    case PART_INSIDE:
        break;
    }
}

// The right button opens menus unless the window traps it.
bool ButtonGoesToWindow(const Window *w, uint16_t code)
{
    return (code & ~IECODE_UP_PREFIX) != IECODE_RBUTTON || (w->Flags & WFLG_RMBTRAP);
}

void MouseEvent(Screen *s, const HostEvent &e)
{
    // 1. Every window learns where the pointer is; open menus take the mouse.
    TrackPointer(s, e.x, e.y);
    if (MenuMouseEvent(s, e)) return;
    // 2. A gadget pressed before follows the pointer until the left button is let go.
    if (GadgetHeld() && (e.kind == HOST_MOUSEMOVE || e.code == (IECODE_LBUTTON | IECODE_UP_PREFIX))) {
        if (e.kind == HOST_MOUSEMOVE) GadgetFollow(e);
        else GadgetRelease(e);
        return;
    }
    if (press.window) {
        if (e.kind == HOST_MOUSEMOVE) Follow(e);
        else if (e.code == (IECODE_LBUTTON | IECODE_UP_PREFIX)) {
            Follow(e);
            Release(e);
        }
        return;
    }
    // 3. A left press activates the window under the pointer; on a gadget the window system acts.
    // A press outside every window, and its release, reach no one.
    const uint16_t button = uint16_t(1u << ((e.code & ~IECODE_UP_PREFIX) & 3));
    if (e.kind == HOST_MOUSEBUTTON && (e.code & IECODE_UP_PREFIX) && (outside_buttons & button)) {
        outside_buttons &= uint16_t(~button);
        return;
    }
    if (e.kind == HOST_MOUSEBUTTON && !(e.code & IECODE_UP_PREFIX)) {
        Window *hit = FrontWindowAt(s, e.x, e.y);
        // Over the screen's bar or background the right button opens the active window's menus.
        Window *a = ActiveOn(s);
        if (!hit && e.code == IECODE_RBUTTON && a && !WindowReqCount(a) && !ButtonGoesToWindow(a, e.code) &&
            MenuButtonDown(a, e.qualifier))
            return;
        if (!hit) {
            outside_buttons |= button;
            return;
        }
        // Only the left button activates; the others stay with the active window, so the menu
        // button shows its menus whichever window lies under the pointer.
        if (e.code == IECODE_LBUTTON) {
            ActivateWindow(hit);
            const WindowPart part = PartAt(hit, e.x - hit->LeftEdge, e.y - hit->TopEdge);
            if (part != PART_INSIDE) {
                press = {hit, part, e.x, e.y, hit->LeftEdge, hit->TopEdge, hit->Width, hit->Height};
                if (part == PART_SIZE) SendIntuiMessage(hit, IDCMP_SIZEVERIFY, 0, e.qualifier, nullptr);
                return;
            }
            // A window a requester blocks keeps its own gadgets still.
            if (!WindowReqCount(hit) && GadgetPress(hit, e)) return;
        }
    }
    // 4. The rest goes to the active window, the pointer relative to it, unless a requester
    // blocks it.
    Window *a = ActiveOn(s);
    if (!a || (e.kind == HOST_MOUSEBUTTON && WindowReqCount(a))) return;
    if (e.kind == HOST_MOUSEBUTTON) {
        if (ButtonGoesToWindow(a, e.code)) SendIntuiMessage(a, IDCMP_MOUSEBUTTONS, e.code, e.qualifier, nullptr);
        // The menu bar is about to open: only the active window is asked, since only its strip shows.
        else if (e.code == IECODE_RBUTTON && !MenuButtonDown(a, e.qualifier))
            SendIntuiMessage(a, IDCMP_MENUVERIFY, MENUHOT, e.qualifier, nullptr);
    } else if (a->Flags & WFLG_REPORTMOUSE) {
        SendIntuiMessage(a, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, e.qualifier, nullptr);
    }
}

// The character of the keys that type control characters, -1 for others.
int ControlCharacter(uint16_t raw)
{
    switch (raw) {
    case RAWKEY_RETURN:
    case RAWKEY_ENTER: return 13;
    case RAWKEY_ESC: return 27;
    case RAWKEY_BACKSPACE: return 8;
    case RAWKEY_DEL: return 127;
    case 66: return 9;      // Tab
    default: return -1;
    }
}

void KeyEvent(Screen *s, const HostEvent &e)
{
    if (!(e.code & IECODE_UP_PREFIX) ? MenuKeyEvent(s, e.code, e.qualifier) : MenusShown(s)) return;
    Window *a = ActiveOn(s);
    if (!a || WindowReqCount(a) || GadgetKey(a, e)) return;
    // 2. A window that takes translated keys gets the control characters, the Control and
    // Amiga combinations of a key, and the characters typed: through the program's layout
    // when one is in force, else through the host's text.
    const bool down = !(e.code & IECODE_UP_PREFIX);
    // 1. The right Amiga key with an item's command letter picks the item.
    if (down && (e.qualifier & IEQUALIFIER_RCOMMAND) &&
        MenuCommandKey(a, UnshiftedCharacter(e.code, e.unshifted), e.qualifier))
        return;
    if ((a->IDCMPFlags & IDCMP_VANILLAKEY) && down) {
        int c = ControlCharacter(e.code);
        const uint8_t u = UnshiftedCharacter(e.code, e.unshifted);
        if (c < 0 && (e.qualifier & IEQUALIFIER_CONTROL) && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))) c = u & 0x1F;
        if (c < 0 && (e.qualifier & kCommandKeys) && u) c = u;
        if (c >= 0) {
            SendIntuiMessage(a, IDCMP_VANILLAKEY, uint16_t(c), e.qualifier, nullptr);
            return;
        }
        if (!(e.qualifier & (IEQUALIFIER_CONTROL | kCommandKeys))) {
            char typed[2];
            const int n = MapRawKey(e.code, e.qualifier, typed, int(sizeof typed));
            for (int i = 0; i < n; i++) SendIntuiMessage(a, IDCMP_VANILLAKEY, uint8_t(typed[i]), e.qualifier, nullptr);
            if (n >= 0 || u) return;
        }
    }
    // 3. Everything else as the raw key.
    SendIntuiMessage(a, IDCMP_RAWKEY, e.code, e.qualifier, nullptr);
}

void TextEvent(Screen *s, const HostEvent &e)
{
    if (MenusShown(s)) return;
    Window *a = ActiveOn(s);
    if (a && WindowReqCount(a)) return;
    // Combinations with Control or the Amiga keys came from the raw key already, and so
    // does all text while the program's own layout is in force.
    if (!a || GadgetTyped(a, e) || (e.qualifier & (IEQUALIFIER_CONTROL | kCommandKeys)) || KeymapLayoutInForce()) return;
    for (const char *p = e.text; *p; p++)
        SendIntuiMessage(a, IDCMP_VANILLAKEY, uint8_t(*p), e.qualifier, nullptr);
}

void HostEventArrived(const HostEvent &e)
{
    Screen *s = ScreenOfHost(e.screen);
    if (!s) return;
    if (e.kind != HOST_TEXT && e.kind != HOST_RESIZE) last_qualifier = e.qualifier;
    switch (e.kind) {
    case HOST_MOUSEBUTTON:
    case HOST_MOUSEMOVE: MouseEvent(s, e); break;
    case HOST_RAWKEY: KeyEvent(s, e); break;
    case HOST_TEXT: TextEvent(s, e); break;
    case HOST_CLOSE:
        // The person closed the host's window: the active window is asked to close.
        if (Window *a = ActiveOn(s)) SendIntuiMessage(a, IDCMP_CLOSEWINDOW, 0, e.qualifier, nullptr);
        break;
    case HOST_INACTIVE:
        press.window = nullptr;
        outside_buttons = 0;
        break;
    case HOST_RESIZE: SizeScreenToHost(s, e.x, e.y); break;
    case HOST_ACTIVE: break;
    }
}

// Ticks due become one IDCMP_INTUITICKS for the active window (none while one is unanswered).
void DeliverTicks()
{
    FreeRepliedMessages();
    if (TakeTicks() == 0) return;
    CountHeldTick();
    if (Window *a = ActiveWindowSlot()) SendIntuiMessage(a, IDCMP_INTUITICKS, 0, last_qualifier, nullptr);
}

// Steps 1 to 3 of PumpIntuition; true when input was handled (which may have changed pixels).
bool TakeInput()
{
    // 1. Messages given back are freed.
    FreeRepliedMessages();
    // 2. The host's events, in order: those a verification held first, and while one holds
    // them still, the new ones behind them.
    bool handled = false;
    HostEvent e;
    while (TakeHeldInput(&e)) {
        HostEventArrived(e);
        handled = true;
    }
    while (HostTakeEvent(&e)) {
        if (InputHeld()) HoldInput(e);
        else HostEventArrived(e);
        handled = true;
    }
    // 3. Ticks.
    DeliverTicks();
    return handled;
}

void ShowScreens()
{
    for (Screen *s : OpenScreens()) ShowScreen(s);
}

// From Wait: the screens are shown when the program ran since they last were (it may have
// drawn) or input changed them, not on every wake-up within one wait.
void PumpFromWait()
{
    static uint64_t shown_at = 0;
    if (TakeInput() || WaitCount() != shown_at) {
        ShowScreens();
        shown_at = WaitCount();
    }
}

}  // namespace

void ForgetInputWindow(const Window *window)
{
    if (press.window == window) press.window = nullptr;
    ForgetGadgetWindow(window);
}

void PumpIntuition()
{
    TakeInput();
    // 4. Every screen shown as it now stands.
    ShowScreens();
}

void HookWaitSources(bool on)
{
    if (on && !host_source) {
        host_source = AddWaitSource(HostEventFd(), [](void *) { PumpFromWait(); }, nullptr);
        tick_source = AddWaitSource(TickFd(), [](void *) { DeliverTicks(); }, nullptr);
    } else if (!on && host_source) {
        RemWaitSource(host_source);
        RemWaitSource(tick_source);
        host_source = tick_source = 0;
    }
}
