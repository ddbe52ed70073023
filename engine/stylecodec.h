// stylecodec.h: the stored images of the style and font records, big-endian and
// packed, as the native file, the clipboard and the preferences keep them.
// Links and other pointers are written as 0 and come back null; a font field
// holds a font number, which the caller gives when writing and resolves after
// reading.
#pragma once
#include <cstdint>

#include "engine/codec.h"
#include "engine/records.h"

enum : uint32_t { TEXTSTYLE_BYTES = 22, PARASTYLE_BYTES = 232, NAMEDPARASTYLE_BYTES = 310, TFONT_BYTES = 1114 };

// Each Get returns false when the image is short; the record is then unchanged.
void PutTextStyle(ByteWriter &w, const TextStyle &s, uint32_t fontNumber);
bool GetTextStyle(ByteReader &r, TextStyle &s, uint32_t &fontNumber);

// The font number is that of the default run.
void PutParaStyle(ByteWriter &w, const ParaStyle &s, uint32_t fontNumber);
bool GetParaStyle(ByteReader &r, ParaStyle &s, uint32_t &fontNumber);

// The following style and the own format's restart style travel as the numbers
// in contents.followingNumber and contents.format.restart; the caller fills them
// before writing and resolves them after reading.
void PutNamedParaStyle(ByteWriter &w, const NamedParaStyle &s, uint32_t fontNumber);
bool GetNamedParaStyle(ByteReader &r, NamedParaStyle &s, uint32_t &fontNumber);

// Only the description (size, style, flags) and the name are stored; the rest of
// the image is zero, and reading leaves handles, counts, metrics and tables clear
// for the opening to rebuild. desc.name comes back null: whoever links the record
// points it at the record's own name.
void PutTFont(ByteWriter &w, const TFont &f);
bool GetTFont(ByteReader &r, TFont &f);
