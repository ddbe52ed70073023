// Reformatting and pagination: lines are broken again from a start line on,
// their nodes replaced, and every line placed on its page, until the rest of
// the document can no longer have changed.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/format.h"

#include "engine/messages.h"
#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "layout/fields.h"
#include "layout/linebreak.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "platform/standin.h"

PageLayout *ConvertLayout(Document *doc, uint32_t page)
{
    if (page == 0) return &doc->workLayout;
    doc->currentPage = page;
    PageLayout &w = doc->workLayout;
    w = doc->layout;
    bool keep = true;
    if (doc->layout.mirrored) {
        bool odd = page % 2 == 1;
        keep = doc->layout.firstRight ? odd : !odd;
        if (!keep) std::swap(w.left, w.right);
    }
    w.firstRight = keep;
    return &w;
}

namespace {

int32_t old_offsets[VERT_OFFSETS];   // y from the paragraph's top of the start paragraph's later lines
bool placingWaiting;                 // the pass places the waiting pages, from the waiting paragraph
Paragraph *flowPara;                 // the paragraph around the lowest flowing frame's bottom

MUNIT PageHeight(const Document *doc) { return doc->pageSize.height; }

MUNIT PageStart(const Document *doc, const Page *pg) { return MUNIT(uint64_t(pg->number - 1) * PageHeight(doc)); }

// The bottom of the text area of a page.
MUNIT TextBottom(const Document *doc) { return PageHeight(doc) - doc->layout.bottom; }

// One byte forward, the run following the index.
void StepByte(Location &l)
{
    IncrementPosMB(l.block, l.offset);
    l.index++;
    while (l.run->next && l.run->next->start <= l.index) l.run = l.run->next;
}

// A page taken off the spare list or newly made after the given one.
Page *NextPageFor(Document *doc, Page *pg)
{
    if (pg->next) return pg->next;
    Page *np = nullptr;
    if (doc->pagesWaiting && !doc->editingHF) {
        np = doc->pagesWaiting;
        doc->pagesWaiting = np->next;
        Frame *ff = np->firstFrame, *lf = np->lastFrame;
        std::memset(np, 0, sizeof *np);
        np->firstFrame = ff;
        np->lastFrame = lf;
    } else {
        np = static_cast<Page *>(InitStructure(KIND_PAGE, nullptr));
        if (!np) return nullptr;
    }
    LinkAfter(doc->firstPage, doc->lastPage, pg, np);
    np->number = pg->number + 1;
    doc->pageCount = np->number;
    return np;
}

// Pages after the last line's page leave the list, to the spare pages (freed in a header or footer).
void DropPagesAfter(Document *doc, Page *lastUsed)
{
    while (lastUsed->next) {
        Page *pg = doc->lastPage;
        Unlink(doc->firstPage, doc->lastPage, pg);
        if (doc->editingHF) {
            for (Frame *f = pg->firstFrame; f;) f = static_cast<Frame *>(FreeStructure(KIND_FRAME, f));
            FreeStructure(KIND_PAGE, pg);
        } else {
            pg->next = doc->pagesWaiting;
            pg->prev = nullptr;
            doc->pagesWaiting = pg;
        }
    }
    doc->pageCount = lastUsed->number;
}

// Every page names lines again after a pass given up half-way: a page whose
// first or last line went, or no longer follows the page before, takes the
// lines between its neighbours, and pages left with no line go.
void MendPages(Document *doc)
{
    std::vector<LineNode *> lines;
    std::vector<Paragraph *> paraOf;
    for (Paragraph *p = doc->firstPara; p; p = p->next)
        for (LineNode *l = p->firstLine; l; l = l->next) {
            lines.push_back(l);
            paraOf.push_back(p);
            if (l == p->lastLine) break;
        }
    if (lines.empty()) return;
    std::unordered_map<const LineNode *, size_t> at;
    for (size_t i = 0; i < lines.size(); i++) at[lines[i]] = i;
    auto index = [&](const LineNode *l) { auto it = at.find(l); return it == at.end() ? long(-1) : long(it->second); };
    const long end = long(lines.size()) - 1;
    long next = 0;
    Page *pg = doc->firstPage;
    for (; pg && next <= end; pg = pg->next) {
        long last = index(pg->lastLine);
        if (!pg->next || last > end) last = end;
        if (last < next) {
            const long following = pg->next ? index(pg->next->firstLine) : -1;
            last = following > next ? following - 1 : next;
        }
        pg->firstLine = lines[size_t(next)];
        pg->firstPara = paraOf[size_t(next)];
        pg->lastLine = lines[size_t(last)];
        pg->lastPara = paraOf[size_t(last)];
        next = last + 1;
        if (next > end) break;
    }
    if (pg) DropPagesAfter(doc, pg);
}

// Out of memory: the document stays usable, partly formatted, with the cursor
// at the text's start and no bookmark or block.
void OutOfMemoryReset(Document *doc)
{
    viewHooks.alertMessage(GS(123), GS(124));
    MendPages(doc);
    Location start{};
    if (!BlockToLocation(doc, &start, doc->firstBlock, 0, doc->firstPara, doc->firstPage)) {
        // The text's first byte is the first line's whatever the pages say.
        start = Location{};
        start.block = doc->firstBlock;
        start.para = doc->firstPara;
        start.run = doc->firstPara->firstRun;
        start.line = doc->firstLine;
        start.page = doc->firstPage;
        start.lineY = int32_t(doc->firstPage->firstLineY);
    }
    start.link = nullptr;
    doc->locs[LOC_CURSOR] = doc->locs[LOC_LINESTART] = doc->locs[LOC_FIRSTVISIBLE] = doc->locs[LOC_LASTVISIBLE] =
        start;
    doc->locs[LOC_BOOKMARK] = doc->locs[LOC_BLOCKSTART] = doc->locs[LOC_BLOCKEND] = Location{};
    doc->blockMarked = 0;
}

// A page a little before the one that holds the paragraph's first line, found
// from the paragraph's continuous top: where a search for its lines may begin.
Page *PageBefore(Document *doc, const Paragraph *para)
{
    const uint64_t h = PageHeight(doc) ? PageHeight(doc) : 1;
    const uint64_t number = para->top / h;   // one page before
    Page *pg = doc->firstPage;
    if (number > doc->pageCount / 2) {
        pg = doc->lastPage;
        while (pg && pg->prev && pg->number > number) pg = pg->prev;
    } else {
        while (pg && pg->next && pg->number < number) pg = pg->next;
    }
    return pg;
}

// The document's locations are found again from their bytes: line nodes may be new.
void ResolveLocations(Document *doc)
{
    for (int i = 0; i < DOC_LOCATIONS; i++) {
        Location &l = doc->locs[i];
        if (!l.block || i == LOC_LINESTART) continue;
        Location r;
        if (BlockToLocation(doc, &r, l.block, l.offset, l.para, l.para ? PageBefore(doc, l.para) : nullptr)) {
            r.link = nullptr;
            // A block end on the start of the next run moves to that run (as the run in force does).
            l = r;
        }
    }
    if (doc->locs[LOC_CURSOR].block) {
        Location ls = doc->locs[LOC_CURSOR];
        GetPrevPos(doc, &ls, 0, 0);
        doc->locs[LOC_LINESTART] = ls;
    }
}

}  // namespace

int32_t *GetVertPosOfLines(Document *doc, const Location *loc, int *count)
{
    (void)doc;
    int n = 0;
    int32_t y = loc->paraY;
    const ParaStyle *s = loc->para->style;
    for (const LineNode *l = loc->line; l && l != loc->para->lastLine && n < VERT_OFFSETS - 1; l = l->next) {
        y += int32_t(GetFirstLineHeight(s, l->next, 0, 0) + l->height);
        old_offsets[n++] = y;
    }
    old_offsets[n] = -1;
    *count = n;
    return old_offsets;
}

void GetLineOnHPos(Document *doc, Location *loc, MUNIT y, int, int forward)
{
    auto top = [](const Location *l) {
        return int64_t(l->lineY) - GetFirstLineHeight(l->para->style, l->line, l->line == l->para->firstLine, 0);
    };
    auto bottom = [](const Location *l) {
        return int64_t(l->lineY) + GetLastLineHeight(l->para->style, l->line, l->line == l->para->lastLine, 1);
    };
    if (forward) {
        while (int64_t(y) > bottom(loc) && loc->line != loc->page->lastLine) {
            Location next = *loc;
            if (!GetNextPos(doc, &next, 0, 0) || !GetNextPos(doc, &next, 1, 1)) break;
            *loc = next;
        }
    } else {
        while (int64_t(y) < top(loc) && loc->line != loc->page->firstLine) {
            Location prev = *loc;
            if (!GetPrevPos(doc, &prev, 1, 1) || !GetPrevPos(doc, &prev, 0, 0)) break;
            *loc = prev;
        }
    }
}

void LocationToPage(Page *page, const Location *first, const Location *last)
{
    if (first) {
        page->firstLine = first->line;
        page->firstPara = first->para;
        page->firstLineY = MUNIT(first->lineY);
    }
    if (last) {
        page->lastLine = last->line;
        page->lastPara = last->para;
        page->lastLineY = MUNIT(last->lineY);
    }
}

Page *FindLastTextFlow(Document *doc, MUNIT *bottom)
{
    flowPara = nullptr;
    *bottom = 0;
    // With no frame made at all nothing flows: the pages need no walk (every pass asks).
    if (StructureLiveCount(KIND_FRAME) == 0) return nullptr;
    for (Page *pg = doc->lastPage; pg; pg = pg->prev) {
        MUNIT low = 0;
        bool any = false;
        for (const Frame *f = pg->firstFrame; f; f = f->next)
            if (f->flow != 0) {
                any = true;
                low = std::max<MUNIT>(low, f->y + f->height + f->distance);
            }
        if (any) {
            *bottom = low;
            // The paragraph around that bottom: the last of the page's to begin above it.
            const MUNIT around = PageStart(doc, pg) + low;
            for (Paragraph *p = pg->firstPara; p; p = p->next) {
                if (p->top <= around || !flowPara) flowPara = p;
                if (p == pg->lastPara) break;
            }
            return pg;
        }
    }
    *bottom = 0;
    return nullptr;
}

int testtextflows(const Page *flowPage, MUNIT flowBottom, const Page *page, MUNIT y, const Paragraph *para)
{
    if (!flowPage) return 1;
    const bool past = page->number > flowPage->number || (page == flowPage && y > flowBottom);
    return past && (!flowPara || !para || para == flowPara || para->top > flowPara->top);
}

namespace {

// Moves a location to the start of the line where the word holding it begins:
// an edit changes how the whole word hyphenates, and a word the hyphenator
// gives no break (too long) may span several lines before the edit's.
void WordLineStart(Document *doc, Location *loc)
{
    // 1. The word's first byte: back over everything but blanks; soft breaks
    // lie inside it. A line starting further back than the hyphenator looks
    // at from a line's start sees nothing of the edit.
    uint32_t word = loc->index;
    MemoryBlock *b = loc->block;
    uint32_t o = loc->offset;
    for (int letters = 0; word > 0; word--) {
        const uint8_t *c = DecrementPosMB(b, o);
        if (!c || *c == CH_SPACE || *c == CH_TAB) break;
        if (*c != CH_LINEEND && *c != CH_HYPHENBREAK && ++letters > HYPH_WORD_LETTERS) break;
    }
    // 2. Line by line back to the line holding it.
    GetPrevPos(doc, loc, 0, 0);
    while (loc->index > word && GetPrevPos(doc, loc, 1, 1)) GetPrevPos(doc, loc, 0, 0);
}

}  // namespace

int GetFirstFormatLine(Document *doc, Location *out, int noScan, int testOnly)
{
    // The start of the line where the cursor's word begins, or the line before
    // when the edit can pull a word back.
    const Location &cursor = doc->locs[LOC_CURSOR];
    Location ls = cursor;
    WordLineStart(doc, &ls);
    bool needBefore = ls.line != ls.para->firstLine;
    if (needBefore && !noScan) {
        bool tab = false, space = false, other = false;
        Location w = ls;
        while (!(w.block == cursor.block && w.offset == cursor.offset)) {
            const uint8_t c = ByteAt(&w);
            tab |= c == CH_TAB;
            if (c == CH_SPACE) space = true;
            else if (c != CH_LINEEND && c != CH_PAGEEND && c != CH_HYPHENBREAK) other = true;
            StepByte(w);
        }
        // A word before the cursor's word keeps the line's start where it is.
        needBefore = !(tab || (space && other));
    }
    if (needBefore) {
        if (testOnly) return 0;
        LineBeforeStart(doc, &ls, &ls);
        doc->fmt.startedEarly = 1;
    }
    *out = ls;
    out->link = nullptr;
    return 1;
}

namespace {

// A fixed line height replaces the measured one, held to what the line-height
// dialog accepts at its low end and to the text area at its high end, so that
// a damaged style gives neither empty lines nor positions past 32 bits.
void ApplyFixedHeight(Document *doc, const ParaStyle *style, LineNode &node)
{
    if (!style->fixedHeight) return;
    const MUNIT least = PULength100(doc, 4, 0);
    const MUNIT text = TextBottom(doc) > doc->layout.top ? TextBottom(doc) - doc->layout.top : 0;
    uint64_t h = std::clamp(style->lineHeight, least, std::max(least, text));
    if (style->spacing == 1) h = h * 3 / 2;
    else if (style->spacing == 2) h *= 2;
    const int64_t b = int64_t(node.baseline) + int64_t(h) - int64_t(node.height);
    node.baseline = MUNIT(std::clamp<int64_t>(b, 0, int64_t(h)));
    node.height = MUNIT(h);
}

// The left offset and usable width a line gets at its place: beside the frames
// its top reaches, or those its whole height reaches when they leave another
// width (looked for only before all text flow has been passed).
void PlaceGeometry(Document *doc, const Location &at, bool firstOfPara, MUNIT height, bool checkFrames, LineNode &g)
{
    GetHLineNode(doc, &at, &g, firstOfPara, 0);
    if (!checkFrames || !at.page || !at.page->firstFrame) return;
    LineNode tall{};
    GetHLineNode(doc, &at, &tall, firstOfPara, height);
    if (tall.usableWidth != g.usableWidth || tall.leftOffset != g.leftOffset) g = tall;
}

bool SameGeometry(const LineNode &a, const LineNode &b)
{
    return a.leftOffset == b.leftOffset && a.usableWidth == b.usableWidth;
}

// Breaks the line at lineStart (kept on its first byte) into node; next ends
// on the following line's start. The same width rules as PlaceGeometry.
int32_t BreakLine(Document *doc, Location &lineStart, Location &next, LineNode &node, bool firstOfPara,
                  bool checkFrames, uint16_t &stop, int32_t &change, uint16_t &pageBreak, uint16_t &justifiable)
{
    const ParaStyle *style = lineStart.para->style;
    const uint16_t justified = style->alignment == ALIGN_JUSTIFY;
    next = lineStart;
    int32_t width = FormatOneLine(doc, &next, &lineStart, linetabs, &node, &stop, &change, &pageBreak, justified,
                                  firstOfPara, &justifiable, 0);
    if (lineStart.para->numberStamp) doc->fmt.numbersMeasured = 1;
    if (width != FORMAT_NO_MEMORY && checkFrames && lineStart.page && lineStart.page->firstFrame) {
        LineNode tall{};
        GetHLineNode(doc, &lineStart, &tall, firstOfPara, node.height);
        if (!SameGeometry(tall, node)) {
            int32_t again = 0;
            const MUNIT height = node.height;
            next = lineStart;
            width = FormatOneLine(doc, &next, &lineStart, linetabs, &node, &stop, &again, &pageBreak, justified,
                                  firstOfPara, &justifiable, height);
            change += again;
        }
    }
    // Old breaks deleted on the way may have given the paragraph another style.
    if (width != FORMAT_NO_MEMORY) ApplyFixedHeight(doc, lineStart.para->style, node);
    return width;
}

// The first byte of a paragraph's line node, walked from the paragraph's start.
Location LineStartOf(const Paragraph *p, const LineNode *line)
{
    Location l{};
    l.block = p->firstBlock;
    l.offset = p->firstOffset;
    l.para = const_cast<Paragraph *>(p);
    l.run = p->firstRun;
    for (const LineNode *n = p->firstLine; n && n != line; n = n->next) {
        while (!ENDLINE(ByteAt(&l))) StepByte(l);
        StepByte(l);
    }
    return l;
}

// A y step, saturated at what positions hold.
int32_t AddY(int32_t y, int64_t step) { return int32_t(std::min<int64_t>(int64_t(y) + step, INT32_MAX)); }

}  // namespace

namespace {

// Breaks again every paragraph after from whose number fields now read other
// than when they were measured. Numbers depend only on the paragraphs before
// them, so the walk starts at the edit; past the last paragraph the pass broke
// (brokenTo) it ends at the first numbered one that kept its number, after
// which the count runs on unchanged.
int BreakRenumbered(Document *doc, Paragraph *from, const Paragraph *brokenTo, const FormatFlags &passFlags)
{
    doc->fmt.numbersChecked = doc->fmt.paragraphEdits;   // the passes below check nothing again
    // Without a number field ever measured no paragraph has a number to read otherwise.
    if (!doc->fmt.numbersMeasured) return 1;
    bool past = from == brokenTo;
    for (Paragraph *q = from->next; q; past |= q == brokenTo, q = q->next) {
            if (!q->numberStamp || !q->firstLine) continue;
        if (NumberingStamp(doc, q) == q->numberStamp) {
            if (past) break;
            continue;
        }
        const uint32_t number = uint32_t(q->top / std::max<MUNIT>(PageHeight(doc), 1)) + 1;
        Page *page = doc->firstPage;
        while (page->next && page->number < number) page = page->next;
        Location at{};
        ParagraphStart(doc, &at, q, page);
        FormatFlags f{};
        f.breakLines = 1;
        f.drawAsYouGo = passFlags.drawAsYouGo;
        f.count = 1;   // the whole paragraph, not only up to a break in place
        if (!FormatLines(doc, &at, f)) return 0;
        // The count carries breaking into the next paragraph as well: its
        // number was measured afresh, so it tells nothing of those after it.
        brokenTo = q->next;
        past = false;
    }
    return 1;
}

}  // namespace

int FormatLines(Document *doc, Location *start, const FormatFlags &f)
{
    // Pages left waiting are placed before a pass that starts among them (in the waiting paragraph
    // too, whose old top does not fit the lines before it); the start is found again on them.
    if (doc->fmt.waitingPara && !placingWaiting && start->page &&
        (start->para == doc->fmt.waitingPara || start->page->number >= doc->fmt.waitingPage->number)) {
        if (!PlaceWaitingPages(doc, 0)) return 0;
        Location again;
        if (!BlockToLocation(doc, &again, start->block, start->offset, start->para, PageBefore(doc, start->para)))
            return 0;
        *start = again;
    }
    // 1. The start line, its paragraph and page.
    Location cur = *start;
    cur.link = nullptr;
    Paragraph *p = cur.para;
    Page *page = cur.page ? cur.page : doc->firstPage;
    const uint32_t savedPage = doc->currentPage;

    // 2. The old offsets of the start paragraph's later lines, for the stop rule.
    int oldCount = 0;
    if (!f.wholeText && !f.positionsChange) GetVertPosOfLines(doc, &cur, &oldCount);
    const uint32_t oldLineCount = p->lineCount;

    // 3. The last text flow, and whether the start already lies past it. Pages
    // alike in their margins and free of flowing frames keep a kept line's width.
    MUNIT flowBottom = 0;
    const Page *flowPage = FindLastTextFlow(doc, &flowBottom);
    bool pastFlow = testtextflows(flowPage, flowBottom, page, MUNIT(std::max(cur.lineY, 0)), p);
    const bool pagesDiffer = flowPage || doc->layout.mirrored;

    // 4. Drawing as you go, unless the start lies on another page than the one shown.
    bool drawing = f.drawAsYouGo;
    if (f.previousMayChange && doc->currentPage && page->number != doc->currentPage) drawing = false;
    if (f.throughBlock && doc->locs[LOC_FIRSTVISIBLE].page && page != doc->locs[LOC_FIRSTVISIBLE].page)
        drawing = false;
    const bool shown = !doc->fmt.batch && !doc->fmt.drawingHF;
    if (drawing && shown) viewHooks.beginDrawing(doc);

    // 5. Tidy runs, the busy pointer, and the pending typing style is forgotten;
    // the date and time fields of this pass read the clock once.
    NewFieldClock(doc);
    if (f.tidyRuns) CheckTextStyleList(doc, p, p->firstRun, 1, nullptr);
    const bool busy = f.wholeText || f.busy;
    if (busy) viewHooks.changePointer(doc->win.window, doc, GS(2003), 1, 1);
    if (doc->pending) {
        TFont *font = doc->pending->font;
        FreeStructure(KIND_TEXTSTYLE, doc->pending);
        doc->pending = nullptr;
        DropFont(doc, font);
    }

    // 6. The previous line, where a page ends when the first line goes on; a
    // page break at the end of the paragraph before is pending for its first line.
    Location placed{};   // the line placed last, and whether it ended with a page break
    bool placedBreak = false, havePlaced = false;
    if (cur.line != doc->firstLine) {
        placed = cur;
        if (GetPrevPos(doc, &placed, 1, 1) && GetPrevPos(doc, &placed, 0, 0)) {
            placed.link = nullptr;
            havePlaced = true;
            placedBreak = placed.line == placed.para->lastLine &&
                          placed.para->lastBlock->data[placed.para->lastOffset] == CH_PAGEEND;
        }
    }
    bool firstOfPara = cur.line == p->firstLine;
    bool forced = firstOfPara && p->prev && p->prev->lastBlock->data[p->prev->lastOffset] == CH_PAGEEND;

    // Through the block: breaking goes on while lines start before its end.
    const Location &blockEnd = doc->locs[LOC_BLOCKEND];
    bool blockBehind = !f.throughBlock || !blockEnd.para;
    auto beforeBlockEnd = [&](const Location &l) {
        return !blockBehind && (l.para != blockEnd.para || l.index < blockEnd.index);
    };

    bool breaking = f.breakLines;
    uint32_t count = f.count;
    int result = 1;
    uint32_t lines = 0;
    LineNode *oldNode = cur.line;          // the next old node of the paragraph
    LineNode *oldParaLast = p->lastLine;   // the paragraph's last old node
    bool oldLeft = true;                   // old nodes of the paragraph remain
    int owed = 0;                          // old nodes the lines broken so far still replace
    LineNode *prevNode = oldNode->prev;    // the node the next line follows
    Page *oldPage = page;                  // the page the old nodes lie on
    MUNIT y = MUNIT(cur.lineY);
    int32_t paraY = cur.paraY;
    int lineInPara = 0;
    const MUNIT startTop = p->top;
    bool inStartPara = true;
    Paragraph *const startPara = p;
    int64_t paraShift = 0;                 // how far the paragraph being started moved
    const Paragraph *lastBroken = p;       // the last paragraph a line was broken in
    const Paragraph *renumbered = nullptr; // a paragraph whose number fields read anew: broken to its end
    // Pages past the view may wait while typing goes on: not in a header or footer, nor where a number
    // field may read otherwise after a page moved.
    const uint32_t deferAfter = doc->editingHF || doc->fmt.numbersMeasured ? 0 : doc->fmt.deferAfterPage;
    bool deferred = false;
    bool passedWaiting = p == doc->fmt.waitingPara;   // placed again from there on, by this pass

    // Takes an old node out of the list and off the pages that name it.
    auto dropOld = [&](LineNode *n) {
        for (Page *pg = oldPage; pg && pg->number <= oldPage->number + 1; pg = pg->next) {
            if (pg->firstLine == n) pg->firstLine = nullptr;
            if (pg->lastLine == n) pg->lastLine = nullptr;
        }
        if (oldPage->lastLine == nullptr && oldPage->next) oldPage = oldPage->next;
        if (n == oldParaLast) oldLeft = false;
        oldNode = oldLeft ? n->next : nullptr;
        if (p->firstLine == n) p->firstLine = nullptr;
        if (p->lastLine == n) p->lastLine = nullptr;
        Unlink(doc->firstLine, doc->lastLine, n);
        FreeStructure(KIND_LINENODE, n);
    };
    // Old nodes go as far as the lines broken so far replace them; a
    // paragraph's last line takes every old node left.
    auto dropReplaced = [&](bool lastOfPara) {
        for (; owed > 0 && oldLeft && oldNode; owed--) dropOld(oldNode);
        if (lastOfPara) {
            while (oldLeft && oldNode) dropOld(oldNode);
            owed = 0;
        }
    };

    // At a paragraph's end, from its last line as placed: the next paragraph's
    // top, the stop rule, the shift of whole paragraphs, and the state for
    // the next paragraph's first line; false when the pass ends there.
    auto endOfParagraph = [&](LineNode *line, const ParaStyle *style, uint16_t pageBreak, const Location &last) {
        // 11. The next paragraph's top follows this line; 12. it stops the run
        // when it moved by less than 10 MUNIT.
        Paragraph *np = p->next;
        if (p == blockEnd.para) blockBehind = true;
        if (!np) {
            // The text's last line ends its page, and the pages after go.
            LocationToPage(page, nullptr, &last);
            page->forcedBreak = 0;
            DropPagesAfter(doc, page);
            return false;
        }
        const MUNIT newTop = MUNIT(std::min<uint64_t>(
            uint64_t(PageStart(doc, page)) + y + line->height + GetLastLineHeight(style, line, 1, 0), UINT32_MAX));
        const bool moved = (newTop > np->top ? newTop - np->top : np->top - newTop) >= 10;
        const int64_t delta = int64_t(newTop) - int64_t(np->top);
        np->top = newTop;
        paraShift = delta;
        forced = pageBreak;
        // Breaking goes on into the next paragraph for the whole text, through a
        // block, while the count lasts, and past the line before an edit.
        Location npStart{};
        npStart.para = np;
        bool keepBreaking = f.wholeText || beforeBlockEnd(npStart) || (f.previousMayChange && lines == 1);
        if (!keepBreaking && count > 0) {
            count--;
            keepBreaking = true;
        }
        if (!keepBreaking) breaking = false;
        // A waiting paragraph is placed whatever its top: the pages after it are not yet.
        if (!breaking && !moved && !forced && np != doc->fmt.waitingPara) return false;
        // 13. Shift instead of format: the following paragraphs that lay wholly
        // on this page before and stay within its text area move by the same
        // amount without touching their lines; placing resumes beyond them.
        if (!breaking && !forced && !page->firstFrame) {
            const int64_t pageTop = PageStart(doc, page), pageBottom = pageTop + TextBottom(doc);
            Paragraph *shifted = nullptr;
            // A waiting paragraph's old top belongs to the old pages, not to those before it: the
            // shift ends before it, and before the paragraph whose end it would be read for.
            const Paragraph *waiting = doc->fmt.waitingPara;
            for (Paragraph *q = np; q != page->lastPara && q->next && q != waiting && q->next != waiting;
                 q = q->next) {
                __builtin_prefetch(q->next->next);   // the walk is bound by fetching the records
                const int64_t oldTop = q == np ? int64_t(newTop) - delta : int64_t(q->top);
                const int64_t oldNext = q->next->top;
                if (oldTop < pageTop || oldTop >= pageBottom || oldNext > pageBottom || oldNext + delta > pageBottom)
                    break;
                if (q != np) q->top = MUNIT(oldTop + delta);
                passedWaiting |= q == doc->fmt.waitingPara;
                shifted = q;
            }
            if (shifted) {
                // The last shifted line is where this page ends should the next one go on.
                np = shifted->next;
                np->top = MUNIT(int64_t(np->top) + delta);
                line = prevNode = shifted->lastLine;
                style = shifted->style;
                y = MUNIT(int64_t(np->top) - pageTop - GetLastLineHeight(style, line, 1, 1));
                placed = Location{};
                placed.para = shifted;
                placed.line = line;
                placed.page = page;
                placed.lineY = int32_t(y);
                placedBreak = false;
                oldPage = page;
            }
        }
        p = np;
        passedWaiting |= p == doc->fmt.waitingPara;
        inStartPara = false;
        firstOfPara = true;
        lineInPara = 0;
        cur = Location{};
        cur.block = p->firstBlock;
        cur.offset = p->firstOffset;
        cur.para = p;
        cur.run = p->firstRun;
        oldNode = p->firstLine;
        oldParaLast = p->lastLine;
        oldLeft = oldNode != nullptr;
        owed = 0;
        if (!oldNode) return false;
        pastFlow = testtextflows(flowPage, flowBottom, page, y + line->height, p);
        return true;
    };

    // Placing only, for the rest of the pass: nothing breaks lines again and
    // every page gives a line the same width. A paragraph that keeps every
    // node then has its lines laid on the pages one after another, by the
    // rules of steps 6, 8 and 11 below with nothing else to decide. False
    // when a page cannot be had.
    auto placeKept = [&](Location &last, uint16_t &pageBreak) {
        const ParaStyle *style = p->style;
        const MUNIT bottom = TextBottom(doc);
        __builtin_prefetch(p->lastLine);   // its height ends the paragraph, fetched while the lines go by
        // A paragraph after a page break begins at a page's top margin: where
        // the next one did not, this one has no break to read from its text.
        const Paragraph *np = p->next;
        const MUNIT pitch = PageHeight(doc);
        const bool atPageTop =
            !np || !pitch || np == doc->fmt.waitingPara || np->top % pitch == doc->layout.top % pitch;
        pageBreak = atPageTop && p->lastBlock->data[p->lastOffset] == CH_PAGEEND;
        y = MUNIT(int64_t(p->top) + GetFirstLineHeight(style, p->firstLine, 1, 0) - PageStart(doc, page));
        // The paragraph's old first line on the page it goes on to, and its y
        // there, when the paragraph ended on that page before.
        const LineNode *resume = nullptr;
        MUNIT resumeY = 0;
        for (LineNode *line = p->firstLine;;) {
            const bool first = line == p->firstLine, lastOfPara = line == p->lastLine;
            // A kept line that moved off its old page leaves that page.
            if (Page *pg = page->next) {
                if (pg->firstLine == line) pg->firstLine = nullptr;
                if (pg->lastLine == line) pg->lastLine = nullptr;
            }
            const bool fits = !forced && uint64_t(y) + GetLastLineHeight(style, line, lastOfPara, 1) <= bottom;
            if (!fits && page->firstLine && page->firstLine != line) {
                if (havePlaced && placed.page == page) {
                    LocationToPage(page, nullptr, &placed);
                    page->forcedBreak = placedBreak;
                }
                Page *nextPage = NextPageFor(doc, page);
                if (!nextPage) return false;
                if (nextPage->firstPara == p && nextPage->lastPara != p) {
                    resume = nextPage->firstLine;
                    resumeY = nextPage->firstLineY;
                }
                page = nextPage;
                page->firstLine = nullptr;
                __builtin_prefetch(page->next);   // the page after, fetched while this one fills
                y = doc->layout.top + GetFirstLineHeight(style, line, first, 0);
                if (first) p->top = PageStart(doc, page) + doc->layout.top;
            }
            forced = false;
            placed = Location{};
            placed.para = p;
            placed.line = line;
            placed.page = page;
            placed.lineY = int32_t(y);
            if (!page->firstLine || (page->firstLine != line && y < page->firstLineY))
                LocationToPage(page, &placed, nullptr);
            if (!page->lastLine || line == page->lastLine || y >= page->lastLineY) {
                LocationToPage(page, nullptr, &placed);
                page->forcedBreak = pageBreak && lastOfPara;
            }
            placedBreak = pageBreak && lastOfPara;
            havePlaced = true;
            prevNode = line;
            // 10. The line only moved: the view draws it with the area below.
            if (drawing && shown) viewHooks.drawPlacedLine(doc, &placed, 0);
            if (lastOfPara) {
                last = placed;
                return true;
            }
            if (line == resume && np && !pageBreak) {
                // From here to its end the paragraph lay on this page before, so
                // its last line moves as far as this one did and the lines
                // between fit when that one does.
                const int64_t lastY = int64_t(np->top) - PageStart(doc, page) -
                                      GetLastLineHeight(style, p->lastLine, 1, 1) + (int64_t(y) - resumeY);
                if (lastY > int64_t(y) && lastY + GetLastLineHeight(style, p->lastLine, 1, 1) <= int64_t(bottom)) {
                    y = MUNIT(lastY);
                    line = p->lastLine;
                    continue;
                }
            }
            y = MUNIT(std::min<uint64_t>(uint64_t(y) + style->leading + line->height, UINT32_MAX));
            line = line->next;
        }
    };

    for (;;) {
        // Paragraphs that only move are placed whole; the free-memory check of
        // a 256th line among theirs is made before them.
        if (!breaking && !pagesDiffer && !f.wholeText && count == 0 && blockBehind && !inStartPara && firstOfPara &&
            oldNode && oldNode == p->firstLine) {
            // Past the page after the view, typing leaves the rest for later: from this
            // paragraph on, the earlier layout stands until the waiting pages are placed.
            // Pages already waiting further on are reached first, so one place waits.
            // The paragraph keeps its old top, which the old pages after it agree with, and
            // the new one is kept for when it is placed.
            if (deferAfter && page->number > deferAfter && (passedWaiting || !doc->fmt.waitingPara)) {
                doc->fmt.waitingPara = p;
                doc->fmt.waitingPage = page;
                doc->fmt.waitingTop = p->top;
                p->top = MUNIT(int64_t(p->top) - paraShift);
                deferred = true;
                break;
            }
            if (lines % 256 + p->lineCount >= 256 && !CheckFreeMemory(0)) {
                result = 0;
                break;
            }
            Location last;
            uint16_t pageBreak = 0;
            if (!placeKept(last, pageBreak)) {
                result = 0;
                break;
            }
            lines += p->lineCount;
            if (!endOfParagraph(p->lastLine, p->style, pageBreak, last)) break;
            continue;
        }
        // 1. Free memory every 256 lines.
        if (++lines % 256 == 0 && !CheckFreeMemory(0)) {
            result = 0;
            break;
        }
        const ParaStyle *style = p->style;   // breaking may replace it: read again after it
        const bool checkFrames = !pastFlow || (f.flowCheckOff && count > 0);
        uint16_t stop = 0, pageBreak = 0, justifiable = 1;
        int32_t change = 0;
        // 6. A paragraph's first line lies its space above below the paragraph's
        // top (its old node's height stands in until it is broken).
        if (firstOfPara && oldNode)
            y = MUNIT(int64_t(p->top) + GetFirstLineHeight(style, oldNode, 1, 0) - PageStart(doc, page));
        // 13. Shift instead of format, within the paragraph that reaches the
        // page's end and began on this page before too: its lines there all
        // move alike, down to the last that still fits, and placing goes on
        // from that line.
        const int64_t oldTop = int64_t(p->top) - paraShift;
        if (!breaking && firstOfPara && paraShift != 0 && !forced && !pagesDiffer && p == page->lastPara &&
            page->lastLine && page->lastLine != p->firstLine && oldTop >= PageStart(doc, page) &&
            oldTop < int64_t(PageStart(doc, page)) + TextBottom(doc)) {
            LineNode *l = page->lastLine;
            int64_t ly = int64_t(page->lastLineY) + paraShift;
            while (l != p->firstLine &&
                   ly + GetLastLineHeight(style, l, l == p->lastLine, 1) > int64_t(TextBottom(doc))) {
                l = l->prev;
                ly -= style->leading + l->height;
            }
            if (l != p->firstLine && ly > int64_t(y)) {
                oldNode = l;
                prevNode = l->prev;
                y = MUNIT(ly);
                firstOfPara = false;
            }
        }
        paraShift = 0;
        Location lineStart = cur;
        lineStart.link = nullptr;
        lineStart.page = page;
        lineStart.lineY = int32_t(y);

        // 4. A kept line whose place now gives it other margins or frames is
        // broken again there.
        if (!breaking && pagesDiffer && oldNode) {
            LineNode g{};
            PlaceGeometry(doc, lineStart, firstOfPara, oldNode->height, checkFrames, g);
            if (!SameGeometry(g, *oldNode)) {
                const Location at = LineStartOf(p, oldNode);
                lineStart.block = at.block;
                lineStart.offset = at.offset;
                lineStart.index = at.index;
                lineStart.run = at.run;
                breaking = true;
            }
        }

        LineNode *line;
        bool lastOfPara;
        bool atOrBeforeCursor = false;
        bool broken = breaking;
        if (breaking) {
            // 2. A node for the line is had before anything changes, so that
            // running out of memory leaves the old nodes in step with the text.
            auto *fresh = static_cast<LineNode *>(InitStructure(KIND_LINENODE, nullptr));
            if (!fresh) {
                result = 0;
                break;
            }
            LineNode node{};
            Location next;
            const uint32_t stamp = p->numberStamp;
            const int32_t width =
                BreakLine(doc, lineStart, next, node, firstOfPara, checkFrames, stop, change, pageBreak, justifiable);
            if (p->numberStamp != stamp) renumbered = p;
            if (width == FORMAT_NO_MEMORY) {
                // Stale breaks taken out before the failure joined lines: the
                // old nodes after the line's go with them.
                FreeStructure(KIND_LINENODE, fresh);
                if (change < 0 && oldNode && oldNode != oldParaLast) {
                    LineNode *kept = oldNode;
                    oldNode = kept->next;
                    for (int32_t n = -change; n > 0 && oldLeft && oldNode; n--) dropOld(oldNode);
                    if (!oldLeft) p->lastLine = kept;
                    p->lineCount = uint32_t(int64_t(p->lineCount) + change);
                }
                result = 0;
                break;
            }
            *fresh = node;
            lastBroken = p;
            line = fresh;
            line->next = line->prev = nullptr;
            lastOfPara = next.para == nullptr;
            // The line of the cursor (where the edit was), and the lines of its
            // paragraph before it, are never taken as unchanged: a break in
            // place there may be a line end the edit left, or an earlier part
            // of the edited word.
            const Location &c = doc->locs[LOC_CURSOR];
            atOrBeforeCursor = c.block && c.para == p && c.index >= lineStart.index;
            // 5. The old nodes the line replaces go, one less for a break
            // inserted and one more for each stale break removed.
            owed += 1 - change;
            dropReplaced(lastOfPara);
            LinkAfter(doc->firstLine, doc->lastLine, prevNode, line);
            // A node put in front of the page's first line becomes the first line.
            if (line->next && line->next == page->firstLine) page->firstLine = nullptr;
            if (firstOfPara) p->firstLine = line;
            if (lastOfPara || !oldLeft) p->lastLine = line;
            p->lineCount = uint32_t(int64_t(p->lineCount) + change);
            cur = next;
            if (f.collect && p == startPara && !doc->display.redrawText) doc->awaitingRedraw = p;
        } else {
            // 4. The line keeps its node. Breaking resumes only at a paragraph's
            // start, so the lines of a paragraph being placed need no walk over
            // their bytes; its last line tells the page break by the end byte.
            line = oldNode;
            if (line == oldPage->lastLine && oldPage->next) oldPage = oldPage->next;
            lastOfPara = line == oldParaLast;
            oldNode = lastOfPara ? nullptr : line->next;
            if (lastOfPara) pageBreak = p->lastBlock->data[p->lastOffset] == CH_PAGEEND;
            // A kept line that moved off its old page leaves that page.
            for (Page *pg = page->next; pg && pg->number <= page->number + 1; pg = pg->next) {
                if (pg->firstLine == line) pg->firstLine = nullptr;
                if (pg->lastLine == line) pg->lastLine = nullptr;
            }
        }
        prevNode = line;
        lineStart.line = line;
        style = p->style;

        // 6. A paragraph's first line lies its space above below the paragraph's top.
        if (firstOfPara) {
            const MUNIT above = GetFirstLineHeight(style, line, 1, 0);
            y = MUNIT(int64_t(p->top) + above - PageStart(doc, page));
            paraY = int32_t(above);
        }

        // 7. The first line of a page may move back onto the previous page
        // when that page has room and did not end with a page break.
        const MUNIT below = GetLastLineHeight(style, line, lastOfPara, 1);
        if (lines == 1 && page->prev && !page->prev->forcedBreak && !forced && page->prev->lastLine &&
            (page->firstLine == nullptr || page->firstLine == line)) {
            Page *pp = page->prev;
            const MUNIT bottom = pp->lastLineY + pp->lastLine->height;
            MUNIT top = 0, ty;
            if (firstOfPara) {
                top = bottom + (p->prev ? GetLastLineHeight(p->prev->style, pp->lastLine, 1, 0) : 0);
                ty = top + GetFirstLineHeight(style, line, 1, 0);
            } else {
                ty = bottom + style->leading;
            }
            if (uint64_t(ty) + below <= TextBottom(doc)) {
                if (page->firstLine == line) page->firstLine = nullptr;
                if (page->lastLine == line) page->lastLine = nullptr;
                page = pp;
                y = ty;
                if (firstOfPara) {
                    p->top = PageStart(doc, page) + top;
                    paraY = int32_t(ty - top);
                }
            }
        }

        // 8. The line fits on its page, or starts the next one.
        const bool fits = !forced && uint64_t(y) + below <= TextBottom(doc);
        if (!fits && page->firstLine && page->firstLine != line) {
            // The page ends at the previous line.
            if (havePlaced && placed.page == page) {
                LocationToPage(page, nullptr, &placed);
                page->forcedBreak = placedBreak;
            }
            Page *np = NextPageFor(doc, page);
            if (!np) {
                result = 0;
                break;
            }
            page = np;
            page->firstLine = nullptr;
            const MUNIT above = GetFirstLineHeight(style, line, firstOfPara, 0);
            y = doc->layout.top + above;
            if (firstOfPara) p->top = PageStart(doc, page) + doc->layout.top;
            paraY = firstOfPara ? int32_t(above) : paraY;
        }
        // 9. A line that came to another place than where it was broken (or
        // kept) takes the width it has there, broken again when that width is another.
        if ((broken || pagesDiffer) && (page != lineStart.page || y != MUNIT(lineStart.lineY))) {
            const bool framesThere =
                !testtextflows(flowPage, flowBottom, page, y, p) || (f.flowCheckOff && count > 0);
            lineStart.page = page;
            lineStart.lineY = int32_t(y);
            LineNode g{};
            PlaceGeometry(doc, lineStart, firstOfPara, line->height, framesThere, g);
            if (!SameGeometry(g, *line)) {
                if (!broken) {
                    const Location at = LineStartOf(p, line);
                    lineStart.block = at.block;
                    lineStart.offset = at.offset;
                    lineStart.index = at.index;
                    lineStart.run = at.run;
                }
                LineNode node{};
                Location next;
                int32_t again = 0;
                const uint32_t stamp = p->numberStamp;
                const int32_t width = BreakLine(doc, lineStart, next, node, firstOfPara, framesThere, stop, again,
                                                pageBreak, justifiable);
                if (p->numberStamp != stamp) renumbered = p;
                // What this attempt changed in the text, the node count follows.
                p->lineCount = uint32_t(int64_t(p->lineCount) + again);
                owed -= again;
                if (width == FORMAT_NO_MEMORY) {
                    dropReplaced(false);
                    result = 0;
                    break;
                }
                style = p->style;
                lastBroken = p;
                node.next = line->next;
                node.prev = line->prev;
                *line = node;
                lastOfPara = next.para == nullptr;
                dropReplaced(lastOfPara);
                if (lastOfPara) p->lastLine = line;
                cur = next;
                breaking = true;
                if (firstOfPara) {
                    const MUNIT above = GetFirstLineHeight(style, line, 1, 0);
                    y = MUNIT(int64_t(p->top) + above - PageStart(doc, page));
                    paraY = int32_t(above);
                }
            }
        }
        forced = false;
        lineStart.page = page;
        lineStart.lineY = int32_t(y);
        lineStart.paraY = paraY;
        if (!page->firstLine || (page->firstLine != line && y < page->firstLineY))
            LocationToPage(page, &lineStart, nullptr);
        if (!page->lastLine || line == page->lastLine || y >= page->lastLineY) {
            LocationToPage(page, nullptr, &lineStart);
            page->forcedBreak = pageBreak && lastOfPara;
        }
        placed = lineStart;
        placedBreak = pageBreak && lastOfPara;
        havePlaced = true;
        // 10. The line drawn where it now lies: a line broken here at once, unless its
        // paragraph waits to be drawn; a kept line that only moved with the area below.
        if (drawing && shown)
            viewHooks.drawPlacedLine(doc, &lineStart,
                               (broken || breaking) && !(f.collect && p == startPara && doc->awaitingRedraw == p));

        // 11. The next line within the paragraph.
        if (!lastOfPara) {
            const MUNIT step = style->leading + line->height;
            y = MUNIT(std::min<uint64_t>(uint64_t(y) + step, UINT32_MAX));
            paraY = AddY(paraY, step);
            firstOfPara = false;
            lineInPara++;
            // 12. Breaking stops once a break was found in place; the lines
            // after are only placed, and placing stops where a line is back at
            // its old offset.
            // The line before the edited one (flag 5) never ends breaking by
            // itself, nor a line of a paragraph whose numbers now read otherwise.
            const bool edited = !(f.previousMayChange && lines == 1) && !atOrBeforeCursor && p != renumbered;
            if (breaking && stop && edited && !f.wholeText && count == 0 && !beforeBlockEnd(cur)) breaking = false;
            if (!breaking && !oldNode) break;
            if (!breaking && inStartPara && p->top == startTop && p->lineCount == oldLineCount && lineInPara <= oldCount &&
                old_offsets[lineInPara - 1] == paraY && count == 0)
                break;
            continue;
        }

        if (!endOfParagraph(line, style, pageBreak, lineStart)) break;
    }

    // Paragraphs renumbered by this pass's edit are broken again: a wider
    // number may no longer fit on a full line.
    if (result && !f.wholeText && doc->fmt.paragraphEdits != doc->fmt.numbersChecked)
        result = BreakRenumbered(doc, startPara, lastBroken, f);
    else if (f.wholeText) doc->fmt.numbersChecked = doc->fmt.paragraphEdits;

    // A pass that placed the waiting paragraph again (and did not wait itself) leaves no page waiting;
    // one that stopped before it leaves the pages waiting as they were.
    if ((passedWaiting && !deferred) || !result) {
        doc->fmt.waitingPara = nullptr;
        doc->fmt.waitingPage = nullptr;
    }

    // End: out of memory, locations found again, the view, the pointer.
    if (!result) {
        OutOfMemoryReset(doc);
        drawing = false;
    }
    doc->currentPage = savedPage ? savedPage : 1;
    ConvertLayout(doc, doc->currentPage);
    ResolveLocations(doc);
    if (drawing || f.wholeText) RecordCall("FormatLines redraw");
    // 4. Drawn as it went, the view adds what the edit left below the lines; else it is rebuilt.
    if (shown && drawing) viewHooks.endDrawing(doc);
    else if (shown && !drawing && viewHooks.redrawAfterFormat) viewHooks.redrawAfterFormat(doc, 0);
    if (busy) viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
    return result;
}

int PlaceWaitingPages(Document *doc, uint32_t pages)
{
    Paragraph *p = doc->fmt.waitingPara;
    if (!p) return 1;
    p->top = doc->fmt.waitingTop;
    Location at{};
    ParagraphStart(doc, &at, p, doc->fmt.waitingPage);
    // Only placing, from the waiting paragraph's first line (its y follows from its top); nothing is
    // drawn: these pages lie past the view.
    FormatFlags f{};
    f.positionsChange = 1;
    const uint32_t deferAfter = doc->fmt.deferAfterPage;
    const uint16_t batch = doc->fmt.batch;
    doc->fmt.deferAfterPage = pages ? at.page->number + pages : 0;
    doc->fmt.batch = 1;
    placingWaiting = true;
    const int result = FormatLines(doc, &at, f);
    placingWaiting = false;
    doc->fmt.batch = batch;
    doc->fmt.deferAfterPage = deferAfter;
    // Running out of memory moved the cursor: the view follows it.
    if (!result && !batch && viewHooks.redrawAfterFormat) viewHooks.redrawAfterFormat(doc, 0);
    return result;
}

int FormatWholeText(Document *doc)
{
    Location start{};
    start.block = doc->firstBlock;
    start.para = doc->firstPara;
    start.page = doc->firstPage;
    start.run = doc->firstPara->firstRun;
    start.line = doc->firstLine;
    FormatFlags f{};
    f.wholeText = f.breakLines = f.positionsChange = 1;
    return FormatLines(doc, &start, f);
}

void LineBeforeStart(Document *doc, const Location *loc, Location *out)
{
    *out = *loc;
    out->link = nullptr;
    WordLineStart(doc, out);
    if (out->line != doc->firstLine && GetPrevPos(doc, out, 1, 1)) GetPrevPos(doc, out, 0, 0);
}

int ReformatFromLineBefore(Document *doc, const Location *loc, int throughBlock)
{
    Location ls;
    LineBeforeStart(doc, loc, &ls);
    FormatFlags f{};
    f.drawAsYouGo = 1;
    f.breakLines = 1;
    f.previousMayChange = 1;
    f.throughBlock = uint16_t(throughBlock);
    return FormatLines(doc, &ls, f);
}
