// Vertical spacing: borders, space before and after, and extra leading.
#include "engine/linemeasure.h"

namespace {

// Space before or after: 1 to 4 are that many line heights, larger values MUNIT.
MUNIT ParagraphSpace(uint16_t space, const LineNode *line)
{
    return space >= 1 && space <= 4 ? space * line->height : space;
}

// The border distance, and the line's width at that edge (half points).
MUNIT BorderSpace(const ParaStyle *s, int16_t edgeLine)
{
    if (!(s->borderFlags & BORDER_ON)) return 0;
    MUNIT space = s->borderDistance > 0 ? MUNIT(s->borderDistance) : 0;
    bool anyLine = s->border[0] != -1 || s->border[1] != -1;
    if ((s->borderFlags & BORDER_DISTLINES) && !anyLine) space = 0;
    if (edgeLine != -1) space += MUNIT(edgeLine) * 150;
    return space;
}

}  // namespace

MUNIT GetFirstLineHeight(const ParaStyle *style, const LineNode *line, int firstOfParagraph, int addHeight)
{
    MUNIT h = 0;
    if (firstOfParagraph) h += BorderSpace(style, style->border[0]) + ParagraphSpace(style->spaceBefore, line);
    h += style->leading;
    if (addHeight) h += line->height;
    return h;
}

MUNIT GetLastLineHeight(const ParaStyle *style, const LineNode *line, int lastOfParagraph, int addHeight)
{
    MUNIT h = 0;
    if (lastOfParagraph) h += BorderSpace(style, style->border[1]) + ParagraphSpace(style->spaceAfter, line);
    if (addHeight) h += line->height;
    return h;
}
