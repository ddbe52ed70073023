// fontmap.h: which faces serve a font name and height.
// The font map "PROGDIR:QVEData/Fonts.map" is UTF-8 text, one entry a line:
//   <font name> <height or *> = <face>
// where the face is a font file when it holds a '/' (relative to the program drawer
// unless it begins with '/'), else a fontconfig family. Blank lines and lines beginning
// with '#' are passed over; a line that is not an entry is passed over with one line on
// standard error. The map is read again whenever the file changes.
// A family, from the map or from the name, is taken only when the face fontconfig picks
// belongs to that very family (fontconfig always answers with some face).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FaceRef {
    std::string file;            // empty: the built-in font
    int index = 0;               // face in the file
};

// The faces to try for a name (in the code page) at a height, best first: the map's
// entries of that name and height, then those with '*', then those of other heights
// nearest first, then the fontconfig family named by the name without ".font", and for
// "topaz.font" the built-in font last. Entries are kept in the map's order.
std::vector<FaceRef> FacesForFont(const char *name, uint16_t height);

// The font names the map holds, each once (compared ignoring case), in the map's order.
std::vector<std::string> MappedFontNames();

// Forgets what fontconfig answered for families, so that the next look-up asks again.
void ForgetFontMatches();
