// screen.h: the program's screen with its main window, the Workbench screen
// beside it, the screen font and the screen's colours.
#pragma once
#include <cstdint>

#include "engine/settings.h"

struct Screen;
struct Window;

// The program's screen and its backdrop main window, null while closed.
extern struct Screen *Screen;
extern struct Window *MainWindow;

// Takes the screen down and waits behind an icon (or, with noIcon, a small window)
// on the Workbench screen; with reopen zero brings it up again at once.
void IconifyEditor(int reopen, int noIcon);
// The Workbench screen, closed while the program's screen is open when asked to.
void CloseWorkbenchScreen();
void OpenWorkbenchScreen();
// Closes the current screen font and opens the named one: from memory when it
// has exactly that height, else from disk, else the built-in fallback font.
void ChangeScreenFont(const char *name, uint16_t size);
// Sets the colour of each entry's pen in the screen's view port, at most count
// entries, up to the first entry whose pen is negative; a null screen is ignored.
void SetNewPalette(struct Screen *screen, const ColorEntry *entries, int count);
