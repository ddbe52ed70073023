// view.h: the document view: the window's geometry, rulers and markers, the page's
// background, the visible lines, scrolling, the cursor kept in view, headers and
// footers, redraw of damaged areas and the reformatting after a page setup change.
#pragma once
#include <cstdint>

#include "engine/settings.h"
#include "layout/units.h"   // RULER_SIZE

struct Document;
struct Location;
struct Page;
struct ViewHooks;

// The vertical scroll position is kept on this grid of MUNIT.
constexpr MUNIT SCROLL_GRID = 600;
// Largest view in MUNIT either way.
constexpr MUNIT MAX_VIEW = 518400;

// Recomputes the view's geometry from the window (inner box, view box, view size,
// page extent), installs the clip region over the inner box and finds the visible
// lines from the cursor's page. With forgetCursor the cursor's place is forgotten.
void UpdateDocWinInfo(Document *doc, int forgetCursor);
// After a size change: refits the toolbar, draws rulers, markers, background and
// every visible line as asked.
void RedrawNewSizeWindow(Document *doc, int redrawText, int refitToolbar, int clearBackground);
// The rulers over the MUNIT ranges (x start .. x end horizontally, y start .. y end
// vertically), held to the visible part; a range of 0 to 0 leaves its ruler alone.
void DrawRulers1(Document *doc, MUNIT xStart, MUNIT xEnd, MUNIT yStart, MUNIT yEnd, int clearWholeStrip);
void DrawRulers2(Document *doc, MUNIT x, MUNIT width, MUNIT y, MUNIT height, int clearWholeStrip);
// The marker strip of the horizontal ruler: indents, tab stops and column lines of
// the cursor's paragraph (the block start's while a block is shown).
void DrawSymbols(Document *doc);
// Fills a window rectangle with the page's background: the desk beside the page
// (unless skipDesk), the paper and the margin guides. With frames the fill stays in
// the view box and off the pictures; the frames it touches are marked for redraw.
void BGFillDocWin(Document *doc, int32_t x, int32_t y, int32_t width, int32_t height, int skipDesk, int frames);
// Finds the first and last visible line: mode -1 backward from the first visible
// line to the scroll position, 0 from the first line of the page (null: the
// cursor's page), 1 forward. The current page becomes the first visible line's.
void SetDisplayBegEnd(Document *doc, int unused, int mode, Page *page);
// Draws every line from one location's line to another's (null, null: the visible
// lines), then the header and footer where they show. left and right are the pixel
// columns to redraw (0, 0: the view box), draw 0 only places the cursor, and with
// clearBelow the page's text area below the last visible line takes the background.
void RedrawVisibleClip(Document *doc, Location *from, Location *to, int left, int right, int draw, int clearBelow);
// Draws the header (header set) or footer text over the body page of that number, with
// the same columns and draw; below a header's or footer's lines nothing is cleared.
void RedrawHeader(Document *doc, uint32_t page, int header, int left, int right, int draw);
// Draws the lines of the paragraph an edit left undrawn, from the cursor's line on.
void RedrawUnrefreshedArea(Document *doc);
// Scrolls the window's bitmap by dx, dy inside the rectangle; a simple-refresh window
// then repaints its damage (what it could not move): background, rulers and the lines
// from .. to (null, null: those in view).
void MyScrollRaster(Document *doc, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    Location *from, Location *to);
// Scrolls vertically to a continuous position (page height x (page - 1) + scroll),
// or by a signed step when step is not 0.
void SetNewVertPos(Document *doc, int64_t position, int64_t step, int cursorShown);
// Scrolls horizontally to a position, or by a signed 16-bit step.
void SetNewHorizPos(Document *doc, MUNIT position, int16_t step, int cursorShown);
// Scrolls so that the cursor's line and column show, then refreshes the menu
// check-mark and toolbar groups given and, when asked, the markers.
void MakeCursorVisible(Document *doc, int32_t menuGroups, int32_t toolbarGroups, int redrawMarkers);
// Sets the vertical scroll so that the line shows; returns the line's bottom.
MUNIT SetClipToSeeLine(Document *doc, Location *line);
// Applies the page setup (margins kept to half an inch of text, styles fitted to the
// text width) and reformats the header, footer and body as asked, then redraws.
void ReformatDoc(Document *doc, int checkMargins, int reformat, int afterLoading);
// The view built anew after reformatting that did not draw as it went: scrolled to the
// cursor's line on its page, every visible line drawn, the page text and scrollers
// refreshed; with makeVisible the cursor is then kept in view.
void RedrawAfterFormat(Document *doc, int makeVisible);
// Erases the drawn text cursor and forgets its place.
void EraseCursor(Document *doc);
// The formatter's drawing as it goes: each line it places is drawn where it shows, and at
// the pass's end (or, when its drawing waits, at the undrawn area's redraw) what the edit
// left below those lines.
void FillDrawingHooks(ViewHooks &hooks);
