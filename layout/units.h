// units.h: lengths in MUNIT, format units and window pixels, and the widths of
// strings in a document font.
//
// MUNIT is 1/21600 inch (a point is 300). The format unit is 1/8 screen pixel at
// 100 %: 1/(stored horizontal resolution) inch. Vertically there is no such
// refinement: 100 % lengths are pixels. The zoomed resolutions are screen pixels
// per inch at the document's zoom (during graphic printing the printer's dots).
//
// Every conversion takes the document and, where it has a direction, a flag as its
// last argument: non-zero horizontal, 0 vertical. Pixel results are signed 16-bit
// and are held to -32766 .. 32766 instead of wrapping; a resolution of 0 (a record
// not yet set up) is taken as 1, so no conversion ever divides by zero. The
// arithmetic is done in 64 bits: continuous y values of long documents times a
// resolution pass 2^32.
#pragma once
#include <cstdint>

#include "engine/records.h"

constexpr int16_t MAX_PIXELS = 32766;          // largest pixel value a conversion returns
constexpr MUNIT NO_UNIT = 0xFFFFFFFFu;         // PointToUnit: the point lies outside the view box
constexpr uint16_t ZOOM_MIN = 25, ZOOM_MAX = 400;
// Height and width of a ruler strip and of the toolbar row, in window pixels.
constexpr int16_t RULER_SIZE = 22;

// MUNIT to format units (horizontal) or pixels at 100 % (vertical): the nearer
// one, a tie going up.
int16_t UPLength100(const Document *doc, MUNIT length, int horiz);
// Format units or pixels at 100 % to MUNIT, truncated.
MUNIT PULength100(const Document *doc, int16_t length, int horiz);
// MUNIT to screen pixels at the zoom: the nearer one, a tie going up.
int16_t UPLengthZoom(const Document *doc, MUNIT length, int horiz);
// Screen pixels at the zoom to MUNIT, truncated.
MUNIT PULengthZoom(const Document *doc, int16_t length, int horiz);

// A page coordinate to a window coordinate; -1 when it lies outside the view
// (scroll position .. scroll position + view size, both ends inside).
int16_t UnitToPoint(const Document *doc, MUNIT coord, int horiz);
// The same without the range test; coordinates before the scroll position give
// points before the view box's origin.
int16_t UnitToPointNoCheck(const Document *doc, MUNIT coord, int horiz);
// A window coordinate to a page coordinate; NO_UNIT when it lies outside the view
// box (origin .. origin + box size, both ends inside).
MUNIT PointToUnit(const Document *doc, int16_t point, int horiz);
// The same without the range test; a point so far before the origin that it lies
// before the page's edge gives 0.
MUNIT PointToUnitNoCheck(const Document *doc, int16_t point, int horiz);

// Screen pixels at the zoom (not negative) to the length at 100 %: format units
// horizontally, pixels vertically; truncated.
int32_t _Zoom100Length(const Document *doc, int16_t length, int horiz);
// A length at 100 % (format units horizontally, pixels vertically) to screen
// pixels at the zoom, truncated; 32767 and more become 32766.
int16_t _100ZoomLength(const Document *doc, int32_t length, int horiz);

// Width of a string in the font: screen pixels at 100 % (TFontNormalLength) or
// format units (TFontFormatLength). The walk stops at a zero byte or after count
// bytes, so a count of -1 measures the whole string; with FS_ALLCAPS in style
// each byte is measured as its upper case. A null font measures 0; a sum beyond
// the 32-bit range is held at its limit.
int32_t TFontNormalLength(const TFont *font, const uint8_t *text, int32_t count, uint16_t style);
int32_t TFontFormatLength(const TFont *font, const uint8_t *text, int32_t count, uint16_t style);
inline int32_t TFontNormalLength(const TFont *font, const char *text, int32_t count, uint16_t style)
{
    return TFontNormalLength(font, reinterpret_cast<const uint8_t *>(text), count, style);
}
inline int32_t TFontFormatLength(const TFont *font, const char *text, int32_t count, uint16_t style)
{
    return TFontFormatLength(font, reinterpret_cast<const uint8_t *>(text), count, style);
}

// The zoomed resolutions from the display settings and the zoom: horizontal
// resolution x zoom / 800, vertical resolution x zoom / 100, truncated. A zoom
// outside 25 .. 400 is first held to it, and the display settings to the display
// dialog's limits (a file may bring others): a resolution outside them becomes the
// standard 80 x 72.
void SetZoomResolutions(Document *doc);
// The measuring unit and the ruler steps from the display settings: 1 or 2 as
// chosen; 0 lets the locale decide (metric 1, else 2). Without a locale a new
// document, and one whose settings were just confirmed, take 1; a loaded one
// (loaded non-zero) keeps 0, which measures in inches. Centimetres step by 8504
// and 850 MUNIT, inches by 21600 and 2700.
void SetMeasuringUnit(Document *doc, int loaded);

// Absolute values and the larger or smaller of two numbers, compared in the type
// named: w signed 16-bit, uw unsigned 16-bit, l signed 32-bit, ul unsigned 32-bit.
// The absolute value of the most negative number is the largest positive one.
inline int16_t abs_w(int16_t a) { return a >= 0 ? a : a == INT16_MIN ? int16_t(INT16_MAX) : int16_t(-a); }
inline int32_t abs_l(int32_t a) { return a >= 0 ? a : a == INT32_MIN ? INT32_MAX : -a; }
inline int16_t max_w(int16_t a, int16_t b) { return a > b ? a : b; }
inline uint16_t max_uw(uint16_t a, uint16_t b) { return a > b ? a : b; }
inline int32_t max_l(int32_t a, int32_t b) { return a > b ? a : b; }
inline uint32_t max_ul(uint32_t a, uint32_t b) { return a > b ? a : b; }
inline int16_t min_w(int16_t a, int16_t b) { return a < b ? a : b; }
inline uint16_t min_uw(uint16_t a, uint16_t b) { return a < b ? a : b; }
inline int32_t min_l(int32_t a, int32_t b) { return a < b ? a : b; }
inline uint32_t min_ul(uint32_t a, uint32_t b) { return a < b ? a : b; }
