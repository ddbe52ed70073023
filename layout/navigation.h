// navigation.h: moving a location through the text by characters, lines and
// words with every field in step, building a complete location from a raw
// position, a line node or a window point, and the letter case of the block.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Forward by count characters, or with count 0 to the line's end byte. Without
// crossLines the move stops on the line's end byte; with it a line end is
// stepped over onto the next line (paragraph, page and y values following).
// 1, or 0 when the text's end (or a missing line, paragraph or page) stopped it.
int GetNextPos(Document *doc, Location *loc, int crossLines, uint32_t count);
// Backward by count characters, or with count 0 to the line's first byte.
// Without crossLines it stops on the line's first byte; with it the move steps
// onto the previous line's end byte. 0 when the text's start stopped a crossing move.
int GetPrevPos(Document *doc, Location *loc, int crossLines, uint32_t count);

// A location on a paragraph's first byte, with its line, run, the page given and y values from the paragraph's top.
void ParagraphStart(const Document *doc, Location *loc, Paragraph *para, Page *page);

// To the start of the next word, with endOfWord to the end of the current one,
// with sentence to the start of the next sentence. Separators are space and tab,
// or with allSeparators every byte SEPARATOR names. With a null loc it works on
// the bare position (block, offset) inside para and writes the result back.
// 0 only when the text ended first.
int GetNextWord(Document *doc, Location *loc, Paragraph *para, MemoryBlock **block, uint32_t *offset, int sentence,
                int allSeparators, int endOfWord);
// To the start of the current or previous word (or sentence); from a
// paragraph's first byte the search goes on in the paragraph before. 0 when
// the location was at the text's start.
int GetPrevWord(Document *doc, Location *loc, Paragraph *para, MemoryBlock **block, uint32_t *offset, int sentence,
                int allSeparators);

// The page whose first line is the paragraph's first, walking back from a page
// of the paragraph or of the one after it.
Page *PageOfParaStart(const Paragraph *para, Page *from);
// Fills a complete location for a raw position; the hints (null: the first)
// are where the search for its paragraph and page starts. 0 when no paragraph
// or page holds the position.
int BlockToLocation(Document *doc, Location *loc, MemoryBlock *block, uint32_t offset, Paragraph *paraHint,
                    Page *pageHint);
// Fills a location for the first byte of a line node. 0 when the line is not found.
int LineToLocation(Document *doc, Location *loc, LineNode *line, Paragraph *paraHint, Page *pageHint);
// The location at a window point: 1, or 0 when the point lies outside the view
// (unless noRangeCheck) or no line lies there. With keepLine the line is loc's;
// with reuseMeasure the last line's measure is used again when it is the same line.
int CoordsToLocation(Document *doc, Location *loc, int16_t x, int16_t y, int reuseMeasure, int keepLine,
                     int noRangeCheck);

// Letter case of the marked block by command code: CMD_CASE_LOWER, _UPPER,
// _CHANGE (toggled) or _CAPITAL (words capitalised); nothing without a marked block.
void ChangeBlockCase(Document *doc, uint32_t code);
