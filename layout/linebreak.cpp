// Line breaking: one line of a paragraph at a time, measured in format units
// against the width the line has, ended with a soft break byte in the text.
#include <algorithm>
#include <cstring>

#include "layout/linebreak.h"

#include "engine/lettercase.h"
#include "engine/prefs.h"
#include "engine/textstore.h"
#include "layout/fields.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/linemeasure.h"
#include "layout/units.h"
#include "spelling/glue.h"
#include "spelling/hyphen.h"

namespace {

constexpr int MAX_TABS = 256;       // gaps a line can hold; the table keeps one more for its end mark

// The vertical extent a line has reached, in screen pixels.
struct LineHeight {
    int32_t font = 0, above = 0, below = 0, depth = 0;
};

// Takes a run's font into the line's height and depth.
void MeetRun(const Document *doc, const TextStyle *run, const TFont *font, LineHeight &lh)
{
    // 1. Room for the screen rendering and for the format metrics.
    int32_t h = font->screenHeight, d = h - font->screenBaseline;
    while ((h - d) * 8 < int32_t(font->formatBaseline)) h++;
    while (d * 8 < int32_t(font->formatHeight) - int32_t(font->formatBaseline)) h++, d++;
    // 2. Raised and lowered text, when it keeps its own font.
    int32_t depth = d, above = 0, below = 0;
    if (doc->indexSettings.shiftOnly) {
        const int32_t k = font->screenHeight / 3 + 1;
        if (run->position == POS_SUPERSCRIPT) depth = std::max(d - k, 0), above = k;
        else if (run->position == POS_SUBSCRIPT) depth = d + k, below = k;
    }
    // 3. The line keeps the largest of each.
    lh.font = std::max(lh.font, h);
    lh.above = std::max(lh.above, above);
    lh.below = std::max(lh.below, below);
    lh.depth = std::max(lh.depth, depth);
}

int32_t LineHeightPixels(const Document *doc, const LineHeight &lh)
{
    return lh.font + (doc->indexSettings.shiftOnly ? lh.above + lh.below : 0);
}

// One byte forward, the run following the index.
void Step(Location &l)
{
    IncrementPosMB(l.block, l.offset);
    l.index++;
    while (l.run->next && l.run->next->start <= l.index) l.run = l.run->next;
}

bool SameByte(const Location &a, const Location &b) { return a.block == b.block && a.offset == b.offset; }

// What a walk over the line has measured up to a position.
struct Walk {
    int32_t x = 0;                 // without the open space run
    LineHeight lh;
    int tabs = 0;                  // gaps in the tab table
    int fields = 0;                // field bytes, whose texts change without the line
    int consume = -1;              // the gap that following text consumes, -1 none
    uint16_t consumeKind = 0;      // 2 right, 3 centre, 4 decimal
    int32_t consumeGap = 0;        // the consumed gap's value at this position
    int32_t stretch = 0;           // stretchable spaces
    int32_t pendingSpaces = 0;     // spaces of the last space run, stretchable once a word follows
};

// Adds a width to x, the part that a right, centre or decimal tab consumes taken from its gap.
void AddWidth(Walk &w, int32_t *tabs, int32_t width)
{
    if (w.consume >= 0) {
        int32_t c = w.consumeKind == 3 ? width / 2 : width;
        c = std::min(c, tabs[w.consume]);
        tabs[w.consume] -= c;
        w.consumeGap = tabs[w.consume];
        width -= c;
    }
    w.x += width;
}

// The node keeps the line's width and spaces only when they cannot change without
// the line being broken again: tabs and field texts are measured afresh each time.
void RecordWidth(LineNode *node, const Walk &w)
{
    const bool fixed = w.tabs == 0 && w.fields == 0;
    node->measuredWidth = fixed ? w.x : -1;
    node->stretchSpaces = fixed ? uint16_t(w.stretch) : 0;
}

}  // namespace

int SearchTab(FoundTab *tab, MUNIT x, const ParaStyle *style, MUNIT distance, MUNIT limit)
{
    for (const TabStop &t : style->tabs)
        if (t.tabKind != 0 && x < t.tabPos && t.tabPos <= limit) {
            tab->pos = t.tabPos;
            tab->kind = t.tabKind;
            return 1;
        }
    // Past the stops the default grid serves; a distance below the dialog's
    // least value (from a damaged file) is taken as that value.
    if (distance < 2700) distance = 2700;
    tab->pos = x + distance - x % distance;
    tab->kind = 1;
    return tab->pos <= limit;
}

int32_t SpecCharLength(Document *doc, TFont *font, uint8_t byte, int formatUnits, Paragraph *para, uint16_t style,
                       ParaNumbers *numbers)
{
    const char *text = "";
    if (numbers && (byte == CH_FIELD_NUMBER || byte == CH_FIELD_HIERNUMBER) && !numbers->stamp)
        GetParaNumbers(doc, para, numbers);
    switch (byte) {
    case CH_FIELD_NUMBER: text = numbers ? numbers->own : ComplexParaNumbering(doc, para, 1); break;
    case CH_FIELD_HIERNUMBER: text = numbers ? numbers->all : ComplexParaNumbering(doc, para, 0); break;
    case CH_FIELD_DATE: text = ConvertTimeDate(doc, 0); break;
    case CH_FIELD_TIME: text = ConvertTimeDate(doc, 1); break;
    case CH_FIELD_PAGE: text = ConvertPageNumber(doc, 0); break;
    case CH_FIELD_PAGECOUNT: text = ConvertPageNumber(doc, 1); break;
    default: return 0;
    }
    const uint8_t *t = reinterpret_cast<const uint8_t *>(text);
    return formatUnits ? TFontFormatLength(font, t, -1, style) : TFontNormalLength(font, t, -1, style);
}

void SetLineNodeHeight(Document *doc, LineNode *node, const ParaStyle *style, int32_t height, int32_t depth)
{
    node->height = PULength100(doc, int16_t(height), 0);
    node->baseline = PULength100(doc, int16_t(height - depth), 0);
    if (style->spacing == 1) {
        node->baseline += node->height / 2;
        node->height += node->height / 2;
    } else if (style->spacing == 2) {
        node->baseline += node->height;
        node->height *= 2;
    }
}

void GetHLineNode(Document *doc, const Location *loc, LineNode *node, int firstLine, MUNIT heightEstimate)
{
    // 1. The working margins of the line's page.
    const uint32_t current = doc->currentPage;
    const PageLayout m = *ConvertLayout(doc, loc->page ? loc->page->number : 1);
    doc->currentPage = current;
    ConvertLayout(doc, current);
    const ParaStyle *s = loc->para->style;
    const uint64_t W = doc->pageSize.width;
    uint64_t L = uint64_t(m.left) + (firstLine ? s->firstIndent : s->leftIndent);
    uint64_t R = uint64_t(m.right) + s->rightIndent;
    bool blocked = false;

    // 2. Frames beside the line take room from it.
    const uint64_t y0 = loc->lineY > 0 ? uint64_t(loc->lineY) : 0, y1 = y0 + heightEstimate;
    for (const Frame *f = loc->page ? loc->page->firstFrame : nullptr; f; f = f->next) {
        const uint64_t fy0 = f->y > f->distance ? f->y - f->distance : 0;
        const uint64_t fy1 = uint64_t(f->y) + f->height + f->distance;
        if (y1 < fy0 || y0 > fy1) continue;
        uint16_t flow = f->flow;
        if (flow == 4)
            flow = 2ull * f->x + f->width + m.right + s->rightIndent < W + m.left + s->leftIndent ? 2 : 1;
        if (flow == 1) {
            const uint64_t t = f->x > f->distance ? f->x - f->distance : 0;
            if (t == 0) blocked = true;
            else if (t < W) R = std::max(R, W - t);
        } else if (flow == 2) {
            const uint64_t right = uint64_t(f->x) + f->width + f->distance;
            if (right >= W) blocked = true;
            else L = std::max(L, right);
        } else if (flow == 3) {
            blocked = true;
        }
    }

    // 3. Offset from the left margin and the width between.
    node->next = node->prev = nullptr;
    node->leftOffset = MUNIT(L + R > W ? (W > m.left + R ? W - m.left - R : 0) : L - m.left);
    node->usableWidth = blocked || L + R >= W ? 0 : MUNIT(W - L - R);
    node->measuredWidth = -1;
    node->stretchSpaces = 0;
}

int32_t FormatOneLine(Document *doc, Location *loc, Location *chain, int32_t *tabs, LineNode *node, uint16_t *stop,
                      int32_t *lineChange, uint16_t *pageBreak, uint16_t justified, uint16_t firstLine,
                      uint16_t *justifiable, MUNIT heightEstimate)
{
    // 1. The run at the line start, the line node, the limit and whether to hyphenate.
    Paragraph *para = loc->para;
    const ParaStyle *style = para->style;
    // A location may keep the run that ends just before its byte (the style
    // typing continues with); the line measures its first byte in the run
    // that covers it.
    TextStyle *run = loc->run ? loc->run : para->firstRun;
    while (run->next && run->next->start <= loc->index) run = run->next;
    loc->run = run;
    TFont *font = GetStyleFont(doc, run);
    GetHLineNode(doc, loc, node, firstLine, heightEstimate);
    const int32_t F = UPLength100(doc, node->usableWidth, 1);
    const bool hyphenate = style->hyphenate && doc->hyphenation && (!Prefs.speller.hyphenByDictionary || SpellerInit);
    const uint8_t decimal = doc->tabs.decimalPoint == 1 ? '.' : ',';
    // The paragraph's final byte; stale breaks deleted on the way move it.
    auto last = [para] { return para->length - 1; };
    // The paragraph's numbers, walked for the line's first number field only.
    ParaNumbers numbers;
    numbers.stamp = 0;

    // 2. Outputs cleared; a line on the paragraph's final byte is empty.
    *stop = 0;
    *lineChange = 0;
    *pageBreak = 0;
    *justifiable = 1;
    Walk w;
    if (loc->index == last()) {
        MeetRun(doc, run, font, w.lh);
        *stop = 1;
        *pageBreak = ByteAt(loc) == CH_PAGEEND;
        SetLineNodeHeight(doc, node, style, LineHeightPixels(doc, w.lh), w.lh.depth);
        node->measuredWidth = 0;
        tabs[0] = -1;
        numspaces_inline = 0;
        loc->para = nullptr;
        return 0;
    }

    // The walk, the best break candidate and a stale break byte ride in the
    // chain of every edit made here, so they stay on their bytes.
    Location cur = *loc, best = *loc, stale{};
    bool haveStale = false, staleRemoved = false, bestIsStart = true;
    cur.link = &best;
    best.link = &stale;
    stale.link = chain;
    Walk atBest = w;
    int32_t bestTrailing = 0;
    int32_t spaceRun = 0;
    bool inSpaceRun = false;
    enum { AT_END, BEFORE_TAB, AFTER_TAB, ALONE, OVERFLOW } end = AT_END;
    // The line's height comes from the runs of its own bytes only.
    TextStyle *measured = nullptr;
    const TextStyle *met = nullptr;

    // Deletes the stale break; the locations from keep on (a chain) stay on their bytes.
    auto deleteStale = [&](Location *keep) {
        Location at = stale;
        at.link = nullptr;
        stale.block = nullptr;   // leaves the chain's corrections alone
        DeleteInBlock(doc, &at, 1, DOC_LOCATIONS, keep, 1);
        // Tidying the runs after the deletion may give the paragraph another
        // (shared) style and free the one held here.
        style = para->style;
        haveStale = false;
        staleRemoved = true;
        --*lineChange;
    };

    // Passes the breaks left from earlier formatting at cur: only the latest one
    // may stay. They are no text of the line, so their runs leave the height alone.
    auto passStale = [&] {
        for (uint8_t c; cur.index < last() && ((c = ByteAt(&cur)) == CH_LINEEND || c == CH_HYPHENBREAK);) {
            if (haveStale) deleteStale(&cur);
            stale = cur;
            stale.link = chain;
            haveStale = true;
            Step(cur);
        }
    };
    // A line ended after its last byte ends the paragraph when only stale breaks
    // follow; else the latest of them stays in place as its break.
    auto endAfter = [&](decltype(end) kind) {
        passStale();
        return cur.index >= last() ? AT_END : kind;
    };

    // A space: it opens a space run or lengthens it.
    auto addSpace = [&] {
        if (!inSpaceRun) {
            inSpaceRun = true;
            w.stretch += w.pendingSpaces;
            w.pendingSpaces = 0;
            spaceRun = 0;
        }
        spaceRun += font->formatWidths[CH_SPACE];
        w.pendingSpaces++;
    };
    // A word after spaces: a break may come here. A line ending here holds
    // nothing of the word's run, so its height is the one from before (lh).
    auto wordAfterSpaces = [&](const LineHeight &lh) {
        inSpaceRun = false;
        AddWidth(w, tabs, spaceRun);
        best = cur;
        best.link = &stale;
        atBest = w;
        atBest.lh = lh;
        bestTrailing = spaceRun;
        bestIsStart = false;
    };

    // 3-7. Walk the bytes.
    bool taken = false;   // a byte other than a stale break is on the line
    for (;;) {
        passStale();
        if (cur.index >= last()) break;
        const uint8_t c = ByteAt(&cur);
        if (cur.run != measured) {
            measured = cur.run;
            font = GetStyleFont(doc, measured);
        }
        const Walk before = w;
        if (measured != met) MeetRun(doc, measured, font, w.lh);
        run = measured;
        met = measured;

        if (c == CH_SPACE) {
            taken = true;
            addSpace();
            Step(cur);
            continue;
        }
        if (inSpaceRun) wordAfterSpaces(before.lh);
        if (c == CH_TAB) {
            // 5. A tab: to its stop, or the line ends.
            const int32_t rel = int32_t(PULength100(doc, int16_t(std::min<int32_t>(w.x + 1, 32767)), 1));
            if (MUNIT(rel) > node->usableWidth && !taken) {
                // No room even for the tab: as the line's first character it
                // stands alone, so that every line advances.
                tabs[w.tabs++] = std::max(F - w.x, 0);
                w.x += tabs[w.tabs - 1];
                Step(cur);
                end = endAfter(AFTER_TAB);
                break;
            }
            if (MUNIT(rel) > node->usableWidth || w.tabs >= MAX_TABS) {
                // The line ends in front of the tab, without the spaces before it.
                if (before.consume >= 0) tabs[before.consume] = before.consumeGap;
                w = before;
                end = BEFORE_TAB;
                break;
            }
            FoundTab t;
            const MUNIT at = node->leftOffset + MUNIT(rel);
            const int found = SearchTab(&t, at, style, doc->tabs.distance, node->leftOffset + node->usableWidth);
            if (justified) w.stretch = w.pendingSpaces = 0;
            w.consume = -1;
            if (!found) {
                tabs[w.tabs++] = std::max(F - w.x, 0);
                w.x += tabs[w.tabs - 1];
                Step(cur);
                end = endAfter(AFTER_TAB);
                break;
            }
            const int32_t gap = std::max<int32_t>(UPLength100(doc, t.pos - node->leftOffset, 1) - w.x, 0);
            tabs[w.tabs++] = gap;
            w.x += gap;
            if (t.kind != 1) {
                *justifiable = 0;
                w.consume = w.tabs - 1;
                w.consumeKind = t.kind;
                w.consumeGap = gap;
            }
            Step(cur);
            taken = true;
            best = cur;
            best.link = &stale;
            atBest = w;
            bestTrailing = 0;
            bestIsStart = false;
            continue;
        }
        // 4. A character or a field.
        if (w.consumeKind == 4 && w.consume >= 0 && c == decimal) w.consume = -1;
        const uint8_t shown = (run->softStyle & FS_ALLCAPS) ? LetterUpperCase(c) : c;
        const int32_t width = c < CH_SPACE ? SpecCharLength(doc, font, c, 1, para, run->softStyle, &numbers)
                                           : font->formatWidths[shown];
        AddWidth(w, tabs, width);
        w.fields += SPECIALCHAR(c);
        // The number the line was broken with, to tell when renumbering moves its breaks.
        if (c == CH_FIELD_NUMBER || c == CH_FIELD_HIERNUMBER) para->numberStamp = numbers.stamp;
        // 6. Overflow: a first character stays alone, any other goes to the next line.
        if (w.x > F) {
            if (!taken) {
                // Alone on its line; before the paragraph's end the line simply ends there.
                Step(cur);
                end = endAfter(ALONE);
                if (end == AT_END) w.x = 0;
            } else {
                if (before.consume >= 0) tabs[before.consume] = before.consumeGap;
                w = before;
                end = OVERFLOW;
            }
            break;
        }
        Step(cur);
        taken = true;
        // The plain letters and spaces that follow in this block and run,
        // measured as the steps above would: no tab consumes them, and they
        // change neither the height nor the fields. The first letter that does
        // not fit, or a byte whose step leaves the block or the run, goes the long way.
        if (w.consume < 0 && cur.run == run && !(run->softStyle & FS_ALLCAPS)) {
            const uint8_t *data = cur.block->data;
            const uint32_t used = UsedBytes(cur.block), lastIndex = last();
            const uint32_t runEnd = run->next ? run->next->start : UINT32_MAX;
            while (cur.index < lastIndex && cur.offset + 1 < used && cur.index + 1 < runEnd) {
                const uint8_t letter = data[cur.offset];
                if (letter < CH_SPACE) break;
                if (letter == CH_SPACE) {
                    addSpace();
                } else {
                    const int32_t width = font->formatWidths[letter];
                    if (w.x + (inSpaceRun ? spaceRun : 0) + width > F) break;
                    if (inSpaceRun) wordAfterSpaces(w.lh);
                    w.x += width;
                }
                cur.offset++;
                cur.index++;
            }
        }
    }

    // 7. The paragraph's end.
    Location brk = cur;
    uint8_t breakByte = CH_LINEEND;
    if (end == AT_END) {
        *stop = 1;
        if (haveStale) deleteStale(&cur);
        if (!met) MeetRun(doc, cur.run, GetStyleFont(doc, cur.run), w.lh);   // nothing but old breaks
        *pageBreak = ByteAt(&cur) == CH_PAGEEND;
        SetLineNodeHeight(doc, node, style, LineHeightPixels(doc, w.lh), w.lh.depth);
        RecordWidth(node, w);
        numspaces_inline = w.stretch;
        tabs[w.tabs] = -1;
        loc->para = nullptr;
        return w.x;
    }

    // 8. Where an overflowing line breaks.
    if (end == OVERFLOW && F > 0 && !SameByte(cur, best)) {
        bool hyphenated = false;
        if (hyphenate) {
            // The word from the best candidate on, letter by letter with the x at its end.
            uint8_t letters[HYPH_WORD_LETTERS + 1];
            int32_t xs[HYPH_WORD_LETTERS];
            Location where[HYPH_WORD_LETTERS];
            LineHeight heights[HYPH_WORD_LETTERS];
            int n = 0;
            Walk r = bestIsStart ? Walk{} : atBest;
            Location h = best;
            h.link = nullptr;
            const int32_t hyphenWidth = TFontFormatLength(font, reinterpret_cast<const uint8_t *>(doc->softHyphen), -1,
                                                          run->softStyle);
            auto keep = [&](uint8_t c, int32_t x, const Location &at, const LineHeight &lh) {
                if (n == HYPH_WORD_LETTERS) {
                    std::memmove(letters, letters + 1, HYPH_WORD_LETTERS - 1);
                    std::memmove(xs, xs + 1, sizeof xs - sizeof xs[0]);
                    std::copy(where + 1, where + HYPH_WORD_LETTERS, where);
                    std::copy(heights + 1, heights + HYPH_WORD_LETTERS, heights);
                    n--;
                }
                letters[n] = c;
                xs[n] = x;
                where[n] = at;
                heights[n] = lh;
                n++;
            };
            bool overflowed = false;
            for (; h.index < last() && n < 4 * HYPH_WORD_LETTERS; Step(h)) {
                const uint8_t c = ByteAt(&h);
                if (c == CH_HYPHENBREAK || c == CH_LINEEND) continue;
                if (c == CH_SPACE || c == CH_TAB) {
                    n = 0;
                    continue;
                }
                TFont *f = GetStyleFont(doc, h.run);
                MeetRun(doc, h.run, f, r.lh);
                const uint8_t shown = (h.run->softStyle & FS_ALLCAPS) ? LetterUpperCase(c) : c;
                r.x += c < CH_SPACE ? SpecCharLength(doc, f, c, 1, para, h.run->softStyle, &numbers)
                                      : f->formatWidths[shown];
                if (r.x > F) {
                    overflowed = true;
                    break;
                }
                keep(c, r.x + (c == '-' ? 0 : hyphenWidth), h, r.lh);
            }
            // The rest of the word is collected without measuring; the soft
            // breaks of earlier formatting lie inside the word, not at its end.
            if (overflowed)
                for (int total = n; h.index < last() && total < HYPH_WORD_LETTERS; Step(h)) {
                    const uint8_t c = ByteAt(&h);
                    if (c == CH_HYPHENBREAK || c == CH_LINEEND) continue;
                    if (c <= CH_SPACE) break;
                    keep(c, F + 100, h, r.lh);
                    total++;
                }
            if (overflowed && n >= 3) {
                letters[n] = 0;
                const int32_t kept = HyphDocWord(F, n - 1, letters, xs);
                if (kept > 0 && kept < n) {
                    w.x = xs[kept - 1];
                    w.lh = heights[kept - 1];
                    w.stretch = atBest.stretch + (bestIsStart ? 0 : atBest.pendingSpaces);
                    w.tabs = bestIsStart ? 0 : atBest.tabs;
                    w.fields = int(std::count_if(letters, letters + kept, SPECIALCHAR)) + (bestIsStart ? 0 : atBest.fields);
                    brk = where[kept];
                    breakByte = letters[kept - 1] == '-' ? CH_LINEEND : CH_HYPHENBREAK;
                    hyphenated = true;
                }
            }
        }
        if (!hyphenated && !bestIsStart) {
            brk = best;
            w = atBest;
            w.x -= bestTrailing;
        }
    }
    if (end == ALONE) w.x = 0;

    // 9. Write the break byte: one already in place is kept, a stale one goes.
    brk.link = nullptr;
    Location before = brk;
    uint8_t *prev = DecrementPosMB(before.block, before.offset);
    if (prev && ENDLINE(*prev) && *prev != CH_PAGEEND && brk.index > loc->index) {
        // A break in place; a stale one after it belongs to the next line, which removes it.
        *prev = breakByte;
        if (!staleRemoved) *stop = 1;
    } else {
        Location target = brk;
        target.link = &best;   // keeps the walk's other positions in step as well
        best.link = &stale;
        // The stale break goes; the break place moves with it.
        if (haveStale) deleteStale(&target);
        Location insertAt = target;
        insertAt.link = nullptr;
        target.link = chain;
        if (!InsertInBlock(doc, &insertAt, &breakByte, 1, 0, DOC_LOCATIONS, &target, 0)) return FORMAT_NO_MEMORY;
        ++*lineChange;
        brk = target;
    }

    // 10. The line's height, width and spaces; the location on the next line.
    SetLineNodeHeight(doc, node, style, LineHeightPixels(doc, w.lh), w.lh.depth);
    RecordWidth(node, w);
    numspaces_inline = w.stretch;
    tabs[w.tabs] = -1;
    loc->block = brk.block;
    loc->offset = brk.offset;
    loc->index = brk.index;
    loc->run = brk.run;
    return w.x;
}
