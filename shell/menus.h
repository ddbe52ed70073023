// menus.h: the menu strips' check marks and the macro menu's labels.
#pragma once
#include <cstdint>

struct Document;

// Refreshes the check marks of the document's strip named by the mask bits
// (0x80 hyphenation and speller, 0x1000 keyboard, ...; -1 all).
void RedrawMenus(Document *doc, int32_t mask);
// Ticks or clears the item of the strip at a full menu number.
void SetCheckedMenuItem(struct Menu *strip, uint32_t number);
void ClearCheckedMenuItem(struct Menu *strip, uint32_t number);
// Relabels the 40 macro items of every document window from MacroPaths.
void SetMacroMenu();
// Refreshes the toolbar states of the groups named by the mask bits (0x2 alignment,
// 0x4 ruler mode, 0x8 spacing, 0x10 soft styles, 0x20 position, 0x40 scrollers, 0x80 page
// indicator; -1 all); with draw 0 the states are set but nothing is drawn.
void RedrawGadgets(Document *doc, int32_t mask, int draw);
inline void RedrawGadgets(Document *doc, int32_t mask) { RedrawGadgets(doc, mask, 1); }
// Sets or clears a gadget's selected flag (not drawn).
void SetCheckedGadget(struct Gadget *gadget);
void ClearCheckedGadget(struct Gadget *gadget);
// Builds the document window's menu strip into the document; 1, or 0 when memory is short.
int InitDocMenu(Document *doc);
// Frees the strip InitDocMenu built; the document's field becomes null.
void FreeDocMenu(Document *doc);
// Builds the window's gadget list for an inner area of width x height from the toolbar
// settings (the window keeps the slot map it was made from); 1, or 0 when memory is short
// (its gadget blocks are then not kept).
int InitDocGList(Document *doc, int32_t width, int32_t height);
// Puts a document (its directory field of 640 bytes followed by its name, or null) at the
// top of the recent list and relabels the recent items of every strip. A name longer than a
// recent place holds keeps the list as it was.
void UpdateRecentDocsMenu(const char *entry);
// The command code of the window's gadget under the point (window coordinates), 0 for none.
uint32_t DocGadgetCommandAt(Document *doc, int32_t x, int32_t y);

struct Menu;
// The main window's menu strip, null while none is built.
extern Menu *Menus;
// Builds the main menu strip into Menus for the screen's visual information; 1, or 0 when
// memory is short (nothing is kept then).
int InitMainMenu(void *visualInfo);
// Frees the strip InitMainMenu built; Menus becomes null.
void FreeMainMenu();
// A menu pick: the command code (the item's user data) of the item the menu number names
// in the strip, 0 for no item or no user data; *next (when not null) becomes the number of
// the next item picked at once (0xFFFF after the last).
uint32_t MenuPickCommand(Menu *strip, uint16_t menuNumber, uint16_t *next);
// The command code of a gadget message: for a press (IDCMP_GADGETDOWN) of an arrow gadget
// (41 to 44) 12010, 12011, 12013, 12012; for a release (IDCMP_GADGETUP) the gadget's user
// data; 0 for anything else.
uint32_t GadgetMessageCommand(void *gadget, uint32_t messageClass);
// The knob of the window's horizontal (vertical set) scroller, 0 to 65535; -1 when the
// window has no such scroller.
int32_t DocScrollerPot(Document *doc, int vertical);
