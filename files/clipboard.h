// clipboard.h: copy and paste through clipboard units.
#pragma once
#include <cstdint>

// Writes an empty clipboard catalogue to the unit.
void WriteEmptyClip(uint16_t unit);

struct Document;
struct NamedParaStyle;
struct IFFHandle;

// Writes the document's marked block to the shared unit, or with privateUnit to the
// document's undo unit; 1 when written or when nothing is marked, 0 on failure (told for
// the shared unit only).
int BlockToClip(Document *doc, int privateUnit);
// Inserts the clip at the cursor; paragraphs receives how many paragraphs the
// insertion touched (0 when nothing was read). 1, also for a clip with nothing
// usable; 0 after an error.
int ClipToText(Document *doc, int32_t *paragraphs, int privateUnit);
// The readers of an open clip, just after its first INFO or at its first CHRS: 0, or the
// number of the message to show.
int LoadClipDoc(Document *doc, IFFHandle *iff, int32_t *paragraphs);
int LoadClipASCII(Document *doc, IFFHandle *iff, int32_t *paragraphs);

// Clips name a named style by a serial number of this program's run, never reused, so a
// paste finds it again only in a document that still holds it. 0 for none.
uint32_t ClipNamedSerial(const NamedParaStyle *named);
NamedParaStyle *ClipNamedStyle(Document *doc, uint32_t serial);
