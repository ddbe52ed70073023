// Length units: conversions between MUNIT, format units and window pixels.
#include <algorithm>

#include "layout/units.h"

#include "engine/lettercase.h"
#include "engine/messages.h"
#include "platform/locale.h"

namespace {

// The stored resolution: format units per inch horizontally, pixels per inch vertically.
uint32_t Resolution100(const Document *doc, int horiz)
{
    uint32_t r = horiz ? doc->display.hres8 : doc->display.vres;
    return r ? r : 1;
}

// The zoomed resolution: screen pixels per inch at the zoom.
uint32_t ResolutionZoom(const Document *doc, int horiz)
{
    uint32_t r = horiz ? doc->zoomHRes : doc->zoomVRes;
    return r ? r : 1;
}

int16_t HoldPixels(int64_t v)
{
    return int16_t(std::clamp<int64_t>(v, -MAX_PIXELS, MAX_PIXELS));
}

// The nearer whole unit at resolution r, a tie going up: the candidates below and
// above are converted back and compared with the length.
int16_t RoundedUnits(MUNIT length, uint32_t r)
{
    uint64_t l = length;
    uint64_t c = l * r / MUNIT_INCH;
    uint64_t lo = c * MUNIT_INCH / r;
    uint64_t hi = (c * MUNIT_INCH + MUNIT_INCH) / r;
    if (l - lo >= hi - l) c++;
    return int16_t(std::min<uint64_t>(c, MAX_PIXELS));
}

// Units at resolution r to MUNIT, truncated toward zero.
int64_t TruncatedMunit(int64_t length, uint32_t r)
{
    return length * MUNIT_INCH / r;
}

// The view's scroll position and size in MUNIT, and the view box's origin and
// size in pixels, in one direction.
struct Axis {
    MUNIT scroll, size;
    int32_t origin, boxSize;
};

Axis ViewAxis(const Document *doc, int horiz)
{
    if (horiz) return {doc->view.scrollX, doc->view.viewWidth, doc->view.view[0], doc->view.view[2]};
    return {doc->view.scrollY, doc->view.viewHeight, doc->view.view[1], doc->view.view[3]};
}

int32_t StringWidth(const int16_t *widths, const uint8_t *text, int32_t count, uint16_t style)
{
    int64_t sum = 0;
    for (; count != 0 && *text; text++, count--) {
        uint8_t c = *text;
        if (style & FS_ALLCAPS) c = LetterUpperCase(c);
        sum += widths[c];
    }
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

int16_t UPLength100(const Document *doc, MUNIT length, int horiz)
{
    return RoundedUnits(length, Resolution100(doc, horiz));
}

MUNIT PULength100(const Document *doc, int16_t length, int horiz)
{
    return MUNIT(TruncatedMunit(length, Resolution100(doc, horiz)));
}

int16_t UPLengthZoom(const Document *doc, MUNIT length, int horiz)
{
    return RoundedUnits(length, ResolutionZoom(doc, horiz));
}

MUNIT PULengthZoom(const Document *doc, int16_t length, int horiz)
{
    return MUNIT(TruncatedMunit(length, ResolutionZoom(doc, horiz)));
}

int16_t UnitToPoint(const Document *doc, MUNIT coord, int horiz)
{
    Axis a = ViewAxis(doc, horiz);
    if (coord < a.scroll || uint64_t(coord) > uint64_t(a.scroll) + a.size) return -1;
    return HoldPixels(a.origin + UPLengthZoom(doc, coord - a.scroll, horiz));
}

int16_t UnitToPointNoCheck(const Document *doc, MUNIT coord, int horiz)
{
    Axis a = ViewAxis(doc, horiz);
    if (coord >= a.scroll) return HoldPixels(a.origin + UPLengthZoom(doc, coord - a.scroll, horiz));
    return HoldPixels(a.origin - UPLengthZoom(doc, a.scroll - coord, horiz));
}

MUNIT PointToUnit(const Document *doc, int16_t point, int horiz)
{
    Axis a = ViewAxis(doc, horiz);
    if (point < a.origin || point > a.origin + a.boxSize) return NO_UNIT;
    int64_t at = int64_t(a.scroll) + TruncatedMunit(point - a.origin, ResolutionZoom(doc, horiz));
    return MUNIT(std::min<int64_t>(at, NO_UNIT - 1));
}

MUNIT PointToUnitNoCheck(const Document *doc, int16_t point, int horiz)
{
    // The distance is converted whole and its sign applied afterwards, so that
    // points before the origin truncate toward the scroll position.
    Axis a = ViewAxis(doc, horiz);
    int32_t distance = point - a.origin;
    int64_t d = TruncatedMunit(distance >= 0 ? distance : -distance, ResolutionZoom(doc, horiz));
    int64_t at = distance >= 0 ? int64_t(a.scroll) + d : int64_t(a.scroll) - d;
    return MUNIT(std::clamp<int64_t>(at, 0, NO_UNIT - 1));
}

int32_t _Zoom100Length(const Document *doc, int16_t length, int horiz)
{
    int64_t v = int64_t(Resolution100(doc, horiz)) * length / ResolutionZoom(doc, horiz);
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int16_t _100ZoomLength(const Document *doc, int32_t length, int horiz)
{
    return HoldPixels(int64_t(length) * ResolutionZoom(doc, horiz) / Resolution100(doc, horiz));
}

int32_t TFontNormalLength(const TFont *font, const uint8_t *text, int32_t count, uint16_t style)
{
    return font && text ? StringWidth(font->screenWidths, text, count, style) : 0;
}

int32_t TFontFormatLength(const TFont *font, const uint8_t *text, int32_t count, uint16_t style)
{
    return font && text ? StringWidth(font->formatWidths, text, count, style) : 0;
}

void SetZoomResolutions(Document *doc)
{
    // 1. The settings as the dialogs would accept them.
    LimitDisplaySettings(doc->display);
    doc->zoom = std::clamp(doc->zoom, ZOOM_MIN, ZOOM_MAX);
    // 2. Pixels per inch at the zoom; the horizontal setting is kept times 8.
    doc->zoomHRes = uint16_t(uint32_t(doc->display.hres8) * doc->zoom / 800);
    doc->zoomVRes = uint16_t(uint32_t(doc->display.vres) * doc->zoom / 100);
}

void SetMeasuringUnit(Document *doc, int loaded)
{
    // 1. The unit chosen, or the locale's; without a locale a loaded document
    //    keeps 0, which measures in inches.
    doc->measure = doc->display.measure;
    if (doc->measure == 0) {
        if (Country) doc->measure = Country->MeasuringSystem == MS_ISO ? 1 : 2;
        else if (!loaded) doc->measure = 1;
    }
    // 2. The ruler steps of the unit.
    doc->rulerMajor = doc->measure == 1 ? MUNIT_CM : MUNIT_INCH;
    doc->rulerMinor = doc->measure == 1 ? MUNIT_MM : MUNIT_EIGHTH_INCH;
}
