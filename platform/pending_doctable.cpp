// The window system draws no menus yet: a strip cannot be attached, and taking one off or
// enabling or disabling part of it has nothing to act on.
#include "platform/intuition.h"

bool SetMenuStrip(Window *, Menu *) { return false; }

void ClearMenuStrip(Window *) {}

void OffMenu(Window *, uint32_t) {}

void OnMenu(Window *, uint32_t) {}
