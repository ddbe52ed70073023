// nativeformat.h: pieces of the native document file shared by its reader and writer:
// chunks of known size, font numbers, and the version-1 layout of paragraph styles.
#pragma once
#include <cstdint>

#include "engine/records.h"

struct IFFHandle;
struct ByteWriter;

// A version-1 paragraph style image.
constexpr uint32_t OLD_PARASTYLE_BYTES = 132;

// Writes one chunk of known size: its header, size bytes of data (when there are data and
// a size) and its end. 1 when all succeeded, 0 at the first failure.
int ZapisPorci(IFFHandle *iff, int32_t type, int32_t id, int32_t size, const void *data);
// The font's number in the file: its 0-based position in the document's font list; 0,
// the default font, for a font not in the list.
uint32_t PoradoveCisloFontu(const Document *doc, const TFont *font);

// A font's 40-byte chunk: reserved, height, soft style, flags and a 32-byte name.
constexpr uint32_t FONT_CHUNK_BYTES = 40;
void PutFontChunk(ByteWriter &w, const TFont &font);
// The description from a chunk of FONT_CHUNK_BYTES, its height held to 4..320; desc.name
// points at name (32 bytes, terminated).
void GetFontChunk(const uint8_t *bytes, TextAttr &desc, char *name);

// The indents fitted to the text width between the document's margins: each leaves at
// least 10800 MUNIT of text (compared in 64 bits).
void FitIndents(const Document *doc, ParaStyle &s);
// Text bytes just read, already in the editor's code page: control bytes the text store
// gives no meaning are blanked, and a paragraph end (10, 12) is kept only as the last byte
// of a piece that ends its chunk.
void CleanPiece(uint8_t *bytes, uint32_t n, bool endsChunk);

// A version-1 image of OLD_PARASTYLE_BYTES into style: indents, tab stops 1 to 8 (stops 9
// and 10 empty, no column lines), alignment, line spacing, spacing switches as one line
// height or none, hyphenation, fixed height, line height, leading and the default run;
// no borders. The run's font number goes to *fontNumber; the run's font stays null.
void CopyOldNewParaStyle(ParaStyle *style, const uint8_t *image, uint32_t *fontNumber);
// The reverse, into image (OLD_PARASTYLE_BYTES), the run naming font fontNumber; what
// version 1 has no room for (tab stops 9 and 10, column lines, borders) is not kept.
void CopyNewOldParaStyle(const ParaStyle *style, uint8_t *image, uint32_t fontNumber);
