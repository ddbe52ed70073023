// pubscreen.h: the program's public screen, opened under a name no other screen has.
#pragma once

struct NewScreen;
struct Screen;

// The public screen's name; copies that run at once take the final digits 1 to 9.
constexpr int PUBSCREEN_NAME_BYTES = 140;
extern char QVTPubScreenName[PUBSCREEN_NAME_BYTES];

// Opens the screen ns describes as the public screen named name (its PubName is ignored).
// While the name is taken its final digit is raised, at most to 9; when the screen cannot be
// opened for another reason it is tried once more in the mode every display has: 640 x 200
// (256 on PAL), 2 bit-planes, high resolution, text overscan. Returns the screen, name then
// holding the name it got, or null.
struct Screen *OpenProgramScreen(const NewScreen &ns, char *name, bool pal);
