// Stored images of runs, paragraph styles, named styles and fonts.
#include "engine/stylecodec.h"

#include <cstring>

namespace {

// The run's format after its links and start: font number, soft style, position, colour.
void PutRunFormat(ByteWriter &w, const TextStyle &s, uint32_t fontNumber)
{
    w.U32(fontNumber);
    w.U16(s.softStyle);
    w.U16(s.position);
    w.U16(s.colour);
}

void GetRunFormat(ByteReader &r, TextStyle &s, uint32_t &fontNumber)
{
    fontNumber = r.U32();
    s.font = nullptr;
    s.softStyle = uint16_t(r.U16());
    s.position = uint16_t(r.U16());
    s.colour = uint16_t(r.U16());
}

void PutRun(ByteWriter &w, const TextStyle &s, uint32_t fontNumber)
{
    w.Zeros(8);   // next, previous
    w.U32(s.start);
    PutRunFormat(w, s, fontNumber);
}

void GetRun(ByteReader &r, TextStyle &s, uint32_t &fontNumber)
{
    r.Skip(8);
    s.next = s.prev = nullptr;
    s.start = r.U32();
    GetRunFormat(r, s, fontNumber);
}

void PutTab(ByteWriter &w, const TabStop &t)
{
    w.U32(t.tabPos);
    w.U16(t.tabKind);
    w.U32(t.linePos);
    w.U16(uint16_t(t.lineWidth));
}

void GetTab(ByteReader &r, TabStop &t)
{
    t.tabPos = r.U32();
    t.tabKind = uint16_t(r.U16());
    t.linePos = r.U32();
    t.lineWidth = r.S16();
}

void PutStyle(ByteWriter &w, const ParaStyle &s, uint32_t fontNumber)
{
    w.Zeros(8);   // next, previous
    w.U32(s.firstIndent);
    w.U32(s.leftIndent);
    w.U32(s.rightIndent);
    for (const TabStop &t : s.tabs) PutTab(w, t);
    w.Raw(s.reserved, sizeof s.reserved);
    w.U32(s.alignment);
    w.U32(s.spacing);
    w.U16(s.spaceBefore);
    w.U16(s.spaceAfter);
    w.U16(s.hyphenate);
    w.U16(s.fixedHeight);
    w.U32(s.lineHeight);
    w.U32(s.leading);
    PutRun(w, s.defaultRun, fontNumber);
    for (int16_t b : s.border) w.U16(uint16_t(b));
    w.U16(uint16_t(s.borderDistance));
    w.U16(s.borderFlags);
    w.U32(s.borderSpare);
    w.U32(s.useCount);
    w.U16(s.spare);
}

void GetStyle(ByteReader &r, ParaStyle &s, uint32_t &fontNumber)
{
    r.Skip(8);
    s.next = s.prev = nullptr;
    s.firstIndent = r.U32();
    s.leftIndent = r.U32();
    s.rightIndent = r.U32();
    for (TabStop &t : s.tabs) GetTab(r, t);
    r.Raw(s.reserved, sizeof s.reserved);
    s.alignment = r.U32();
    s.spacing = r.U32();
    s.spaceBefore = uint16_t(r.U16());
    s.spaceAfter = uint16_t(r.U16());
    s.hyphenate = uint16_t(r.U16());
    s.fixedHeight = uint16_t(r.U16());
    s.lineHeight = r.U32();
    s.leading = r.U32();
    GetRun(r, s.defaultRun, fontNumber);
    for (int16_t &b : s.border) b = r.S16();
    s.borderDistance = r.S16();
    s.borderFlags = uint16_t(r.U16());
    s.borderSpare = r.U32();
    s.useCount = r.U32();
    s.spare = uint16_t(r.U16());
}

}  // namespace

void PutTextStyle(ByteWriter &w, const TextStyle &s, uint32_t fontNumber) { PutRun(w, s, fontNumber); }

bool GetTextStyle(ByteReader &r, TextStyle &s, uint32_t &fontNumber)
{
    if (!r.Has(TEXTSTYLE_BYTES)) return false;
    GetRun(r, s, fontNumber);
    return true;
}

void PutParaStyle(ByteWriter &w, const ParaStyle &s, uint32_t fontNumber) { PutStyle(w, s, fontNumber); }

bool GetParaStyle(ByteReader &r, ParaStyle &s, uint32_t &fontNumber)
{
    if (!r.Has(PARASTYLE_BYTES)) return false;
    GetStyle(r, s, fontNumber);
    return true;
}

void PutNamedParaStyle(ByteWriter &w, const NamedParaStyle &s, uint32_t fontNumber)
{
    w.Zeros(8);   // next, previous
    w.Text(s.name, sizeof s.name);
    PutStyle(w, s.style, fontNumber);
    w.U16(s.takesFormat);
    w.U16(s.takesChars);
    w.U16(s.takesTabs);
    w.U16(s.takesBorders);
    w.U16(s.contents.level);
    w.U16(s.contents.listRole);
    w.U32(s.contents.followingNumber);
    PutNumberFormat(w, s.contents.format);
    w.U16(s.contents.ownNumbering);
    w.U16(s.fontOnly);
    w.U32(s.key);
}

bool GetNamedParaStyle(ByteReader &r, NamedParaStyle &s, uint32_t &fontNumber)
{
    if (!r.Has(NAMEDPARASTYLE_BYTES)) return false;
    r.Skip(8);
    s.next = s.prev = nullptr;
    r.Text(s.name, sizeof s.name);
    GetStyle(r, s.style, fontNumber);
    s.takesFormat = uint16_t(r.U16());
    s.takesChars = uint16_t(r.U16());
    s.takesTabs = uint16_t(r.U16());
    s.takesBorders = uint16_t(r.U16());
    s.contents.level = uint16_t(r.U16());
    s.contents.listRole = uint16_t(r.U16());
    s.contents.following = nullptr;
    s.contents.followingNumber = r.U32();
    GetNumberFormat(r, s.contents.format);
    s.contents.ownNumbering = uint16_t(r.U16());
    s.fontOnly = uint16_t(r.U16());
    s.key = r.U32();
    return true;
}

void PutTFont(ByteWriter &w, const TFont &f)
{
    w.Zeros(12);   // next, previous, the description's name pointer
    w.U16(f.desc.ysize);
    w.U8(f.desc.style);
    w.U8(f.desc.flags);
    w.Text(f.name, sizeof f.name);
    w.Zeros(TFONT_BYTES - 48);
}

bool GetTFont(ByteReader &r, TFont &f)
{
    if (!r.Has(TFONT_BYTES)) return false;
    f = TFont{};
    r.Skip(12);
    f.desc.ysize = uint16_t(r.U16());
    f.desc.style = uint8_t(r.U8());
    f.desc.flags = uint8_t(r.U8());
    r.Text(f.name, sizeof f.name);
    r.Skip(TFONT_BYTES - 48);
    return true;
}
