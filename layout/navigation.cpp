// Navigation: locations moved by characters, lines and words with every field
// in step, complete locations built from raw positions, line nodes and window
// points, and the letter case of the marked block.
//
// The vertical rule every move shares: a location's line y is the top of its
// line in its page (below the line's space above), its paragraph y the same
// measured from the paragraph's top. Within a page the two agree through the
// paragraph's continuous top; a line that starts a page lies at the top margin
// plus its space above, and the paragraph y is then taken from the page.
#include "layout/navigation.h"

#include <algorithm>

#include "engine/commands.h"
#include "engine/lettercase.h"
#include "engine/textstore.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/linemeasure.h"
#include "layout/units.h"

namespace {

// The run in force at the location's index, found from the run it names.
void SettleRun(Location *loc)
{
    if (!loc->run) loc->run = loc->para->firstRun;
    while (loc->run && loc->run->next && loc->run->next->start <= loc->index) loc->run = loc->run->next;
    while (loc->run && loc->run->prev && loc->run->start > loc->index) loc->run = loc->run->prev;
}

// The y in page of a paragraph y, through the paragraph's continuous top.
int32_t PageYOf(const Document *doc, const Paragraph *para, int32_t paraY)
{
    const int64_t y = int64_t(para->top) + paraY;
    const int64_t h = doc->pageSize.height;
    if (h <= 0) return int32_t(y);
    return int32_t(((y % h) + h) % h);
}

// The paragraph y of a location whose line y and page are known.
int32_t ParaYFromPage(const Document *doc, const Location *loc)
{
    return int32_t(int64_t(loc->lineY) + int64_t(doc->pageSize.height) * (int64_t(loc->page->number) - 1) -
                   int64_t(loc->para->top));
}

// Both y values of a location on a paragraph's line: a line that starts its
// page lies at the top margin plus its space above.
void PlaceLine(const Document *doc, Location *loc, int32_t paraY)
{
    const bool firstOfPara = loc->line == loc->para->firstLine;
    if (loc->page && loc->page->firstLine == loc->line) {
        loc->lineY = int32_t(doc->layout.top + GetFirstLineHeight(loc->para->style, loc->line, firstOfPara, 0));
        loc->paraY = ParaYFromPage(doc, loc);
    } else {
        loc->paraY = paraY;
        loc->lineY = PageYOf(doc, loc->para, paraY);
    }
}

bool AtLineStart(const Location *loc)
{
    if (loc->index == 0) return true;
    MemoryBlock *b = loc->block;
    uint32_t o = loc->offset;
    const uint8_t *c = DecrementPosMB(b, o);
    return !c || ENDLINE(*c);
}

// One byte forward or back inside a line.
bool StepByte(Location *loc)
{
    if (!IncrementPosMB(loc->block, loc->offset)) return false;
    loc->index++;
    SettleRun(loc);
    return true;
}
bool StepBack(Location *loc)
{
    if (!DecrementPosMB(loc->block, loc->offset)) return false;
    loc->index--;
    SettleRun(loc);
    return true;
}

// From a line's end byte onto the next line's first byte. Nothing changes
// when the text, the next line, paragraph or page is missing.
bool CrossForward(const Document *doc, Location *loc)
{
    LineNode *old = loc->line;
    const bool paraEnd = loc->index + 1 >= loc->para->length;
    const bool pageEnd = loc->page && loc->page->lastLine == old;
    Paragraph *para = paraEnd ? loc->para->next : loc->para;
    LineNode *line = old ? old->next : nullptr;
    Page *page = pageEnd ? loc->page->next : loc->page;
    MemoryBlock *b = loc->block;
    uint32_t o = loc->offset;
    if (!para || !line || !page || !IncrementPosMB(b, o)) return false;

    // 1. The y from the paragraph's top grows by the old line's leading and
    // height; a new paragraph starts at its first line's space above.
    int32_t paraY;
    if (paraEnd) {
        paraY = int32_t(GetFirstLineHeight(para->style, line, 1, 0));
        loc->index = 0;
        loc->run = para->firstRun;
    } else {
        paraY = loc->paraY + int32_t(GetFirstLineHeight(para->style, old, 0, 1));
        loc->index++;
    }
    loc->block = b;
    loc->offset = o;
    loc->para = para;
    loc->line = line;
    loc->page = page;
    SettleRun(loc);

    // 2. The y in page: from the page when the line starts it.
    PlaceLine(doc, loc, paraY);
    return true;
}

// From a line's first byte onto the previous line's end byte.
bool CrossBackward(const Document *doc, Location *loc)
{
    LineNode *old = loc->line;
    const bool paraStart = loc->index == 0;
    const bool pageStart = loc->page && loc->page->firstLine == old;
    Paragraph *para = paraStart ? loc->para->prev : loc->para;
    LineNode *line = old ? old->prev : nullptr;
    Page *page = pageStart ? loc->page->prev : loc->page;
    MemoryBlock *b = loc->block;
    uint32_t o = loc->offset;
    if (!para || !line || !page || !DecrementPosMB(b, o)) return false;

    // 1. Within a paragraph the y shrinks by the previous line's leading and
    // height; into the previous paragraph it is the tops' difference less that
    // paragraph's last line's space below and height.
    if (paraStart) {
        loc->paraY = int32_t(int64_t(loc->para->top) - int64_t(para->top) -
                             int64_t(GetLastLineHeight(para->style, line, 1, 1)));
        loc->index = para->length - 1;
        loc->run = para->lastRun;
    } else {
        loc->paraY -= int32_t(GetFirstLineHeight(para->style, line, 0, 1));
        loc->index--;
    }
    loc->block = b;
    loc->offset = o;
    loc->para = para;
    loc->line = line;
    loc->page = page;
    SettleRun(loc);

    // 2. Onto the previous page its last line's y; else through the top.
    if (pageStart) {
        loc->lineY = int32_t(page->lastLineY);
        loc->paraY = ParaYFromPage(doc, loc);
    } else {
        loc->lineY = PageYOf(doc, para, loc->paraY);
    }
    return true;
}

// The first record from `from` on whose last line is not before target: one
// walk along the lines serves the whole search. Records without lines are passed.
template <class T> T *FirstEndingAtOrAfter(T *from, const LineNode *target)
{
    const LineNode *scan = nullptr;
    for (T *r = from; r; r = r->next) {
        if (!r->lastLine) continue;
        if (!scan) scan = r->firstLine ? r->firstLine : r->lastLine;
        if (r->lastLine == target) return r;
        while (scan && scan != target && scan != r->lastLine) scan = scan->next;
        if (!scan) return nullptr;
        if (scan == target) return r;
    }
    return nullptr;
}

// The first paragraph from `from` on whose end is not before the position.
Paragraph *ParagraphHolding(Paragraph *from, const MemoryBlock *block, uint32_t offset)
{
    if (!from || (from->firstBlock == block && from->firstOffset > offset)) return nullptr;
    const MemoryBlock *scan = from->firstBlock;
    for (Paragraph *p = from; p; p = p->next) {
        if (p->lastBlock == block) {
            if (p->lastOffset >= offset) return p;
            continue;
        }
        while (scan && scan != block && scan != p->lastBlock) scan = scan->next;
        if (!scan) return nullptr;
        if (scan == block) return p;
    }
    return nullptr;
}

// The page holding a paragraph's first line, searched from the hint and then,
// for a hint past it, from the first page.
Page *PageOfParagraph(Document *doc, Page *hint, const Paragraph *para)
{
    Page *page = FirstEndingAtOrAfter(hint ? hint : doc->firstPage, para->firstLine);
    if (!page && hint) page = FirstEndingAtOrAfter(doc->firstPage, para->firstLine);
    return page;
}

}  // namespace

void ParagraphStart(const Document *doc, Location *loc, Paragraph *para, Page *page)
{
    loc->block = para->firstBlock;
    loc->offset = para->firstOffset;
    loc->para = para;
    loc->page = page;
    loc->run = para->firstRun;
    loc->line = para->firstLine;
    loc->index = 0;
    SettleRun(loc);
    PlaceLine(doc, loc, int32_t(GetFirstLineHeight(para->style, para->firstLine, 1, 0)));
}

namespace {

// A separator of the word moves: space and tab, or every byte SEPARATOR names;
// none while contents generation has switched them off.
bool IsSeparator(uint8_t c, int all)
{
    if (no_separator_separator) return false;
    return all ? SEPARATOR(c) != 0 : c == CH_SPACE || c == CH_TAB;
}

bool IsSentenceMark(uint8_t c) { return c == '.' || c == '!' || c == '?'; }
bool IsBlank(uint8_t c) { return c == CH_SPACE || c == CH_TAB; }

// A bare position in the block chain.
struct Pos {
    MemoryBlock *block;
    uint32_t offset;
    uint8_t Byte() const { return block->data[offset]; }
    bool Is(const MemoryBlock *b, uint32_t o) const { return block == b && offset == o; }
    bool Forward() { return IncrementPosMB(block, offset) != nullptr; }
    bool Back() { return DecrementPosMB(block, offset) != nullptr; }
};

bool IsParaEnd(const Pos &p, const Paragraph *para) { return p.Is(para->lastBlock, para->lastOffset); }
bool IsParaStart(const Pos &p, const Paragraph *para) { return p.Is(para->firstBlock, para->firstOffset); }

// The remembered measure of the last line a point was converted on.
struct LineMeasure {
    const Document *doc = nullptr;
    const LineNode *line = nullptr;
    const MemoryBlock *block = nullptr;
    uint32_t offset = 0;
    int32_t width = 0;
    int32_t spaces = 0;
    int32_t tabs[LINETABS] = {-1};
};
LineMeasure lastMeasure;

// Moves a line start line by line within its page, forward or backward, until
// its line holds page y (from its top less the space above to its bottom plus
// the space below) or y has been passed; the page's first and last lines stop it.
// An ASCII letter or an accented one.
bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c > 191; }

}  // namespace

int GetNextPos(Document *doc, Location *loc, int crossLines, uint32_t count)
{
    if (count == 0) {
        if (ENDLINE(ByteAt(loc))) return crossLines ? int(CrossForward(doc, loc)) : 1;
        while (!ENDLINE(ByteAt(loc)))
            if (!StepByte(loc)) return 0;
        return 1;
    }
    for (; count > 0; count--) {
        if (ENDLINE(ByteAt(loc))) {
            if (!crossLines) return 1;
            if (!CrossForward(doc, loc)) return 0;
        } else if (!StepByte(loc)) {
            return 0;
        }
    }
    return 1;
}

int GetPrevPos(Document *doc, Location *loc, int crossLines, uint32_t count)
{
    if (count == 0) {
        if (AtLineStart(loc)) return crossLines ? int(CrossBackward(doc, loc)) : 1;
        while (!AtLineStart(loc))
            if (!StepBack(loc)) return 0;
        return 1;
    }
    for (; count > 0; count--) {
        if (AtLineStart(loc)) {
            if (!crossLines) return 1;
            if (!CrossBackward(doc, loc)) return 0;
        } else if (!StepBack(loc)) {
            return 0;
        }
    }
    return 1;
}

int GetNextWord(Document *doc, Location *loc, Paragraph *para, MemoryBlock **block, uint32_t *offset, int sentence,
                int allSeparators, int endOfWord)
{
    Pos p = loc ? Pos{loc->block, loc->offset} : Pos{*block, *offset};
    const Paragraph *in = loc ? loc->para : para;
    if (sentence) endOfWord = 0;

    // 1. Walk the bytes, counting them. Soft line ends belong to no word, so a
    // word broken over two lines stays one word.
    uint32_t steps = 0;
    bool waiting = sentence != 0;   // for a sentence mark and a blank
    bool inWord = false, gap = false, ended = false;
    // A sentence mark just before the location counts.
    uint8_t prev = 0;
    if (waiting && !IsParaStart(p, in)) {
        Pos b = p;
        b.Back();
        prev = b.Byte();
    }
    for (;;) {
        const uint8_t c = p.Byte();
        if (IsParaEnd(p, in)) {
            // The paragraph's end ends a word there; otherwise the walk ends after it.
            if (endOfWord && inWord) break;
            if (p.Forward()) steps++;
            else ended = true;
            break;
        }
        if (!ENDLINE(c)) {
            if (waiting) {
                if (IsSentenceMark(prev) && IsBlank(c)) {
                    waiting = false;
                    gap = true;
                }
            } else if (IsSeparator(c, allSeparators)) {
                if (endOfWord && inWord) break;
                gap = true;
            } else {
                if (gap && !endOfWord) break;
                inWord = true;
            }
            prev = c;
        }
        if (!p.Forward()) {
            ended = true;
            break;
        }
        steps++;
    }

    // 2. The location follows across every line end passed.
    if (loc) return GetNextPos(doc, loc, 1, steps) && !ended ? 1 : 0;
    *block = p.block;
    *offset = p.offset;
    return ended ? 0 : 1;
}

int GetPrevWord(Document *doc, Location *loc, Paragraph *para, MemoryBlock **block, uint32_t *offset, int sentence,
                int allSeparators)
{
    const Pos start = loc ? Pos{loc->block, loc->offset} : Pos{*block, *offset};
    const Paragraph *in = loc ? loc->para : para;

    // 1. From a paragraph's first byte the search goes on in the paragraph before.
    if (IsParaStart(start, in)) {
        in = in->prev;
        if (!in) return 0;
    }

    // 2. Walk back. q is the candidate result, back its distance from the start.
    Pos q = start;
    uint32_t back = 0;
    if (!sentence) {
        // Over the separators before the location, then over the word's bytes
        // to the separator before it; soft line ends belong to no word.
        bool inWord = false;
        while (!IsParaStart(q, in)) {
            Pos b = q;
            b.Back();
            const uint8_t c = b.Byte();
            if (!ENDLINE(c)) {
                const bool sep = IsSeparator(c, allSeparators);
                if (sep && inWord) break;
                if (!sep) inWord = true;
            }
            q = b;
            back++;
        }
        // A result on a line end moves to the byte after it.
        while (back > 0 && ENDLINE(q.Byte()) && !IsParaEnd(q, in)) {
            q.Forward();
            back--;
        }
    } else {
        // The last sentence mark followed by a blank whose sentence starts
        // before the location (a line end after the blank is stepped over);
        // without one, the paragraph's first byte. n1 and n2 are the two bytes
        // after the one examined, k its distance from the start.
        Pos at = start, n1 = start, n2 = start;
        uint32_t k = 0;
        bool found = false;
        while (!found && !IsParaStart(at, in)) {
            n2 = n1;
            n1 = at;
            if (!at.Back()) break;
            k++;
            if (k < 2 || !IsSentenceMark(at.Byte()) || !IsBlank(n1.Byte())) continue;
            Pos r = n2;
            uint32_t rb = k - 2;
            if (ENDLINE(r.Byte()) && !IsParaEnd(r, in) && rb > 0) {
                r.Forward();
                rb--;
            }
            if (rb == 0 || IsParaEnd(r, in)) continue;
            q = r;
            back = rb;
            found = true;
        }
        if (!found) {
            q = at;
            back = k;
        }
    }

    // 3. The location follows, back across every line end passed.
    if (loc) return GetPrevPos(doc, loc, 1, back);
    *block = q.block;
    *offset = q.offset;
    return 1;
}

Page *PageOfParaStart(const Paragraph *para, Page *from)
{
    Page *pg = from;
    while (pg && pg->prev && pg->firstLine != para->firstLine &&
           (pg->firstPara == para || (para->next && pg->firstPara == para->next)))
        pg = pg->prev;
    return pg;
}

int BlockToLocation(Document *doc, Location *loc, MemoryBlock *block, uint32_t offset, Paragraph *paraHint,
                    Page *pageHint)
{
    if (!block || !NewBlockOffsetAdd(block, offset, 0)) return 0;

    // 1. The paragraph: the first from the hint whose end is not before the
    // position (from the first paragraph again when the hint lay past it).
    Paragraph *para = ParagraphHolding(paraHint ? paraHint : doc->firstPara, block, offset);
    if (!para && paraHint) para = ParagraphHolding(doc->firstPara, block, offset);
    if (!para || !para->firstLine) return 0;

    // 2. The page that holds the paragraph's first line.
    Page *page = PageOfParagraph(doc, pageHint, para);
    if (!page) return 0;

    // 3. Walk from the paragraph's first byte to the position: line by line, and inside a
    // line a stride over the bytes of one block, with the run found once at the end.
    Location l{};
    l.link = loc->link;
    ParagraphStart(doc, &l, para, page);
    while (!(l.block == block && l.offset == offset)) {
        if (l.index + 1 >= para->length) return 0;
        if (ENDLINE(ByteAt(&l))) {
            if (!CrossForward(doc, &l)) return 0;
            continue;
        }
        const uint32_t used = UsedBytes(l.block);
        const uint32_t stop = l.block == block && offset > l.offset ? offset : used;
        const uint32_t limit = l.offset + (para->length - 1 - l.index);   // the paragraph's end byte
        uint32_t o = l.offset + 1;
        while (o < stop && o < limit && !ENDLINE(l.block->data[o])) o++;
        if (o < used) {
            l.index += o - l.offset;
            l.offset = o;
        } else {
            l.index += used - 1 - l.offset;
            l.offset = used - 1;
            if (!IncrementPosMB(l.block, l.offset)) return 0;
            l.index++;
        }
    }
    SettleRun(&l);
    *loc = l;
    return 1;
}

int LineToLocation(Document *doc, Location *loc, LineNode *line, Paragraph *paraHint, Page *pageHint)
{
    if (!line) return 0;

    // 1. The paragraph whose lines hold the line node.
    Paragraph *para = FirstEndingAtOrAfter(paraHint ? paraHint : doc->firstPara, line);
    if (!para && paraHint) para = FirstEndingAtOrAfter(doc->firstPara, line);
    if (!para) return 0;

    // 2. The page of the paragraph's first line.
    Page *page = PageOfParagraph(doc, pageHint, para);
    if (!page) return 0;

    // 3. Line by line from the paragraph's first byte.
    Location l{};
    l.link = loc->link;
    ParagraphStart(doc, &l, para, page);
    while (l.line != line) {
        if (l.line == para->lastLine) return 0;
        if (!GetNextPos(doc, &l, 0, 0) || !GetNextPos(doc, &l, 1, 1)) return 0;
    }
    *loc = l;
    return 1;
}

int CoordsToLocation(Document *doc, Location *loc, int16_t x, int16_t y, int reuseMeasure, int keepLine,
                     int noRangeCheck)
{
    // 1. Page coordinates; a point outside the view is refused.
    const MUNIT ux = noRangeCheck ? PointToUnitNoCheck(doc, x, 1) : PointToUnit(doc, x, 1);
    const MUNIT uy = noRangeCheck ? PointToUnitNoCheck(doc, y, 0) : PointToUnit(doc, y, 0);
    if (ux == NO_UNIT || uy == NO_UNIT) return 0;

    // 2. The line holding y, from the first visible line, or the location's own.
    Location l = keepLine ? *loc : doc->locs[LOC_FIRSTVISIBLE];
    l.link = loc->link;
    if (!l.block || !l.line || !l.para || !l.page) return 0;
    GetPrevPos(doc, &l, 0, 0);
    if (!keepLine) GetLineOnHPos(doc, &l, uy, 0, int64_t(uy) >= l.lineY);

    // 3. Left of the line's left edge: its first byte.
    const LineNode *line = l.line;
    const ParaStyle *style = l.para->style;
    const PageLayout *layout = ConvertLayout(doc, l.page->number);
    const int32_t left = UnitToPointNoCheck(doc, layout->left + line->leftOffset, 1);
    if (x < left) {
        *loc = l;
        return 1;
    }

    // 4. The line's measure, remembered for the next point on the same line.
    LineMeasure &m = lastMeasure;
    if (!(reuseMeasure && m.doc == doc && m.line == line && m.block == l.block && m.offset == l.offset)) {
        Location measure = l;
        m.width = LineLength(doc, &measure, linetabs, style->alignment == ALIGN_JUSTIFY, 0, 0, 0);
        m.spaces = numspaces_inline;
        std::copy(std::begin(linetabs), std::end(linetabs), m.tabs);
        m.doc = doc;
        m.line = line;
        m.block = l.block;
        m.offset = l.offset;
    }
    const int32_t usable = UPLength100(doc, line->usableWidth, 1);
    const int32_t freeUnits = std::max<int32_t>(usable - m.width, 0);
    int32_t start = 0;
    if (style->alignment == ALIGN_CENTRE) start = freeUnits / 2;
    else if (style->alignment == ALIGN_RIGHT) start = freeUnits;
    const int32_t px = x - left;
    if (px < _100ZoomLength(doc, start, 1)) {
        *loc = l;
        return 1;
    }

    // The point in format units from the text's start, taken at the pixel's
    // right edge so that a click on a character's pixels lands on it.
    const int32_t stop = _Zoom100Length(doc, int16_t(std::min<int32_t>(px + 1, INT16_MAX)), 1) - start;
    const bool stretched = style->alignment == ALIGN_JUSTIFY && line != l.para->lastLine && m.spaces > 0;
    const int32_t textWidth = stretched ? std::max(m.width, usable) : m.width;
    if (stop <= textWidth) {
        const int32_t perSpace = stretched ? freeUnits / m.spaces : 0;
        const int32_t remainder = stretched ? freeUnits % m.spaces : 0;
        LineLength(doc, &l, m.tabs, style->alignment == ALIGN_JUSTIFY, std::max(stop, 1), perSpace, remainder);
        *loc = l;
        return 1;
    }

    // 5. Right of the text inside the usable width: among the trailing spaces,
    // one for every space width the point lies beyond the text's end.
    Location end = l;
    GetNextPos(doc, &end, 0, 0);
    if (px < _100ZoomLength(doc, usable, 1)) {
        uint32_t trailing = 0;
        while (!AtLineStart(&end)) {
            Location b = end;
            StepBack(&b);
            if (ByteAt(&b) != CH_SPACE) break;
            end = b;
            trailing++;
        }
        const int32_t spacePx =
            _100ZoomLength(doc, TFontFormatLength(GetStyleFont(doc, end.run), " ", 1, end.run->softStyle), 1);
        const int32_t beyond = px - _100ZoomLength(doc, start + textWidth, 1);
        const uint32_t steps =
            std::min(spacePx > 0 ? uint32_t(std::max(beyond, 0) / spacePx) : trailing, trailing);
        if (steps) GetNextPos(doc, &end, 0, steps);
    }

    // 6. Any other point: the line's end.
    *loc = end;
    return 1;
}

void ChangeBlockCase(Document *doc, uint32_t code)
{
    if (!doc->blockMarked) return;
    const Location *start = &doc->locs[LOC_BLOCKSTART], *end = &doc->locs[LOC_BLOCKEND];
    if (!start->block || !end->block || !start->para || !end->para) return;
    // A block whose start lies after its end covers the bytes between them all the same.
    if (CompareBlockPos(start->block, start->offset, end->block, end->offset) > 0) std::swap(start, end);
    const Location &from = *start, &to = *end;

    // Capitalising looks at the byte before, line ends skipped; a paragraph's
    // first byte follows a space.
    bool afterLetter = false;
    if (code == CMD_CASE_CAPITAL && from.index > 0) {
        Pos b{from.block, from.offset};
        for (uint32_t i = from.index; i > 0; i--) {
            b.Back();
            if (!ENDLINE(b.Byte())) {
                afterLetter = IsLetter(b.Byte());
                break;
            }
        }
    }

    Pos p{from.block, from.offset};
    Paragraph *para = from.para;
    uint32_t index = from.index;
    while (para && !p.Is(to.block, to.offset)) {
        uint8_t &c = p.block->data[p.offset];
        switch (code) {
        case CMD_CASE_LOWER: c = LetterLowerCase(c); break;
        case CMD_CASE_UPPER: c = LetterUpperCase(c); break;
        case CMD_CASE_CHANGE: c = LetterChangeCase(c); break;
        case CMD_CASE_CAPITAL:
            if (index == 0) afterLetter = false;
            if (!ENDLINE(c)) {
                const bool letter = IsLetter(c);
                c = afterLetter ? LetterLowerCase(c) : LetterUpperCase(c);
                afterLetter = letter;
            }
            break;
        default: return;
        }
        para->changed = 1;
        if (index + 1 >= para->length) {
            para = para->next;
            index = 0;
        } else {
            index++;
        }
        if (!p.Forward()) break;
    }
}
