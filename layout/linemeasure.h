// linemeasure.h: measuring a broken line again, and the vertical spacing of
// lines and paragraphs.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Results of the last line broken or measured, read right after measuring:
// the tab gaps in format units ended by -1, and the stretchable spaces.
constexpr int LINETABS = 257;
extern int32_t linetabs[LINETABS];
extern int32_t numspaces_inline;

// The line's width in format units. With stopX 0 the whole line is measured
// and its tab gaps go to tabs (ended by -1). With stopX > 0 it is a hit test:
// loc moves to the byte at which the width reaches stopX, or to the line's end,
// and the width so far is returned; extraPerSpace and extraRemainder are the
// justification stretch of a justified line.
int32_t LineLength(Document *doc, Location *loc, int32_t *tabs, int justified, int32_t stopX,
                   int32_t extraPerSpace, int32_t extraRemainder);
// The next run after run that differs in font, vertical position or capitals;
// null at the end or for a null run.
TextStyle *NextFontStyle(TextStyle *run);
// 1 when both locations address the same byte, else 0.
int EquivLocations(const Location *a, const Location *b);

// The space above a line in MUNIT; with addHeight plus the line's height.
MUNIT GetFirstLineHeight(const ParaStyle *style, const LineNode *line, int firstOfParagraph, int addHeight);
// The space below a line in MUNIT; with addHeight plus the line's height.
MUNIT GetLastLineHeight(const ParaStyle *style, const LineNode *line, int lastOfParagraph, int addHeight);
