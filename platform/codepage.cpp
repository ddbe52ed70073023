// codepage.cpp: the editor's code page against Unicode and UTF-8.
#include "platform/codepage.h"

namespace {

// The letters at 0xC0-0xFF, kLetters[64]: the build writes the table from recode with
// tools/codepages.py, and the test checks it against recode byte by byte.
#include "codepage_letters.inc"


void PutUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Reads one UTF-8 character at text[at]; returns its length, or 0 when the bytes there are
// malformed (a stray continuation byte, a truncated or overlong sequence, a surrogate, or a
// value beyond U+10FFFF).
size_t GetUtf8(const std::string &text, size_t at, uint32_t &code)
{
    const auto lead = uint8_t(text[at]);
    size_t length;
    uint32_t least;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; i++) {
        const auto next = uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

uint32_t CodePageToUnicode(uint8_t byte)
{
    if (byte < 0x80) return byte;
    if (byte < 0xA0) return kNoCharacter;
    if (byte < 0xC0) return byte;   // the Latin-1 symbols keep their values
    return kLetters[byte - 0xC0];
}

int UnicodeToCodePage(uint32_t code)
{
    // ASCII and the Latin-1 symbols are their own bytes; only the letters are looked for
    // (start-up converts every built-in text through here).
    if (code < 0x80 || (code >= 0xA0 && code < 0xC0)) return int(code);
    if (code == kNoCharacter) return -1;
    for (int byte = 0xC0; byte < 256; byte++)
        if (kLetters[byte - 0xC0] == code) return byte;
    return -1;
}

std::string CodePageToUtf8(const char *bytes, int *unmapped)
{
    std::string out;
    int lost = 0;
    for (const char *p = bytes; *p; p++) {
        const uint32_t code = CodePageToUnicode(uint8_t(*p));
        if (code == kNoCharacter) {
            out += '?';
            lost++;
        } else {
            PutUtf8(out, code);
        }
    }
    if (unmapped) *unmapped = lost;
    return out;
}

std::string Utf8ToCodePage(const std::string &utf8, int *unmapped)
{
    std::string out;
    int lost = 0;
    for (size_t at = 0; at < utf8.size();) {
        uint32_t code = 0;
        const size_t length = GetUtf8(utf8, at, code);
        const int byte = length ? UnicodeToCodePage(code) : -1;
        if (byte < 0) {
            out += '?';
            lost++;
        } else {
            out += char(byte);
        }
        at += length ? length : 1;   // a malformed byte is passed over on its own
    }
    if (unmapped) *unmapped = lost;
    return out;
}
