// diskfont on Linux: fonts by name from their faces, at any height and aspect.
#include "platform/diskfont.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fontface.h"
#include "platform/utility.h"

namespace {

// A tag list may be long, but not endless.
constexpr int kMaxTags = 64;
// Widths scale by at most this much either way against heights.
constexpr uint32_t kMaxAspect = 16;

// The name as a message can show it: printable ASCII kept, every other byte '?'.
std::string Shown(const char *name)
{
    std::string s;
    for (const char *p = name; *p && s.size() < 80; p++) s += *p >= 0x20 && *p < 0x7F ? *p : '?';
    return s;
}

TextFont *Open(const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY)
{
    // 1. A name, never a path; a height a font can have. No name at all is no font.
    if (!name || !*name) return nullptr;
    if (!ValidFontName(name)) {
        std::fprintf(stderr, "Font name \"%s\" refused: a font is named by a plain name, never by a path\n",
                     Shown(name).c_str());
        return nullptr;
    }
    if (height == 0 || height > kMaxFontHeight) return nullptr;
    if (aspectX == 0 || aspectY == 0 || aspectX > kMaxAspect * aspectY || aspectY > kMaxAspect * aspectX)
        return nullptr;

    // 2. From memory when it is there, topaz 8 being the ROM font; else from its faces.
    TextFont *f = FindFont(name, height, aspectX, aspectY);
    if (!f && height == 8 && aspectX == aspectY && Stricmp(name, "topaz.font") == 0) f = RomFont();
    if (!f) f = LoadFont(name, height, aspectX, aspectY, FPF_DISKFONT);
    if (f) f->accessors++;
    return f;
}

}  // namespace

bool ValidFontName(const char *name)
{
    if (!name) return false;
    size_t n = std::strlen(name);
    if (n == 0 || n > 255 || std::strstr(name, "..")) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == ':') return false;
    }
    return true;
}

TextFont *OpenDiskFont(const TextAttr *attr)
{
    return attr ? Open(attr->name, attr->ysize, 1, 1) : nullptr;
}

TextFont *OpenDiskFont(const TTextAttr *attr)
{
    if (!attr) return nullptr;
    uint32_t x = 1, y = 1;
    if (attr->style & FSF_TAGGED) {
        int n = 0;
        for (const TagItem *t = attr->tags; t && t->ti_Tag != TAG_DONE && n < kMaxTags; t++, n++)
            if (t->ti_Tag == TA_DeviceDPI) {
                x = t->ti_Data >> 16;
                y = t->ti_Data & 0xFFFF;
            }
    }
    return Open(attr->name, attr->ysize, x, y);
}
