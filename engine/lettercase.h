// lettercase.h: letter case in the editor's code page. The accented letters lie at
// 192-255, the two cases differing in bit 0x20; which case carries the bit is the
// preference CzechCaseRule (set: upper case at 224-255).
#pragma once
#include <cstdint>

// The byte in upper case; a byte that is no letter comes back unchanged.
uint8_t LetterUpperCase(uint8_t c);
// The byte in lower case; a byte that is no letter comes back unchanged.
uint8_t LetterLowerCase(uint8_t c);
// The byte in the other case; a byte that is no letter comes back unchanged.
uint8_t LetterChangeCase(uint8_t c);
// Upper-cases the ASCII letters of a zero-terminated text in place; returns it.
char *strupper(char *text);
