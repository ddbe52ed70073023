// fields.h: the texts of the field bytes (paragraph numbers, date, time, page
// number, page count) and the numerals they are written with.
//
// Every field text is at most 49 characters; a date or time that would be longer
// is refused and the field shows nothing. Roman numerals are written up to 3999
// and letters up to 18278 (zzz); larger numbers are written in decimal, and 0 as
// an empty text in both.
//
// Numbering restarts (NumberFormat.restart): 0 after a paragraph of any other
// named style, and after one without a named style, which counts as the parent;
// -1 never; n >= 1 after each paragraph of the named style restartStyle points
// at, which is the parent level (restartStyle null, a number not resolved to a
// style, counts as 0).
#pragma once
#include <cstdint>

#include "engine/records.h"

constexpr int FIELD_TEXT_BYTES = 50;        // 49 characters and the zero
constexpr int NUMBERING_TEXT_BYTES = 101;   // 100 characters and the zero

enum { FIELD_DATE, FIELD_TIME, FIELD_PAGE, FIELD_PAGECOUNT };   // rows of Document.fieldTexts

// The numbering text buffer: the result of ComplexParaNumbering.
extern char NumberingText[NUMBERING_TEXT_BYTES];

// Takes the clock reading the document's date and time fields show until the
// next one. Every formatting pass takes one (a print job will too), so that a
// field measures and draws as the same text within it.
void NewFieldClock(Document *doc);
// Writes the date (time 0) or time (1) of the document's clock reading into its
// date or time field text, in the format the item formats choose, and returns it.
char *ConvertTimeDate(Document *doc, int time);
// Writes the current page number (count 0) or the page count (1) into the page
// number or page count field text in the document's page-number style, and
// returns it. While a header or footer is drawn, the body's page is counted.
char *ConvertPageNumber(Document *doc, int count);

// n as a lower-case roman numeral, into buffer (FIELD_TEXT_BYTES); returns buffer.
char *cisla_rimska(uint32_t n, char *buffer);
// n in lower-case letters (1 a ... 26 z, 27 aa ... 702 zz, 703 aaa), into buffer
// (FIELD_TEXT_BYTES); returns buffer.
char *cisla_pismena(uint32_t n, char *buffer);

// 1 when both paragraphs have the same named style and equal formats: their styles
// equal apart from the default font run, with borders both off or equal.
int StejnePara(const Paragraph *a, const Paragraph *b);
// Writes the paragraph's number at its own level (prefix, number, suffix) into text
// (FIELD_TEXT_BYTES) and returns the paragraph of the parent level that ended the
// count, or null.
Paragraph *ParagraphNumbering(Document *doc, Paragraph *para, char *text);
// The numbering text buffer filled with the paragraph's own number or, with
// ownLevelOnly 0, with the numbers of the paragraph and all its parents, outermost
// first; a parent's number that would pass 100 characters ends it there.
char *ComplexParaNumbering(Document *doc, Paragraph *para, int ownLevelOnly);
// A non-zero digest of the paragraph's numbering texts (its own level and the
// whole hierarchy), which changes whenever either text does.
uint32_t NumberingStamp(Document *doc, Paragraph *para);
// Both numbering texts of a paragraph and their stamp, from one walk of its levels: what
// its number fields show while nothing before it changes.
struct ParaNumbers {
    char own[FIELD_TEXT_BYTES];      // as ComplexParaNumbering with ownLevelOnly 1
    char all[NUMBERING_TEXT_BYTES];  // with ownLevelOnly 0
    uint32_t stamp;                  // NumberingStamp; 0 while not yet written
};
void GetParaNumbers(Document *doc, Paragraph *para, ParaNumbers *numbers);
