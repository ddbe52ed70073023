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
// Builds the document window's menu strip into the document; 1, or 0 when memory is short.
int InitDocMenu(Document *doc);
// Frees the strip InitDocMenu built; the document's field becomes null.
void FreeDocMenu(Document *doc);
// Builds the window's gadget list for an inner area of width x height; 1, or 0 when
// memory is short (its gadget blocks are then not kept).
int InitDocGList(Document *doc, int32_t width, int32_t height);
// Puts a document (directory and name, or null) at the top of the recent list and relabels
// the recent items of every strip.
void UpdateRecentDocsMenu(const char *entry);
// The command code of the window's gadget under the point (window coordinates), 0 for none.
uint32_t DocGadgetCommandAt(Document *doc, int32_t x, int32_t y);
