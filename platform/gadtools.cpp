// The toolkit's kinds: each a window-system gadget with its state in a record of the
// toolkit's own, its look, and the messages it sends with its value in the code.
#include "platform/gadtools.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/graphics_draw.h"
#include "platform/keymap.h"

namespace {

// A toolkit gadget: the window system's record first, so that a Gadget pointer is the record.
struct Tool {
    // The record comes from AllocVec with MEMF_CLEAR and no constructor runs, so a field added
    // here must be valid as zero bytes.
    Gadget gadget;
    uint32_t kind;
    // Copied from the visual info at creation, so the VisualInfo record is not read again, but the
    // screen itself is read at each drawing.
    Screen *screen;
    // For fields, radio buttons and unscaled check boxes this differs from the gadget's own box,
    // which Setup changes to the part that takes the pointer. The ridge of a field is drawn from
    // this one.
    int16_t left, top, width, height;   // the box of the new-gadget record
    const char *label;
    uint32_t place;
    char underscore;
    // A list view uses -1 for no entry. A palette keeps the pen number here, with colourOffset
    // already added, not the cell's index.
    int32_t value;          // checked, number, active label, level, top, colour, selected entry
    int32_t min, max;       // slider range; scroller total and visible
    int32_t top0;           // list view: the first entry shown
    // The caller's array, ended by a null pointer and kept by address, so it and its strings must
    // outlive their use here.
    const char *const *labels;
    int32_t count;          // labels of a radio or cycle gadget
    // Borrowed from the caller. Nothing of the entries is cached: drawing, counting and presses
    // walk the chain afresh from lh_Head.
    List *list;             // list view entries; null while detached
    const char *text;
    // Owned by the record and freed in FreeTool. Being non-null is also what tells SetText to copy
    // a new text instead of pointing at it.
    char *textCopy;
    const char *format;
    // Counted in characters; RenderSlider multiplies it by the font's xSize to get the room in
    // pixels.
    int16_t levelLen;
    uint32_t levelPlace;
    // The length of one arrow along its bar, 0 for a bar without arrows. In a list view the same
    // number is also the width of the bar.
    int16_t spacing, arrows, indicator;
    int32_t depth, colourOffset;
    bool scaled, border, showSelected, readOnly, vertical, immediate;
    // What a press on a list view or scroller holds: 1 the list, 2 arrow back, 3 arrow on, 4 the knob.
    int8_t holding;
    // A palette uses this field for the index of the pressed cell instead.
    int32_t grab;           // the pointer's place on the knob
    // The gadget's SpecialInfo points at this member or at prop, so a record must stay at the
    // address where it was allocated.
    StringInfo info;
    PropInfo prop;
};

Tool *ToolOf(Gadget *g) { return reinterpret_cast<Tool *>(g); }
Screen *ScreenOf(const Tool *t) { return t->screen; }
uint8_t Pen(const Tool *t, int which) { return uint8_t(ScreenOf(t)->Pens[which]); }

int32_t FontHeight(const Tool *t) { return t->gadget.font ? t->gadget.font->ySize : 8; }

// ---- Labels ----

// The label without its shortcut mark; the mark's place in the result, -1 when none.
int32_t Unmarked(const char *label, char mark, char *out, size_t room)
{
    size_t n = 0;
    int32_t at = -1;
    for (const char *p = label; *p && n + 1 < room; p++) {
        // Only the first mark is dropped, and only when a character follows it. With '_' as the
        // mark, "_Save" gives "Save" and 0, "A_B_C" gives "AB_C" and 1, and "Save_" stays as it is
        // with -1.
        if (mark && *p == mark && at < 0 && p[1]) {
            at = int32_t(n);
            continue;
        }
        out[n++] = *p;
    }
    out[n] = 0;
    return at;
}

// Draws text with the letter at mark underlined, starting at x with its baseline at y.
void MarkedText(RastPort *rp, const char *text, int32_t mark, int32_t x, int32_t y, int32_t room)
{
    // Characters are dropped from the end until the measured width fits, which also works for
    // fonts whose letters differ in width.
    int32_t n = int32_t(std::strlen(text));
    while (n > 0 && TextLength(rp, text, n) > room) n--;
    Move(rp, x, y);
    Text(rp, text, n);
    // A marked letter that was cut away gets no underline. Otherwise the line starts where the
    // text before the letter ends, one pixel below the baseline.
    if (mark >= 0 && mark < n) {
        const int32_t ux = x + TextLength(rp, text, mark), uw = TextLength(rp, text + mark, 1);
        RectFill(rp, ux, y + 1, ux + uw - 1, y + 1);
    }
}

void DrawLabel(Tool *t, RastPort *rp, const char *label, uint32_t place, int32_t l, int32_t top, int32_t w, int32_t h)
{
    if (!label || !*label) return;
    char text[256];
    const int32_t mark = Unmarked(label, t->underscore, text, sizeof text);
    const int32_t tw = TextLength(rp, text, int32_t(std::strlen(text)));
    const int32_t fh = rp->font->ySize, base = rp->font->baseline;
    SetAPen(rp, Pen(t, (place & NG_HIGHLABEL) ? HIGHLIGHTTEXTPEN : TEXTPEN));
    // Starts from the place left of the box; the tests below override it, so when several flags
    // are set the later test wins. For l 100, w 80 and a text 40 wide, x is 56 on the left, 184 on
    // the right and 120 when centred.
    int32_t x = l - tw - 4, y = top + (h - fh) / 2 + base;
    if (place & PLACETEXT_RIGHT) x = l + w + 4;
    if (place & (PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN)) x = l + (w - tw) / 2;
    if (place & PLACETEXT_ABOVE) y = top - fh - 2 + base;
    if (place & PLACETEXT_BELOW) y = top + h + 2 + base;
    // The room is 16384 pixels, so in effect a label is not cut to the box it belongs to.
    MarkedText(rp, text, mark, x, y, 1 << 14);
}

uint32_t Placement(const Tool *t, uint32_t usual)
{
    // A record that names no side takes the kind's usual one, but its highlight flag must survive
    // that, so it is added back.
    return (t->place & (PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN))
               ? t->place
               : usual | (t->place & NG_HIGHLABEL);
}

void Fill(RastPort *rp, uint8_t pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Insets taken from a very small gadget can turn a box inside out; such a box is dropped here
    // so that callers need not test.
    if (x1 < x0 || y1 < y0) return;
    SetAPen(rp, pen);
    RectFill(rp, x0, y0, x1, y1);
}

// A box showing text, left-aligned and cut to fit.
void BoxText(Tool *t, RastPort *rp, const char *text, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t pen)
{
    if (!text) return;
    SetAPen(rp, pen);
    int32_t n = int32_t(std::strlen(text));
    while (n > 0 && TextLength(rp, text, n) > x1 - x0 + 1) n--;
    // Centres the font's height in the box, then goes down to the baseline. In a box 14 high, a
    // font of height 8 with baseline 6 is written at y0 + 3 + 6.
    Move(rp, x0, y0 + (y1 - y0 + 1 - rp->font->ySize) / 2 + rp->font->baseline);
    Text(rp, text, n);
    (void)t;
}

// ---- Scroll bars of list views and scrollers ----

struct Bar {
    // All boxes in this record include both end pixels, so a length is the difference plus one.
    int32_t x0, y0, x1, y1;         // the knob's track
    int32_t a0, b0, a1, b1;         // the back arrow's box (x0 y0 x1 y1), the on arrow's below
    int32_t c0, d0, c1, d1;
    bool arrows;
};

Bar BarOf(const Tool *t, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Without arrows the track is the whole box, and the arrow boxes end before they begin, so
    // they hold no pixel.
    Bar b{x0, y0, x1, y1, 0, 0, -1, -1, 0, 0, -1, -1, t->arrows > 0};
    if (!b.arrows) return b;
    if (t->vertical) {
        // Both arrows sit together at the far end. For y0 0, y1 99 and arrows of 16, the track is
        // 0 to 67, the back arrow 68 to 83 and the on arrow 84 to 99.
        b.y1 = y1 - 2 * t->arrows;
        b.a0 = x0, b.b0 = b.y1 + 1, b.a1 = x1, b.b1 = b.y1 + t->arrows;
        b.c0 = x0, b.d0 = b.b1 + 1, b.c1 = x1, b.d1 = y1;
    } else {
        b.x1 = x1 - 2 * t->arrows;
        b.a0 = b.x1 + 1, b.b0 = y0, b.a1 = b.x1 + t->arrows, b.b1 = y1;
        b.c0 = b.a1 + 1, b.d0 = y0, b.c1 = x1, b.d1 = y1;
    }
    return b;
}

int32_t Track(const Bar &b, bool vertical) { return vertical ? b.y1 - b.y0 + 1 : b.x1 - b.x0 + 1; }

// The knob's extent along the track for first of total with visible shown.
void KnobSpan(int32_t track, int64_t first, int64_t total, int64_t visible, int32_t *from, int32_t *to)
{
    // The knob takes the share of the track that is visible. With track 96, first 40, total 100
    // and visible 20, size is 19 and start is 77 * 40 / 80 = 38, so the knob covers 38 to 56. The
    // 64-bit operands keep the products from overflowing.
    int64_t size = total > visible && total > 0 ? track * visible / total : track;
    // A long list would shrink the knob to nothing, so it keeps at least 6 pixels, or the whole
    // track when that is shorter.
    if (size < 6) size = track < 6 ? track : 6;
    const int64_t room = total - visible;
    // When everything is visible room is 0 or less; the knob then starts at 0 and the division is
    // avoided.
    const int64_t start = room > 0 ? (track - size) * first / room : 0;
    *from = int32_t(start);
    *to = int32_t(start + size - 1);
}

void DrawArrow(Tool *t, RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int dir)
{
    const Screen *s = ScreenOf(t);
    Fill(rp, Pen(t, BACKGROUNDPEN), x0, y0, x1, y1);
    DrawBevel(rp, s, x0, y0, x1, y1, false);
    SetAPen(rp, Pen(t, TEXTPEN));
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // A small triangle pointing up (0), down (1), left (2) or right (3).
    for (int i = 0; i < 3; i++) {
        // Step i draws a line of 2 * i + 1 pixels, so the triangle grows 1, 3, 5 away from its
        // tip.
        switch (dir) {
        case 0: RectFill(rp, cx - i, cy - 1 + i, cx + i, cy - 1 + i); break;
        case 1: RectFill(rp, cx - i, cy + 1 - i, cx + i, cy + 1 - i); break;
        case 2: RectFill(rp, cx - 1 + i, cy - i, cx - 1 + i, cy + i); break;
        default: RectFill(rp, cx + 1 - i, cy - i, cx + 1 - i, cy + i); break;
        }
    }
}

void DrawBar(Tool *t, RastPort *rp, const Bar &b, int64_t first, int64_t total, int64_t visible)
{
    const Screen *s = ScreenOf(t);
    Fill(rp, Pen(t, BACKGROUNDPEN), b.x0, b.y0, b.x1, b.y1);
    DrawBevel(rp, s, b.x0, b.y0, b.x1, b.y1, false);
    int32_t from, to;
    // The knob runs inside a margin of 2 pixels at each end of the track. The 4 taken off here and
    // the 2 added below must match those in BarPress and BarDrag, or the knob would not be where
    // presses look for it.
    KnobSpan(Track(b, t->vertical) - 4, first, total, visible, &from, &to);
    const int32_t k0 = (t->vertical ? b.y0 : b.x0) + 2 + from, k1 = (t->vertical ? b.y0 : b.x0) + 2 + to;
    if (t->vertical) {
        // The knob is filled only while it is dragged, which is why the release handlers clear
        // holding before they redraw.
        Fill(rp, Pen(t, t->holding == 4 ? FILLPEN : BACKGROUNDPEN), b.x0 + 2, k0, b.x1 - 2, k1);
        DrawBevel(rp, s, b.x0 + 2, k0, b.x1 - 2, k1, false);
    } else {
        Fill(rp, Pen(t, t->holding == 4 ? FILLPEN : BACKGROUNDPEN), k0, b.y0 + 2, k1, b.y1 - 2);
        DrawBevel(rp, s, k0, b.y0 + 2, k1, b.y1 - 2, false);
    }
    if (b.arrows) {
        DrawArrow(t, rp, b.a0, b.b0, b.a1, b.b1, t->vertical ? 0 : 2);
        DrawArrow(t, rp, b.c0, b.d0, b.c1, b.d1, t->vertical ? 1 : 3);
    }
}

bool In(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// What a press at x, y of the bar holds (2 back arrow, 3 on arrow, 4 knob, 5 track before
// the knob, 6 after it), 0 outside; grab gets the pointer's place on the knob.
int8_t BarPress(const Tool *t, const Bar &b, int32_t x, int32_t y, int64_t first, int64_t total, int64_t visible,
                int32_t *grab)
{
    if (b.arrows && In(x, y, b.a0, b.b0, b.a1, b.b1)) return 2;
    if (b.arrows && In(x, y, b.c0, b.d0, b.c1, b.d1)) return 3;
    if (!In(x, y, b.x0, b.y0, b.x1, b.y1)) return 0;
    int32_t from, to;
    KnobSpan(Track(b, t->vertical) - 4, first, total, visible, &from, &to);
    // Brings the pointer into KnobSpan's coordinates by taking off the 2 pixels of margin. A press
    // on the margin before the knob gives a negative place and so counts as track before it.
    const int32_t along = (t->vertical ? y - b.y0 : x - b.x0) - 2;
    if (along < from) return 5;
    if (along > to) return 6;
    *grab = along - from;
    return 4;
}

// The first entry that puts the knob where the pointer drags it.
int64_t BarDrag(const Tool *t, const Bar &b, int32_t x, int32_t y, int64_t total, int64_t visible, int32_t grab)
{
    int32_t from, to;
    const int32_t track = Track(b, t->vertical) - 4;
    // Only the knob's size is wanted here, and it does not depend on the first entry, so 0 is
    // passed.
    KnobSpan(track, 0, total, visible, &from, &to);
    const int64_t room = track - (to - from + 1), span = total - visible;
    // A knob that fills its track, or a list that fits, leaves nothing to drag.
    if (room <= 0 || span <= 0) return 0;
    int64_t pos = (t->vertical ? y - b.y0 : x - b.x0) - 2 - grab;
    pos = pos < 0 ? 0 : pos > room ? room : pos;
    // The reverse of KnobSpan, rounded to the nearest entry. With room 77 and span 80, a knob at
    // 10 gives 838 / 77 = 10, and one at 77 gives 6198 / 77 = 80, the last possible top.
    return (pos * span + room / 2) / room;
}

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---- List views ----

int32_t ListCount(const Tool *t)
{
    // The walk ends at a null ln_Succ and counts each node it meets, so the chain must not end in
    // a closing node that is no entry. The cost grows with the length of the list.
    int32_t n = 0;
    if (t->list)
        for (const Node *p = t->list->lh_Head; p; p = p->ln_Succ) n++;
    return n;
}

const Node *ListNode(const Tool *t, int32_t index)
{
    // An index past the end also gives null, because the walk below stops when the chain runs out.
    if (!t->list || index < 0) return nullptr;
    const Node *p = t->list->lh_Head;
    while (p && index--) p = p->ln_Succ;
    return p;
}

// Two pixels of bevel are taken off at the top and at the bottom, and only whole rows count: a
// height of 60 with a font of 8 gives 56 / 8 = 7 rows.
int32_t ListRows(const Tool *t) { return (t->height - 4) / (FontHeight(t) > 0 ? FontHeight(t) : 8); }
int32_t ListScrollWidth(const Tool *t) { return t->arrows; }

Bar ListBar(const Tool *t)
{
    const int32_t x1 = t->left + t->width - 1;
    // The bar takes the rightmost columns over the full height. With left 10, width 200 and a
    // scroll width of 16 it covers x 194 to 209, and RenderList ends the entries at 193.
    return BarOf(t, x1 - ListScrollWidth(t) + 1, t->top, x1, t->top + t->height - 1);
}

void ListKeepTop(Tool *t)
{
    // The last allowed top fills the view exactly: 30 entries in 7 rows stop at 23. A detached
    // list counts as 0 entries, so detaching moves the top back to 0.
    t->top0 = int32_t(Clamp64(t->top0, 0, ListCount(t) - ListRows(t) > 0 ? ListCount(t) - ListRows(t) : 0));
}

void RenderList(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    const Screen *s = ScreenOf(t);
    const int32_t x0 = t->left, y0 = t->top, x1 = t->left + t->width - 1 - ListScrollWidth(t), y1 = t->top + t->height - 1;
    Fill(rp, Pen(t, BACKGROUNDPEN), x0, y0, x1, y1);
    DrawBevel(rp, s, x0, y0, x1, y1, true);
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_ABOVE), t->left, t->top, t->width, t->height);
    const int32_t rows = ListRows(t), fh = FontHeight(t);
    // Stops at the last row or the last entry, whichever comes first; a detached list draws only
    // the empty box and its bar.
    for (int32_t r = 0; r < rows && t->list; r++) {
        const Node *n = ListNode(t, t->top0 + r);
        if (!n) break;
        // The selection is kept in value even when it is not shown. The value -1 matches no row,
        // since ListKeepTop holds top0 at 0 or more.
        const bool chosen = t->showSelected && t->value == t->top0 + r;
        const int32_t ry = y0 + 2 + r * fh;
        if (chosen) Fill(rp, Pen(t, FILLPEN), x0 + 2, ry, x1 - 2, ry + fh - 1);
        BoxText(t, rp, n->ln_Name, x0 + 4, ry, x1 - 3, ry + fh - 1, Pen(t, chosen ? FILLTEXTPEN : TEXTPEN));
    }
    DrawBar(t, rp, ListBar(t), t->top0, ListCount(t), rows);
}

void Redraw(Gadget *g, Window *w)
{
    // Without a window the change stays in the record and appears at the next drawing. The count
    // of 1 keeps the refresh to this gadget, not the chain behind it.
    if (w) RefreshGList(g, w, nullptr, 1);
}

bool DownList(Gadget *g, Window *w, int32_t x, int32_t y, uint16_t)
{
    Tool *t = ToolOf(g);
    // The pointer arrives relative to the gadget's corner, while the boxes of the bar are in the
    // window's coordinates.
    x += t->left;
    y += t->top;
    const Bar b = ListBar(t);
    const int32_t rows = ListRows(t), count = ListCount(t);
    t->holding = BarPress(t, b, x, y, t->top0, count, rows, &t->grab);
    switch (t->holding) {
    case 2: t->top0--; break;
    case 3: t->top0++; break;
    case 5: t->top0 -= rows; break;
    case 6: t->top0 += rows; break;
    // Outside the bar the press is on the entries. Read-only and detached views leave holding at
    // 0, so UpList sends nothing for them.
    case 0: {
        if (t->readOnly || !t->list) return true;
        // Takes off the bevel and divides by the row height: with a font of 8, a press 21 pixels
        // down is 19 / 8 = row 2, the entry top0 + 2.
        const int32_t row = (y - t->top - 2) / FontHeight(t);
        if (row < 0 || row >= rows || t->top0 + row >= count) return true;
        t->holding = 1;
        t->value = t->top0 + row;
        break;
    }
    default: break;
    }
    // The steps above may go past either end; this one clamp puts them right.
    ListKeepTop(t);
    Redraw(g, w);
    return true;
}

void FollowList(Gadget *g, Window *w, int32_t x, int32_t y, uint16_t)
{
    Tool *t = ToolOf(g);
    if (t->holding != 4) return;
    const int32_t before = t->top0;
    t->top0 = int32_t(BarDrag(t, ListBar(t), x + t->left, y + t->top, ListCount(t), ListRows(t), t->grab));
    // The pointer often moves without reaching another entry, so the view is drawn again only when
    // the top has changed.
    if (t->top0 != before) Redraw(g, w);
}

void UpList(Gadget *g, Window *w, int32_t, int32_t, bool over, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    // Remembered before it is cleared: the redraw needs the knob released, while the test below
    // needs to know what was pressed.
    const int8_t was = t->holding;
    t->holding = 0;
    Redraw(g, w);
    // A click on an entry picks it; the code is its index.
    if (was == 1 && over) SendGadgetMessage(w, IDCMP_GADGETUP, uint16_t(t->value), qualifier, g);
}

// ---- Scrollers ----

Bar ScrollerBar(const Tool *t) { return BarOf(t, t->left, t->top, t->left + t->width - 1, t->top + t->height - 1); }

// For a scroller min is the total and max the visible count, so a total of 50 with 10 visible
// allows 0 to 40, and a total that fits allows only 0.
void KeepScrollerTop(Tool *t) { t->value = int32_t(Clamp64(t->value, 0, t->min - t->max > 0 ? t->min - t->max : 0)); }

void RenderScroller(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    DrawBar(t, rp, ScrollerBar(t), t->value, t->min, t->max);
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_LEFT), t->left, t->top, t->width, t->height);
}

bool DownScroller(Gadget *g, Window *w, int32_t x, int32_t y, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    t->holding = BarPress(t, ScrollerBar(t), x + t->left, y + t->top, t->value, t->min, t->max, &t->grab);
    // A page is one less than what is visible, so one line of the old page stays in view: 10
    // visible lines move by 9. It is at least 1, so a press on the track still moves.
    const int32_t page = t->max > 1 ? t->max - 1 : 1;
    switch (t->holding) {
    case 2: t->value--; break;
    case 3: t->value++; break;
    case 5: t->value -= page; break;
    case 6: t->value += page; break;
    default: break;
    }
    KeepScrollerTop(t);
    Redraw(g, w);
    // Sent after the step and the clamp, so the code carries the new top and not the one before
    // the press.
    if (t->immediate) SendGadgetMessage(w, IDCMP_GADGETDOWN, uint16_t(t->value), qualifier, g);
    return true;
}

void FollowScroller(Gadget *g, Window *w, int32_t x, int32_t y, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    if (t->holding != 4) return;
    const int32_t before = t->value;
    t->value = int32_t(BarDrag(t, ScrollerBar(t), x + t->left, y + t->top, t->min, t->max, t->grab));
    // Callers hear of a drag only when it reaches another top, not at each movement of the
    // pointer.
    if (t->value == before) return;
    Redraw(g, w);
    SendGadgetMessage(w, IDCMP_MOUSEMOVE, uint16_t(t->value), qualifier, g);
}

void UpScroller(Gadget *g, Window *w, int32_t, int32_t, bool, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    t->holding = 0;
    Redraw(g, w);
    // The release is reported wherever the pointer is and even when the top did not change, so the
    // caller gets a final value.
    SendGadgetMessage(w, IDCMP_GADGETUP, uint16_t(t->value), qualifier, g);
}

// ---- Sliders: a proportional gadget whose pot stands for the level ----

bool OneIntegerConversion(const char *format)
{
    // Accepts only flags, a width, one 'l' and an integer letter. "%3ld" and "%ld%%" pass; "%s",
    // "%*d", "%.2d", "%lld" and "%ld of %ld" are refused, since they would read other arguments
    // than the one LevelText gives.
    int conversions = 0;
    for (const char *p = format; *p; p++) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            p++;
            continue;
        }
        p++;
        while (*p && std::strchr("-+ 0#", *p)) p++;
        while (*p >= '0' && *p <= '9') p++;
        if (*p == 'l') p++;
        // The end of the string is tested first because strchr also finds the terminating zero,
        // which would let a format ending in '%' pass.
        if (!*p || !std::strchr("diuxX", *p)) return false;
        conversions++;
    }
    // A text without any conversion fails too, and LevelText then shows the bare number.
    return conversions == 1;
}

void LevelText(const Tool *t, int32_t level, char *out, size_t room)
{
    // The format comes with the window's texts; one that would read anything but the
    // level shows the bare number instead.
    if (t->format && OneIntegerConversion(t->format)) {
        // The conversion is checked above to take one integer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(out, room, t->format, long(level));
#pragma GCC diagnostic pop
    } else {
        std::snprintf(out, room, "%ld", long(level));
    }
}

void SliderPot(Tool *t)
{
    const int64_t span = int64_t(t->max) - t->min;
    // The body is one part for each level, so the usual range 0 to 15 gives a sixteenth of
    // MAXBODY. A range of a single level has span 0 and gets a full body with pot 0.
    const uint16_t body = uint16_t(span > 0 ? MAXBODY / (span + 1) : MAXBODY);
    const uint16_t pot = uint16_t(span > 0 ? (int64_t(t->value) - t->min) * MAXPOT / span : 0);
    // A vertical slider has its highest level at the top, where the pot is 0, so the pot is turned
    // round here and turned back in SliderLevel.
    if (t->vertical) t->prop.VertBody = body, t->prop.VertPot = uint16_t(MAXPOT - pot);
    else t->prop.HorizBody = body, t->prop.HorizPot = pot;
}

int32_t SliderLevel(const Tool *t)
{
    const int64_t span = int64_t(t->max) - t->min;
    const int64_t pot = t->vertical ? MAXPOT - t->prop.VertPot : t->prop.HorizPot;
    // Half of MAXPOT is added to round to the nearest level, because the division in SliderPot
    // drops its remainder. In a range of 0 to 15, a third of MAXPOT comes back as level 5.
    return int32_t(t->min + (pot * span + MAXPOT / 2) / MAXPOT);
}

void RenderSlider(Gadget *g, Window *w, RastPort *rp)
{
    Tool *t = ToolOf(g);
    DrawGadgetPlain(g, w, rp);
    // The frame lies one pixel outside the gadget's box on each side, since the proportional
    // gadget is made with PROPBORDERLESS and fills the box itself.
    DrawBevel(rp, ScreenOf(t), t->left - 1, t->top - 1, t->left + t->width, t->top + t->height, false);
    const int32_t cw = rp->font->xSize;
    if (t->format) {
        char level[64];
        LevelText(t, t->value, level, sizeof level);
        const int32_t room = t->levelLen * cw;
        const bool right = t->levelPlace & PLACETEXT_RIGHT;
        const int32_t x = right ? t->left + t->width + 4 : t->left - room - 4;
        // The whole room is cleared before writing, or a shorter level would leave digits of a
        // longer one behind. The text is set to the right: with levelLen 3 and xSize 8 the room is
        // 24, and a digit 8 wide starts 16 pixels in.
        Fill(rp, Pen(t, BACKGROUNDPEN), x, t->top, x + room - 1, t->top + t->height - 1);
        const int32_t tw = TextLength(rp, level, int32_t(std::strlen(level)));
        BoxText(t, rp, level, x + room - tw, t->top, x + room - 1, t->top + t->height - 1, Pen(t, TEXTPEN));
    }
    // The label goes beyond the level when both are on one side.
    const uint32_t place = Placement(t, PLACETEXT_LEFT);
    // Three characters of 8 pixels push the label out by 24 + 4 = 28. DrawLabel is simply given a
    // box that is wider by this much on that side.
    const int32_t shift = t->format && (t->levelPlace & place & (PLACETEXT_LEFT | PLACETEXT_RIGHT)) ? t->levelLen * cw + 4 : 0;
    DrawLabel(t, rp, t->label, place, t->left - ((place & PLACETEXT_LEFT) ? shift : 0), t->top,
              t->width + ((place & PLACETEXT_RIGHT) ? shift : 0), t->height);
}

void ActedSlider(Gadget *g, Window *w, uint32_t cls, uint16_t, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    // By now the window system has moved the pot, so the level is read back from it and compared
    // with the last one known.
    const int32_t level = SliderLevel(t);
    const bool moved = level != t->value;
    t->value = level;
    // On release the knob jumps to the exact place of its level. During the drag it is left alone,
    // so that it follows the pointer.
    if (cls == IDCMP_GADGETUP) SliderPot(t);
    if (moved || cls == IDCMP_GADGETUP) Redraw(g, w);
    // Three rules decide what is sent: a press only with GA_Immediate, a movement only when the
    // level changed, and a release each time.
    if (cls == IDCMP_GADGETDOWN && !t->immediate) return;
    if (cls == IDCMP_MOUSEMOVE && !moved) return;
    SendGadgetMessage(w, cls, uint16_t(level), qualifier, g);
}

// ---- Buttons, check boxes, cycles ----

void RenderButton(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    const bool down = g->Flags & GFLG_SELECTED;
    const int32_t x1 = t->left + t->width - 1, y1 = t->top + t->height - 1;
    Fill(rp, Pen(t, down ? FILLPEN : BACKGROUNDPEN), t->left, t->top, x1, y1);
    DrawBevel(rp, ScreenOf(t), t->left, t->top, x1, y1, down);
    const uint32_t place = Placement(t, PLACETEXT_IN);
    // DrawLabel knows only the normal and highlighted text pens, so a pressed button writes its
    // inner label here in the pen that goes with the fill. Unlike DrawLabel, this cuts the text to
    // the button's width.
    if ((place & PLACETEXT_IN) && down) {
        char text[256];
        const int32_t mark = Unmarked(t->label ? t->label : "", t->underscore, text, sizeof text);
        const int32_t tw = TextLength(rp, text, int32_t(std::strlen(text)));
        SetAPen(rp, Pen(t, FILLTEXTPEN));
        MarkedText(rp, text, mark, t->left + (t->width - tw) / 2,
                   t->top + (t->height - rp->font->ySize) / 2 + rp->font->baseline, t->width);
        return;
    }
    DrawLabel(t, rp, t->label, place, t->left, t->top, t->width, t->height);
}

void RenderCheckbox(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    // The gadget's own box is used, because an unscaled check box has a fixed size whatever the
    // caller's record asked for.
    const int32_t x0 = g->LeftEdge, y0 = g->TopEdge, x1 = x0 + g->Width - 1, y1 = y0 + g->Height - 1;
    Fill(rp, Pen(t, BACKGROUNDPEN), x0, y0, x1, y1);
    DrawBevel(rp, ScreenOf(t), x0, y0, x1, y1, false);
    if (g->Flags & GFLG_SELECTED) {
        // The tick: a short stroke down to the right, then a long one up.
        SetAPen(rp, Pen(t, TEXTPEN));
        // In a box 26 by 11, w is 20 and h is 7: the stroke falls from 5 to 7 below the top over
        // the first six columns, then climbs from 8 to 2 over the rest. The divisors are held at 1
        // or more for tiny boxes.
        const int32_t w = x1 - x0 - 5, h = y1 - y0 - 3;
        for (int32_t i = 0; i <= w; i++) {
            const int32_t x = x0 + 3 + i;
            const int32_t y = i < w / 3 ? y0 + 2 + h / 2 + i * (h / 2) / (w / 3 > 0 ? w / 3 : 1)
                                        : y1 - 2 - (i - w / 3) * (h - 1) / (w - w / 3 > 0 ? w - w / 3 : 1);
            // Each step is a spot of up to 2 by 2 pixels, limited at the top and bottom so that it
            // does not paint over the bevel.
            RectFill(rp, x, y - 1 > y0 + 1 ? y - 1 : y0 + 1, x + 1, y < y1 - 1 ? y : y1 - 1);
        }
    }
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_LEFT), x0, y0, g->Width, g->Height);
}

void ActedCheckbox(Gadget *g, Window *w, uint32_t cls, uint16_t, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    // GACT_TOGGLESELECT has the window system turn the flag; value only follows it, so that
    // messages carry 0 or 1.
    t->value = (g->Flags & GFLG_SELECTED) ? 1 : 0;
    if (cls == IDCMP_GADGETUP) SendGadgetMessage(w, cls, uint16_t(t->value), qualifier, g);
    if (cls == IDCMP_GADGETDOWN && t->immediate) SendGadgetMessage(w, cls, uint16_t(t->value), qualifier, g);
}

void ActedButton(Gadget *g, Window *w, uint32_t cls, uint16_t, uint16_t qualifier)
{
    // The code is 0, as a button has no value; the receiver tells buttons apart by the gadget.
    if (cls == IDCMP_GADGETUP || (cls == IDCMP_GADGETDOWN && ToolOf(g)->immediate))
        SendGadgetMessage(w, cls, 0, qualifier, g);
}

void RenderCycle(Gadget *g, Window *w, RastPort *rp)
{
    Tool *t = ToolOf(g);
    const bool down = g->Flags & GFLG_SELECTED;
    const int32_t x1 = t->left + t->width - 1, y1 = t->top + t->height - 1;
    Fill(rp, Pen(t, down ? FILLPEN : BACKGROUNDPEN), t->left, t->top, x1, y1);
    DrawBevel(rp, ScreenOf(t), t->left, t->top, x1, y1, down);
    // The turning arrow at the left, then a divider.
    SetAPen(rp, Pen(t, TEXTPEN));
    // The arrow is 7 pixels high and centred; it and the divider take the first 20 columns at any
    // width, which the label's room below allows for.
    const int32_t ax = t->left + 6, ay = t->top + (t->height - 7) / 2;
    RectFill(rp, ax, ay + 1, ax, ay + 5);
    RectFill(rp, ax + 1, ay, ax + 6, ay);
    RectFill(rp, ax + 1, ay + 6, ax + 6, ay + 6);
    RectFill(rp, ax + 7, ay + 1, ax + 7, ay + 2);
    RectFill(rp, ax + 6, ay + 3, ax + 8, ay + 3);
    SetAPen(rp, Pen(t, SHADOWPEN));
    RectFill(rp, t->left + 18, t->top + 2, t->left + 18, y1 - 2);
    SetAPen(rp, Pen(t, SHINEPEN));
    RectFill(rp, t->left + 19, t->top + 2, t->left + 19, y1 - 2);
    // An index outside the labels shows an empty text instead of reading past the array.
    const char *shown = t->labels && t->value >= 0 && t->value < t->count ? t->labels[t->value] : "";
    const int32_t tw = TextLength(rp, shown, int32_t(std::strlen(shown)));
    const int32_t room = t->width - 24;
    // A label that fits is centred right of the divider: with width 100 the room is 76, and a text
    // of 40 starts at left + 38. A longer one starts 2 pixels in, and BoxText cuts it.
    BoxText(t, rp, shown, t->left + 20 + (tw < room ? (room - tw) / 2 : 2), t->top, x1 - 2, y1,
            Pen(t, down ? FILLTEXTPEN : TEXTPEN));
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_LEFT), t->left, t->top, t->width, t->height);
    (void)w;
}

void ActedCycle(Gadget *g, Window *w, uint32_t cls, uint16_t, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    // GTCY_Labels can later give an empty array, and the remainder below needs a count above 0.
    if (cls != IDCMP_GADGETUP || t->count <= 0) return;
    // A shifted click turns it backwards.
    const bool back = qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT);
    // Adding count - 1 is one step back without going negative: with 4 labels, 0 goes back to 3
    // and 3 goes on to 0.
    t->value = (t->value + (back ? t->count - 1 : 1)) % t->count;
    Redraw(g, w);
    SendGadgetMessage(w, cls, uint16_t(t->value), qualifier, g);
}

// ---- Radio buttons ----

int32_t MXItemHeight(const Tool *t) { return t->scaled ? t->height : MXHEIGHT; }
// RenderMX, DownMX and Setup all get the size of a button from these two, so drawing, presses and
// the gadget's box agree.
int32_t MXItemWidth(const Tool *t) { return t->scaled ? t->width : MXWIDTH; }

void RenderMX(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    const int32_t ih = MXItemHeight(t), iw = MXItemWidth(t);
    const uint32_t place = Placement(t, PLACETEXT_RIGHT);
    for (int32_t i = 0; i < t->count; i++) {
        const int32_t y0 = g->TopEdge + i * (ih + t->spacing), x0 = g->LeftEdge, x1 = x0 + iw - 1, y1 = y0 + ih - 1;
        const bool on = i == t->value;
        Fill(rp, Pen(t, BACKGROUNDPEN), x0, y0, x1, y1);
        DrawBevel(rp, ScreenOf(t), x0, y0, x1, y1, on);
        if (on) Fill(rp, Pen(t, FILLPEN), x0 + 3, y0 + 2, x1 - 3, y1 - 2);
        // The items stand one above another, so a label above, below or inside would collide with
        // its neighbours. Those flags are removed, and with no side left DrawLabel uses the left.
        DrawLabel(t, rp, t->labels[i], place & ~uint32_t(PLACETEXT_IN | PLACETEXT_ABOVE | PLACETEXT_BELOW), x0, y0,
                  iw, ih);
    }
}

bool DownMX(Gadget *g, Window *w, int32_t, int32_t y, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    const int32_t item = y / (MXItemHeight(t) + t->spacing);
    // The spacing under a button belongs to none. With a height of 9 and spacing 3, a press at y
    // 22 falls in item 1 but 10 pixels down it, so it changes nothing.
    if (item < 0 || item >= t->count || y - item * (MXItemHeight(t) + t->spacing) >= MXItemHeight(t)) return true;
    t->value = item;
    Redraw(g, w);
    // The choice is told at once, its index in the code.
    SendGadgetMessage(w, IDCMP_GADGETDOWN, uint16_t(item), qualifier, g);
    return true;
}

// DownMX has already reported the choice, so there is nothing left for the release to do.
void UpNothing(Gadget *, Window *, int32_t, int32_t, bool, uint16_t) {}

// ---- Palettes ----

void PaletteGrid(const Tool *t, int32_t *cols, int32_t *rows, int32_t *x0)
{
    // Colours and columns are both powers of two, so columns times rows gives the number of
    // colours exactly and no cell is left over.
    const int32_t colours = 1 << t->depth;
    *x0 = t->left + t->indicator + (t->indicator ? 4 : 0);
    const int32_t w = t->left + t->width - *x0, h = t->height;
    // The grid closest to square cells that holds every colour.
    int32_t best = 1;
    // The shorter side of a cell is what counts. For 8 colours in 160 by 40, one column gives 5,
    // two give 10 and four give 20; eight also give 20, and a tie keeps the earlier grid of 4 by
    // 2.
    for (int32_t c = 1; c <= colours; c *= 2) {
        const int32_t r = colours / c;
        const int32_t cell = (w / c < h / r) ? w / c : h / r;
        const int32_t bestCell = (w / best < h / (colours / best)) ? w / best : h / (colours / best);
        if (cell > bestCell) best = c;
    }
    *cols = best;
    *rows = colours / best;
}

void RenderPalette(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    int32_t cols, rows, x0;
    PaletteGrid(t, &cols, &rows, &x0);
    // Whole pixels only: a remainder of the division stays unused at the right and bottom.
    // DownPalette must compute its cells in the same way.
    const int32_t cw = (t->left + t->width - x0) / cols, ch = t->height / rows;
    for (int32_t i = 0; i < cols * rows; i++) {
        const int32_t cx = x0 + (i % cols) * cw, cy = t->top + (i / cols) * ch;
        // Cells are filled with the pen number itself and not through the screen's table of pens,
        // because they show the colours being chosen.
        Fill(rp, uint8_t(t->colourOffset + i), cx + 2, cy + 2, cx + cw - 3, cy + ch - 3);
        // Each cell gets its 2-pixel frame at each drawing, in the background pen when not chosen,
        // which wipes the frame from the cell chosen before.
        SetAPen(rp, Pen(t, t->colourOffset + i == t->value ? SHINEPEN : BACKGROUNDPEN));
        RectFill(rp, cx, cy, cx + cw - 1, cy + 1);
        RectFill(rp, cx, cy + ch - 2, cx + cw - 1, cy + ch - 1);
        RectFill(rp, cx, cy, cx + 1, cy + ch - 1);
        RectFill(rp, cx + cw - 2, cy, cx + cw - 1, cy + ch - 1);
    }
    if (t->indicator) {
        Fill(rp, uint8_t(t->value), t->left + 2, t->top + 2, t->left + t->indicator - 3, t->top + t->height - 3);
        DrawBevel(rp, ScreenOf(t), t->left, t->top, t->left + t->indicator - 1, t->top + t->height - 1, true);
    }
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_LEFT), t->left, t->top, t->width, t->height);
}

bool DownPalette(Gadget *g, Window *, int32_t x, int32_t y, uint16_t)
{
    Tool *t = ToolOf(g);
    int32_t cols, rows, x0;
    PaletteGrid(t, &cols, &rows, &x0);
    const int32_t cw = (t->left + t->width - x0) / cols, ch = t->height / rows;
    const int32_t cx = (x + t->left - x0) / (cw > 0 ? cw : 1), cy = y / (ch > 0 ? ch : 1);
    // The test against x0 is needed because division rounds towards zero, so a press just left of
    // the grid would otherwise count as column 0. The indicator and the unused rest hold nothing.
    t->holding = x + t->left >= x0 && cx < cols && cy < rows ? int8_t(1) : int8_t(0);
    t->grab = cy * cols + cx;
    return true;
}

void UpPalette(Gadget *g, Window *w, int32_t, int32_t, bool over, uint16_t qualifier)
{
    Tool *t = ToolOf(g);
    if (!t->holding || !over) return;
    t->holding = 0;
    // The colour is that of the cell pressed, wherever on the gadget the button is let go. Until
    // then neither the value nor the picture changes.
    t->value = t->colourOffset + t->grab;
    Redraw(g, w);
    SendGadgetMessage(w, IDCMP_GADGETUP, uint16_t(t->value), qualifier, g);
}

// ---- Fields and displays ----

void RenderField(Gadget *g, Window *w, RastPort *rp)
{
    Tool *t = ToolOf(g);
    const Screen *s = ScreenOf(t);
    const int32_t x1 = t->left + t->width - 1, y1 = t->top + t->height - 1;
    Fill(rp, Pen(t, BACKGROUNDPEN), t->left, t->top, x1, y1);
    // The ridge of a field: raised outside, sunk inside.
    DrawBevel(rp, s, t->left, t->top, x1, y1, false);
    DrawBevel(rp, s, t->left + 2, t->top + 1, x1 - 2, y1 - 1, true);
    // This must come after the fill, which covers the inner box as well and would wipe out the
    // field's contents.
    DrawGadgetPlain(g, w, rp);
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_LEFT), t->left, t->top, t->width, t->height);
}

void RenderDisplay(Gadget *g, Window *, RastPort *rp)
{
    Tool *t = ToolOf(g);
    const int32_t x1 = t->left + t->width - 1, y1 = t->top + t->height - 1;
    Fill(rp, Pen(t, BACKGROUNDPEN), t->left, t->top, x1, y1);
    if (t->border) DrawBevel(rp, ScreenOf(t), t->left, t->top, x1, y1, true);
    char number[24];
    const char *shown = t->text;
    // The number is turned into text at each drawing, so Apply has only to store the value.
    if (t->kind == NUMBER_KIND) {
        std::snprintf(number, sizeof number, "%ld", long(t->value));
        shown = number;
    }
    const int32_t inset = t->border ? 4 : 0;
    BoxText(t, rp, shown, t->left + inset, t->top, x1 - inset, y1, Pen(t, TEXTPEN));
    DrawLabel(t, rp, t->label, Placement(t, PLACETEXT_LEFT), t->left, t->top, t->width, t->height);
}

// Answers false to a press, where the other press handlers here answer true; the context and the
// displays use it.
bool DownNothing(Gadget *, Window *, int32_t, int32_t, uint16_t) { return false; }

void ActedField(Gadget *g, Window *w, uint32_t cls, uint16_t code, uint16_t qualifier)
{
    // The code is passed on as it came, unlike in the other kinds, which put their own value
    // there.
    if (cls == IDCMP_GADGETUP || (cls == IDCMP_GADGETDOWN && ToolOf(g)->immediate))
        SendGadgetMessage(w, cls, code, qualifier, g);
}

// The kinds' behaviour, by kind number.
const GadgetKind kContext{nullptr, DownNothing, nullptr, nullptr, nullptr, nullptr};
// The entries go by position: drawing, press, movement, release, one left null in all kinds here,
// and the call that receives a message class. Kinds without a press handler rely on the gadget
// type that Setup gives them.
const GadgetKind kButton{RenderButton, nullptr, nullptr, nullptr, nullptr, ActedButton};
const GadgetKind kCheckbox{RenderCheckbox, nullptr, nullptr, nullptr, nullptr, ActedCheckbox};
const GadgetKind kField{RenderField, nullptr, nullptr, nullptr, nullptr, ActedField};
const GadgetKind kList{RenderList, DownList, FollowList, UpList, nullptr, nullptr};
const GadgetKind kMX{RenderMX, DownMX, nullptr, UpNothing, nullptr, nullptr};
const GadgetKind kDisplay{RenderDisplay, DownNothing, nullptr, nullptr, nullptr, nullptr};
const GadgetKind kCycle{RenderCycle, nullptr, nullptr, nullptr, nullptr, ActedCycle};
const GadgetKind kPalette{RenderPalette, DownPalette, nullptr, UpPalette, nullptr, nullptr};
const GadgetKind kScroller{RenderScroller, DownScroller, FollowScroller, UpScroller, nullptr, nullptr};
const GadgetKind kSlider{RenderSlider, nullptr, nullptr, nullptr, nullptr, ActedSlider};

bool Ours(const Gadget *g)
{
    // The address of the kind record is the mark of a toolkit gadget, and ToolOf may be used only
    // on those. A new kind must be added here too, or FreeGadgets will pass it over.
    const GadgetKind *k = g->kind;
    return k == &kContext || k == &kButton || k == &kCheckbox || k == &kField || k == &kList || k == &kMX ||
           k == &kDisplay || k == &kCycle || k == &kPalette || k == &kScroller || k == &kSlider;
}

int32_t CountLabels(const char *const *labels)
{
    int32_t n = 0;
    while (labels && labels[n]) n++;
    return n;
}

// A text display shows the caller's text, or its own copy when it was made with GTTX_CopyText.
void SetText(Tool *t, const char *text)
{
    if (t->textCopy) {
        // A null text still gets one zeroed byte, so textCopy stays non-null and later texts go on
        // being copied.
        const size_t n = text ? std::strlen(text) + 1 : 1;
        auto *copy = static_cast<char *>(AllocVec(uint32_t(n), MEMF_CLEAR));
        if (!copy) return;   // the old text stays
        if (text) std::memcpy(copy, text, n);
        // The old copy is released only after the new one is filled, since the caller may hand
        // back the very pointer that GT_GetGadgetAttr gave out.
        FreeVec(t->textCopy);
        t->textCopy = copy;
        t->text = copy;
        return;
    }
    t->text = text;
}

// Copies text into a field's buffer, cut to its room.
void SetFieldText(Tool *t, const char *text)
{
    StringInfo &si = t->info;
    // MaxChars counts the terminating zero, so it is the full size of the buffer and the text is
    // cut to one less.
    std::snprintf(si.Buffer, size_t(si.MaxChars), "%s", text ? text : "");
    si.NumChars = int16_t(std::strlen(si.Buffer));
    // A cursor beyond the new text moves to its end; DispPos returns to 0 so that the text is
    // shown from its start.
    if (si.BufferPos > si.NumChars) si.BufferPos = si.NumChars;
    si.DispPos = 0;
}

// Applies the tags that change state; true when something shown changed.
void Apply(Tool *t, const TagItem *tags, bool creating)
{
    Gadget &g = t->gadget;
    // Tags act in the order given. Unknown ones are passed over, which matters because Setup sends
    // its whole creation list through here as well.
    for (const TagItem *ti = tags; ti && ti->ti_Tag != TAG_DONE; ti++) {
        const uintptr_t d = ti->ti_Data;
        switch (ti->ti_Tag) {
        case GA_Disabled:
            if (d) g.Flags |= GFLG_DISABLED;
            else g.Flags &= uint16_t(~GFLG_DISABLED);
            break;
        case GTCB_Checked:
            if (t->kind != CHECKBOX_KIND) break;
            t->value = d ? 1 : 0;
            if (d) g.Flags |= GFLG_SELECTED;
            else g.Flags &= uint16_t(~GFLG_SELECTED);
            break;
        case GTIN_Number:
            if (t->kind != INTEGER_KIND) break;
            char number[24];
            std::snprintf(number, sizeof number, "%ld", long(int32_t(d)));
            SetFieldText(t, number);
            t->info.LongInt = int32_t(d);
            break;
        case GTST_String:
            if (t->kind == STRING_KIND) SetFieldText(t, reinterpret_cast<const char *>(d));
            break;
        case GTLV_Labels:
            if (t->kind != LISTVIEW_KIND) break;
            // All bits set means detach, and the view then stays empty until a list is given
            // again.
            t->list = d == ~uintptr_t(0) ? nullptr : reinterpret_cast<List *>(d);
            ListKeepTop(t);
            break;
        case GTLV_Top:
            if (t->kind != LISTVIEW_KIND) break;
            t->top0 = int32_t(d);
            ListKeepTop(t);
            break;
        case GTLV_MakeVisible:
            if (t->kind != LISTVIEW_KIND) break;
            // Moves the view only as far as needed: with 7 rows and top 0, entry 10 gives a top of
            // 10 - 7 + 1 = 4, while an entry already in view changes nothing.
            if (int32_t(d) < t->top0) t->top0 = int32_t(d);
            if (int32_t(d) >= t->top0 + ListRows(t)) t->top0 = int32_t(d) - ListRows(t) + 1;
            ListKeepTop(t);
            break;
        case GTLV_Selected:
            if (t->kind == LISTVIEW_KIND) t->value = int32_t(d);   // ~0: none
            break;
        case GTMX_Active:
        case GTCY_Active:
            if ((t->kind == MX_KIND && ti->ti_Tag == GTMX_Active) || (t->kind == CYCLE_KIND && ti->ti_Tag == GTCY_Active))
                t->value = int32_t(Clamp64(int32_t(d), 0, t->count > 0 ? t->count - 1 : 0));
            break;
        case GTCY_Labels:
            // At creation Setup has already taken the labels, because the active index can be
            // clamped only when the count is known.
            if (t->kind != CYCLE_KIND || creating) break;
            t->labels = reinterpret_cast<const char *const *>(d);
            t->count = CountLabels(t->labels);
            t->value = int32_t(Clamp64(t->value, 0, t->count > 0 ? t->count - 1 : 0));
            break;
        case GTNM_Number:
            if (t->kind == NUMBER_KIND) t->value = int32_t(d);
            break;
        case GTTX_Text:
            if (t->kind == TEXT_KIND && !creating) SetText(t, reinterpret_cast<const char *>(d));
            break;
        case GTPA_Color:
            if (t->kind == PALETTE_KIND) t->value = int32_t(d);
            break;
        case GTSC_Top:
        case GTSC_Total:
        case GTSC_Visible:
            if (t->kind != SCROLLER_KIND) break;
            // Stored unchecked here and clamped after the loop, so a top of 30 given before a
            // total of 50 is not cut against the old total.
            if (ti->ti_Tag == GTSC_Top) t->value = int32_t(d);
            if (ti->ti_Tag == GTSC_Total) t->min = int32_t(d);
            if (ti->ti_Tag == GTSC_Visible) t->max = int32_t(d);
            break;
        case GTSL_Min:
        case GTSL_Max:
        case GTSL_Level:
            if (t->kind != SLIDER_KIND) break;
            // Slider values are signed 16-bit words; the narrowing also brings back the sign of a
            // negative number passed in a wider tag.
            if (ti->ti_Tag == GTSL_Min) t->min = int32_t(int16_t(d));
            if (ti->ti_Tag == GTSL_Max) t->max = int32_t(int16_t(d));
            if (ti->ti_Tag == GTSL_Level) t->value = int32_t(int16_t(d));
            break;
        default: break;
        }
    }
    if (t->kind == SCROLLER_KIND) KeepScrollerTop(t);
    if (t->kind == SLIDER_KIND) {
        // Done after the loop so that the order of the three tags does not matter. An inverted
        // range shrinks to its minimum, and the pot is then set from the clamped level.
        if (t->max < t->min) t->max = t->min;
        t->value = int32_t(Clamp64(t->value, t->min, t->max));
        SliderPot(t);
    }
}

bool Setup(Tool *t, const NewGadget *ng, const TagItem *tags)
{
    Gadget &g = t->gadget;
    g.LeftEdge = ng->ng_LeftEdge;
    g.TopEdge = ng->ng_TopEdge;
    g.Width = ng->ng_Width;
    g.Height = ng->ng_Height;
    g.GadgetID = ng->ng_GadgetID;
    g.UserData = ng->ng_UserData;
    g.GadgetType = GTYP_BOOLGADGET;
    g.Flags = GFLG_GADGHNONE;
    g.Activation = GACT_RELVERIFY;
    t->left = ng->ng_LeftEdge;
    t->top = ng->ng_TopEdge;
    t->width = ng->ng_Width;
    t->height = ng->ng_Height;
    t->label = ng->ng_GadgetText;
    t->place = ng->ng_Flags;
    t->underscore = char(GetTagData(GT_Underscore, 0, tags));
    t->immediate = GetTagData(GA_Immediate, 0, tags) != 0;
    switch (t->kind) {
    case BUTTON_KIND: g.kind = &kButton; break;
    case CHECKBOX_KIND:
        g.kind = &kCheckbox;
        g.Activation |= GACT_TOGGLESELECT;
        // Only the gadget's box takes the fixed size; t->width and t->height keep what was asked
        // for.
        if (!GetTagData(GTCB_Scaled, 0, tags)) g.Width = CHECKBOXWIDTH, g.Height = CHECKBOXHEIGHT;
        break;
    case INTEGER_KIND:
    case STRING_KIND: {
        g.kind = &kField;
        g.GadgetType = GTYP_STRGADGET;
        g.Flags = GetTagData(GA_TabCycle, 1, tags) ? GFLG_TABCYCLE : 0;
        const bool number = t->kind == INTEGER_KIND;
        if (number) g.Activation |= GACT_LONGINT;
        // The mask lets the caller's tag set only the two alignment bits and no other activation
        // flag.
        g.Activation |= uint16_t(GetTagData(STRINGA_Justification, 0, tags) & (GACT_STRINGRIGHT | GACT_STRINGCENTER));
        const uintptr_t most = GetTagData(number ? GTIN_MaxChars : GTST_MaxChars, number ? 10 : 64, tags);
        // A refusal here or below may leave things already allocated; CreateGadgetA hands the
        // record to FreeTool, which releases them.
        if (most > 4096) return false;
        t->info.MaxChars = int16_t(most + 1);
        t->info.Buffer = static_cast<char *>(AllocVec(uint32_t(most + 1), MEMF_CLEAR));
        if (!t->info.Buffer) return false;
        g.SpecialInfo = &t->info;
        // The text sits inside the ridge.
        g.LeftEdge = int16_t(t->left + 6);
        // The inset is 6 pixels at each side and 2 at top and bottom, so the width loses 12 and
        // the height 4.
        g.TopEdge = int16_t(t->top + 2);
        g.Width = int16_t(t->width - 12);
        g.Height = int16_t(t->height - 4);
        break;
    }
    case LISTVIEW_KIND:
        g.kind = &kList;
        t->value = -1;
        // The presence of the tag is what counts: given with the value 0 it still shows the
        // selection.
        t->showSelected = FindTagItem(GTLV_ShowSelected, tags) != nullptr;
        t->readOnly = GetTagData(GTLV_ReadOnly, 0, tags) != 0;
        t->arrows = int16_t(GetTagData(GTLV_ScrollWidth, 16, tags));
        t->vertical = true;
        break;
    case MX_KIND:
        g.kind = &kMX;
        t->labels = reinterpret_cast<const char *const *>(GetTagData(GTMX_Labels, 0, tags));
        t->count = CountLabels(t->labels);
        if (!t->count) return false;
        t->spacing = int16_t(GetTagData(GTMX_Spacing, 1, tags));
        t->scaled = GetTagData(GTMX_Scaled, 0, tags) != 0;
        g.Width = int16_t(MXItemWidth(t));
        // The box spans all buttons without spacing after the last: 3 buttons of 9 with spacing 1
        // give 3 * 10 - 1 = 29.
        g.Height = int16_t(t->count * (MXItemHeight(t) + t->spacing) - t->spacing);
        break;
    case NUMBER_KIND:
    case TEXT_KIND:
        g.kind = &kDisplay;
        t->border = GetTagData(t->kind == NUMBER_KIND ? GTNM_Border : GTTX_Border, 0, tags) != 0;
        t->text = reinterpret_cast<const char *>(GetTagData(GTTX_Text, 0, tags));
        if (t->kind == TEXT_KIND && GetTagData(GTTX_CopyText, 0, tags)) {
            const char *text = reinterpret_cast<const char *>(GetTagData(GTTX_Text, 0, tags));
            if (text) {
                const size_t n = std::strlen(text) + 1;
                t->textCopy = static_cast<char *>(AllocVec(uint32_t(n), 0));
                if (!t->textCopy) return false;
                std::memcpy(t->textCopy, text, n);
                t->text = t->textCopy;
            }
        }
        break;
    case CYCLE_KIND:
        g.kind = &kCycle;
        t->labels = reinterpret_cast<const char *const *>(GetTagData(GTCY_Labels, 0, tags));
        t->count = CountLabels(t->labels);
        if (!t->count) return false;
        break;
    case PALETTE_KIND:
        g.kind = &kPalette;
        t->depth = int32_t(GetTagData(GTPA_Depth, 1, tags));
        // Pen numbers are drawn as bytes, and a depth of 8 already gives 256 cells.
        if (t->depth < 1 || t->depth > 8) return false;
        t->colourOffset = int32_t(GetTagData(GTPA_ColorOffset, 0, tags));
        t->indicator = int16_t(GetTagData(GTPA_IndicatorWidth, 0, tags));
        t->value = t->colourOffset;
        break;
    case SCROLLER_KIND:
        g.kind = &kScroller;
        t->vertical = GetTagData(PGA_Freedom, LORIENT_HORIZ, tags) == LORIENT_VERT;
        t->arrows = int16_t(GetTagData(GTSC_Arrows, 0, tags));
        break;
    case SLIDER_KIND:
        g.kind = &kSlider;
        g.GadgetType = GTYP_PROPGADGET;
        g.SpecialInfo = &t->prop;
        t->vertical = GetTagData(PGA_Freedom, LORIENT_HORIZ, tags) == LORIENT_VERT;
        t->prop.Flags = uint16_t(AUTOKNOB | PROPBORDERLESS | (t->vertical ? FREEVERT : FREEHORIZ));
        // Both directions start full, and SliderPot then sets only the one in use, so the other
        // keeps a full body.
        t->prop.HorizBody = t->prop.VertBody = MAXBODY;
        t->min = 0;
        t->max = 15;
        t->format = reinterpret_cast<const char *>(GetTagData(GTSL_LevelFormat, 0, tags));
        t->levelPlace = uint32_t(GetTagData(GTSL_LevelPlace, PLACETEXT_LEFT, tags));
        break;
    default: return false;
    }
    // Comes after the switch because the clamps need the counts, defaults and buffers set there.
    Apply(t, tags, true);
    if (t->kind == SLIDER_KIND && t->format) {
        // Room for the widest level the range can show.
        char a[64], b[64];
        // The widest text is taken to be at one end of the range: -100 to 10 with a plain number
        // needs 4 characters. This must follow Apply, which settles the range; GTSL_MaxLevelLen
        // overrides the result.
        LevelText(t, t->min, a, sizeof a);
        LevelText(t, t->max, b, sizeof b);
        const size_t widest = std::strlen(a) > std::strlen(b) ? std::strlen(a) : std::strlen(b);
        t->levelLen = int16_t(GetTagData(GTSL_MaxLevelLen, widest, tags));
    }
    return true;
}

void FreeTool(Tool *t)
{
    // Only what the record owns is released; labels, lists and uncopied texts stay the caller's.
    // The gadget is not taken out of its chain here.
    FreeVec(t->info.Buffer);
    FreeVec(t->textCopy);
    CloseFont(t->gadget.font);
    FreeVec(t);
}

}  // namespace

VisualInfo *GetVisualInfo(struct Screen *screen)
{
    if (!screen) return nullptr;
    auto *vi = static_cast<VisualInfo *>(AllocVec(sizeof(VisualInfo), MEMF_CLEAR));
    if (vi) vi->screen = screen;
    return vi;
}

void FreeVisualInfo(VisualInfo *vi) { FreeVec(vi); }

Gadget *CreateContext(Gadget **glist)
{
    if (!glist) return nullptr;
    auto *t = static_cast<Tool *>(AllocVec(sizeof(Tool), MEMF_CLEAR));
    *glist = t ? &t->gadget : nullptr;
    if (!t) return nullptr;
    // The context is an undrawn head for the chain. It gives the first CreateGadgetA call a gadget
    // to link behind, and the caller keeps one address for the whole chain.
    t->gadget.kind = &kContext;
    t->gadget.GadgetType = GTYP_BOOLGADGET;
    t->gadget.Flags = GFLG_GADGHNONE;
    return &t->gadget;
}

Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *ng, const TagItem *tags)
{
    // A null previous gives null again, so a caller can create a row of gadgets, each behind the
    // last, and test only the final result for a failure anywhere.
    if (!previous || !ng || !ng->ng_VisualInfo || !ng->ng_VisualInfo->screen) return nullptr;
    auto *t = static_cast<Tool *>(AllocVec(sizeof(Tool), MEMF_CLEAR));
    if (!t) return nullptr;
    t->kind = kind;
    t->screen = ng->ng_VisualInfo->screen;
    TextFont *font = ng->ng_TextAttr ? OpenFont(ng->ng_TextAttr) : nullptr;
    // Without a font of its own, or when that cannot be opened, the gadget takes the screen's font
    // by name and height.
    if (!font) {
        TextAttr screenFont{const_cast<char *>(t->screen->Font->name.c_str()), t->screen->Font->ySize, 0, 0};
        font = OpenFont(&screenFont);
    }
    // Must be set before Setup, whose list view clamps need the font's height, and so that
    // FreeTool closes it on failure.
    t->gadget.font = font;
    if (!Setup(t, ng, tags)) {
        FreeTool(t);
        return nullptr;
    }
    // Linked only once Setup has succeeded, so a failed gadget never appears in the chain. What
    // followed previous now follows the new gadget.
    t->gadget.NextGadget = previous->NextGadget;
    previous->NextGadget = &t->gadget;
    return &t->gadget;
}

void FreeGadgets(Gadget *glist)
{
    // Gadgets of the caller's own in the chain stay theirs.
    while (glist) {
        // Read first, because the record may be gone after the next line.
        Gadget *next = glist->NextGadget;
        if (Ours(glist)) FreeTool(ToolOf(glist));
        glist = next;
    }
}

void GT_SetGadgetAttrsA(Gadget *gadget, Window *window, void *, const TagItem *tags)
{
    if (!gadget || !Ours(gadget) || gadget->kind == &kContext) return;
    Tool *t = ToolOf(gadget);
    const bool wasOff = gadget->Flags & GFLG_DISABLED;
    Apply(t, tags, false);
    // Only the change from on to off matters here; a gadget that was already off is left alone.
    if ((gadget->Flags & GFLG_DISABLED) && !wasOff) {
        // A field that is switched off stops taking keys.
        if (ActiveGadgetOf(window) == gadget) OffGadget(gadget, window, nullptr);
    }
    Redraw(gadget, window);
}

int32_t GT_GetGadgetAttrsA(Gadget *gadget, Window *window, void *, const TagItem *tags)
{
    if (!gadget || !Ours(gadget)) return 0;
    int32_t known = 0;
    for (const TagItem *ti = tags; ti && ti->ti_Tag != TAG_DONE; ti++) {
        // Each tag's data is the address of a uintptr_t, which is written at full width, so a
        // smaller variable will not do.
        auto *out = reinterpret_cast<uintptr_t *>(ti->ti_Data);
        const uintptr_t v = GT_GetGadgetAttr(gadget, window, ti->ti_Tag);
        Tool *t = ToolOf(gadget);
        bool has = ti->ti_Tag == GA_Disabled;
        switch (ti->ti_Tag) {
        case GTCB_Checked: has = t->kind == CHECKBOX_KIND; break;
        case GTIN_Number: has = t->kind == INTEGER_KIND; break;
        case GTST_String: has = t->kind == STRING_KIND; break;
        case GTLV_Labels:
        case GTLV_Top:
        case GTLV_Selected: has = t->kind == LISTVIEW_KIND; break;
        case GTMX_Active: has = t->kind == MX_KIND; break;
        case GTCY_Active:
        case GTCY_Labels: has = t->kind == CYCLE_KIND; break;
        case GTNM_Number: has = t->kind == NUMBER_KIND; break;
        case GTTX_Text: has = t->kind == TEXT_KIND; break;
        case GTPA_Color: has = t->kind == PALETTE_KIND; break;
        case GTSC_Top:
        case GTSC_Total:
        case GTSC_Visible: has = t->kind == SCROLLER_KIND; break;
        case GTSL_Min:
        case GTSL_Max:
        case GTSL_Level: has = t->kind == SLIDER_KIND; break;
        default: break;
        }
        if (!has) continue;
        // A known tag counts even when its address is null; only the writing is skipped. Tags that
        // do not suit the kind leave their variable untouched.
        known++;
        if (out) *out = v;
    }
    return known;
}

uintptr_t GT_GetGadgetAttr(Gadget *gadget, Window *, uint32_t tag)
{
    if (!gadget || !Ours(gadget)) return 0;
    const Tool *t = ToolOf(gadget);
    switch (tag) {
    case GA_Disabled: return (gadget->Flags & GFLG_DISABLED) ? 1 : 0;
    case GTCB_Checked: return (gadget->Flags & GFLG_SELECTED) ? 1 : 0;
    case GTIN_Number: {
        if (t->kind != INTEGER_KIND) return 0;
        // Parsed from the buffer and not taken from LongInt, so it gives what the field holds now.
        // Text without a number gives 0, and values beyond 32 bits stop at the limits.
        const long v = std::strtol(t->info.Buffer, nullptr, 10);
        return uintptr_t(int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v));
    }
    // This is the live buffer, not a copy: its contents change with the field, and it goes when
    // the gadget is freed.
    case GTST_String: return t->kind == STRING_KIND ? reinterpret_cast<uintptr_t>(t->info.Buffer) : 0;
    case GTLV_Labels: return reinterpret_cast<uintptr_t>(t->list);
    case GTLV_Top: return uintptr_t(t->top0);
    case GTLV_Selected:
    case GTMX_Active:
    case GTCY_Active:
    case GTNM_Number:
    case GTPA_Color:
    case GTSC_Top:
    // A negative value is widened with its sign, so a list view without a selection answers with
    // all bits set, the same mark that GTLV_Selected takes for none.
    case GTSL_Level: return uintptr_t(t->value);
    case GTCY_Labels: return reinterpret_cast<uintptr_t>(t->labels);
    case GTTX_Text: return reinterpret_cast<uintptr_t>(t->text);
    case GTSC_Total:
    case GTSL_Min: return uintptr_t(t->min);
    case GTSC_Visible:
    case GTSL_Max: return uintptr_t(t->max);
    default: return 0;
    }
}

IntuiMessage *GT_GetIMsg(MsgPort *port)
{
    // The handlers above already put the values into the messages, so they are handed on without
    // any translation. The cast needs the exec message to be at the start of an IntuiMessage.
    return port ? reinterpret_cast<IntuiMessage *>(GetMsg(port)) : nullptr;
}

void GT_ReplyIMsg(IntuiMessage *message)
{
    if (message) ReplyMsg(&message->ExecMessage);
}

void GT_RefreshWindow(Window *window, void *)
{
    // Starts at the window's first gadget, with -1 as the count for the whole chain.
    if (window) RefreshGList(window->FirstGadget, window, nullptr, -1);
}

void GT_BeginRefresh(Window *window) { BeginRefresh(window); }

void GT_EndRefresh(Window *window, bool complete)
{
    // The gadgets are drawn before EndRefresh so that this still belongs to the refresh begun with
    // GT_BeginRefresh.
    GT_RefreshWindow(window, nullptr);
    EndRefresh(window, complete);
}

void DrawBevelBoxA(RastPort *rp, int32_t left, int32_t top, int32_t width, int32_t height, const TagItem *tags)
{
    const auto *vi = reinterpret_cast<const VisualInfo *>(GetTagData(GT_VisualInfo, 0, tags));
    if (!rp || !vi || !vi->screen || width <= 0 || height <= 0) return;
    // Drawing goes through a copy of the port, so the caller's pens and drawing mode stay as they
    // were.
    RastPort port = *rp;
    SetDrMd(&port, JAM1);
    DrawBevel(&port, vi->screen, left, top, left + width - 1, top + height - 1, GetTagData(GTBB_Recessed, 0, tags) != 0);
}
