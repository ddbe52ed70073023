// intuition_internal.h: what the window system's files share. Private to platform/intuition_*.cpp.
#pragma once
#include <vector>

#include "platform/host/host.h"
#include "platform/intuition.h"

// The screens open, the oldest first, and the window that has the keyboard.
std::vector<Screen *> &OpenScreens();
Window *&ActiveWindowSlot();
Screen *ScreenOfHost(const HostScreen *host);
// The person sized the host's window: the screen takes that size, as far as its windows'
// least sizes allow. Windows are kept on it; those as large as the screen grow with it.
void SizeScreenToHost(Screen *screen, int32_t width, int32_t height);

// ---- Borders and gadgets (intuition_frame.cpp) ----
// The borders a window of the flags gets on the screen.
void WindowBorders(const Screen *screen, uint32_t flags, bool titled, int8_t *left, int8_t *top, int8_t *right,
                   int8_t *bottom);
enum WindowPart { PART_INSIDE, PART_CLOSE, PART_DRAG, PART_DEPTH, PART_SIZE };
// The part of the window at (x, y), relative to its corner (inside it).
WindowPart PartAt(const Window *window, int32_t x, int32_t y);
// Border, title and gadgets in the look of the screen's pens; active windows have a filled border.
void DrawWindowFrame(Window *window);
// What no window covers: the background pen and the screen's bar.
void DrawScreenBackground(Screen *screen);

// ---- Messages (intuition_idcmp.cpp) ----
// Sends a message of the class when the window asked for it; false when it did not or memory ran out.
bool SendIntuiMessage(Window *window, uint32_t cls, uint16_t code, uint16_t qualifier, void *iAddress);
// Frees the messages given back, noting ticks and refreshes answered.
void FreeRepliedMessages();
// Frees what still waits on the window's port, and the port.
void CloseUserPort(Window *window);
// While a window has a size or menu verification unanswered, the person's input waits, in
// order, so that nothing is sized or opened under the program before it agreed.
bool InputHeld();
void HoldInput(const HostEvent &event);
// The oldest input held, once nothing holds it any more. False when none waits.
bool TakeHeldInput(HostEvent *event);
// Ticks arrived: counts towards giving up a verification (kVerifyTicks).
void CountHeldTick();
// The screen closes: its input held goes.
void DropHeldInput(const HostScreen *host);

// ---- Windows (intuition_windows.cpp) ----
Window *WindowOfLayer(const Screen *screen, const Layer *layer);
// After windows moved, sized, opened, closed or changed depth: the background drawn again,
// frames of windows that lost pixels restored and simple-refresh windows told to refresh.
void AfterLayerChange(Screen *screen);
// Moves or sizes the window for the person's drag, without telling it (that comes when the drag ends).
void DragWindowBox(Window *window, int32_t left, int32_t top, int32_t width, int32_t height);

// ---- Input (intuition_input.cpp) ----
// Hooks PumpIntuition into exec's Wait while screens are open.
void HookWaitSources(bool on);
// A window closes: input that was aimed at it stops.
void ForgetInputWindow(const Window *window);

// ---- Gadgets (intuition_gadgets.cpp) ----
// A left press inside the window: true when a gadget took it.
bool GadgetPress(Window *window, const HostEvent &event);
// A gadget is held by the left button: moves and the release go to it.
bool GadgetHeld();
void GadgetFollow(const HostEvent &event);
void GadgetRelease(const HostEvent &event);
// Keys and typed text of the active window: true when its active field took them.
bool GadgetKey(Window *window, const HostEvent &event);
bool GadgetTyped(Window *window, const HostEvent &event);
void ForgetGadgetWindow(const Window *window);
// Draws the gadgets that reach into the window's borders, after the frame was drawn.
void DrawBorderGadgets(Window *window);

// ---- Pointers (intuition_pointers.cpp) ----
// The host shows the pointer the screen's active window asks for.
void ShowPointer(Screen *screen);
