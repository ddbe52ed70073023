// Window borders and gadgets, and the screen's background and bar, in a plain system look:
// raised edges in the shine and shadow pens, the active window's border in the fill pen.
#include <cstring>

#include "platform/intuition_internal.h"

namespace {

constexpr int32_t kSizeGadgetWidth = 18, kSizeGadgetHeight = 10;

// A title bar is taller than the plain top border.
bool HasBar(const Window *w) { return w->BorderTop > w->WScreen->WBorTop; }

int32_t GadgetWidth(const Window *w) { return w->BorderTop + 7; }

// A raised box: shine on the top and left, shadow on the bottom and right.
void Bevel(RastPort *rp, const Screen *s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool recessed)
{
    SetAPen(rp, uint8_t(s->Pens[recessed ? SHADOWPEN : SHINEPEN]));
    Move(rp, x0, y1);
    Draw(rp, x0, y0);
    Draw(rp, x1, y0);
    SetAPen(rp, uint8_t(s->Pens[recessed ? SHINEPEN : SHADOWPEN]));
    Move(rp, x1, y0 + 1);
    Draw(rp, x1, y1);
    Draw(rp, x0 + 1, y1);
}

void Outline(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Move(rp, x0, y0);
    Draw(rp, x1, y0);
    Draw(rp, x1, y1);
    Draw(rp, x0, y1);
    Draw(rp, x0, y0);
}

// The text, cut to the bytes that fit in width, from (x, baseline) in pen A.
void FittedText(RastPort *rp, const char *text, int32_t x, int32_t baseline, int32_t width)
{
    if (!text || width <= 0) return;
    int32_t count = int32_t(std::strlen(text));
    while (count > 0 && TextLength(rp, text, count) > width) count--;
    Move(rp, x, baseline);
    Text(rp, text, count);
}

}  // namespace

void WindowBorders(const Screen *s, uint32_t flags, bool titled, int8_t *left, int8_t *top, int8_t *right,
                   int8_t *bottom)
{
    titled = titled || (flags & (WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET));
    const int32_t bar = s->WBorTop + s->Font->ySize + 1;
    if (flags & WFLG_BORDERLESS) {
        *left = *right = *bottom = 0;
        *top = int8_t(titled ? bar : 0);
        return;
    }
    *left = s->WBorLeft;
    *right = s->WBorRight;
    *bottom = s->WBorBottom;
    *top = int8_t(titled ? bar : s->WBorTop);
    if (flags & WFLG_SIZEGADGET) {
        // In the right border unless only the bottom one was asked for.
        if (!(flags & WFLG_SIZEBBOTTOM) || (flags & WFLG_SIZEBRIGHT)) *right = int8_t(kSizeGadgetWidth);
        if (flags & WFLG_SIZEBBOTTOM) *bottom = int8_t(kSizeGadgetHeight);
    }
}

WindowPart PartAt(const Window *w, int32_t x, int32_t y)
{
    if (HasBar(w) && y < w->BorderTop) {
        const int32_t gw = GadgetWidth(w);
        if ((w->Flags & WFLG_CLOSEGADGET) && x < gw) return PART_CLOSE;
        if ((w->Flags & WFLG_DEPTHGADGET) && x >= w->Width - gw) return PART_DEPTH;
        if (w->Flags & WFLG_DRAGBAR) return PART_DRAG;
        return PART_INSIDE;
    }
    if ((w->Flags & WFLG_SIZEGADGET) && x >= w->Width - kSizeGadgetWidth && y >= w->Height - kSizeGadgetHeight)
        return PART_SIZE;
    return PART_INSIDE;
}

void DrawWindowFrame(Window *w)
{
    // 1. Nothing to draw for a window without borders; drawing keeps the window's own pens.
    if (!w->BorderLeft && !w->BorderTop && !w->BorderRight && !w->BorderBottom) return;
    const Screen *s = w->WScreen;
    // The program's clip region keeps its own drawing inside; the frame is drawn whole, so
    // that a window grown or drawn over past its inner box gets its borders back.
    Region *programClip = InstallClipRegion(w->WLayer, nullptr);
    RastPort rp = *w->RPort;
    rp.areaPtrn = nullptr;
    rp.linePtrn = 0xFFFF;
    rp.mask = 0xFF;
    rp.txSpacing = 0;
    SetDrMd(&rp, JAM1);
    SetFont(&rp, s->Font);
    SetSoftStyle(&rp, 0, 0xFF);
    const bool isActive = w->Flags & WFLG_WINDOWACTIVE;
    const int32_t r = w->Width - 1, b = w->Height - 1;
    // 2. The border strips in the fill pen (active) or the background pen.
    SetAPen(&rp, uint8_t(s->Pens[isActive ? FILLPEN : BACKGROUNDPEN]));
    RectFill(&rp, 0, 0, r, w->BorderTop - 1);
    RectFill(&rp, 0, w->Height - w->BorderBottom, r, b);
    RectFill(&rp, 0, w->BorderTop, w->BorderLeft - 1, b);
    RectFill(&rp, w->Width - w->BorderRight, w->BorderTop, r, b);
    // 3. The outer edge raised, the inner edge sunk.
    if (!(w->Flags & WFLG_BORDERLESS)) {
        Bevel(&rp, s, 0, 0, r, b, false);
        if (w->Width > w->BorderLeft + w->BorderRight && w->Height > w->BorderTop + w->BorderBottom)
            Bevel(&rp, s, w->BorderLeft - 1, w->BorderTop - 1, w->Width - w->BorderRight, w->Height - w->BorderBottom,
                  true);
    }
    // 4. The gadgets: a dot to close, two overlapping boxes to arrange, a corner to size.
    const int32_t gw = GadgetWidth(w);
    if (HasBar(w)) {
        const int32_t bh = w->BorderTop;
        if (w->Flags & WFLG_CLOSEGADGET) {
            Bevel(&rp, s, 0, 0, gw - 1, bh - 1, false);
            SetAPen(&rp, uint8_t(s->Pens[SHINEPEN]));
            RectFill(&rp, gw / 2 - 2, bh / 2 - 2, gw / 2 + 1, bh / 2 + 1);
            SetAPen(&rp, uint8_t(s->Pens[SHADOWPEN]));
            Outline(&rp, gw / 2 - 2, bh / 2 - 2, gw / 2 + 1, bh / 2 + 1);
        }
        if (w->Flags & WFLG_DEPTHGADGET) {
            const int32_t x0 = w->Width - gw;
            Bevel(&rp, s, x0, 0, r, bh - 1, false);
            SetAPen(&rp, uint8_t(s->Pens[SHADOWPEN]));
            Outline(&rp, x0 + 3, 2, x0 + gw - 8, bh - 5);
            SetAPen(&rp, uint8_t(s->Pens[SHINEPEN]));
            RectFill(&rp, x0 + 7, 4, x0 + gw - 4, bh - 3);
            SetAPen(&rp, uint8_t(s->Pens[SHADOWPEN]));
            Outline(&rp, x0 + 7, 4, x0 + gw - 4, bh - 3);
        }
        // 5. The title between the gadgets.
        const int32_t left = (w->Flags & WFLG_CLOSEGADGET ? gw : 0) + 4;
        const int32_t right = (w->Flags & WFLG_DEPTHGADGET ? w->Width - gw : w->Width) - 4;
        SetAPen(&rp, uint8_t(s->Pens[isActive ? FILLTEXTPEN : TEXTPEN]));
        FittedText(&rp, w->Title, left, s->WBorTop + s->Font->baseline, right - left);
    }
    if (w->Flags & WFLG_SIZEGADGET) {
        const int32_t x0 = w->Width - kSizeGadgetWidth, y0 = w->Height - kSizeGadgetHeight;
        Bevel(&rp, s, x0, y0, r, b, false);
        SetAPen(&rp, uint8_t(s->Pens[SHADOWPEN]));
        Outline(&rp, x0 + 4, y0 + 2, r - 4, b - 2);
    }
    // 6. The program's gadgets that lie in the border are part of it.
    DrawBorderGadgets(w);
    InstallClipRegion(w->WLayer, programClip);
}

void DrawScreenBackground(Screen *s)
{
    // 1. What no window covers.
    Region *open = NewRegion();
    if (!open) return;
    Rectangle all{0, 0, int16_t(s->Width - 1), int16_t(s->Height - 1)};
    OrRectRegion(open, &all);
    for (Layer *l = s->LayerInfo->top; l; l = l->back) ClearRectRegion(open, &l->bounds);
    RastPort rp = s->RastPort;
    rp.clip = open;
    SetDrMd(&rp, JAM1);
    // 2. The background pen, then the bar with the title of the active window's choice.
    SetAPen(&rp, uint8_t(s->Pens[BACKGROUNDPEN]));
    RectFill(&rp, 0, s->BarHeight, s->Width - 1, s->Height - 1);
    SetAPen(&rp, uint8_t(s->Pens[BARBLOCKPEN]));
    RectFill(&rp, 0, 0, s->Width - 1, s->BarHeight - 2);
    SetAPen(&rp, uint8_t(s->Pens[BARTRIMPEN]));
    RectFill(&rp, 0, s->BarHeight - 1, s->Width - 1, s->BarHeight - 1);
    const Window *a = ActiveWindowSlot();
    s->Title = a && a->WScreen == s && a->ScreenTitle ? a->ScreenTitle : s->DefaultTitle;
    SetAPen(&rp, uint8_t(s->Pens[BARDETAILPEN]));
    FittedText(&rp, s->Title, 4, 1 + s->Font->baseline, s->Width - 8);
    DisposeRegion(open);
}
