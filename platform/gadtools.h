// gadtools.h: the gadget and menu toolkit of the program's own windows.
#pragma once

struct Screen;

// What the toolkit needs of a screen to lay gadgets and menus out on it: its pens and font.
struct VisualInfo {
    struct Screen *screen;
};
// Null when the screen is null or memory ran out.
VisualInfo *GetVisualInfo(struct Screen *screen);
// A null visual information is ignored.
void FreeVisualInfo(VisualInfo *vi);
