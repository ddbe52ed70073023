// Gadgets: the window's list, their plain look, the mouse on them and the keys of the
// active string field.
#include "platform/intuition_gadgets.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/graphics_draw.h"
#include "platform/intuition_internal.h"
#include "platform/keymap.h"

namespace {

// The gadget held by the left button, and the field taking keys: each with its window.
struct Held {
    // A null gadget means that nothing is held. The whole struct is reset at once with held = {},
    // so no drag state survives into the next press.
    Window *window = nullptr;
    Gadget *gadget = nullptr;
    int32_t grabX = 0, grabY = 0;   // a dragged knob: the pointer's place on it
    bool dragging = false;          // a proportional gadget: the knob is held (else a page step)
    // Whether the pointer was over the gadget at the last event. GadgetFollow compares against it
    // so that a button is redrawn only when the pointer crosses its edge.
    bool over = false;
};
Held held;
// These two are set and cleared together. There is one active field for all windows, and the key
// handlers compare field_window so that another window's keys are not taken.
Window *field_window = nullptr;
Gadget *field = nullptr;

constexpr uint16_t kCommandKeys = IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND;
constexpr uint16_t kShift = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;
constexpr uint16_t RAWKEY_TAB = 66;

// The plain message of the type, unless the gadget's kind sends its own.
void Tell(Gadget *g, Window *w, uint32_t cls, uint16_t code, uint16_t qualifier)
{
    if (g->kind && g->kind->acted) {
        g->kind->acted(g, w, cls, code, qualifier);
        return;
    }
    // Each message class has one activation bit that asks for it; a class that is neither down nor
    // move is taken as a release.
    const uint16_t asks = cls == IDCMP_GADGETDOWN ? GACT_IMMEDIATE : cls == IDCMP_MOUSEMOVE ? GACT_FOLLOWMOUSE : GACT_RELVERIFY;
    if (g->Activation & asks) SendGadgetMessage(w, cls, code, qualifier, g);
}

bool Inside(const Gadget *g, const Window *w, int32_t x, int32_t y)
{
    int32_t l, t, wd, h;
    GadgetBox(g, w, &l, &t, &wd, &h);
    // The right and bottom edges are outside: a box at left 10 with width 20 takes x from 10 to
    // 29.
    return x >= l && y >= t && x < l + wd && y < t + h;
}

RastPort GadgetPort(Window *w, const Gadget *g)
{
    // Drawing works on a copy, so the pens, font, mode and pattern set for a gadget do not change
    // the settings in the window's own RastPort.
    RastPort rp = *w->RPort;
    rp.areaPtrn = nullptr;
    rp.linePtrn = 0xFFFF;
    rp.mask = 0xFF;
    rp.txSpacing = 0;
    SetDrMd(&rp, JAM1);
    SetFont(&rp, g->font ? g->font : w->WScreen->Font);
    SetSoftStyle(&rp, 0, 0xFF);
    return rp;
}

void Draw(Gadget *g, Window *w)
{
    int32_t l, t, wd, h;
    GadgetBox(g, w, &l, &t, &wd, &h);
    // Relative sizes can reach zero or less in a small window: a Width of -20 with GFLG_RELWIDTH
    // in a window 15 wide gives -5.
    if (wd <= 0 || h <= 0) return;
    RastPort rp = GadgetPort(w, g);
    if (g->kind && g->kind->render) g->kind->render(g, w, &rp);
    else DrawGadgetPlain(g, w, &rp);
    // A disabled gadget is ghosted with a dot pattern, as the system shows it.
    if (g->Flags & GFLG_DISABLED) {
        static const uint16_t ghost[2] = {0x8888, 0x2222};
        // The 1 is the power of two of the pattern's height, hence two words. The port is in JAM1,
        // so only the set bits are painted and the gadget shows through between the dots.
        SetAfPt(&rp, ghost, 1);
        SetAPen(&rp, uint8_t(w->WScreen->Pens[BLOCKPEN]));
        RectFill(&rp, l, t, l + wd - 1, t + h - 1);
        SetAfPt(&rp, nullptr, 0);
    }
}

StringInfo *FieldInfo(const Gadget *g)
{
    // Only the low four bits hold the type here. Null for another type lets callers use the result
    // as the test for a string field.
    return (g->GadgetType & 0x0F) == GTYP_STRGADGET ? static_cast<StringInfo *>(g->SpecialInfo) : nullptr;
}
PropInfo *Prop(const Gadget *g)
{
    return (g->GadgetType & 0x0F) == GTYP_PROPGADGET ? static_cast<PropInfo *>(g->SpecialInfo) : nullptr;
}

// ---- Proportional gadgets ----

// The pot that puts the knob's leading edge at pixel pos of the free travel.
uint16_t PotAt(int64_t pos, int64_t travel)
{
    // Travel is zero or less when the knob fills its container, so this also guards the division.
    // With travel 100, pos 50 gives 50 * 65535 / 100 = 32767.
    if (travel <= 0 || pos <= 0) return 0;
    if (pos >= travel) return MAXPOT;
    return uint16_t(pos * MAXPOT / travel);
}

void PropPress(Gadget *g, Window *w, int32_t x, int32_t y)
{
    PropInfo *pi = Prop(g);
    int32_t l, t, wd, h, k0, k1, k2, k3;
    GadgetBox(g, w, &l, &t, &wd, &h);
    PropKnob(g, wd, h, &k0, &k1, &k2, &k3);
    // PropKnob answers relative to the gadget's box with inclusive edges, so the pointer is
    // brought to the same origin before comparing.
    const int32_t rx = x - l, ry = y - t;
    if (rx >= k0 && rx <= k2 && ry >= k1 && ry <= k3) {
        held.dragging = true;
        // The pointer's offset within the knob is kept so that the knob does not jump to put its
        // edge under the pointer when the drag begins.
        held.grabX = rx - k0;
        held.grabY = ry - k1;
        pi->Flags |= KNOBHIT;
        return;
    }
    // Beside the knob: a step of one body towards the pointer.
    held.dragging = false;
    auto step = [](uint16_t &pot, uint16_t body, bool up) {
        // The sum is made in 32 bits and clamped, since 16 bits would wrap: pot 1000 less body
        // 5000 is -4000, which becomes 0 rather than a position near the far end.
        const int32_t v = int32_t(pot) + (up ? -int32_t(body) : int32_t(body));
        pot = uint16_t(v < 0 ? 0 : v > MAXPOT ? MAXPOT : v);
    };
    // The axes are judged separately, so a press diagonal to the knob steps both, and an axis on
    // which the pointer lies within the knob's span stays put.
    if ((pi->Flags & FREEHORIZ) && (rx < k0 || rx > k2)) step(pi->HorizPot, pi->HorizBody, rx < k0);
    if ((pi->Flags & FREEVERT) && (ry < k1 || ry > k3)) step(pi->VertPot, pi->VertBody, ry < k1);
}

void PropDrag(Gadget *g, Window *w, int32_t x, int32_t y)
{
    PropInfo *pi = Prop(g);
    int32_t l, t, wd, h, k0, k1, k2, k3;
    GadgetBox(g, w, &l, &t, &wd, &h);
    PropKnob(g, wd, h, &k0, &k1, &k2, &k3);
    // The inset must match the one in PropKnob, or the knob would drift from the pointer. Example:
    // width 104, inset 2 and a 20-pixel knob leave a travel of 104 - 4 - 20 = 80. With the pointer
    // 47 into the box and grabbed 5 into the knob, the position is 47 - 5 - 2 = 40, giving pot
    // 32767.
    const int32_t inset = (pi->Flags & PROPBORDERLESS) ? 0 : 2;
    if (pi->Flags & FREEHORIZ)
        pi->HorizPot = PotAt(x - l - held.grabX - inset, int64_t(wd) - 2 * inset - (k2 - k0 + 1));
    if (pi->Flags & FREEVERT)
        pi->VertPot = PotAt(y - t - held.grabY - inset, int64_t(h) - 2 * inset - (k3 - k1 + 1));
}

// ---- String fields ----

void ShowCursor(StringInfo *si, int32_t width, const RastPort *rp)
{
    // The field scrolls so that its cursor stays inside.
    if (si->BufferPos < si->DispPos) si->DispPos = si->BufferPos;
    // One character cell is kept free for the cursor block, which may stand behind the last
    // character. The loop drops leading bytes until the text up to the cursor plus that cell fits,
    // and it stops at the cursor even when the field is narrower than a cell.
    const int32_t cw = rp->font ? rp->font->xSize : 8;
    while (si->DispPos < si->BufferPos &&
           TextLength(const_cast<RastPort *>(rp), si->Buffer + si->DispPos, si->BufferPos - si->DispPos) + cw > width)
        si->DispPos++;
}

void EndField(uint16_t code, uint16_t qualifier, bool tell)
{
    Gadget *g = field;
    Window *w = field_window;
    // The field is cleared before anything else runs: Draw then paints it without a cursor and
    // scrolled to its start, and a handler called below may activate another field without having
    // it cleared afterwards.
    field = nullptr;
    field_window = nullptr;
    if (!g) return;
    StringInfo *si = FieldInfo(g);
    if (g->Activation & GACT_LONGINT) {
        // strtol sets errno only on failure, so it is cleared first. Both range checks are needed
        // because long may be 32 or 64 bits wide: "3000000000" ends as 2147483647 either way. Text
        // with no number reads as 0, and the buffer itself is not rewritten.
        errno = 0;
        long v = std::strtol(si->Buffer, nullptr, 10);
        if (errno == ERANGE || v > INT32_MAX) v = v < 0 ? INT32_MIN : INT32_MAX;
        if (v < INT32_MIN) v = INT32_MIN;
        si->LongInt = int32_t(v);
    }
    // The kind is told after LongInt is set, so it can read the new number, and the message goes
    // out last, when the field's state is complete.
    if (g->kind && g->kind->edited) g->kind->edited(g, w);
    Draw(g, w);
    if (tell) Tell(g, w, IDCMP_GADGETUP, code, qualifier);
}

// The next (or previous) field of the window that Tab moves into.
Gadget *TabNeighbour(Window *w, Gadget *from, bool back)
{
    // One pass serves both directions. Going forward, the first eligible field after from is
    // returned at once, else the list's first. Going back, it is the last one seen before from,
    // else the list's last. With fields A, B, C, Tab from C gives A and Shift-Tab from A gives C.
    // The result is null when no other field qualifies.
    Gadget *last = nullptr, *first = nullptr;
    bool passed = false;
    for (Gadget *g = w->FirstGadget; g; g = g->NextGadget) {
        const bool takes = g != from && FieldInfo(g) && (g->Flags & GFLG_TABCYCLE) && !(g->Flags & GFLG_DISABLED);
        if (g == from) {
            if (back && last) return last;
            passed = true;
        } else if (takes) {
            if (!first) first = g;
            if (passed && !back) return g;
            last = g;
        }
    }
    return back ? last : first;
}

bool Insert(StringInfo *si, uint8_t c, bool number)
{
    if (c < 0x20 || c == 0x7F) return false;
    if (number && !((c >= '0' && c <= '9') || c == '-')) return false;
    // One byte stays reserved for the terminator: MaxChars 10 takes 9 characters.
    if (si->NumChars >= si->MaxChars - 1) return false;
    // The tail moves together with its terminator: in "abc" with the cursor at 1, the count is 3 -
    // 1 + 1 = 3 bytes.
    std::memmove(si->Buffer + si->BufferPos + 1, si->Buffer + si->BufferPos, size_t(si->NumChars - si->BufferPos + 1));
    si->Buffer[si->BufferPos++] = char(c);
    si->NumChars++;
    return true;
}

void Edited()
{
    // The callers have checked that field is set. The kind hears of each edit here, but LongInt is
    // read from the text only when the field ends.
    if (field->kind && field->kind->edited) field->kind->edited(field, field_window);
    Draw(field, field_window);
}

}  // namespace

void GadgetBox(const Gadget *g, const Window *w, int32_t *left, int32_t *top, int32_t *width, int32_t *height)
{
    *left = g->LeftEdge + ((g->Flags & GFLG_RELRIGHT) ? w->Width - 1 : 0);
    *top = g->TopEdge + ((g->Flags & GFLG_RELBOTTOM) ? w->Height - 1 : 0);
    *width = g->Width + ((g->Flags & GFLG_RELWIDTH) ? w->Width : 0);
    *height = g->Height + ((g->Flags & GFLG_RELHEIGHT) ? w->Height : 0);
}

void DrawBevel(RastPort *rp, const Screen *s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool recessed)
{
    const uint8_t light = uint8_t(s->Pens[recessed ? SHADOWPEN : SHINEPEN]);
    const uint8_t dark = uint8_t(s->Pens[recessed ? SHINEPEN : SHADOWPEN]);
    SetAPen(rp, light);
    // The light and dark edges each stop one pixel short, so the top right and bottom left
    // corners, where they would meet, are left undrawn.
    RectFill(rp, x0, y0, x1 - 1, y0);
    RectFill(rp, x0, y0, x0, y1 - 1);
    SetAPen(rp, dark);
    RectFill(rp, x0 + 1, y1, x1, y1);
    RectFill(rp, x1, y0 + 1, x1, y1);
}

void PropKnob(const Gadget *g, int32_t width, int32_t height, int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1)
{
    const PropInfo *pi = Prop(g);
    const int32_t inset = (pi->Flags & PROPBORDERLESS) ? 0 : 2;
    const int64_t cw = width - 2 * inset, ch = height - 2 * inset;
    // The knob is at least a few pixels, its size the body's share of the container.
    auto span = [](int64_t room, uint16_t body, uint16_t pot, bool free, int32_t *a, int32_t *b, int32_t base) {
        // For a free axis with room 100 and body 0x4000, the size is 100 * 16384 / 65535 = 25. An
        // axis that is not free is filled by the knob whatever its body and pot say.
        int64_t size = free ? room * body / MAXBODY : room;
        if (size < 4) size = room < 4 ? room : 4;
        // The pot scales the room left over, not the whole room, so that MAXPOT puts the knob's
        // last pixel on the container's last: start 75 and size 25 end at 99 of 0 to 99.
        const int64_t start = free ? (room - size) * pot / MAXPOT : 0;
        *a = base + int32_t(start);
        *b = base + int32_t(start + size - 1);
    };
    span(cw, pi->HorizBody, pi->HorizPot, pi->Flags & FREEHORIZ, x0, x1, inset);
    span(ch, pi->VertBody, pi->VertPot, pi->Flags & FREEVERT, y0, y1, inset);
}

void DrawImage(RastPort *rp, const Image *image, int32_t left, int32_t top)
{
    for (; image; image = image->NextImage) {
        // Rows are padded to whole words: a width of 17 takes two words a row.
        const int32_t words = (image->Width + 15) / 16;
        for (int32_t y = 0; y < image->Height; y++)
            for (int32_t x = 0; x < image->Width; x++) {
                // The pen: picked planes from the picture in order, the others from PlaneOnOff.
                uint8_t pen = 0;
                // Counts the picture's planes separately from the pen's bits, since only picked
                // bits use up a plane. With PlanePick 0x05 and Depth 2, plane 0 feeds pen bit 0
                // and plane 1 feeds bit 2.
                int plane = 0;
                for (int bit = 0; bit < 8; bit++) {
                    if (image->PlanePick & (1u << bit)) {
                        if (plane < image->Depth && image->ImageData) {
                            // Planes lie one after another, each Height rows long, and the highest
                            // bit of a word is its leftmost pixel.
                            const uint16_t word = image->ImageData[(plane * image->Height + y) * words + x / 16];
                            if (word & (0x8000u >> (x % 16))) pen |= uint8_t(1u << bit);
                        }
                        plane++;
                    } else if (image->PlaneOnOff & (1u << bit)) {
                        pen |= uint8_t(1u << bit);
                    }
                }
                SetAPen(rp, pen);
                // Each pixel is written, pen 0 included, so an image covers what lies beneath it.
                WritePixel(rp, left + image->LeftEdge + x, top + image->TopEdge + y);
            }
    }
}

void DrawGadgetPlain(Gadget *g, Window *w, RastPort *rp)
{
    const Screen *s = w->WScreen;
    int32_t l, t, wd, h;
    GadgetBox(g, w, &l, &t, &wd, &h);
    const bool selected = g->Flags & GFLG_SELECTED;
    switch (g->GadgetType & 0x0F) {
    case GTYP_PROPGADGET: {
        const PropInfo *pi = Prop(g);
        SetAPen(rp, uint8_t(s->Pens[BACKGROUNDPEN]));
        RectFill(rp, l, t, l + wd - 1, t + h - 1);
        if (!(pi->Flags & PROPBORDERLESS)) DrawBevel(rp, s, l, t, l + wd - 1, t + h - 1, true);
        int32_t k0, k1, k2, k3;
        PropKnob(g, wd, h, &k0, &k1, &k2, &k3);
        SetAPen(rp, uint8_t(s->Pens[(pi->Flags & KNOBHIT) ? FILLPEN : BACKGROUNDPEN]));
        RectFill(rp, l + k0, t + k1, l + k2, t + k3);
        DrawBevel(rp, s, l + k0, t + k1, l + k2, t + k3, false);
        break;
    }
    case GTYP_STRGADGET: {
        StringInfo *si = FieldInfo(g);
        SetAPen(rp, uint8_t(s->Pens[BACKGROUNDPEN]));
        RectFill(rp, l, t, l + wd - 1, t + h - 1);
        if (!si || !si->Buffer) break;
        const bool active = field == g;
        // Drawing also updates DispPos. GadgetPress later uses it to turn the pointer's position
        // into a place in the text, so the scroll offset must agree with what was last drawn.
        if (active) ShowCursor(si, wd, rp);
        else si->DispPos = 0;
        const char *shown = si->Buffer + si->DispPos;
        int32_t n = int32_t(std::strlen(shown));
        while (n > 0 && TextLength(rp, shown, n) > wd) n--;
        int32_t x = l;
        const int32_t tw = TextLength(rp, shown, n);
        // An active right-aligned field leaves a cell free for the cursor behind the text. When
        // both alignment bits are set, centring wins because it is tested last.
        if (g->Activation & GACT_STRINGRIGHT) x = l + wd - tw - (active ? rp->font->xSize : 0);
        if (g->Activation & GACT_STRINGCENTER) x = l + (wd - tw) / 2;
        const int32_t baseline = t + (h - rp->font->ySize) / 2 + rp->font->baseline;
        SetAPen(rp, uint8_t(s->Pens[TEXTPEN]));
        Move(rp, x, baseline);
        Text(rp, shown, n);
        if (active) {
            // The cursor: the character under it shown inverted.
            const int32_t cx = x + TextLength(rp, shown, si->BufferPos - si->DispPos);
            // At the end of the text the cursor stands on the terminator; a space takes its place
            // so that the block has a width.
            const char under = si->Buffer[si->BufferPos] ? si->Buffer[si->BufferPos] : ' ';
            const int32_t cw = TextLength(rp, &under, 1);
            SetAPen(rp, uint8_t(s->Pens[FILLPEN]));
            RectFill(rp, cx, t + (h - rp->font->ySize) / 2, cx + cw - 1, t + (h - rp->font->ySize) / 2 + rp->font->ySize - 1);
            SetAPen(rp, uint8_t(s->Pens[FILLTEXTPEN]));
            Move(rp, cx, baseline);
            Text(rp, &under, 1);
        }
        break;
    }
    default: {
        const Image *picture = static_cast<const Image *>(
            selected && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHIMAGE && g->SelectRender ? g->SelectRender
                                                                                             : g->GadgetRender);
        if ((g->Flags & GFLG_GADGIMAGE) && picture) DrawImage(rp, picture, l, t);
        for (const IntuiText *it = g->GadgetText; it; it = it->NextText) {
            SetAPen(rp, it->FrontPen);
            // The label's TopEdge is the top of its characters, while Text draws from the
            // baseline, so the font's baseline is added.
            Move(rp, l + it->LeftEdge, t + it->TopEdge + rp->font->baseline);
            if (it->IText) Text(rp, it->IText, int32_t(std::strlen(it->IText)));
        }
        if (selected && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHCOMP) {
            SetDrMd(rp, COMPLEMENT);
            RectFill(rp, l, t, l + wd - 1, t + h - 1);
            // The mode is put back because Draw goes on to use the same port for the ghost
            // pattern.
            SetDrMd(rp, JAM1);
        }
        if (selected && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHBOX) {
            SetDrMd(rp, COMPLEMENT);
            RectFill(rp, l - 1, t - 1, l + wd, t - 1);
            RectFill(rp, l - 1, t + h, l + wd, t + h);
            RectFill(rp, l - 1, t, l - 1, t + h - 1);
            RectFill(rp, l + wd, t, l + wd, t + h - 1);
            SetDrMd(rp, JAM1);
        }
        break;
    }
    }
}

int32_t AddGList(Window *window, Gadget *gadget, int32_t position, int32_t count, void *)
{
    if (!window || !gadget || count == 0) return -1;
    Gadget *last = gadget;
    for (int32_t n = 1; last->NextGadget && (count < 0 || n < count); n++) last = last->NextGadget;
    // Walking the address of the link rather than the gadget lets an insertion at the head work
    // like one in the middle. A negative position runs to the end of the list.
    Gadget **at = &window->FirstGadget;
    int32_t pos = 0;
    while (*at && (position < 0 || pos < position)) {
        at = &(*at)->NextGadget;
        pos++;
    }
    // This overwrites the chain's own link after the last gadget taken, so a caller that adds only
    // part of a chain needs its own pointer to the remainder.
    last->NextGadget = *at;
    *at = gadget;
    return pos;
}

int32_t RemoveGList(Window *window, Gadget *gadget, int32_t count)
{
    if (!window || !gadget) return -1;
    int32_t pos = 0;
    Gadget **at = &window->FirstGadget;
    while (*at && *at != gadget) {
        at = &(*at)->NextGadget;
        pos++;
    }
    if (!*at) return -1;
    Gadget *last = gadget;
    for (int32_t n = 1; last->NextGadget && (count < 0 || n < count); n++) last = last->NextGadget;
    for (Gadget *g = gadget;; g = g->NextGadget) {
        // A removed gadget gives up the keyboard and the mouse without a message or a redraw, so
        // that no later event is sent to a gadget outside the list.
        if (g == field) field = nullptr, field_window = nullptr;
        if (g == held.gadget) held = {};
        if (g == last) break;
    }
    *at = last->NextGadget;
    last->NextGadget = nullptr;
    return pos;
}

void RefreshGList(Gadget *gadget, Window *window, void *, int32_t count)
{
    if (!window) return;
    // A count of -1 only moves further from zero, so the chain's end stops the loop.
    for (Gadget *g = gadget; g && count != 0; g = g->NextGadget, count--) Draw(g, window);
}

void OnGadget(Gadget *gadget, Window *window, void *)
{
    if (!gadget) return;
    gadget->Flags &= uint16_t(~GFLG_DISABLED);
    if (window) RefreshGList(gadget, window, nullptr, 1);
}

void OffGadget(Gadget *gadget, Window *window, void *)
{
    if (!gadget) return;
    gadget->Flags |= GFLG_DISABLED;
    // The disabled flag is already set, so the redraw in EndField shows the ghosting. The number
    // is still read and the kind's edited handler still runs, but no GADGETUP is sent.
    if (gadget == field) EndField(0, 0, false);
    if (window) RefreshGList(gadget, window, nullptr, 1);
}

void NewModifyProp(Gadget *gadget, Window *window, void *, uint16_t flags, uint16_t horizPot, uint16_t vertPot,
                   uint16_t horizBody, uint16_t vertBody, int32_t)
{
    // KNOBHIT belongs to the mouse handling: the caller's bit is dropped and the current one kept,
    // so a program that updates the gadget during a drag does not change the knob's held look.
    PropInfo *pi = gadget ? Prop(gadget) : nullptr;
    if (!pi) return;
    *pi = {uint16_t((flags & ~KNOBHIT) | (pi->Flags & KNOBHIT)), horizPot, vertPot, horizBody, vertBody};
    if (window) RefreshGList(gadget, window, nullptr, 1);
}

bool ActivateGadget(Gadget *gadget, Window *window, void *)
{
    if (!gadget || !window || !FieldInfo(gadget) || (gadget->Flags & GFLG_DISABLED) || ActiveWindowSlot() != window)
        return false;
    if (field && field != gadget) EndField(0, 0, false);
    field = gadget;
    field_window = window;
    StringInfo *si = FieldInfo(gadget);
    // The length is counted afresh because the program may have changed the buffer while the field
    // was inactive. The cursor starts at the end of the text.
    si->NumChars = int16_t(std::strlen(si->Buffer));
    si->BufferPos = si->NumChars;
    Draw(gadget, window);
    return true;
}

Gadget *ActiveGadgetOf(const Window *window) { return field_window == window ? field : nullptr; }

bool SendGadgetMessage(Window *window, uint32_t cls, uint16_t code, uint16_t qualifier, Gadget *gadget)
{
    return SendIntuiMessage(window, cls, code, qualifier, gadget);
}

// ---- Input from the window system ----

bool GadgetPress(Window *w, const HostEvent &e)
{
    const int32_t x = e.x - w->LeftEdge, y = e.y - w->TopEdge;
    Gadget *hit = nullptr;
    // The first match in list order wins. A disabled gadget does not stop the search, so a press
    // on it can reach a later gadget in the same place.
    for (Gadget *g = w->FirstGadget; g && !hit; g = g->NextGadget)
        if (!(g->Flags & GFLG_DISABLED) && g->Width + g->Height != 0 && Inside(g, w, x, y)) hit = g;
    // A press anywhere but on the field ends it, untold.
    if (field && field != hit) EndField(0, e.qualifier, false);
    if (!hit) return false;
    int32_t l, t, wd, h;
    GadgetBox(hit, w, &l, &t, &wd, &h);
    if (hit->kind && hit->kind->down) {
        if (!hit->kind->down(hit, w, x - l, y - t, e.qualifier)) return false;
        held = {w, hit, 0, 0, false, true};
        return true;
    }
    // This must come before the switch, because PropPress fills in the drag state, which a later
    // assignment would wipe out.
    held = {w, hit, 0, 0, false, true};
    switch (hit->GadgetType & 0x0F) {
    case GTYP_STRGADGET: {
        // A field is worked by keys once pressed, so it is not held and gets no follow or release
        // events.
        held = {};
        StringInfo *si = FieldInfo(hit);
        const bool was = field == hit;
        // An already active field is not activated again, as that would send the cursor to the end
        // and could scroll the text before the pointer's place is worked out. If activation fails,
        // the press is still consumed.
        if (!was) ActivateGadget(hit, w, nullptr);
        if (field != hit) return true;
        // The cursor goes to the character under the pointer.
        RastPort rp = GadgetPort(w, hit);
        // Counts the characters whose right edge is at or before the pointer: with 8-pixel
        // characters and the pointer 20 pixels in, the edges at 8 and 16 pass and 24 does not, so
        // the cursor lands two past DispPos.
        int16_t pos = si->DispPos;
        while (pos < si->NumChars && l + TextLength(&rp, si->Buffer + si->DispPos, pos - si->DispPos + 1) <= x) pos++;
        // The search above assumes text starting at the left edge, so centred and right-aligned
        // fields keep their cursor where it was.
        if (!(hit->Activation & (GACT_STRINGRIGHT | GACT_STRINGCENTER))) si->BufferPos = pos;
        Draw(hit, w);
        Tell(hit, w, IDCMP_GADGETDOWN, 0, e.qualifier);
        return true;
    }
    case GTYP_PROPGADGET: PropPress(hit, w, x, y); break;
    default:
        if (hit->Activation & GACT_TOGGLESELECT) hit->Flags ^= GFLG_SELECTED;
        else hit->Flags |= GFLG_SELECTED;
        break;
    }
    Draw(hit, w);
    Tell(hit, w, IDCMP_GADGETDOWN, 0, e.qualifier);
    return true;
}

bool GadgetHeld() { return held.gadget != nullptr; }

void GadgetFollow(const HostEvent &e)
{
    Gadget *g = held.gadget;
    Window *w = held.window;
    if (!g) return;
    const int32_t x = e.x - w->LeftEdge, y = e.y - w->TopEdge;
    int32_t l, t, wd, h;
    GadgetBox(g, w, &l, &t, &wd, &h);
    const bool over = Inside(g, w, x, y);
    if (g->kind && g->kind->follow) {
        g->kind->follow(g, w, x - l, y - t, e.qualifier);
        held.over = over;
        return;
    }
    // A kind that handles the press itself also replaces the type's behaviour while held;
    // GadgetRelease applies the same rule.
    if (g->kind && g->kind->down) return;
    if ((g->GadgetType & 0x0F) == GTYP_PROPGADGET) {
        if (!held.dragging) return;
        PropDrag(g, w, x, y);
        Draw(g, w);
        Tell(g, w, IDCMP_MOUSEMOVE, 0, e.qualifier);
        return;
    }
    // A button shows pressed only while the pointer is over it.
    if (over != held.over && !(g->Activation & GACT_TOGGLESELECT)) {
        if (over) g->Flags |= GFLG_SELECTED;
        else g->Flags &= uint16_t(~GFLG_SELECTED);
        Draw(g, w);
    }
    held.over = over;
}

void GadgetRelease(const HostEvent &e)
{
    // Following once more applies the release point itself, so the knob or the button's state is
    // current before the final message. A drag may thus send a last MOUSEMOVE just before its
    // GADGETUP.
    GadgetFollow(e);
    Gadget *g = held.gadget;
    Window *w = held.window;
    const bool dragging = held.dragging;
    // Cleared before the handlers and messages below, so whatever they call finds nothing held.
    held = {};
    if (!g) return;
    const int32_t x = e.x - w->LeftEdge, y = e.y - w->TopEdge;
    const bool over = Inside(g, w, x, y);
    if (g->kind && g->kind->up) {
        int32_t l, t, wd, h;
        GadgetBox(g, w, &l, &t, &wd, &h);
        g->kind->up(g, w, x - l, y - t, over, e.qualifier);
        return;
    }
    if (g->kind && g->kind->down) return;
    if ((g->GadgetType & 0x0F) == GTYP_PROPGADGET) {
        Prop(g)->Flags &= uint16_t(~KNOBHIT);
        Draw(g, w);
        // A drag reports its end wherever the pointer is, as the knob has moved; a page step
        // reports only when let go over the gadget.
        if (over || dragging) Tell(g, w, IDCMP_GADGETUP, 0, e.qualifier);
        return;
    }
    if (!(g->Activation & GACT_TOGGLESELECT) && (g->Flags & GFLG_SELECTED)) {
        g->Flags &= uint16_t(~GFLG_SELECTED);
        Draw(g, w);
    }
    if (over) Tell(g, w, IDCMP_GADGETUP, 0, e.qualifier);
}

bool GadgetKey(Window *w, const HostEvent &e)
{
    if (!field || field_window != w) return false;
    // Releases are consumed without effect while a field is active, so they are not passed on as
    // keys for the window.
    if (e.code & IECODE_UP_PREFIX) return true;
    StringInfo *si = FieldInfo(field);
    const bool shift = e.qualifier & kShift;
    switch (e.code) {
    case RAWKEY_RETURN:
    case RAWKEY_ENTER: EndField(13, e.qualifier, true); return true;
    case RAWKEY_TAB: {
        // EndField clears field, so the starting point for the search is saved first. The old
        // field's GADGETUP goes out before the next one is activated; if there is none, no field
        // stays active.
        Gadget *from = field;
        EndField(9, e.qualifier, true);
        if (Gadget *next = TabNeighbour(w, from, shift)) ActivateGadget(next, w, nullptr);
        return true;
    }
    case RAWKEY_LEFT: si->BufferPos = shift ? 0 : int16_t(si->BufferPos > 0 ? si->BufferPos - 1 : 0); break;
    case RAWKEY_RIGHT: si->BufferPos = shift ? si->NumChars : int16_t(si->BufferPos < si->NumChars ? si->BufferPos + 1 : si->NumChars); break;
    case RAWKEY_BACKSPACE:
        if (si->BufferPos == 0) return true;
        if (shift) {
            // Shift deletes all before the cursor: "abcdef" with the cursor at 2 moves 6 - 2 + 1 =
            // 5 bytes, terminator included, and leaves "cdef".
            std::memmove(si->Buffer, si->Buffer + si->BufferPos, size_t(si->NumChars - si->BufferPos + 1));
            si->NumChars = int16_t(si->NumChars - si->BufferPos);
            si->BufferPos = 0;
        } else {
            std::memmove(si->Buffer + si->BufferPos - 1, si->Buffer + si->BufferPos, size_t(si->NumChars - si->BufferPos + 1));
            si->BufferPos--;
            si->NumChars--;
        }
        break;
    case RAWKEY_DEL:
        if (si->BufferPos == si->NumChars) return true;
        if (shift) {
            si->Buffer[si->BufferPos] = 0;
            si->NumChars = si->BufferPos;
        } else {
            // The count covers the characters after the deleted one and the terminator: in "abc"
            // at 1, two bytes move and "ac" remains.
            std::memmove(si->Buffer + si->BufferPos, si->Buffer + si->BufferPos + 1, size_t(si->NumChars - si->BufferPos));
            si->NumChars--;
        }
        break;
    default: {
        // Amiga-X empties the field; typed characters come from the program's layout when one
        // is in force, else from the host's text that follows the key.
        const uint8_t u = UnshiftedCharacter(e.code, e.unshifted);
        if ((e.qualifier & kCommandKeys) && (u == 'x' || u == 'X')) {
            si->Buffer[0] = 0;
            si->NumChars = si->BufferPos = 0;
            break;
        }
        if ((e.qualifier & (IEQUALIFIER_CONTROL | kCommandKeys)) || !KeymapLayoutInForce()) return true;
        char typed[4];
        const int n = MapRawKey(e.code, e.qualifier, typed, int(sizeof typed));
        bool changed = false;
        for (int i = 0; i < n; i++) changed |= Insert(si, uint8_t(typed[i]), field->Activation & GACT_LONGINT);
        // When no character was accepted, the key is still consumed but neither the edited handler
        // nor a redraw runs.
        if (!changed) return true;
        break;
    }
    }
    Edited();
    return true;
}

bool GadgetTyped(Window *w, const HostEvent &e)
{
    if (!field || field_window != w) return false;
    // This is the counterpart of the layout test in GadgetKey: with a layout in force the key
    // itself was already inserted there, and taking the host's text as well would enter it twice.
    if ((e.qualifier & (IEQUALIFIER_CONTROL | kCommandKeys)) || KeymapLayoutInForce()) return true;
    StringInfo *si = FieldInfo(field);
    bool changed = false;
    for (const char *p = e.text; *p; p++) changed |= Insert(si, uint8_t(*p), field->Activation & GACT_LONGINT);
    if (changed) Edited();
    return true;
}

void ForgetGadgetWindow(const Window *window)
{
    // Only the pointers are dropped. EndField is not used, since it would draw into the window and
    // could call the kind's handlers.
    if (held.window == window) held = {};
    if (field_window == window) field = nullptr, field_window = nullptr;
}

void DrawBorderGadgets(Window *window)
{
    for (Gadget *g = window->FirstGadget; g; g = g->NextGadget) {
        int32_t l, t, wd, h;
        GadgetBox(g, window, &l, &t, &wd, &h);
        // A gadget counts as a border gadget as soon as its box crosses into a border, even
        // partly. In a window 200 wide with a right border of 18, that is one whose right edge
        // passes 182.
        if (l < window->BorderLeft || t < window->BorderTop || l + wd > window->Width - window->BorderRight ||
            t + h > window->Height - window->BorderBottom)
            Draw(g, window);
    }
}
