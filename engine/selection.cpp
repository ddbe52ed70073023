// The marked block: extending it from its anchor, unmarking it, marking a given range,
// the word, sentence, paragraph or whole text at the cursor; and the lookup of tab
// stops and column lines in a paragraph style.
#include "engine/selection.h"

#include <utility>

#include "display/linedraw.h"
#include "display/view.h"
#include "engine/navigation.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "platform/intuition.h"

namespace {

// Editing menu items cut, copy, delete and change case; search menu item set bookmark.
constexpr uint32_t EDIT_MENU = 1, SEARCH_MENU = 2;
constexpr uint32_t BLOCK_ITEMS[] = {2, 3, 5, 9};
constexpr uint32_t SET_BOOKMARK_ITEM = 5;

bool SamePos(const Location &a, const Location &b) { return a.block == b.block && a.offset == b.offset; }

bool Earlier(const Location &a, const Location &b)
{
    return CompareBlockPos(a.block, a.offset, b.block, b.offset) < 0;
}

// Location 1 becomes the start of the cursor's line.
void SetLineStart(Document *doc)
{
    doc->locs[LOC_CURSOR].link = nullptr;
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
}

// The cursor's line drawn again with the cursor; a line that no longer fits as it is
// is drawn regardless, as the view draws it.
void DrawCursorLine(Document *doc)
{
    Location &c = doc->locs[LOC_CURSOR];
    if (!c.line || !c.para || !c.page) return;
    Location l = doc->locs[LOC_LINESTART];
    l.link = nullptr;
    DrawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 1, 1, 0, 0, 1);
}

// The lines from a's to b's, in either order, drawn with the block as it now stands.
void RedrawBetween(Document *doc, const Location &a, const Location &b)
{
    Location from = Earlier(b, a) ? b : a, to = Earlier(b, a) ? a : b;
    from.link = to.link = nullptr;
    if (!from.line || !to.line) return;
    RedrawVisibleClip(doc, &from, &to, 0, 0, 1, 0);
}

// By n bytes across lines; a count of 0 would mean the line's end or start instead.
void Forward(Document *doc, Location &l, uint32_t n)
{
    if (n) GetNextPos(doc, &l, 1, n);
}
void Backward(Document *doc, Location &l, uint32_t n)
{
    if (n) GetPrevPos(doc, &l, 1, n);
}

}  // namespace

void BlockMenuItems(Document *doc, int marked)
{
    Window *w = doc->win.window;
    if (!w) return;
    for (uint32_t item : BLOCK_ITEMS)
        marked ? OnMenu(w, FULLMENUNUM(EDIT_MENU, item, NOSUB)) : OffMenu(w, FULLMENUNUM(EDIT_MENU, item, NOSUB));
    const uint32_t bookmark = FULLMENUNUM(SEARCH_MENU, SET_BOOKMARK_ITEM, NOSUB);
    marked ? OffMenu(w, bookmark) : OnMenu(w, bookmark);
}

int ChangeBlockSelection(Document *doc, Location *loc)
{
    const bool wasMarked = doc->blockMarked;
    Location L = *loc;
    L.link = nullptr;
    // 1. On the anchor the block collapses; else the cursor makes way for the block.
    const bool collapse = SamePos(L, doc->block.anchor);
    if (!collapse) {
        if (!doc->block.cursorHidden) EraseCursor(doc);
        doc->blockMarked = 1;
        doc->block.cursorHidden = 1;
    }
    // 2. The moving end goes to L; the start always precedes the end.
    Location &start = doc->locs[LOC_BLOCKSTART], &end = doc->locs[LOC_BLOCKEND];
    Location &moving = doc->block.movingEnd ? start : end;
    const Location old = moving;
    moving = L;
    if (CompareBlockPos(start.block, start.offset, end.block, end.offset) >= 0) {
        std::swap(start, end);
        doc->block.movingEnd = int16_t(!doc->block.movingEnd);
    }
    start.link = end.link = nullptr;
    // 3. Only the lines whose marking changed are drawn again.
    if (!SamePos(old, L)) {
        doc->locs[LOC_CURSOR] = L;
        SetLineStart(doc);
        RedrawBetween(doc, old.block ? old : L, L);
        MakeCursorVisible(doc, 0, 0, 0);
    }
    // 4. A block that collapsed gives the cursor back.
    if (collapse) {
        doc->blockMarked = 0;
        if (wasMarked) {
            doc->block.cursorHidden = 0;
            doc->view.cursorShown = doc->view.cursorDrawn = 0;
            doc->locs[LOC_CURSOR] = start;
            SetLineStart(doc);
            DrawCursorLine(doc);
            BlockMenuItems(doc, 0);
        }
    } else if (!wasMarked) {
        BlockMenuItems(doc, 1);
    }
    return doc->blockMarked;
}

void UnmarkBlock(Document *doc, int toStart)
{
    Location start = doc->locs[LOC_BLOCKSTART], end = doc->locs[LOC_BLOCKEND];
    start.link = end.link = nullptr;
    const bool had = doc->blockMarked && start.block && end.block;
    doc->blockMarked = 0;
    // The lines of the former block lose their highlight where they show.
    if (had) RedrawBetween(doc, start, end);
    // The cursor, erased while the block was marked, is drawn anew.
    doc->block.cursorHidden = 0;
    doc->view.cursorShown = doc->view.cursorDrawn = 0;
    if (had) {
        doc->locs[LOC_CURSOR] = toStart ? start : end;
        SetLineStart(doc);
    }
    doc->locs[LOC_BLOCKSTART] = doc->locs[LOC_BLOCKEND] = Location{};
    if (had) DrawCursorLine(doc);
    BlockMenuItems(doc, 0);
}

void SelectTextBlock(Document *doc, const Location *fromLoc, const Location *toLoc)
{
    // The ends may be the document's own locations, which unmarking changes.
    Location from = *fromLoc, to = *toLoc;
    from.link = to.link = nullptr;
    if (doc->blockMarked) UnmarkBlock(doc, 1);
    if (SamePos(from, to)) return;
    EraseCursor(doc);
    doc->locs[LOC_CURSOR] = doc->block.anchor = doc->locs[LOC_BLOCKSTART] = doc->locs[LOC_BLOCKEND] = from;
    doc->block.movingEnd = 0;
    ChangeBlockSelection(doc, &to);
}

void SelectActualWord(Document *doc, int sentence, Location *startOut, Location *endOut)
{
    Location &cursor = doc->locs[LOC_CURSOR];
    if (!cursor.block || !cursor.para) return;
    Location start = cursor;
    start.link = nullptr;
    // A cursor on a word's (sentence's) first byte keeps that word: the search back
    // starts one byte on, which also keeps it out of the paragraph before.
    if (!LastParaChar(&start)) GetNextPos(doc, &start, 1, 1);
    if (!(FirstParaChar(&cursor) && LastParaChar(&cursor))) GetPrevWord(doc, &start, nullptr, nullptr, nullptr, sentence, 0);
    else start = cursor;
    Location end = start;
    GetNextWord(doc, &end, nullptr, nullptr, nullptr, sentence, 0, 1);
    // A sentence ends with its paragraph at the latest.
    if (end.para != start.para) {
        end = start;
        Forward(doc, end, start.para->length - 1 - start.index);
    }
    cursor = start;
    SetLineStart(doc);
    SelectTextBlock(doc, &start, &end);
    if (startOut) *startOut = start;
    if (endOut) *endOut = end;
}

void SelectActualPara(Document *doc, Location *startOut, Location *endOut)
{
    const Location &cursor = doc->locs[LOC_CURSOR];
    Paragraph *para = cursor.para;
    if (!para) return;
    Location start = cursor, end;
    start.link = nullptr;
    Backward(doc, start, start.index);
    end = start;
    // The next paragraph's first byte, or the last paragraph's own end byte.
    Forward(doc, end, para->length - (para->next ? 0 : 1));
    SelectTextBlock(doc, &start, &end);
    if (startOut) *startOut = start;
    if (endOut) *endOut = end;
}

void SelectActualDoc(Document *doc, Location *startOut, Location *endOut)
{
    Location start, end;
    Paragraph *last = doc->lastPara;
    if (!BlockToLocation(doc, &start, doc->firstBlock, 0, doc->firstPara, doc->firstPage)) return;
    if (!BlockToLocation(doc, &end, last->lastBlock, last->lastOffset, last, doc->lastPage) &&
        !BlockToLocation(doc, &end, last->lastBlock, last->lastOffset, nullptr, nullptr))
        return;
    SelectTextBlock(doc, &start, &end);
    if (startOut) *startOut = start;
    if (endOut) *endOut = end;
}

int FindTabInStyle(const ParaStyle *style, uint32_t position, int *count)
{
    int found = 10, used = 0;
    for (int i = 0; i < 10; i++) {
        if (style->tabs[i].tabKind == 0) continue;
        used++;
        if (style->tabs[i].tabPos == position) found = i;
    }
    if (count) *count = used;
    return found;
}

int FindLineInStyle(const ParaStyle *style, uint32_t position, int *count)
{
    int found = 10, used = 0;
    for (int i = 0; i < 10; i++) {
        if (style->tabs[i].lineWidth == -1) continue;
        used++;
        if (style->tabs[i].linePos == position) found = i;
    }
    if (count) *count = used;
    return found;
}
