// Splitting and joining paragraphs, and deleting the text between two locations.
#include "layout/paragraphs.h"

#include <algorithm>

#include "engine/messages.h"
#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "layout/format.h"
#include "layout/navigation.h"

namespace {

void OutOfMemory() { viewHooks.alertMessage(GS(123), GS(124)); }

// The run in force at an index of the paragraph.
TextStyle *RunAtIndex(const Paragraph *para, uint32_t index)
{
    TextStyle *run = para->firstRun;
    while (run && run->next && run->next->start <= index) run = run->next;
    return run;
}

// Every location, the document's seven and a chain, in turn.
template <class Fn> void ForEachLocation(Document *doc, Location *chain, Fn fn)
{
    for (Location &l : doc->locs)
        if (l.block) fn(l);
    for (Location *l = chain; l; l = l->link)
        if (l->block) fn(*l);
}

}  // namespace

int TestParaRelFrames(Document *doc, Paragraph *para)
{
    for (Page *pg = doc->firstPage; pg; pg = pg->next)
        for (Frame *f = pg->firstFrame; f; f = f->next)
            if (f->anchor == para) return 1;
    for (Page *pg = doc->pagesWaiting; pg; pg = pg->next)
        for (Frame *f = pg->firstFrame; f; f = f->next)
            if (f->anchor == para) return 1;
    return 0;
}

int SplitParagraph(Document *doc, Location *loc, Page *firstPage, int pageBreak, int reformat, int cursor)
{
    // 1. Secure everything first: a style record kept, a line node, a
    // paragraph and a run proved to be there.
    Paragraph *old = loc->para;
    auto *style = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, old->style));
    void *probe[3] = {InitStructure(KIND_LINENODE, nullptr), InitStructure(KIND_PARAGRAPH, nullptr),
                      InitStructure(KIND_TEXTSTYLE, nullptr)};
    const bool secured = style && probe[0] && probe[1] && probe[2];
    FreeStructure(KIND_LINENODE, probe[0]);
    FreeStructure(KIND_PARAGRAPH, probe[1]);
    FreeStructure(KIND_TEXTSTYLE, probe[2]);
    if (!secured) {
        FreeStructure(KIND_PARASTYLE, style);
        OutOfMemory();
        return 0;
    }

    // 2. The formatter starts again at the line before (the location's own
    // line when it is the document's first); location 1 rides along.
    LineNode *line = loc->line;
    const bool lastLineOfText = line == doc->lastLine;
    Location restart;
    LineBeforeStart(doc, loc, &restart);
    Location at = *loc, lineStart = doc->locs[LOC_LINESTART];
    at.link = &lineStart;
    lineStart.link = &restart;
    restart.link = nullptr;
    // A location of the caller's own ends where `at` does: on the new end byte,
    // or, when the split fails, on its byte again.
    auto correctCaller = [&] {
        if (LocationKept(doc, DOC_LOCATIONS, nullptr, loc)) return;
        Location *link = loc->link;
        *loc = at;
        loc->link = link;
    };

    // 3. The new end byte goes in front of the location's byte.
    const uint8_t end = CH_LINEEND;
    if (!InsertInBlock(doc, loc, &end, 1, 0, DOC_LOCATIONS, &at, 1)) {
        FreeStructure(KIND_PARASTYLE, style);
        return 0;
    }
    // Without the line node or the paragraph the new byte goes again, so that
    // a failed split leaves the text and every location as they were.
    auto undo = [&](LineNode *madeLine) {
        if (madeLine) {
            Unlink(doc->firstLine, doc->lastLine, madeLine);
            FreeStructure(KIND_LINENODE, madeLine);
        }
        DeleteInBlock(doc, &at, 1, DOC_LOCATIONS, at.link, 1);
        correctCaller();
        FreeStructure(KIND_PARASTYLE, style);
        return 0;
    };
    if (!AddNewLineNode(doc, line)) return undo(nullptr);
    LineNode *newLine = line->next;
    Paragraph *np = AddNewParagraph(doc, old, old->style, 1, old->named);
    if (!np) return undo(newLine);

    // 4. The new paragraph holds what followed the new end.
    const uint32_t split = at.index;   // the new end's index in the old paragraph
    np->firstBlock = at.block;
    np->firstOffset = at.offset;
    IncrementPosMB(np->firstBlock, np->firstOffset);
    np->lastBlock = old->lastBlock;
    np->lastOffset = old->lastOffset;
    old->lastBlock = at.block;
    old->lastOffset = at.offset;
    np->length = old->length - (split + 1);
    old->length = split + 1;
    const uint32_t linesBefore = CountNumLines(old->firstLine, line);
    np->lineCount = old->lineCount - linesBefore + 1;
    old->lineCount = linesBefore;

    // 5. Runs: the location's run ends the old paragraph; a copy of it starts
    // the new one, followed by the runs after it, re-based to start at 0.
    TextStyle *cut = RunAtIndex(old, split);
    TextStyle *first = np->firstRun;
    TakeAttributes(doc, first, cut);
    if (TextStyle *moved = cut->next) {
        cut->next = nullptr;
        old->lastRun = cut;
        moved->prev = first;
        first->next = moved;
        TextStyle *r = moved;
        for (; r; r = r->next) {
            r->start = r->start == RUN_REMOVED ? RUN_REMOVED : r->start - (split + 1);
            if (!r->next) np->lastRun = r;
        }
    }
    // Locations behind the new end now lie in the new paragraph.
    ForEachLocation(doc, nullptr, [&](Location &l) {
        if (l.para != old || l.index <= split) return;
        l.para = np;
        l.index -= split + 1;
        if (l.run == cut) l.run = first;
        if (l.line == line) l.line = newLine;
    });

    // 6. The new paragraph's style takes the location's run as default run.
    SetDefaultRun(style, cut);
    ShareParaStyle(doc, np, style);
    const uint32_t pageNumber = loc->page ? loc->page->number : 1;
    np->top = doc->pageSize.height * (pageNumber - 1) + uint32_t(at.lineY) + line->height;
    np->firstLine = newLine;
    np->lastLine = old->lastLine == line ? newLine : old->lastLine;
    old->lastLine = line;

    // 7. The new end byte, then tidy runs.
    at.block->data[at.offset] = pageBreak ? CH_PAGEEND : CH_LINEEND;
    CheckTextStyleList(doc, old, old->firstRun, 1, &at);
    if (cursor) CheckTextStyleList(doc, np, np->firstRun, 1, nullptr);
    correctCaller();

    // 8. Pages whose first or last line lies below the split line begin or end
    // with the new paragraph: every line of a later page does, of the split
    // line's page those more than 10 units below it. A page that begins with
    // the split line still does: that node keeps its place and now holds the
    // old paragraph's end, so a split at a line start leaves no line before the
    // page's first. A page ending with the text's last line ends with the new one.
    auto below = [&](const Page *pg, MUNIT y) {
        return pg->number > pageNumber || (pg->number == pageNumber && y > MUNIT(at.lineY) + 10);
    };
    // A page past the split line's that holds none of the old paragraph ends the walk:
    // the pages after it cannot hold any either.
    for (Page *pg = firstPage ? firstPage : doc->firstPage; pg; pg = pg->next) {
        if (pg->number > pageNumber && pg->firstPara != old && pg->lastPara != old) break;
        if (pg->firstPara == old && below(pg, pg->firstLineY)) pg->firstPara = np;
        if (pg->lastPara == old && below(pg, pg->lastLineY)) pg->lastPara = np;
        if (lastLineOfText && pg->lastLine == line) pg->lastLine = newLine;
    }

    // 9. The cursor goes to the new paragraph; the formatter runs.
    if (cursor) {
        Location &c = doc->locs[LOC_CURSOR];
        c.block = np->firstBlock;
        c.offset = np->firstOffset;
        c.para = np;
        c.index = 0;
        c.run = np->firstRun;
        c.line = newLine;
        c.lineY = at.lineY + int32_t(line->height);
        c.paraY = 0;
        doc->locs[LOC_LINESTART].block = nullptr;
        viewHooks.eraseCursor(doc);
    }
    if (!reformat) return 1;
    doc->locs[LOC_LINESTART] = lineStart;
    doc->locs[LOC_LINESTART].link = nullptr;
    FormatFlags f{1, 0, 1, 1, 1, 2, 0, 0, 0, 1, 0};
    if (cursor) doc->fmt.splitReformat = 1;
    int result = FormatLines(doc, &restart, f);
    doc->fmt.splitReformat = 0;
    return result;
}

void JoinTwoParagraphs(Document *doc, Paragraph *para, Page *firstPage, Page *stopPage, Location *chain)
{
    Paragraph *next = para->next;
    if (!next) return;
    const uint32_t oldLength = para->length;
    const int32_t topDiff = int32_t(next->top - para->top);
    // The next paragraph's text, runs and lines are taken over.
    para->lastBlock = next->lastBlock;
    para->lastOffset = next->lastOffset;
    for (TextStyle *r = next->firstRun; r; r = r->next)
        if (r->start != RUN_REMOVED) r->start += oldLength;
    if (next->firstRun) {
        next->firstRun->prev = para->lastRun;
        if (para->lastRun) para->lastRun->next = next->firstRun; else para->firstRun = next->firstRun;
        para->lastRun = next->lastRun;
        next->firstRun = next->lastRun = nullptr;
    }
    if (next->lastLine) para->lastLine = next->lastLine;
    para->length += next->length;
    para->lineCount += next->lineCount;
    // Pages up to the stop page that named the next paragraph name this one.
    for (Page *pg = firstPage ? firstPage : doc->firstPage; pg; pg = pg->next) {
        if (pg->firstPara == next) pg->firstPara = para;
        if (pg->lastPara == next) pg->lastPara = para;
        if (pg == stopPage) break;
    }
    ForEachLocation(doc, chain, [&](Location &l) {
        if (l.para != next) return;
        l.para = para;
        l.paraY += topDiff;
        l.index += oldLength;
    });
    CheckTextStyleList(doc, para, para->firstRun, 1, chain);
    if (doc->awaitingRedraw == next) doc->awaitingRedraw = para;
    RemoveParagraph(doc, next, 0);
}

int DeleteDataLoc(Document *doc, Location *start, Location *end, int reformat, int redraw, int option)
{
    // 1. Frame anchors protect their paragraphs (not in a header or footer).
    const bool endOnParaEnd = end->index + 1 == end->para->length;
    if (!doc->editingHF) {
        Paragraph *stop = endOnParaEnd ? end->para->next : end->para;
        if (stop && stop != start->para)
            for (Paragraph *p = start->para->next; p; p = p->next) {
                if (TestParaRelFrames(doc, p)) {
                    viewHooks.beepEditor();
                    return 0;
                }
                if (p == stop) break;
            }
    }
    // 2. Nothing between a start after the end, nor the text's final end.
    if (CompareBlockPos(start->block, start->offset, end->block, end->offset) > 0) return 0;
    if (end->para == doc->lastPara && endOnParaEnd) return 0;

    // 3. The busy pointer while it runs.
    const bool sameByte = start->block == end->block && start->offset == end->offset;
    if (!sameByte) viewHooks.changePointer(doc->win.window, doc, nullptr, 1, 1);

    // 4. Whether the start is among the visible lines: from the first visible
    // location to the end byte of the last visible line.
    const Location &fv = doc->locs[LOC_FIRSTVISIBLE];
    Location lvEnd = doc->locs[LOC_LASTVISIBLE];
    if (lvEnd.block) GetNextPos(doc, &lvEnd, 0, 0);
    const bool visible = fv.block && lvEnd.block &&
                         CompareBlockPos(fv.block, fv.offset, start->block, start->offset) <= 0 &&
                         CompareBlockPos(start->block, start->offset, lvEnd.block, lvEnd.offset) <= 0;

    // 5. Join the paragraphs up to the end's (and the one after an end on a
    // paragraph end), then delete the bytes with the line ends kept.
    Location s = *start, e = *end;
    s.link = &e;
    e.link = nullptr;
    bool joined = false;
    Paragraph *last = endOnParaEnd ? end->para->next : end->para;
    while (s.para != last && s.para->next) {
        Paragraph *absorbed = s.para->next;
        JoinTwoParagraphs(doc, s.para, nullptr, nullptr, &s);
        joined = true;
        if (absorbed == last) break;
    }
    const uint32_t count = e.index - s.index + 1;
    e.link = nullptr;
    s.link = nullptr;
    DeleteInBlock(doc, &s, count, DOC_LOCATIONS, &s, 0);

    // 6. The cursor takes the start; the formatter runs from where it must.
    int result = 1;
    if (reformat) {
        doc->locs[LOC_CURSOR] = s;
        doc->locs[LOC_CURSOR].link = nullptr;
        doc->locs[LOC_LINESTART] = s;
        GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
        Location from;
        LineBeforeStart(doc, &s, &from);
        FormatFlags f{uint16_t(redraw && visible), 0, 1, 0, 1, joined ? 1u : 0u, 0, 0, uint16_t(count >= 16),
                      uint16_t(option), 0};
        result = FormatLines(doc, &from, f);
    }
    if (!sameByte) viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
    return result;
}
