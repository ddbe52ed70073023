// frames.h: frames on pages and their content.
#pragma once

#include <cstdint>

struct Document;
struct Frame;
struct Page;
struct Region;
struct Rectangle;

// Frees a frame's caption and content (picture or vector shape); the frame record stays.
void DisposeFrameContent(Document *doc, Frame *frame);

// The rectangle (window pixels) less the pictures of the page that need no redraw,
// from the given frame on; null when no region could be made.
Region *CreatePictSafeRegion(Document *doc, Page *page, Frame *from, const Rectangle *rect);
// Marks the page's frames from the given one that touch the rectangle for redraw.
void SetNeedRedraw(Document *doc, Region *safe, const Rectangle *rect, Frame *first);
// Hides (0) or shows again (1) the handles of the page's selected frames.
void LocalReselect(Document *doc, Page *page, int show);
// Draws the frames of the page in view that are marked for redraw.
void RedrawUnrefreshedObjects(Document *doc);
// Places every anchored frame again, reformatting until nothing moves.
void PlaceRelativeFrames(Document *doc);
