// Measuring a broken line again (width, tab gaps, stretchable spaces and the
// byte under a point), and the vertical spacing: borders, space before and
// after, and extra leading.
#include <algorithm>
#include <cstring>

#include "layout/linemeasure.h"

#include "engine/textstore.h"
#include "layout/fields.h"
#include "layout/fonts.h"
#include "layout/linebreak.h"
#include "layout/units.h"

int32_t linetabs[LINETABS] = {-1};
int32_t numspaces_inline;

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

// The run that ends the measuring group starting at run: in a hit test every
// run is a group of its own, otherwise runs measure together until one differs
// in font, vertical position or capitals.
TextStyle *GroupEnd(TextStyle *run, bool hitTest)
{
    if (!run) return nullptr;
    return hitTest ? run->next : NextFontStyle(run);
}

// A tab gap that following text consumes, for right, centre and decimal stops.
struct Consumer {
    uint16_t kind = 0;         // 0 none, else the stop's kind
    int32_t *gap = nullptr;    // the gap's table entry (or a spare when the table is full)
};

// The line walk's state: the width so far and what it still has to settle.
struct LineWalk {
    TFont *font = nullptr;     // measuring font of the current group
    uint16_t bits = 0;         // style bits of the current group
    int32_t width = 0;
    int32_t spaces = 0;        // stretchable spaces
    int32_t pendingWidth = 0;  // spaces waiting for a word to follow
    int32_t pendingCount = 0;
    const uint8_t *segment = nullptr;
    int32_t segmentLength = 0;
    Consumer consume;

    // Adds a width of text; behind a right, centre or decimal stop the gap
    // gives way to it, a centre stop by half.
    void Add(int32_t w)
    {
        width += w;
        if (!consume.kind || !consume.gap) return;
        int32_t take = std::min(consume.kind == 3 ? w / 2 : w, *consume.gap);
        if (take <= 0) return;
        *consume.gap -= take;
        width -= take;
    }
    void FlushSegment()
    {
        if (segmentLength > 0) Add(TFontFormatLength(font, segment, segmentLength, bits));
        segment = nullptr;
        segmentLength = 0;
    }
    // Spaces followed by more of the line are measured after all; they
    // stretch only when text follows them.
    void SettleSpaces(bool beforeText)
    {
        if (!pendingCount) return;
        Add(pendingWidth);
        if (beforeText) spaces += pendingCount;
        pendingWidth = pendingCount = 0;
    }
};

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

TextStyle *NextFontStyle(TextStyle *run)
{
    if (!run) return nullptr;
    for (TextStyle *r = run->next; r; r = r->next)
        if (r->font != run->font || r->position != run->position ||
            ((r->softStyle ^ run->softStyle) & FS_ALLCAPS))
            return r;
    return nullptr;
}

int EquivLocations(const Location *a, const Location *b)
{
    return a->block == b->block && a->offset == b->offset ? 1 : 0;
}

int32_t LineLength(Document *doc, Location *loc, int32_t *tabs, int justified, int32_t stopX,
                   int32_t extraPerSpace, int32_t extraRemainder)
{
    if (!tabs) tabs = linetabs;
    const bool hitTest = stopX > 0;
    LineNode *line = loc->line;
    Paragraph *para = loc->para;

    // 1. Page fields measure as the line's page, unless a header or footer is drawn.
    if (!doc->fmt.drawingHF && loc->page) doc->currentPage = loc->page->number;

    // 2. A line that is only its end byte is empty.
    if (ENDLINE(ByteAt(loc))) {
        if (hitTest) return 0;
        numspaces_inline = 0;
        tabs[0] = -1;
        if (line && line->measuredWidth == -1) line->measuredWidth = 0;
        return 0;
    }

    // 3. A line without tabs and fields answers from its node, except in hit tests
    // and while printing.
    if (!hitTest && !doc->print.printing && line && line->measuredWidth != -1) {
        numspaces_inline = line->stretchSpaces;
        tabs[0] = -1;
        return line->measuredWidth;
    }

    // 4. Walk the bytes to the line's end.
    const ParaStyle *style = para->style;
    const bool lastLine = line == para->lastLine;
    const uint8_t decimal = doc->tabs.decimalPoint == 1 ? '.' : ',';
    const MUNIT leftOffset = line ? line->leftOffset : 0;
    const MUNIT usable = line ? line->usableWidth : 0;
    const int32_t usableUnits = UPLength100(doc, usable, 1);
    LineWalk w;
    Location at = *loc;
    if (!at.run) at.run = para->firstRun;
    TextStyle *groupRun = at.run;
    TextStyle *groupEnd = GroupEnd(groupRun, hitTest);
    w.font = groupRun ? GetStyleFont(doc, groupRun) : nullptr;
    w.bits = groupRun ? groupRun->softStyle : 0;
    int ntabs = 0;                 // gaps written, or read in a hit test
    int32_t spareGap = 0;          // where gaps beyond the table's end are settled
    bool anyTab = false, anyField = false;   // either makes the width one to measure afresh
    int32_t remainder = extraRemainder;

    // A hit test stops at the byte whose measure reaches the point.
    auto reached = [&]() {
        if (!hitTest || stopX > w.width) return false;
        loc->block = at.block;
        loc->offset = at.offset;
        loc->run = at.run;
        loc->index = at.index;
        return true;
    };

    ParaNumbers numbers;   // walked for the line's first number field only
    numbers.stamp = 0;
    while (at.index < para->length) {
        // The location's run, and the measuring group, follow the index; the
        // end byte keeps the group of the text before it.
        while (at.run && at.run->next && at.run->next->start <= at.index) at.run = at.run->next;
        const uint8_t c = ByteAt(&at);
        if (ENDLINE(c)) break;
        if (groupEnd && groupEnd->start <= at.index) {
            w.FlushSegment();
            groupRun = at.run;
            groupEnd = GroupEnd(groupRun, hitTest);
            w.font = GetStyleFont(doc, groupRun);
            w.bits = groupRun->softStyle;
        }

        if (c == CH_SPACE) {
            w.FlushSegment();
            const int32_t sw = TFontFormatLength(w.font, &c, 1, w.bits);
            if (hitTest) {
                // Justified: the spaces after the last tab take the stretch, the
                // first ones of them one unit more.
                int32_t extra = 0;
                const bool afterLastTab = ntabs >= LINETABS || tabs[ntabs] == -1;
                if (justified && !lastLine && afterLastTab) {
                    extra = extraPerSpace;
                    if (remainder > 0) {
                        extra++;
                        remainder--;
                    }
                }
                w.width += sw + extra;
                w.spaces++;
                if (reached()) return w.width;
            } else {
                w.pendingWidth += sw;
                w.pendingCount++;
            }
        } else if (c == CH_TAB) {
            w.FlushSegment();
            w.SettleSpaces(false);
            w.consume = {};
            anyTab = true;
            if (hitTest) {
                // The gaps of the last full measure already hold what the text consumed.
                if (ntabs < LINETABS && tabs[ntabs] != -1) w.width += std::max<int32_t>(tabs[ntabs++], 0);
                if (reached()) return w.width;
            } else {
                const MUNIT x = PULength100(doc, int16_t(std::min<int32_t>(w.width + 1, INT16_MAX)), 1) + leftOffset;
                FoundTab stop{};
                const int found = SearchTab(&stop, x, style, doc->tabs.distance, leftOffset + usable);
                int32_t gap = found ? UPLength100(doc, stop.pos - leftOffset, 1) - w.width : usableUnits - w.width;
                gap = std::max<int32_t>(gap, 0);
                int32_t *entry = ntabs < LINETABS - 1 ? &tabs[ntabs++] : &spareGap;
                *entry = gap;
                w.width += gap;
                if (justified) w.spaces = 0;
                const uint16_t kind = found ? stop.kind : 1;
                if (kind == 2 || kind == 3 || kind == 4) w.consume = {kind, entry};
            }
        } else if (c < 32) {
            // Fields take the width of their current text; other control bytes none.
            w.FlushSegment();
            w.SettleSpaces(false);
            const int32_t fw = SpecCharLength(doc, w.font, c, 1, para, w.bits, &numbers);
            anyField |= SPECIALCHAR(c) != 0;
            if (hitTest) {
                w.width += fw;
                if (reached()) return w.width;
            } else {
                w.Add(fw);
            }
        } else {
            w.SettleSpaces(true);
            if (w.consume.kind == 4 && c == decimal) {
                // The separator and what follows extend to the right of the stop.
                w.FlushSegment();
                w.consume = {};
            }
            if (hitTest) {
                w.width += TFontFormatLength(w.font, &c, 1, w.bits);
                if (reached()) return w.width;
            } else {
                if (!w.segmentLength) w.segment = &at.block->data[at.offset];
                w.segmentLength++;
                // A centre stop takes half of each byte, as the line breaker counts it.
                if (w.consume.kind == 3) w.FlushSegment();
            }
        }

        // Next byte; a segment never spans two memory blocks.
        MemoryBlock *before = at.block;
        if (!IncrementPosMB(at.block, at.offset)) break;
        at.index++;
        if (at.block != before) w.FlushSegment();
    }

    // 5. The line's end: trailing spaces do not count; a hyphenation break
    // shows the soft hyphen.
    w.FlushSegment();
    w.pendingWidth = w.pendingCount = 0;
    if (at.index < para->length && ByteAt(&at) == CH_HYPHENBREAK)
        w.width += TFontFormatLength(w.font, doc->softHyphen, int32_t(strnlen(doc->softHyphen, sizeof doc->softHyphen)),
                                     w.bits);
    if (hitTest) {
        loc->block = at.block;
        loc->offset = at.offset;
        loc->run = at.run;
        loc->index = at.index;
        return w.width;
    }
    tabs[ntabs] = -1;
    numspaces_inline = w.spaces;
    if (!anyTab && !anyField && line) {
        line->measuredWidth = w.width;
        line->stretchSpaces = uint16_t(std::min<int32_t>(w.spaces, UINT16_MAX));
    }
    return w.width;
}
