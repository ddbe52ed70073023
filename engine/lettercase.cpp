// lettercase.cpp: letter case of the editor's code page.
#include "engine/lettercase.h"

#include "engine/prefs.h"

namespace {

// Case is changed through bit 0x20 alone, without a table, and the preference is read on each
// call.
bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLetter(uint8_t c) { return IsAsciiLetter(c) || c >= 192; }
bool UpperCarriesBit() { return Prefs.general.CzechCaseRule != 0; }

}  // namespace

uint8_t LetterUpperCase(uint8_t c)
{
    if (!IsLetter(c)) return c;
    // With the rule set, 0xC1 becomes 0xE1 here, while 'a' (0x61) goes on to the next line and
    // becomes 0x41.
    if (c > 160 && UpperCarriesBit()) return c | 0x20;
    return c & ~0x20;
}

uint8_t LetterLowerCase(uint8_t c)
{
    if (!IsLetter(c)) return c;
    if (c > 160 && UpperCarriesBit()) return c & ~0x20;
    return c | 0x20;
}

uint8_t LetterChangeCase(uint8_t c)
{
    if (IsAsciiLetter(c) || c > 191) return c ^ 0x20;
    return c;
}

char *strupper(char *text)
{
    for (char *s = text; *s; s++)
        if (*s >= 'a' && *s <= 'z') *s -= 32;
    return text;
}
