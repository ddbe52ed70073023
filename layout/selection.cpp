// The marked block: extending it from its anchor, unmarking it, marking a given range,
// the word, sentence, paragraph or whole text at the cursor; a left-button press in the
// text, which places the cursor, drags a block out and counts clicks at one spot; and the
// lookup of tab stops and column lines in a paragraph style.
#include "layout/selection.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "engine/commands.h"
#include "engine/records.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/keymap.h"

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
    viewHooks.drawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 1, 1, 0, 0, 1);
}

// The lines from a's to b's, in either order, drawn with the block as it now stands.
void RedrawBetween(Document *doc, const Location &a, const Location &b)
{
    Location from = Earlier(b, a) ? b : a, to = Earlier(b, a) ? a : b;
    from.link = to.link = nullptr;
    if (!from.line || !to.line) return;
    viewHooks.redrawVisibleClip(doc, &from, &to, 0, 0, 1, 0);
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
        if (!doc->block.cursorHidden) viewHooks.eraseCursor(doc);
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
        viewHooks.makeCursorVisible(doc, 0, 0, 0);
    }
    // 4. A block that collapsed gives the cursor back.
    if (collapse) {
        doc->blockMarked = 0;
        if (wasMarked) {
            if (doc->block.cursorHidden) doc->view.cursorShown = doc->view.cursorDrawn = 0;
            doc->block.cursorHidden = 0;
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
    // The cursor, erased while the block was marked, is drawn anew; one shown stays shown.
    if (doc->block.cursorHidden) doc->view.cursorShown = doc->view.cursorDrawn = 0;
    doc->block.cursorHidden = 0;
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
    viewHooks.eraseCursor(doc);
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

int16_t NumMouseClicks;
uint32_t LastClickSeconds, LastClickMicros;
int16_t FirstClickX, FirstClickY;

namespace {

constexpr uint32_t CMD_MOUSE_RELEASE = 12021;
constexpr uint16_t SELECTUP = IECODE_LBUTTON | IECODE_UP_PREFIX, MENUUP = IECODE_RBUTTON | IECODE_UP_PREFIX;

bool InBox(const int16_t *box, int32_t x, int32_t y)
{
    return x >= box[0] && x < box[0] + box[2] && y >= box[1] && y < box[1] + box[3];
}

// The drag in the text: what the clicks marked, which stays until the pointer leaves it.
struct TextDrag {
    Document *doc;
    bool multi = false;
    Location markedStart{}, markedEnd{};
};

// One pass of the drag at a pointer held to the view box.
void TextPass(TextDrag &d, int16_t x, int16_t y, bool first)
{
    Document *doc = d.doc;
    const int16_t *box = doc->view.view;
    const bool above = y < box[1], below = y >= box[1] + box[3];
    const int16_t cx = int16_t(std::clamp<int32_t>(x, box[0], box[0] + box[2] - 1));
    const int16_t cy = int16_t(std::clamp<int32_t>(y, box[1], box[1] + box[3] - 1));
    Location &cursor = doc->locs[LOC_CURSOR];
    if (first) {
        // The cursor goes under the pointer and the block starts there.
        Location at = cursor;
        if (CoordsToLocation(doc, &at, cx, cy, 0, 0, 0)) cursor = at;
        SetLineStart(doc);
        doc->block.anchor = doc->locs[LOC_BLOCKSTART] = doc->locs[LOC_BLOCKEND] = cursor;
        doc->block.anchor.link = nullptr;
        doc->block.movingEnd = 0;
        const int clicks = NumMouseClicks;
        if (clicks == 2 || clicks == 3) SelectActualWord(doc, clicks == 3, &d.markedStart, &d.markedEnd);
        else if (clicks == 4) SelectActualPara(doc, &d.markedStart, &d.markedEnd);
        else if (clicks == 5) SelectActualDoc(doc, &d.markedStart, &d.markedEnd);
        d.multi = clicks >= 2 && doc->blockMarked;
        return;
    }
    Location l = cursor;
    l.link = nullptr;
    if (!CoordsToLocation(doc, &l, cx, cy, 1, 0, 0)) return;
    // Beyond the view's top or bottom the location runs a line ahead, so the view scrolls.
    if (above && l.line != doc->firstLine) {
        GetPrevPos(doc, &l, 0, 0);
        GetPrevPos(doc, &l, 1, 1);
    } else if (below && l.line != doc->lastLine) {
        GetNextPos(doc, &l, 0, 0);
        GetNextPos(doc, &l, 1, 1);
    }
    l.link = nullptr;
    if (d.multi) {
        // The marked word stays whole: it holds the anchor at its far side.
        if (!Earlier(l, d.markedStart) && Earlier(l, d.markedEnd)) return;
        const bool left = Earlier(l, d.markedStart);
        doc->block.anchor = left ? d.markedEnd : d.markedStart;
        doc->locs[LOC_BLOCKSTART] = d.markedStart;
        doc->locs[LOC_BLOCKEND] = d.markedEnd;
        doc->block.movingEnd = left ? 1 : 0;
    }
    if (!SamePos(l, doc->block.movingEnd ? doc->locs[LOC_BLOCKSTART] : doc->locs[LOC_BLOCKEND]))
        ChangeBlockSelection(doc, &l);
}

// After the drag: the cursor at the block's moving end, or drawn where it stands.
void EndTextDrag(Document *doc)
{
    if (doc->blockMarked) {
        doc->locs[LOC_CURSOR] = doc->block.movingEnd ? doc->locs[LOC_BLOCKSTART] : doc->locs[LOC_BLOCKEND];
        SetLineStart(doc);
        return;
    }
    doc->locs[LOC_BLOCKSTART] = doc->locs[LOC_BLOCKEND] = Location{};
    doc->block.cursorHidden = 0;
    Location l = doc->locs[LOC_LINESTART];
    l.link = nullptr;
    if (!l.line || !l.para || !l.page) return;
    if (!viewHooks.drawLine(doc, &l, 0, nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 0)) {
        Location from;
        if (GetFirstFormatLine(doc, &from, 0, 0)) FormatLines(doc, &from, FormatFlags{1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
    }
}

// The next pointer position of the drag from the window's messages; false once the left
// button is up (x and y then hold where it was released). Releases of the right button
// are counted in rightUps.
bool NextPointer(Window *w, int16_t &x, int16_t &y, int *rightUps = nullptr)
{
    for (;;) {
        while (Message *m = GetMsg(w->UserPort)) {
            auto *im = reinterpret_cast<IntuiMessage *>(m);
            const bool up = im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP;
            if (rightUps && im->Class == IDCMP_MOUSEBUTTONS && im->Code == MENUUP) ++*rightUps;
            x = im->MouseX;
            y = im->MouseY;
            ReplyMsg(m);
            return !up;
        }
        // Ticks come ten times a second, so the view keeps scrolling while the pointer rests.
        Wait(1u << w->UserPort->mp_SigBit);
    }
}

// ---- The horizontal ruler ----

// What a press on the ruler takes hold of.
enum RulerItem { RULER_FIRST, RULER_LEFT, RULER_RIGHT, RULER_TAB, RULER_LINE, RULER_NEW_TAB, RULER_NEW_LINE };
// Text kept beside the indents, MUNIT.
constexpr MUNIT MIN_TEXT = 10800;
// A column line made on the ruler starts at one point.
constexpr int16_t NEW_LINE_WIDTH = 2;

struct RulerDrag {
    RulerItem item;
    MUNIT oldPos;      // of the tab stop or column line taken
    MUNIT pos;         // where it goes, from the left margin
    bool remove;       // an existing tab stop or column line dragged off
    uint16_t kind;     // the tab kind the right button chose, 0 to keep each one's
    int16_t width;     // the column line's width so chosen, 0 to keep each one's
};

// The right button steps a column line through these widths, half points.
constexpr int16_t LINE_WIDTHS[] = {1, 2, 4, 6, 8};

int16_t NextLineWidth(int16_t w)
{
    for (size_t i = 0; i + 1 < std::size(LINE_WIDTHS); i++)
        if (LINE_WIDTHS[i] == w) return LINE_WIDTHS[i + 1];
    return LINE_WIDTHS[0];
}

// Moves the tab stop (column line) found at the old position to the new one, clears it
// when dragged off, or adds it (isNew, or missing in this style) while an entry is free.
bool EditStop(ParaStyle &out, const RulerDrag &d, bool lines, bool isNew)
{
    auto used = [&](const TabStop &t) { return lines ? t.lineWidth != -1 : t.tabKind != 0; };
    int count = 0, i = 10;
    for (int k = 0; k < 10; k++)
        if (used(out.tabs[k])) {
            count++;
            if (!isNew && (lines ? out.tabs[k].linePos : out.tabs[k].tabPos) == d.oldPos) i = k;
        }
    if (i == 10) {
        if (d.remove || count >= 10) return false;
        for (i = 0; used(out.tabs[i]); i++) {}
        if (lines) out.tabs[i].lineWidth = NEW_LINE_WIDTH;
        else out.tabs[i].tabKind = 1;
    }
    TabStop &t = out.tabs[i];
    if (d.remove && lines) t.lineWidth = -1;
    else if (d.remove) t.tabKind = 0;
    else (lines ? t.linePos : t.tabPos) = d.pos;
    if (!d.remove && lines && d.width) t.lineWidth = d.width;
    if (!d.remove && !lines && d.kind) t.tabKind = d.kind;
    return true;
}

// The paragraph's own style with the drag applied; false when nothing changes in it.
bool ApplyRulerDrag(const RulerDrag &d, const ParaStyle *own, ParaStyle &out, MUNIT textWidth)
{
    out = *own;
    auto limitIndent = [&](MUNIT v) {
        const MUNIT room = textWidth > out.rightIndent + MIN_TEXT ? textWidth - out.rightIndent - MIN_TEXT : 0;
        return std::min(v, room);
    };
    switch (d.item) {
    case RULER_FIRST: out.firstIndent = limitIndent(d.pos); break;
    case RULER_LEFT: out.leftIndent = limitIndent(d.pos); break;
    case RULER_RIGHT: {
        const MUNIT wider = std::max(out.firstIndent, out.leftIndent);
        const MUNIT room = textWidth > wider + MIN_TEXT ? textWidth - wider - MIN_TEXT : 0;
        out.rightIndent = std::min(textWidth - d.pos, room);
        break;
    }
    case RULER_TAB:
    case RULER_NEW_TAB:
        if (!EditStop(out, d, false, d.item == RULER_NEW_TAB)) return false;
        break;
    case RULER_LINE:
    case RULER_NEW_LINE:
        if (!EditStop(out, d, true, d.item == RULER_NEW_LINE)) return false;
        break;
    }
    SortTabsLines(&out);
    return true;
}

// A press on the ruler: takes hold of a marker, tab stop or column line of the paragraph
// at the cursor (at the block's start), or makes a new one, follows the drag to the
// release (the queued release record, else the window's messages) and applies the result
// to that paragraph or the block's.
void RulerPress(Document *doc, int16_t x, int16_t y, uint16_t qualifier, const CommandRecord *release)
{
    const Location &at = doc->blockMarked ? doc->locs[LOC_BLOCKSTART] : doc->locs[LOC_CURSOR];
    if (!at.para || !at.para->style) return;
    const ParaStyle *s = at.para->style;
    const uint32_t page = doc->currentPage ? doc->currentPage : 1;
    const PageLayout m = *ConvertLayout(doc, page);
    const MUNIT right = doc->pageSize.width > m.right ? doc->pageSize.width - m.right : 0;
    const MUNIT textWidth = right > m.left ? right - m.left : 0;
    const int16_t top = doc->view.view[1];
    auto px = [&](MUNIT v) { return int32_t(UnitToPoint(doc, m.left + v, 1)); };
    // 3. The hit tests, in their order.
    RulerDrag d{RULER_NEW_TAB, 0, 0, false, 0, 0};
    int tab = 10, line = 10, tabs = 0, lines = 0;
    for (int i = 0; i < 10; i++) {
        if (s->tabs[i].tabKind) tabs++;
        if (s->tabs[i].lineWidth != -1) lines++;
        if (s->tabs[i].tabKind && std::abs(px(s->tabs[i].tabPos) - x) <= 2) tab = i;
        if (s->tabs[i].lineWidth != -1 && std::abs(px(s->tabs[i].linePos) - x) <= 2) line = i;
    }
    const int32_t rightMarker = px(textWidth > s->rightIndent ? textWidth - s->rightIndent : 0);
    const bool shift = qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT);
    // The upper rows of the marker strip hold the first-line indent's marker.
    if (x - px(s->firstIndent) >= 0 && x - px(s->firstIndent) <= 4 && y < top - 5) d.item = RULER_FIRST;
    else if (x - px(s->leftIndent) >= 0 && x - px(s->leftIndent) <= 4 && y >= top - 5) d.item = RULER_LEFT;
    else if (rightMarker - x >= 0 && rightMarker - x <= 4) d.item = RULER_RIGHT;
    else if (tab < 10) d = {RULER_TAB, s->tabs[tab].tabPos, 0, false, 0, 0};
    else if (line < 10) d = {RULER_LINE, s->tabs[line].linePos, 0, false, 0, 0};
    else d.item = (doc->rulerMode == 2) != shift ? RULER_NEW_LINE : RULER_NEW_TAB;
    if ((d.item == RULER_NEW_TAB && tabs >= 10) || (d.item == RULER_NEW_LINE && lines >= 10)) {
        viewHooks.beepEditor();
        return;
    }
    // 4. The drag, to the left button's release; each right button release steps the kind
    // of a tab stop or the width of a column line.
    int16_t ux = x, uy = y;
    int rightUps = 0;
    Window *w = doc->win.window;
    if (release) {
        ux = release->MouseX;
        uy = release->MouseY;
    } else if (w && w->UserPort) {
        while (NextPointer(w, ux, uy, &rightUps)) {}
    }
    if (rightUps) {
        uint16_t kind = tab < 10 && d.item == RULER_TAB ? s->tabs[tab].tabKind : 1;
        int16_t width = line < 10 && d.item == RULER_LINE ? s->tabs[line].lineWidth : NEW_LINE_WIDTH;
        for (int i = 0; i < rightUps; i++) {
            kind = uint16_t(kind % 4 + 1);
            width = NextLineWidth(width);
        }
        d.kind = kind;
        d.width = width;
    }
    // 5. Off the ruler: a marker or a new one goes back, an old tab stop or line goes.
    const bool offRuler = uy < top - RULER_SIZE || uy >= top;
    if (offRuler && d.item != RULER_TAB && d.item != RULER_LINE) return;
    d.remove = offRuler;
    const MUNIT u = PointToUnitNoCheck(doc, ux, 1);
    d.pos = std::min(u > m.left ? u - m.left : 0, textWidth);
    // Every paragraph of the block, or the cursor's alone.
    Paragraph *first = at.para, *last = doc->blockMarked ? doc->locs[LOC_BLOCKEND].para : at.para;
    if (!last) last = first;
    bool changed = false;
    for (Paragraph *p = first;; p = p->next) {
        ParaStyle out;
        if (ApplyRulerDrag(d, p->style, out, textWidth)) {
            ModifyParagraph(doc, p, &out, PS_FIRSTINDENT | PS_LEFTINDENT | PS_RIGHTINDENT | PS_TABS);
            changed = true;
        }
        if (p == last || !p->next) break;
    }
    if (!changed) return;
    Location from;
    if (BlockToLocation(doc, &from, first->firstBlock, first->firstOffset, first, at.page) ||
        BlockToLocation(doc, &from, first->firstBlock, first->firstOffset, nullptr, nullptr))
        ReformatFromLineBefore(doc, &from, doc->blockMarked);
    viewHooks.drawSymbols(doc);
    doc->modified = 1;
    doc->untouched = 0;
}

}  // namespace

int CheckMouse(int index, int, uint16_t qualifier, int *handled)
{
    const CommandRecord &press = commands[index];
    Document *doc = press.Doc;
    *handled = 0;
    if (!doc) {
        *handled = 1;
        return index;
    }
    const int16_t x = press.MouseX, y = press.MouseY;
    // 1. The horizontal ruler, under the toolbar and right of the vertical ruler, or the view.
    const auto &v = doc->view;
    const bool inView = InBox(v.view, x, y);
    const bool onRuler = doc->viewOptions.horizRuler && y >= v.view[1] - RULER_SIZE && y < v.view[1] &&
                         x >= v.view[0] && x < v.inner[0] + v.inner[2];
    if ((!inView && !onRuler) || (onRuler && doc->objectsSelected)) {
        *handled = 1;
        return index;
    }
    // 2. A release already queued ends the drag after its first pass.
    int end = num_commands;
    bool released = false;
    for (int i = index + 1; i < num_commands && commands[i].Command; i++)
        if (commands[i].Command == CMD_MOUSE_RELEASE && commands[i].Doc == doc) {
            end = i;
            released = true;
            break;
        }
    // The right button works on the ruler, not the menus, while the handler runs.
    Window *w = doc->win.window;
    const uint32_t trap = w ? w->Flags & WFLG_RMBTRAP : 0;
    if (w) w->Flags |= WFLG_RMBTRAP;
    if (onRuler) {
        RulerPress(doc, x, y, qualifier, released ? &commands[end] : nullptr);
        if (w) w->Flags = (w->Flags & ~WFLG_RMBTRAP) | trap;
        return end;
    }
    // 6. The block goes, the cursor makes way; the click joins its series or starts one.
    if (doc->blockMarked) UnmarkBlock(doc, 1);
    viewHooks.eraseCursor(doc);
    if (NumMouseClicks >= 5 || std::abs(x - FirstClickX) > 1 || std::abs(y - FirstClickY) > 1 ||
        !DoubleClick(LastClickSeconds, LastClickMicros, press.Seconds, press.Micros)) {
        NumMouseClicks = 0;
        FirstClickX = x;
        FirstClickY = y;
    }
    NumMouseClicks++;
    LastClickSeconds = press.Seconds;
    LastClickMicros = press.Micros;
    // 7., 8., 10. The drag, pass by pass, until the left button comes up.
    TextDrag drag{doc};
    TextPass(drag, x, y, true);
    if (!released && w && w->UserPort) {
        int16_t px = x, py = y;
        bool down;
        do {
            down = NextPointer(w, px, py);
            TextPass(drag, px, py, false);
        } while (down);
    }
    // 11.
    EndTextDrag(doc);
    if (w) w->Flags = (w->Flags & ~WFLG_RMBTRAP) | trap;
    return end;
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
