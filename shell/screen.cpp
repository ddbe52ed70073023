// Stand-ins until the screen exists: each call is only recorded.
#include <string>

#include "shell/screen.h"

#include "platform/standin.h"

// Gives storage to the two globals, null until start-up assigns them, and reduces each screen
// operation to one text line of its name and plain arguments; the palette call notes just the
// count, not the colours.
struct Screen *Screen;
struct Window *MainWindow;

void IconifyEditor(int reopen, int noIcon)
{
    RecordCall("IconifyEditor " + std::to_string(reopen) + " " + std::to_string(noIcon));
}

void CloseWorkbenchScreen() { RecordCall("CloseWorkbenchScreen"); }

void OpenWorkbenchScreen() { RecordCall("OpenWorkbenchScreen"); }

void ChangeScreenFont(const char *name, uint16_t size)
{
    RecordCall(std::string("ChangeScreenFont ") + name + " " + std::to_string(size));
}

void SetNewPalette(struct Screen *, const ColorEntry *, int count)
{
    RecordCall("SetNewPalette " + std::to_string(count));
}
