// help.h: the node of the help file that a command's code leads to.
#pragma once
#include <cstdint>
#include <string>

// The node name (in the code page) for a command or help-key code; "" for a code without one.
std::string HelpNodeOf(uint32_t code);
