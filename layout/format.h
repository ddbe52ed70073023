// format.h: reformatting and pagination, and the working layout of a page.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Makes the page current and returns its working layout: the document's layout
// with left and right margins exchanged on alternate pages when mirrored. Page 0
// returns the working layout unchanged.
PageLayout *ConvertLayout(Document *doc, uint32_t page);

// Flags of FormatLines, in argument order.
struct FormatFlags {
    uint16_t drawAsYouGo, wholeText, breakLines, positionsChange, previousMayChange;
    uint32_t count;
    uint16_t tidyRuns, throughBlock, busy, collect, flowCheckOff;
};
// Breaks and paginates from the start location on; 1, or 0 when memory ran out.
int FormatLines(Document *doc, Location *start, const FormatFlags &flags);
// Places the pages a typing pass left waiting (the document's deferAfterPage lets a
// pass stop past the view): up to pages more pages, all when 0. 1, or 0 when memory ran out.
int PlaceWaitingPages(Document *doc, uint32_t pages);
// Breaks and paginates the whole text from its first line (flags 2, 3 and 4).
int FormatWholeText(Document *doc);
// Reformats from the start of the line before the location (a change of widths);
// with throughBlock every line up to the marked block's end is broken again.
int ReformatFromLineBefore(Document *doc, const Location *loc, int throughBlock = 0);

// Where reformatting after an edit at the cursor starts: the start of the line
// where the cursor's word begins, or the start of the line before it. With testOnly, 0 where the line before is needed.
int GetFirstFormatLine(Document *doc, Location *out, int noScan, int testOnly);
// The start of the line before the one where the location's word begins (of
// that line itself when it is the text's first): where reformatting starts
// when a word may move back or hyphenate anew.
void LineBeforeStart(Document *doc, const Location *loc, Location *out);
// Moves a location line by line, forward or backward within its page, until its
// line holds page y (from its space above to its space below) or y was passed;
// it stops at the page's first or last line.
void GetLineOnHPos(Document *doc, Location *loc, MUNIT y, int unused, int forward);
// Makes either location the page's first or last line (node, paragraph, y).
void LocationToPage(Page *page, const Location *first, const Location *last);
// The y from the paragraph's top of every line after the location's in its
// paragraph, ended by -1 (at most VERT_OFFSETS - 1 of them).
constexpr int VERT_OFFSETS = 36;
int32_t *GetVertPosOfLines(Document *doc, const Location *loc, int *count);
// The last page with a frame that text flows around, and its lowest flowing frame's bottom.
Page *FindLastTextFlow(Document *doc, MUNIT *bottom);
// 1 when the position lies past all text flow.
int testtextflows(const Page *flowPage, MUNIT flowBottom, const Page *page, MUNIT y, const Paragraph *para);
