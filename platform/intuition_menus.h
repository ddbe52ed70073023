// intuition_menus.h: what the window system's input asks of the menus. Private to
// platform/intuition_*.cpp.
#pragma once
#include "platform/host/host.h"
#include "platform/intuition.h"

// What the toolkit's layout leaves room for and the drawing draws there: the check mark
// left of a check item's label, the sub-menu mark, and the Amiga-key sign before a letter.
constexpr int16_t kCheckWidth = 15, kSubMarkWidth = 14, kAmigaKeyWidth = 14;

// The right button went down for the active window: true when its strip takes it (the
// window is asked first when it wants IDCMP_MENUVERIFY), false when it has none.
bool MenuButtonDown(Window *active, uint16_t qualifier);
// The window answered its IDCMP_MENUVERIFY with the code: the menus open unless cancelled.
void MenuVerifyAnswered(Window *window, uint16_t code);
// A mouse event while menus are open on the screen goes to them: true when it was taken.
bool MenuMouseEvent(Screen *screen, const HostEvent &event);
// The right Amiga key with a character: true when an item of the window's strip has it as
// its command letter and was picked.
bool MenuCommandKey(Window *active, uint8_t character, uint16_t qualifier);
// The screen is about to be shown: open menus are drawn again over what windows drew since.
void DrawMenusOver(Screen *screen);
// A key while menus are open on the screen: true when they take it (all keys; Help closes
// them with IDCMP_MENUHELP for the entry highlighted).
bool MenuKeyEvent(Screen *screen, uint16_t code, uint16_t qualifier);
