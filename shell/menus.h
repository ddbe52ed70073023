// menus.h: the menu strips' check marks and the macro menu's labels.
#pragma once
#include <cstdint>

struct Document;

// Refreshes the check marks of the document's strip named by the mask bits
// (0x80 hyphenation and speller, 0x1000 keyboard, ...; -1 all).
void RedrawMenus(Document *doc, int32_t mask);
// Relabels the 40 macro items of every document window from MacroPaths.
void SetMacroMenu();
// Refreshes the toolbar buttons of the groups named by the mask bits
// (0x10 soft styles, 0x20 position, ...; -1 all).
void RedrawGadgets(Document *doc, int32_t mask);
