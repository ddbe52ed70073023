// view.h: the document view: redraw of lines and of damaged areas.
#pragma once
#include <cstdint>

struct Document;
struct Location;

// Draws every line from one location to another (null, null: the visible lines).
void RedrawVisibleClip(Document *doc, Location *from, Location *to, int a, int b, int draw, int d);
// Fills a window rectangle with the page's background (the desk beside the page
// unless skipDesk), the frames on it drawn again with frames set.
void BGFillDocWin(Document *doc, int32_t x, int32_t y, int32_t width, int32_t height, int skipDesk, int frames);
// Erases the drawn text cursor.
void EraseCursor(Document *doc);
// Recomputes the window's boxes after opening, resizing, a zoom change or switching rulers
// and installs the clip region over the inner box; forgetCursor clears the remembered
// cursor position.
void UpdateDocWinInfo(Document *doc, int forgetCursor);
// Draws the window again after a size change: the text (redrawText), the toolbar fitted to
// the width (refitToolbar), over a cleared view (clearBackground).
void RedrawNewSizeWindow(Document *doc, int redrawText, int refitToolbar, int clearBackground);
// Scrolls so that the cursor's line and column are visible, then refreshes the
// menu groups and toolbar groups named by the masks and, when asked, the ruler markers.
void MakeCursorVisible(Document *doc, int32_t menuMask, int32_t gadgetMask, int redrawSymbols);
// Draws the lines that an edit left undrawn.
void RedrawUnrefreshedArea(Document *doc);
// Redraws the marker strip of the horizontal ruler.
void DrawSymbols(Document *doc);
