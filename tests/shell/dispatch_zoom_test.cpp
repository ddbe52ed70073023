// The zoom commands on a document in its window: the page fitted to the view's width or
// height, judged by the page's size in pixels at the zoom chosen.
#include <string>

#include "layout/units.h"
#include "shell/dispatch.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct Zoom : DocWindowTest {
    // The page length in screen pixels at the zoom, exactly: inches x pixels per inch.
    double PagePixels(MUNIT length, double pixelsPerInch100, uint32_t zoom) const
    {
        return double(length) / MUNIT_INCH * pixelsPerInch100 * zoom / 100.0;
    }
    void Zoomed(uint32_t code) { RunPass({DocRecord(doc, code)}); }
};

TEST_F(Zoom, FittingTheWidthShowsTheWholePageWidthAndNoMore)
{
    const double ppi = doc->display.hres8 / 8.0;
    struct Case { MUNIT pageWidth; uint16_t expected; };   // 0: the fitting zoom itself
    const Case cases[] = {
        {doc->pageSize.width, 0},        // the default paper
        {MUNIT_INCH * 3, 0},             // narrow paper, larger than 100 %
        {MUNIT_INCH, ZOOM_MAX},          // would need more than 400 %
        {MUNIT_INCH * 40, ZOOM_MIN},     // would need less than 25 %
    };
    for (const Case &c : cases) {
        doc->pageSize.width = c.pageWidth;
        Zoomed(CMD_ZOOM_NORMAL);
        ASSERT_EQ(doc->zoom, 100);
        Zoomed(CMD_ZOOM_FITWIDTH);
        const int16_t view = doc->view.view[2];
        const uint32_t z = doc->zoom;
        if (c.expected) {
            EXPECT_EQ(z, c.expected) << c.pageWidth;
        } else {
            EXPECT_LE(PagePixels(c.pageWidth, ppi, z), view) << c.pageWidth << " at " << z;
            EXPECT_GT(PagePixels(c.pageWidth, ppi, z + 1), view) << c.pageWidth << " at " << z;
        }
        EXPECT_EQ(doc->zoomHRes, doc->display.hres8 * z / 800) << c.pageWidth;
        EXPECT_EQ(doc->zoomVRes, doc->display.vres * z / 100) << c.pageWidth;
        // The view was built anew for the zoom: it holds the page's whole width when it fits.
        if (z > ZOOM_MIN) {
            EXPECT_EQ(doc->view.viewWidth, c.pageWidth) << c.pageWidth;
        }
    }
}

TEST_F(Zoom, FittingThePageShowsItsWholeHeight)
{
    Zoomed(CMD_ZOOM_FITPAGE);
    const uint32_t z = doc->zoom;
    const int16_t view = doc->view.view[3];
    EXPECT_LE(PagePixels(doc->pageSize.height, doc->display.vres, z), view) << z;
    EXPECT_GT(PagePixels(doc->pageSize.height, doc->display.vres, z + 1), view) << z;
    EXPECT_EQ(doc->zoomVRes, doc->display.vres * z / 100);
}

// Nothing to fit (a page of no width) and a header being edited leave the zoom alone.
TEST_F(Zoom, AZoomThatCannotBeHadChangesNothing)
{
    doc->pageSize.width = 0;
    Zoomed(CMD_ZOOM_FITWIDTH);
    EXPECT_EQ(doc->zoom, 100);
    doc->pageSize.width = MUNIT_INCH * 3;
    doc->editingHF = 1;
    Zoomed(CMD_ZOOM_FITWIDTH);
    EXPECT_EQ(doc->zoom, 100);
    doc->editingHF = 0;
}

}  // namespace
