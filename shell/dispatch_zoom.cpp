// The zoom commands: 100 %, the page's width or its whole height in the view.
#include "display/view.h"
#include "layout/fonts.h"
#include "engine/records.h"
#include "layout/units.h"
#include "shell/dispatch.h"

namespace {

// The zoom at which a page length shows as many pixels as the view has: pixels x 100 /
// the length in pixels at 100 %, where resolution is pixels per inch at 100 % times
// perInch. Kept in 64 bits and unrounded, so no step of it overflows or drifts; 0 for a
// page or resolution of 0.
uint32_t FittingZoom(int16_t viewPixels, MUNIT pageLength, uint32_t resolution, uint32_t perInch)
{
    const uint64_t pagePixels100 = uint64_t(pageLength) * resolution;   // times MUNIT_INCH x perInch
    if (viewPixels <= 0 || pagePixels100 == 0) return 0;
    const uint64_t zoom = uint64_t(viewPixels) * 100 * MUNIT_INCH * perInch / pagePixels100;
    return zoom > ZOOM_MAX ? ZOOM_MAX : uint32_t(zoom);
}

}  // namespace

void SetDocZoom(Document *doc, uint32_t zoom)
{
    if (zoom == 0) return;
    doc->zoom = uint16_t(zoom < ZOOM_MIN ? ZOOM_MIN : zoom > ZOOM_MAX ? ZOOM_MAX : zoom);
    SetZoomResolutions(doc);
    // Lines keep their format units; only the screen fonts and the view change.
    FlushFonts();
    ReformatDoc(doc, 0, 0, 0);
}

bool DispatchZoomCommand(DispatchState &st)
{
    Document *doc = st.doc;
    uint32_t zoom;
    switch (st.code) {
    case CMD_ZOOM_NORMAL: zoom = 100; break;
    // The horizontal resolution is held times 8 (format units per inch), the vertical one
    // in pixels per inch: both divide by the page in pixels, not in format units.
    case CMD_ZOOM_FITWIDTH:
        zoom = doc ? FittingZoom(doc->view.view[2], doc->pageSize.width, doc->display.hres8, 8) : 0;
        break;
    case CMD_ZOOM_FITPAGE:
        zoom = doc ? FittingZoom(doc->view.view[3], doc->pageSize.height, doc->display.vres, 1) : 0;
        break;
    default: return false;
    }
    st.undoKind = UNDO_KEEP;
    if (doc && !doc->editingHF) SetDocZoom(doc, zoom);
    return true;
}
