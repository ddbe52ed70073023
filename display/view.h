// view.h: the document view: redraw of lines and of damaged areas.
#pragma once
#include <cstdint>

struct Document;
struct Location;

// Draws every line from one location to another (null, null: the visible lines).
void RedrawVisibleClip(Document *doc, Location *from, Location *to, int a, int b, int draw, int d);
// Erases the drawn text cursor.
void EraseCursor(Document *doc);
