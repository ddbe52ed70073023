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
    uintptr_t ti_Data;          // a number, or a pointer where the tag takes one
};
enum : uint32_t { TAG_DONE = 0, TAG_USER = 0x80000000u };
// The first item of the tag in the list (null: none), and its data or defaultValue.
const TagItem *FindTagItem(uint32_t tag, const TagItem *tags);
uintptr_t GetTagData(uint32_t tag, uintptr_t defaultValue, const TagItem *tags);
