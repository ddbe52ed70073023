// rtf.h: reading Rich Text Format files into a new document, and the font-name import
// tables that map the font names other programs write to the fonts we have.
#pragma once
#include <cstdint>

#include "engine/settings.h"

struct Document;

// Letters a control word may have; a longer word is skipped as one not understood.
constexpr int RTF_WORD_LETTERS = 31;

// Reads the document's file (drawer and name) as RTF into the document, freshly built.
// 1 when it was read, else 0 after its message; with closeOnFailure the document is then
// closed (the caller must not use it any more).
int LoadDiskRTF(Document *doc, int closeOnFailure);

// Scans a control word after its backslash, from text up to end: up to 31 letters, then an
// optional "-" and digits (the parameter, held to 32 bits). word (32 bytes) receives the
// letters, or stays empty for a word of more than 31 letters, which is still consumed with
// its parameter so that a reader moves past it. Returns the bytes consumed (a delimiting
// space is left to the caller); *paramLength is the count of digits, 0 for none.
int Nacti_dalsi_prikaz(const char *text, const char *end, char *word, int32_t *param, int *paramLength);

// A font import table loaded whole, every line feed, carriage return and comma turned into
// a zero byte, with 16 zero bytes behind; null when it cannot be read or is 32768 bytes or
// larger. Nothing is shown.
char *Nacti_tabulku_fontu(const char *path, int32_t *size);
// The target name of a font name (source names compared without regard to case, a source
// beginning with "*" matching any name), or null when the table maps it to nothing.
const char *Konverze_fontu(const char *name, const char *table, int32_t size);
void Uvolni_tabulku_fontu(char *table, int32_t size);

// Twips to MUNIT: 0 below 0 or above 99420.
MUNIT Prepocti_TWIPStoMUNIT(int32_t twips);
// A font size scaled by the size factor of the file preferences: multiplied (divide 0)
// or divided, to the nearest whole number, halves upward.
int32_t Prepocti_velikost_fontu(int32_t size, int divide);
