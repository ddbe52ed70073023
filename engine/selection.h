// selection.h: the marked block and the mouse in the text.
#pragma once

struct Document;

// Drops the marked block; the cursor goes to the block's start (toStart) or end.
void UnmarkBlock(Document *doc, int toStart);
struct Location;
// Moves the block's moving end to the location, marking a block when none is
// marked; returns the block-marked flag.
int ChangeBlockSelection(Document *doc, Location *loc);
