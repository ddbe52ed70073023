// utility.h: comparisons of texts in the editor's code page, and tag lists.
#pragma once
#include <cstddef>
#include <cstdint>

// Compares two zero-terminated texts ignoring letter case: the ASCII letters and the
// accented letters (upper case at 0xE0-0xFF, lower case 0x20 below), so "ČEŠTINA" and
// "čeština" are equal. Returns less than, equal to or greater than 0 as a sorts before,
// with or after b; bytes compare unsigned. A null text sorts before every text.
int Stricmp(const char *a, const char *b);
// The same over at most n bytes.
int Strnicmp(const char *a, const char *b, size_t n);

// Tag lists: pairs of tag and value, ended by TAG_DONE.
struct TagItem {
    uint32_t ti_Tag;
    uint32_t ti_Data;
};
enum : uint32_t { TAG_DONE = 0, TAG_USER = 0x80000000u };
