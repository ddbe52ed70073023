// codepage.h: the editor's 8-bit code page against Unicode, for the host boundary.
// The code page: 0x00-0x7F ASCII; 0x80-0x9F no character; 0xA0-0xBF the Latin-1 symbols
// U+00A0..U+00BF; 0xC0-0xFF the accented letters, lower case at 0xC0-0xDF and upper case
// 0x20 higher, with a few positions that hold no letter.
#pragma once
#include <cstdint>
#include <string>

// What CodePageToUnicode answers for a byte that has no character (0x80-0x9F and the
// unused letter positions). It is no Unicode scalar value, so it never maps back.
constexpr uint32_t kNoCharacter = 0xFFFFFFFFu;

uint32_t CodePageToUnicode(uint8_t byte);
// The byte that holds code, or -1 when the code page has no such character.
int UnicodeToCodePage(uint32_t code);

// Conversions of whole texts. What has no counterpart becomes '?': a byte with no
// character, a character the code page lacks, and each byte of malformed UTF-8
// (truncated, overlong, a surrogate or beyond U+10FFFF). When unmapped is given it
// receives the number of such '?', so the caller can tell the user that text was lost.
std::string CodePageToUtf8(const char *bytes, int *unmapped = nullptr);
std::string Utf8ToCodePage(const std::string &utf8, int *unmapped = nullptr);
