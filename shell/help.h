// help.h: the node of the help file that a command's code or a dialog's window leads to.
#pragma once
#include <cstdint>
#include <string>

// The node name (in the code page) for a command or help-key code; "" for a code without one.
std::string HelpNodeOf(uint32_t code);

struct Window;
// Shows the help of the catalogue's dialog window (the node named after it) while that window
// waits; nothing for a window that is none of the catalogue's.
void GetWindowHelp(Window *window);
