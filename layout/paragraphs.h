// paragraphs.h: splitting and joining paragraphs, and deleting between locations.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Ends the paragraph in front of the location's byte. 1, or 0 when memory ran out.
int SplitParagraph(Document *doc, Location *loc, Page *firstPage, int pageBreak, int reformat, int cursor);
// Appends the next paragraph to the given one.
void JoinTwoParagraphs(Document *doc, Paragraph *para, Page *firstPage, Page *stopPage, Location *chain);
// Deletes from the start location's byte to the end location's byte, both
// included; 1 when text went, 0 when nothing was deleted.
int DeleteDataLoc(Document *doc, Location *start, Location *end, int reformat, int redraw, int option);
// 1 when a frame on a page or a spare page is anchored to the paragraph.
int TestParaRelFrames(Document *doc, Paragraph *para);
