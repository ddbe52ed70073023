// utility on Linux: case-blind comparison in the editor's code page.
#include "platform/utility.h"

#include "platform/codepage.h"

namespace {

// The lower-case form of a byte: ASCII upper-case letters and the upper-case accented
// letters that have a lower-case partner; every other byte stays.
unsigned Fold(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xE0 && CodePageToUnicode(c) != kNoCharacter && CodePageToUnicode(c - 0x20) != kNoCharacter)
        return c - 0x20;
    return c;
}

}  // namespace

int Strnicmp(const char *a, const char *b, size_t n)
{
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    for (size_t i = 0; i < n; i++) {
        unsigned ca = Fold(static_cast<unsigned char>(a[i]));
        unsigned cb = Fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) break;
    }
    return 0;
}

int Stricmp(const char *a, const char *b)
{
    return Strnicmp(a, b, static_cast<size_t>(-1));
}

const TagItem *FindTagItem(uint32_t tag, const TagItem *tags)
{
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == tag) return t;
    return nullptr;
}

uintptr_t GetTagData(uint32_t tag, uintptr_t defaultValue, const TagItem *tags)
{
    const TagItem *t = FindTagItem(tag, tags);
    return t ? t->ti_Data : defaultValue;
}
