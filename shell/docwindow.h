// docwindow.h: a document's window with its menu strip, gadgets, clip region and palette.
#pragma once
#include <cstdint>

#include "platform/intuition.h"

struct Document;

// The message classes a document window receives while a command runs: no ticks and no
// menu verification then.
constexpr uint32_t DOCWINDOW_IDCMP_WORKING =
    IDCMP_SIZEVERIFY | IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS | IDCMP_GADGETDOWN | IDCMP_GADGETUP |
    IDCMP_MENUPICK | IDCMP_CLOSEWINDOW | IDCMP_RAWKEY | IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW |
    IDCMP_VANILLAKEY | IDCMP_MENUHELP | IDCMP_CHANGEWINDOW;
// Between commands.
constexpr uint32_t DOCWINDOW_IDCMP_FULL = DOCWINDOW_IDCMP_WORKING | IDCMP_MENUVERIFY | IDCMP_INTUITICKS;

// The window's template.
constexpr int32_t DOCWINDOW_WIDTH = 640, DOCWINDOW_HEIGHT = 480;
constexpr int32_t DOCWINDOW_MIN_WIDTH = 320, DOCWINDOW_MIN_HEIGHT = 120;
constexpr int32_t DOCWINDOW_MAX_WIDTH = 1280, DOCWINDOW_MAX_HEIGHT = 1024;

// Opens the document's window on the program's screen. number 1 to 8 places it at left,
// top reaching to the screen's right and bottom edges and appends " number" to the
// document's name; -1 reopens it in its saved box, the name untouched. Returns 1 when the
// window is open and drawn, 0 when something could not be made (nothing of it is kept).
int InitDocWindow(Document *doc, int number, int32_t left, int32_t top);
// Closes the window and frees what InitDocWindow made; every field becomes null, so a
// second call does nothing.
void CloseDocWindow(Document *doc);
