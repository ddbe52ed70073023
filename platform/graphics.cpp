// graphics on Linux: the font calls over the fonts in memory.
#include "platform/graphics.h"

#include "platform/diskfont.h"
#include "platform/fontface.h"
#include "platform/fontmap.h"
#include "platform/utility.h"

TextFont *OpenFont(const TextAttr *attr)
{
    if (!attr || !attr->name || attr->ysize == 0 || !ValidFontName(attr->name)) return nullptr;
    // An exact name and height match is tried first, and only a miss falls back to the nearest
    // height. Either way the accessor count rises by one, which CloseFont takes back.
    TextFont *f = FindFont(attr->name, attr->ysize, 1, 1);
    if (!f) {
        if (Stricmp(attr->name, "topaz.font") == 0) RomFont();
        f = FindNearestFont(attr->name, attr->ysize);
    }
    if (f) f->accessors++;
    return f;
}

void CloseFont(TextFont *font)
{
    // The zero check keeps an extra close from wrapping the unsigned count.
    if (font && font->accessors > 0) font->accessors--;
}

void ExpungeFonts()
{
    ExpungeUnusedFonts();
    ForgetFontMatches();
}

const FontGlyph *FontGlyphOf(TextFont *font, uint8_t byte) { return font ? GlyphOf(font, byte) : nullptr; }
