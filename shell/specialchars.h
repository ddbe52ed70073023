// specialchars.h: the special-character window, where a string of characters is picked
// from a grid of the current font for insertion.
#pragma once
#include <cstdint>

struct Document;
struct TextFont;
struct Window;

// The grid: 6 rows of 32 cells, rows 0-2 the characters 32-127, rows 3-5 160-255.
constexpr int ASCII_COLUMNS = 32, ASCII_ROWS = 6;
// The most characters one pick holds.
constexpr int ASCII_STRING_MAX = 64;

// The character of the cell at column, row; 0 for a place outside the grid.
uint8_t ASCIICellCharacter(int column, int row);
// Draws the grid of the font's characters into the window.
void DrawASCIIWindow(Window *window, TextFont *font);
// Runs the window over the document and returns the picked string (valid until the next
// call), or null when the user cancelled or picked nothing.
const char *InsertLetterProc(Document *doc);
