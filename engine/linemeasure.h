// linemeasure.h: the vertical spacing of lines and paragraphs.
#pragma once
#include "engine/records.h"

// The space above a line in MUNIT; with addHeight plus the line's height.
MUNIT GetFirstLineHeight(const ParaStyle *style, const LineNode *line, int firstOfParagraph, int addHeight);
// The space below a line in MUNIT; with addHeight plus the line's height.
MUNIT GetLastLineHeight(const ParaStyle *style, const LineNode *line, int lastOfParagraph, int addHeight);
