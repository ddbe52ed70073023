// toolbar.h: a document window's gadgets: the toolbar of image buttons placed from the
// toolbar settings, and the border gadgets (page buttons, page indicator, scrollers, arrows).
#pragma once
#include <cstdint>

struct Document;
struct Gadget;

// The slots of the document gadget table: gadget id = slot, user data = command code.
constexpr int DOC_GADGET_SLOTS = 71;
// The most gadgets a window's list holds.
constexpr int DOC_GADGET_LIST = 64;
enum : int {
    SLOT_PAGE_DOWN = 36, SLOT_PAGE_UP = 37, SLOT_PAGE_INFO = 38, SLOT_PROP_HORIZ = 39, SLOT_PROP_VERT = 40,
    SLOT_ARROW_LEFT = 41, SLOT_ARROW_RIGHT = 42, SLOT_ARROW_UP = 43, SLOT_ARROW_DOWN = 44,
};

// The command code a slot's gadget carries, 0 for an empty slot or one out of range.
uint32_t DocGadgetCode(int slot);
// The window's gadget of a slot, null when the window's toolbar does not have it. Windows
// keep the slot map their list was made from until the list is made again.
Gadget *DocGadgetOfSlot(const Document *doc, int slot);
// Frees the window's gadget blocks (take the list out of an open window first: CloseDocGList).
void FreeDocGList(Document *doc);
// Takes the window's list out of its open window; nothing without a window or a list.
void CloseDocGList(Document *doc);
// Puts the list into the window just opened and draws it.
void OpenDocGList(Document *doc);
// After a size change: each toolbar button is in the window while it ends left of the
// inner box's right edge less 4, and taken out otherwise; those in the window are drawn.
void RefitToolbar(Document *doc);
