// clipboard.h: copy and paste through clipboard units.
#pragma once
#include <cstdint>

// Writes an empty clipboard catalogue to the unit.
void WriteEmptyClip(uint16_t unit);

struct Document;
// Inserts the clip at the cursor; paragraphs receives how many paragraphs the
// insertion touched (0 when nothing was read). 1, also for a clip with nothing
// usable; 0 after an error.
int ClipToText(Document *doc, int32_t *paragraphs, int privateUnit);
