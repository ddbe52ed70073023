// stylecodec.h: the stored images of the style and font records, big-endian and
// packed, as the native file, the clipboard and the preferences keep them.
// Links and other pointers are written as 0 and come back null; a font field
// holds a font number, which the caller gives when writing and resolves after
// reading.
#pragma once
#include <cstdint>

#include "engine/codec.h"
#include "engine/records.h"
#include "engine/settings.h"

enum : uint32_t { TEXTSTYLE_BYTES = 22, PARASTYLE_BYTES = 232, NAMEDPARASTYLE_BYTES = 310, TFONT_BYTES = 1114 };

// The stored fields of each record in file order (engine/codec.h). A run's and a
// style's font travels as the number N, which the caller gives when writing and
// resolves after reading.

template <class IO, class R, class N> void TextStyleFields(IO &io, R &s, N &fontNumber)
{
    io.Link(s.next);
    io.Link(s.prev);
    io.F32(s.start);
    io.F32(fontNumber);
    io.F16(s.softStyle);
    io.F16(s.position);
    io.F16(s.colour);
}

template <class IO, class R> void TabStopFields(IO &io, R &t)
{
    io.F32(t.tabPos);
    io.F16(t.tabKind);
    io.F32(t.linePos);
    io.F16(t.lineWidth);
}

// Alignment, spacing and line heights, alike in every layout of a paragraph style.
template <class IO, class R> void ParaSpacingFields(IO &io, R &s)
{
    io.F32(s.alignment);
    io.F32(s.spacing);
    io.F16(s.spaceBefore);
    io.F16(s.spaceAfter);
    io.F16(s.hyphenate);
    io.F16(s.fixedHeight);
    io.F32(s.lineHeight);
    io.F32(s.leading);
}

template <class IO, class R, class N> void ParaStyleFields(IO &io, R &s, N &fontNumber)
{
    io.Link(s.next);
    io.Link(s.prev);
    io.F32(s.firstIndent);
    io.F32(s.leftIndent);
    io.F32(s.rightIndent);
    for (auto &t : s.tabs) TabStopFields(io, t);
    io.Raw(s.reserved, sizeof s.reserved);
    ParaSpacingFields(io, s);
    TextStyleFields(io, s.defaultRun, fontNumber);
    for (auto &b : s.border) io.F16(b);
    io.F16(s.borderDistance);
    io.F16(s.borderFlags);
    io.F32(s.borderSpare);
    io.F32(s.useCount);
    io.F16(s.spare);
}

// The following style and the own format's restart style travel as numbers.
template <class IO, class R, class N> void NamedParaStyleFields(IO &io, R &s, N &fontNumber)
{
    io.Link(s.next);
    io.Link(s.prev);
    io.Text(s.name, sizeof s.name);
    ParaStyleFields(io, s.style, fontNumber);
    io.F16(s.takesFormat);
    io.F16(s.takesChars);
    io.F16(s.takesTabs);
    io.F16(s.takesBorders);
    io.F16(s.contents.level);
    io.F16(s.contents.listRole);
    io.F32(s.contents.followingNumber);
    NumberFormatFields(io, s.contents.format);
    io.F16(s.contents.ownNumbering);
    io.F16(s.fontOnly);
    io.F32(s.key);
}

// Only the description and the name are stored: the name pointer and the rest of the
// image are zero.
template <class IO, class R> void TFontFields(IO &io, R &f)
{
    io.Link(f.next);
    io.Link(f.prev);
    io.Link(f.desc.name);
    io.F16(f.desc.ysize);
    io.F8(f.desc.style);
    io.F8(f.desc.flags);
    io.Text(f.name, sizeof f.name);
    io.Pad(TFONT_BYTES - 48);
}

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
