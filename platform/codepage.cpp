// codepage.cpp: the editor's code page against Unicode and UTF-8.
#include "platform/codepage.h"

namespace {

// The letters at 0xC0-0xFF; tools/codepages.py writes this table and the test checks it
// against recode byte by byte.
// begin generated letters: tools/codepages.py from recode KOI-8_CS2
const uint32_t kLetters[64] = {
    0x00E0, 0x00E1, 0x01CE, 0x010D, 0x010F, 0x011B, 0x0155, kNoCharacter,  // 0xC0: à á ǎ č ď ě ŕ ∅
    0x00FC, 0x00ED, 0x016F, 0x013A, 0x013E, 0x00F6, 0x0148, 0x00F3,  // 0xC8: ü í ů ĺ ľ ö ň ó
    0x00F4, 0x00E4, 0x0159, 0x0161, 0x0165, 0x00FA, 0x00EB, 0x00E9,  // 0xD0: ô ä ř š ť ú ë é
    0x0171, 0x00FD, 0x017E, kNoCharacter, kNoCharacter, 0x0151, 0x0117, 0x00DF,  // 0xD8: ű ý ž ∅ ∅ ő ė ß
    0x00C0, 0x00C1, 0x01CD, 0x010C, 0x010E, 0x011A, 0x0154, kNoCharacter,  // 0xE0: À Á Ǎ Č Ď Ě Ŕ ∅
    0x00DC, 0x00CD, 0x016E, 0x0139, 0x013D, 0x00D6, 0x0147, 0x00D3,  // 0xE8: Ü Í Ů Ĺ Ľ Ö Ň Ó
    0x00D4, 0x00C4, 0x0158, 0x0160, 0x0164, 0x00DA, 0x00CB, 0x00C9,  // 0xF0: Ô Ä Ř Š Ť Ú Ë É
    0x0170, 0x00DD, 0x017D, kNoCharacter, kNoCharacter, 0x0150, 0x0116, kNoCharacter,  // 0xF8: Ű Ý Ž ∅ ∅ Ő Ė ∅
};
// end generated letters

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
