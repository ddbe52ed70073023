// selection.h: the marked block and the mouse in the text.
#pragma once

struct Document;

// Drops the marked block; the cursor goes to the block's start (toStart) or end.
void UnmarkBlock(Document *doc, int toStart);
