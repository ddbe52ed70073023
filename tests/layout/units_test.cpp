/*
 * Checks the arithmetic that turns MUNIT, 21600 to the inch, into format units and zoomed pixels
 * and back, and with it window coordinates, string widths, the measuring unit and small compare
 * helpers. Most tests walk a table of cases, write the settings into the fixture's doc, call the
 * function under test and compare with a value worked out by hand. Zoomed conversions read
 * resolutions stored in doc, so AtZoom has to run after the display settings are written and
 * before anything is converted. Window coordinates build on the same resolutions, adding the
 * scroll position and the place of the view box.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/lettercase.h"
#include "engine/messages.h"
#include "layout/units.h"
#include "platform/locale.h"
#include "tests/engine/engine_fixture.h"

namespace {

struct Units : EngineTest {
    // Stores the zoom and has SetZoomResolutions derive zoomHRes and zoomVRes from it; setting
    // doc->zoom alone would leave the conversions on the previous zoom's resolutions. The zoom is
    // passed on unchecked, so a test can hand in 0 or 9999 and see it held.
    void AtZoom(uint16_t zoom)
    {
        doc->zoom = zoom;
        SetZoomResolutions(doc);
    }
};

enum Op { UP100, PU100, UPZOOM, PUZOOM, ZOOMTO100, TOZOOM };
// Indexed by Op in the failure message, so the order must match the enumerators.
const char *const kOpNames[] = {"UPLength100", "PULength100", "UPLengthZoom", "PULengthZoom", "_Zoom100Length",
                                "_100ZoomLength"};

// One call and its expected result. Both values are 64 bits wide so that a single table can hold
// unsigned MUNITs such as 0xFFFFFFF0 beside signed pixel counts; the switch in the test narrows
// them to each function's own parameter type.
struct ConversionCase {
    Op op;
    uint16_t zoom;
    // Nonzero takes the horizontal resolution, 0 the vertical: 21600 MUNIT give 640 format units
    // across but 72 down.
    int horiz;
    int64_t in;
    int64_t out;
};

// Default display settings: 640 format units and 72 pixels per inch at 100 %.
const ConversionCase kConversions[] = {
    {UP100, 100, 1, 300, 9},            // a point is 8.89 format units
    {UP100, 100, 0, 150, 1},            // exactly half a pixel goes up
    {UP100, 100, 0, 149, 0},
    {UP100, 100, 1, 33, 1},
    {UP100, 100, 1, 21600, 640},
    {UP100, 100, 0, 21600, 72},
    {UP100, 100, 0, 0, 0},
    {UP100, 100, 1, 0xFFFFFFF0, 32766},  // held, not wrapped into a negative width
    {UP100, 100, 0, 518400u * 2000, 32766},
    {PU100, 100, 1, 1, 33},             // 33.75 truncated
    {PU100, 100, 0, 1, 300},
    {PU100, 100, 1, 32767, 1105886},
    {UPZOOM, 100, 1, 21600, 80},
    {UPZOOM, 50, 1, 21600, 40},
    {UPZOOM, 50, 0, 21600, 36},
    {UPZOOM, 400, 0, 300, 4},
    {UPZOOM, 25, 1, 540, 1},            // half a pixel at 20 per inch goes up
    {UPZOOM, 25, 1, 539, 0},
    {PUZOOM, 50, 1, 1, 540},
    {PUZOOM, 400, 0, 288, 21600},
    {TOZOOM, 50, 1, 80, 5},
    {ZOOMTO100, 50, 1, 5, 80},
    {TOZOOM, 50, 0, 72, 36},
    {ZOOMTO100, 50, 0, 36, 72},
    {TOZOOM, 400, 1, 65534, 32766},     // 32767 pixels and more become 32766
    {TOZOOM, 400, 1, 65532, 32766},
    {TOZOOM, 400, 1, 65530, 32765},
    {TOZOOM, 400, 0, 1 << 30, 32766},
    {ZOOMTO100, 25, 1, 32767, 1048544},
};

}  // namespace

// Conversions out of MUNIT round to nearest, those into MUNIT truncate. Across at 100 %, 300 * 640
// / 21600 = 8.89 gives 9, while 1 * 21600 / 640 = 33.75 gives 33. At 50 % the horizontal
// resolution is 40 pixels per inch, so 80 format units become 80 * 40 / 640 = 5 pixels.
TEST_F(Units, ConversionsRoundAndTruncateAsDescribed) {
    for (const ConversionCase &c : kConversions) {
        AtZoom(c.zoom);
        int64_t got = 0;
        switch (c.op) {
        case UP100: got = UPLength100(doc, MUNIT(c.in), c.horiz); break;
        case PU100: got = PULength100(doc, int16_t(c.in), c.horiz); break;
        case UPZOOM: got = UPLengthZoom(doc, MUNIT(c.in), c.horiz); break;
        case PUZOOM: got = PULengthZoom(doc, int16_t(c.in), c.horiz); break;
        case ZOOMTO100: got = _Zoom100Length(doc, int16_t(c.in), c.horiz); break;
        case TOZOOM: got = _100ZoomLength(doc, int32_t(c.in), c.horiz); break;
        }
        EXPECT_EQ(got, c.out) << kOpNames[c.op] << "(" << c.in << ") zoom " << c.zoom << (c.horiz ? " horiz" : " vert");
    }
}

TEST_F(Units, EveryUnitSurvivesTheWayToMunitAndBack) {
    // A MUNIT is far below half a unit at every resolution the dialogs allow, so the
    // rounded conversion must give back exactly what the truncating one took.
    for (uint16_t zoom : {25, 100, 400}) {
        AtZoom(zoom);
        for (int horiz = 0; horiz <= 1; horiz++)
            for (int16_t u = 0; u < 4000; u++) {
                // ASSERT stops at the first unit that fails, where EXPECT could report thousands.
                // For u = 1 across, 33 MUNIT come back as 33 * 640 / 21600 = 0.98, rounded to 1.
                ASSERT_EQ(UPLength100(doc, PULength100(doc, u, horiz), horiz), u) << "100 % " << horiz << " " << u;
                ASSERT_EQ(UPLengthZoom(doc, PULengthZoom(doc, u, horiz), horiz), u)
                    << zoom << " % " << horiz << " " << u;
            }
    }
}

// The horizontal setting counts eighths of a pixel, hence 640 / 8 * 333 / 100 = 266.4, kept as
// 266; the vertical one counts whole pixels, 72 * 333 / 100 = 239.76, kept as 239. The held zoom
// is written back to doc->zoom. The last case shows that small nonzero resolutions are replaced
// too, not just 0.
TEST_F(Units, ZoomedResolutionsFollowTheZoomAndHoldBadSettings) {
    struct Case {
        uint16_t hres8, vres, zoom;
        uint16_t wantZoom, wantH, wantV;
    };
    const Case cases[] = {
        {640, 72, 50, 50, 40, 36},
        {640, 72, 100, 100, 80, 72},
        {640, 72, 400, 400, 320, 288},
        {640, 72, 333, 333, 266, 239},   // truncated
        {1280, 160, 25, 25, 40, 40},
        {640, 72, 0, 25, 20, 18},        // a zoom from nowhere is held to 25 .. 400
        {640, 72, 9999, 400, 320, 288},
        {0, 0, 100, 100, 80, 72},        // resolutions of 0 from a file take the standard ones
        {8, 39, 100, 100, 80, 72},
    };
    for (const Case &c : cases) {
        doc->display.hres8 = c.hres8;
        doc->display.vres = c.vres;
        AtZoom(c.zoom);
        EXPECT_EQ(doc->zoom, c.wantZoom) << c.hres8 << "/" << c.vres << " at " << c.zoom;
        EXPECT_EQ(doc->zoomHRes, c.wantH) << c.hres8 << "/" << c.vres << " at " << c.zoom;
        EXPECT_EQ(doc->zoomVRes, c.wantV) << c.hres8 << "/" << c.vres << " at " << c.zoom;
    }
}

TEST_F(Units, NoConversionDividesByZero) {
    // A record whose resolutions were never set (or were cleared) still converts.
    doc->display.hres8 = doc->display.vres = 0;
    // Cleared directly, since SetZoomResolutions would put the standard 80 and 72 in place of the
    // zeros. The results expected below are those of a resolution of 1 per inch: 21600 MUNIT make
    // one unit, and zooming changes nothing.
    doc->zoomHRes = doc->zoomVRes = 0;
    for (int horiz = 0; horiz <= 1; horiz++) {
        EXPECT_EQ(UPLength100(doc, 21600, horiz), 1);
        EXPECT_EQ(UPLengthZoom(doc, 43200, horiz), 2);
        EXPECT_EQ(PULength100(doc, 1, horiz), 21600u);
        EXPECT_EQ(PULengthZoom(doc, 2, horiz), 43200u);
        EXPECT_EQ(_Zoom100Length(doc, 7, horiz), 7);
        EXPECT_EQ(_100ZoomLength(doc, 7, horiz), 7);
    }
}

TEST_F(Units, WindowAndPageCoordinates) {
    // A 640 x 400 view box at (22, 44) showing 172800 x 120000 MUNIT at 100 %.
    AtZoom(100);
    doc->view.scrollX = 30000;
    doc->view.scrollY = 600000;
    doc->view.viewWidth = 172800;
    doc->view.viewHeight = 120000;
    doc->view.view[0] = 22;
    doc->view.view[1] = 44;
    // Elements 2 and 3 are a width and a height, not edges: the box ends at 22 + 640 = 662 and 44
    // + 400 = 444.
    doc->view.view[2] = 640;
    doc->view.view[3] = 400;
    struct Case {
        const char *what;
        int horiz;
        MUNIT coord;
        int16_t point, noCheck;
    };
    // The checked form gives -1 outside the view, both edges counting as inside. The test is made
    // on the MUNIT, not on the pixel: 202801 lies outside although it rounds to 662, the pixel of
    // the edge itself.
    const Case toPoint[] = {
        {"left edge", 1, 30000, 22, 22},
        {"right edge", 1, 202800, 662, 662},
        {"one beyond", 1, 202801, -1, 662},
        {"before the scroll", 1, 29999, -1, 22},
        {"an inch before", 1, 30000 - 21600, -1, 22 - 80},
        {"page edge", 1, 0, -1, 22 - 111},
        {"far beyond", 1, 0xFFFFFF00u, -1, 32766},
        {"top edge", 0, 600000, 44, 44},
        {"bottom edge", 0, 720000, 444, 444},
        {"below", 0, 720001, -1, 444},
        {"a point above", 0, 600000 - 300, -1, 43},
    };
    for (const Case &c : toPoint) {
        EXPECT_EQ(UnitToPoint(doc, c.coord, c.horiz), c.point) << c.what;
        EXPECT_EQ(UnitToPointNoCheck(doc, c.coord, c.horiz), c.noCheck) << c.what;
    }

    struct Back {
        const char *what;
        int horiz;
        int16_t point;
        MUNIT unit, noCheck;
    };
    // One pixel is 21600 / 80 = 270 MUNIT across and 21600 / 72 = 300 down. Point 663 is 641
    // pixels into the box, so 30000 + 641 * 270 = 203070 unchecked.
    const Back toUnit[] = {
        {"origin", 1, 22, 30000, 30000},
        {"box end", 1, 662, 202800, 202800},
        {"past the box", 1, 663, NO_UNIT, 202800 + 270},
        {"before the box", 1, 21, NO_UNIT, 30000 - 270},
        {"far before the page", 1, -30000, NO_UNIT, 0},   // held at the page's edge, not wrapped
        {"top", 0, 44, 600000, 600000},
        {"one row", 0, 45, 600300, 600300},
        {"above", 0, 43, NO_UNIT, 599700},
        {"below", 0, 445, NO_UNIT, 720300},
    };
    for (const Back &c : toUnit) {
        EXPECT_EQ(PointToUnit(doc, c.point, c.horiz), c.unit) << c.what;
        EXPECT_EQ(PointToUnitNoCheck(doc, c.point, c.horiz), c.noCheck) << c.what;
    }
}

TEST_F(Units, StringWidthsInAFont) {
    TFont font{};
    for (int i = 0; i < 256; i++) {
        // The two tables repeat at different periods, so reading the wrong table or the wrong byte
        // changes the sums: "abc" measures 12 + 13 + 3 = 28 in format widths and 3 + 4 + 5 = 12 in
        // screen widths.
        font.screenWidths[i] = int16_t(i % 5 + 1);
        font.formatWidths[i] = int16_t(i % 11 + 3);
    }
    // A count of -1 measures up to the terminating zero.
    auto fmt = [&](const char *s, int32_t count, uint16_t style) { return TFontFormatLength(&font, s, count, style); };
    auto scr = [&](const char *s, int32_t count, uint16_t style) { return TFontNormalLength(&font, s, count, style); };
    auto sumOf = [](const int16_t *w, const std::string &s) {
        int32_t n = 0;
        for (unsigned char c : s) n += w[c];
        return n;
    };

    EXPECT_EQ(TFontFormatLength(nullptr, "abc", -1, 0), 0);
    EXPECT_EQ(TFontNormalLength(nullptr, "abc", -1, 0), 0);
    EXPECT_EQ(fmt("abc", 0, 0), 0);
    EXPECT_EQ(fmt("abc", -1, 0), sumOf(font.formatWidths, "abc"));
    EXPECT_EQ(scr("abc", -1, 0), sumOf(font.screenWidths, "abc"));
    EXPECT_EQ(fmt("abc", 2, 0), sumOf(font.formatWidths, "ab"));
    EXPECT_EQ(fmt("ab\0cd", 5, 0), sumOf(font.formatWidths, "ab")) << "a zero byte ends the walk";
    EXPECT_EQ(fmt("\xFF\x80", -1, 0), font.formatWidths[255] + font.formatWidths[128]) << "bytes index unsigned";

    // Capitals: each byte measured as its upper case, the accented letters too.
    ASSERT_NE(fmt("abc", -1, 0), fmt("ABC", -1, 0));
    EXPECT_EQ(fmt("abc", -1, FS_ALLCAPS), fmt("ABC", -1, 0));
    EXPECT_EQ(scr("abc", -1, FS_ALLCAPS | FS_BOLD), scr("ABC", -1, 0));
    const char lowerC[] = {char(LetterLowerCase(0xE3)), 0}, upperC[] = {char(LetterUpperCase(0xE3)), 0};
    ASSERT_NE(fmt(lowerC, -1, 0), fmt(upperC, -1, 0));
    EXPECT_EQ(fmt(lowerC, -1, FS_ALLCAPS), fmt(upperC, -1, 0));
}

TEST_F(Units, AStringWidthBeyondThirtyTwoBitsIsHeld) {
    TFont font{};
    for (int i = 0; i < 256; i++) font.formatWidths[i] = 32767;
    std::string longText(70000, 'x');   // 70000 x 32767 passes 2^31
    EXPECT_EQ(TFontFormatLength(&font, longText.c_str(), -1, 0), INT32_MAX);
    // The same at the negative end: 70000 * -32768 falls below -2^31.
    for (int i = 0; i < 256; i++) font.formatWidths[i] = -32768;
    EXPECT_EQ(TFontFormatLength(&font, longText.c_str(), -1, 0), INT32_MIN);
}

TEST_F(Units, MeasuringUnitFromSettingsAndLocale) {
    Locale metric, american;
    american.MeasuringSystem = MS_AMERICAN;
    struct Case {
        uint32_t setting;
        Locale *locale;
        int loaded;
        uint32_t measure;
    };
    const Case cases[] = {
        {1, &american, 0, 1}, {2, &metric, 0, 2},   // a choice made stands
        {0, &metric, 0, 1},   {0, &american, 0, 2}, {0, &metric, 1, 1}, {0, &american, 1, 2},
        {0, nullptr, 0, 1},                         // no locale: a new document measures in centimetres
        {0, nullptr, 1, 0},                         // a loaded one keeps 0, inches
        {2, nullptr, 1, 2},
    };
    // Country is a global that other tests may read, so it is put back at the end. The checks in
    // the loop are EXPECTs, which don't return early and skip that.
    Locale *saved = Country;
    for (const Case &c : cases) {
        Country = c.locale;
        doc->display.measure = c.setting;
        SetMeasuringUnit(doc, c.loaded);
        const char *where = c.locale == &metric ? "metric" : c.locale ? "american" : "none";
        EXPECT_EQ(doc->measure, c.measure) << c.setting << " " << where << " loaded " << c.loaded;
        // Ruler steps in MUNIT: a centimetre is 21600 / 2.54 = 8504 with tenths of 850, an inch
        // 21600 with eighths of 2700. Measures 0 and 2 both take the inch steps.
        EXPECT_EQ(doc->rulerMajor, c.measure == 1 ? 8504 : 21600) << c.setting << " " << where;
        EXPECT_EQ(doc->rulerMinor, c.measure == 1 ? 850 : 2700) << c.setting << " " << where;
    }
    Country = saved;
}

TEST(UnitHelpers, CompareInTheirOwnTypes) {
    EXPECT_EQ(abs_w(-5), 5);
    // The most negative value has no positive counterpart in its type, so it is held at the
    // maximum.
    EXPECT_EQ(abs_w(INT16_MIN), INT16_MAX);
    EXPECT_EQ(abs_l(-70000), 70000);
    EXPECT_EQ(abs_l(INT32_MIN), INT32_MAX);
    EXPECT_EQ(max_w(-1, 1), 1);
    // Compared as signed 16-bit values, 0xFFFF would be -1 and lose to 1.
    EXPECT_EQ(max_uw(0xFFFF, 1), 0xFFFF);
    EXPECT_EQ(max_l(-70000, 70000), 70000);
    EXPECT_EQ(max_ul(0xFFFFFFFFu, 1), 0xFFFFFFFFu);
    EXPECT_EQ(min_w(-1, 1), -1);
    EXPECT_EQ(min_uw(0xFFFF, 1), 1);
    EXPECT_EQ(min_l(-70000, 70000), -70000);
    EXPECT_EQ(min_ul(0xFFFFFFFFu, 1), 1u);
}
