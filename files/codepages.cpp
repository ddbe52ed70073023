// Code-page translation through the message tables, and the choice of a code page.
#include "files/codepages.h"

#include <cstring>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "files/filehooks.h"

namespace {

// The fields the mode-4 import makes of 0x80..0x83 and of 1..4: page number, date, time,
// page count.
constexpr uint8_t kFieldBytes[4] = {24, 22, 23, 25};

}  // namespace

void PrevodMeziKody(uint8_t *buffer, int32_t length, int codePage, int import, int mode)
{
    // 1. The table and its base.
    const bool speller = mode < 0;
    const int base = import && !speller ? 0x80 : 0xA0;
    const char *table = "";
    if (speller) table = GS(3040), mode = 0;
    else if (codePage >= 0 && codePage < CODEPAGES) table = GS((import ? 3017 : 3001) + uint32_t(codePage));
    // 2. A table shorter than its range translates nothing.
    const int threshold = std::strlen(table) >= size_t(256 - base) ? base : 256;
    // 3. Each byte: through the table at or above the threshold, else as the mode says.
    if (mode == 0 && threshold == 256) return;
    for (int32_t i = 0; i < length; i++) {
        uint8_t &b = buffer[i];
        if (b >= threshold) {
            b = uint8_t(table[b - threshold]);
            continue;
        }
        switch (mode) {
        case 1:
        case 2:
        case 3:
            if (b >= 0x80 && b <= 0x9F) b = ' ';
            else if (mode == 2 && b < 32 && b != 9 && b != 10) b = ' ';
            else if (mode == 3 && b < 32) b = ' ';
            break;
        case 4:
            if (b >= 0x80 && b <= 0x83) b = kFieldBytes[b - 0x80];
            else if (b >= 0x80 && b <= 0x9F) b = ' ';
            else if (b >= 1 && b <= 4) b = kFieldBytes[b - 1];
            else if (b < 32 && b != 9) b = ' ';
            break;
        default:
            break;
        }
    }
}

int SelectCodePage(Document *doc, int import)
{
    const uint32_t setting = import ? Prefs.file.ImportCodePage : Prefs.file.ExportCodePage;
    if (setting < CODEPAGES) return int(setting);
    // Ask: the button's number picks its code page from message 2159 (its last byte for
    // the rightmost button, which the requester numbers 0).
    const int button = FileQuestion(doc, GS(2125), GS(import ? 2126 : 2127), GS(2128));
    const char *pages = GS(2159);
    const int count = int(std::strlen(pages));
    if (count == 0) return CODEPAGE_KOI8;
    const int k = button > 0 && button <= count ? button : count;
    const int page = uint8_t(pages[k - 1]) - 1;
    return page >= 0 && page < CODEPAGES ? page : CODEPAGE_KOI8;
}
