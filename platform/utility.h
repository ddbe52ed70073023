// utility.h: comparisons of texts in the editor's code page.
#pragma once
#include <cstddef>

// Compares two zero-terminated texts ignoring letter case: the ASCII letters and the
// accented letters (upper case at 0xE0-0xFF, lower case 0x20 below), so "ČEŠTINA" and
// "čeština" are equal. Returns less than, equal to or greater than 0 as a sorts before,
// with or after b; bytes compare unsigned. A null text sorts before every text.
int Stricmp(const char *a, const char *b);
// The same over at most n bytes.
int Strnicmp(const char *a, const char *b, size_t n);
