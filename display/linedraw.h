// linedraw.h: drawing one formatted line into the document window (or the print band):
// its runs fitted to their formatted extent, tabs, spaces, fields and marks, the
// marked block's highlight, borders and column lines, and the text cursor.
#pragma once
#include <cstdint>

#include "engine/records.h"

struct RastPort;
struct Layer;
struct Layer_Info;
struct BitMap;

// The drawing layer that lines are drawn in off-screen, made at start-up (CreateLayer) and kept
// for the run; null when making it failed, and lines are then drawn straight into the window.
extern Layer_Info *ShowLayInfo;
extern Layer *ShowLayer;
extern BitMap *ShowBitMap;

// The misspelt ranges of the line being drawn: a zero start block ends the list.
constexpr int WRONG_RANGES = 64;
extern MemoryBlock *mbs[WRONG_RANGES + 1][2];
extern uint32_t offsets[WRONG_RANGES + 1][2];
extern int16_t existwrongwords;

// Draws the line at loc; 1, or 0 when it was measured here and no longer fits.
int DrawLine(Document *doc, Location *loc, int32_t width, int32_t *tabs, int32_t spaces, int16_t leftLimit,
             int16_t rightLimit, int blockMarked, int draw, int cursorHere, int clearBelow, int clearSides,
             int force);
// Shows (hide 0) or hides the two-pixel text cursor by complementing planes 0 and 1.
void DrawCursor(Document *doc, int hide, int16_t x, int16_t top, int16_t bottom, int forget);
// Complements the rectangle on planes 0 and 1 (inclusive corners).
void fillrectarea(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// With a line location: collects the line's misspelt words and returns the mark pen when
// it has any; without: the mark pen when the position lies in a collected range; else 0.
int32_t checkdrawnword(Document *doc, MemoryBlock *block, uint32_t offset, Location *line);
// The paragraph border lines and column lines that belong to the line.
void DrawBordersAndTabLines(Document *doc, Location *line, RastPort *rp, int32_t top, int32_t bottom, MUNIT paraLeft,
                            MUNIT paraRight, MUNIT topUnits, MUNIT bottomUnits, int firstLine, int lastLine,
                            MUNIT leftMargin, int screenColours);
