// builtinfont.h: the font that serves "topaz.font" when no face can be found, so that
// the program always has a font: 8 by 8 pixels, the printable ASCII characters.
#pragma once
#include <cstdint>

constexpr int kBuiltInFirst = 32, kBuiltInLast = 126;
constexpr int kBuiltInWidth = 8, kBuiltInHeight = 8;
constexpr int kBuiltInAscent = 7;   // rows 0..6 stand on the baseline, row 7 is below it

// Eight rows a glyph, top first; the most significant bit is the leftmost column.
extern const uint8_t kBuiltInGlyphs[kBuiltInLast - kBuiltInFirst + 1][kBuiltInHeight];
