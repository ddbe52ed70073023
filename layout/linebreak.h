// linebreak.h: breaking one line of a paragraph, the width beside frames, tab
// stops, field widths and line heights.
#pragma once
#include <cstdint>

#include "engine/records.h"

// The result of FormatOneLine when a break byte could not be inserted.
constexpr int32_t FORMAT_NO_MEMORY = 0x7FFFFFF0;

// Breaks the line starting at loc and fills its node; returns the measured
// width in format units. loc ends on the next line's first byte, or with a null
// paragraph when the paragraph ended.
// The most letters of a word the hyphenator is given, from a line's break place on.
constexpr int HYPH_WORD_LETTERS = 65;

int32_t FormatOneLine(Document *doc, Location *loc, Location *chain, int32_t *tabs, LineNode *node, uint16_t *stop,
                      int32_t *lineChange, uint16_t *pageBreak, uint16_t justified, uint16_t firstLine,
                      uint16_t *justifiable, MUNIT heightEstimate);
// Left offset and usable width of a line from the indents, the page's working
// margins and the frames of the line's page.
void GetHLineNode(Document *doc, const Location *loc, LineNode *node, int firstLine, MUNIT heightEstimate);

// A tab stop found by SearchTab.
struct FoundTab {
    MUNIT pos;
    uint16_t kind;   // 1 left, 2 right, 3 centre, 4 decimal
};
// The next tab stop after x (MUNIT from the left margin); 1 when it lies at or before limit.
int SearchTab(FoundTab *tab, MUNIT x, const ParaStyle *style, MUNIT distance, MUNIT limit);
struct ParaNumbers;
// The width of a field byte as its current text, in format units or screen pixels. With
// numbers, a number field takes its text from there, written there by the first one.
int32_t SpecCharLength(Document *doc, TFont *font, uint8_t byte, int formatUnits, Paragraph *para, uint16_t style,
                       ParaNumbers *numbers = nullptr);
// Stores a line's height and baseline in MUNIT from pixels, with the line spacing applied.
void SetLineNodeHeight(Document *doc, LineNode *node, const ParaStyle *style, int32_t height, int32_t depth);
