// codepages.h: translating text between the editor's code page and the other Czech code
// pages, through the tables of the main message table (3001 + n export, 3017 + n import,
// 3040 into the speller's code page). Code pages by number: 0 Kamenický, 1 KOI8 (the
// editor's own), 2 Latin 2, 3 Windows EE, 4 Mac CE, 5 E2, 6 PBX, 7 KOI8 PgS; 8 in the
// preferences means ask each time.
#pragma once
#include <cstdint>

struct Document;

constexpr int CODEPAGE_KOI8 = 1, CODEPAGE_ASK = 8, CODEPAGES = 8;

// Translates length bytes of buffer in place: import from codePage into the editor's code
// page, or export from it. Bytes below the table's range are kept (mode 0) or blanked by
// mode: 1 blanks 0x80..0x9F; 2 also control bytes but tab and line feed; 3 every control
// byte; 4 turns 0x80..0x83 and 1..4 into the page number, date, time and page count fields
// and blanks the rest but tab. A negative mode exports through the speller's table with
// mode 0. A code page outside 0..7 has no table.
void PrevodMeziKody(uint8_t *buffer, int32_t length, int codePage, int import, int mode);
// The code page of an import (import set) or an export: the preferences' one, or, when
// they say ask, the user's choice in a question on the document's window.
int SelectCodePage(Document *doc, int import);
