// Stored images of runs, paragraph styles, named styles and fonts.
#include "engine/stylecodec.h"

// Converts records to and from stored images; each Put and Get pair runs the same field template,
// so both follow one field order.
void PutTextStyle(ByteWriter &w, const TextStyle &s, uint32_t fontNumber) { TextStyleFields(w, s, fontNumber); }

bool GetTextStyle(ByteReader &r, TextStyle &s, uint32_t &fontNumber)
{
    // Two links, start and font number take 4 bytes each, three 2-byte fields the other 6: 22.
    return r.Whole(TEXTSTYLE_BYTES, [&] {
        TextStyleFields(r, s, fontNumber);
        // The template reads only the number, so an old pointer would otherwise survive.
        s.font = nullptr;
    });
}

void PutParaStyle(ByteWriter &w, const ParaStyle &s, uint32_t fontNumber) { ParaStyleFields(w, s, fontNumber); }

bool GetParaStyle(ByteReader &r, ParaStyle &s, uint32_t &fontNumber)
{
    return r.Whole(PARASTYLE_BYTES, [&] {
        ParaStyleFields(r, s, fontNumber);
        s.defaultRun.font = nullptr;
    });
}

void PutNamedParaStyle(ByteWriter &w, const NamedParaStyle &s, uint32_t fontNumber)
{
    NamedParaStyleFields(w, s, fontNumber);
}

bool GetNamedParaStyle(ByteReader &r, NamedParaStyle &s, uint32_t &fontNumber)
{
    return r.Whole(NAMEDPARASTYLE_BYTES, [&] {
        NamedParaStyleFields(r, s, fontNumber);
        s.style.defaultRun.font = nullptr;
        s.contents.following = nullptr;
        s.contents.format.restartStyle = nullptr;
    });
}

void PutTFont(ByteWriter &w, const TFont &f) { TFontFields(w, f); }

bool GetTFont(ByteReader &r, TFont &f)
{
    return r.Whole(TFONT_BYTES, [&] {
        // Cleared before reading, not after: the template fills only links, description and name.
        f = TFont{};
        TFontFields(r, f);
    });
}
