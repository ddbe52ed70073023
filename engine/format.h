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
// Reformats from the start of the line before the location (a change of widths).
int ReformatFromLineBefore(Document *doc, const Location *loc);
