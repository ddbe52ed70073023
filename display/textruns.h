// textruns.h: drawing one character style run so that it spans exactly its
// formatted extent, its decorations, and the raster port set up for a run.
#pragma once
#include <cstdint>

#include "engine/records.h"

struct RastPort;
struct TextFont;

// The run set up last.
extern uint16_t act_spacesize;            // format width of the space in the run's font
extern TextFont *act_textfont;            // the system font in use, null when none
extern int16_t act_textfont_height, act_textfont_baseline;

// The fallback font of the program's screen: topaz 8.
TextFont *TopazFont();

// With a non-zero bold, underline or overline size only sets those decorations
// (a size of -1 switches one off); otherwise draws the text with them.
void MyText(Document *doc, RastPort *rp, const uint8_t *text, int32_t count, int32_t boldSize, int32_t ulSize,
            int32_t olSize, int32_t olY, int32_t spacing, int moveToEnd, int32_t markPen, int32_t startX,
            int32_t endX, int32_t y);
// Draws the run from startX to exactly endX, spreading the difference of its
// screen width over its letter gaps; penX ends at endX.
void MyTextLong(Document *doc, RastPort *rp, int zoomed, TFont *font, const uint8_t *text, int32_t count,
                int32_t startX, int32_t endX, uint16_t style, int32_t markPen, int32_t *penX, int32_t penY);
// Only the underline or the overline from x0 to x1 - 1 (tab gaps and spaces of decorated runs).
void MyTextLikeUnderline(RastPort *rp, int32_t x0, int32_t x1, int32_t y);
void MyTextLikeOverline(RastPort *rp, int32_t x0, int32_t x1, int32_t y);
// Sets the raster port up for the run at a baseline: font, pen, soft style and
// decorations; moves the pen to (penX, the run's baseline), stores that baseline
// in penY and returns the y of the bottom row of the run's character cell.
int32_t SetRPAttribs(Document *doc, RastPort *rp, const TextStyle *run, int32_t baseline, int allowPrintPen,
                     int32_t penX, int32_t *penY);
void SetFontAPenSoftStyle(RastPort *rp, TextFont *font, uint8_t pen, uint32_t style);
// Closes the zoom-scaled fonts of the runs from first to last (and the index fonts' when
// any of them is raised or lowered).
void FreeUsedScaledFonts(Document *doc, TextStyle *first, TextStyle *last);
// Finds the end of one line of caption text no wider than width (format units);
// returns where the next line begins.
const uint8_t *NajdiKonecRadku(const uint8_t *text, int32_t width, TFont *font, int32_t *widthOut,
                               int32_t *lengthOut, uint16_t style);
// Draws a frame's caption inside the frame's box in window pixels (inclusive corners).
void DrawFrameText(Document *doc, Frame *frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One row of pixels between up to eight plane rows and one pen byte a pixel.
void MyReadPixelLine8(uint8_t *const planes[8], uint8_t *pens, uint32_t width, uint32_t depth);
void MyWritePixelLine8(uint8_t *const planes[8], const uint8_t *pens, uint32_t width, uint32_t depth);
