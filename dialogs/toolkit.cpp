// The dialog toolkit: font-sensitive layout of window definitions, their shortcuts, the
// generic opener and closer, and the decoding of the modal loop's messages.
#include "dialogs/toolkit.h"

#include <cstring>
#include <string>

#include "dialogs/guitexts.h"
#include "engine/lettercase.h"
#include "platform/graphics.h"
#include "platform/graphics_draw.h"
#include "platform/keymap.h"

// Turns window definitions, written for an 8 by 8 font, into open windows and their messages into
// dialog events. Open_Global_Window has ComputeFont set the font size and border offsets, scales
// each gadget by them and records its shortcut; TakeDialogEvent later looks keys up in that
// shortcut table. The scale, the offsets and Scr are shared globals, so Scr must be set before
// anything is laid out. A modal loop calls TakeDialogEvent until it returns false, then
// WaitDialog, and Close_Global_Window ends the run.
Screen *Scr = nullptr;
struct VisualInfo *VisualInfo = nullptr;
TextAttr Attr{};
TextAttr *Font = &Attr;
uint16_t FontX = 8, FontY = 8;
uint16_t OffX = 0, OffY = 0;
TextAttr topaz8{const_cast<char *>("topaz.font"), 8, 0, FPF_ROMFONT};
uint16_t CenterOnScreenX = 1, CenterOnScreenY = 1;
DialogHooks dialogHooks;

namespace {

// Attr holds a bare pointer into this string, so Attr has to be rebuilt after each assignment to
// it, as ComputeFont does.
std::string attr_name;      // the dialog font's name, which Attr points to

// A definition's tag list with its text numbers replaced by the texts, in room entries.
void ResolveTags(const TagItem *tags, uint32_t kind, TagItem *out, int room)
{
    // At most room - 1 tags are copied, which keeps the last entry free for TAG_DONE; null tags
    // give a list holding just that end mark.
    int n = 0;
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE && n < room - 1; t++) {
        out[n] = *t;
        // A text number is recognised by gadget kind and tag together; other tags, label arrays
        // among them, are copied with their data unchanged.
        const bool text = (kind == SLIDER_KIND && t->ti_Tag == GTSL_LevelFormat) ||
                          (kind == STRING_KIND && t->ti_Tag == GTST_String) || (kind == TEXT_KIND && t->ti_Tag == GTTX_Text);
        if (text) out[n].ti_Data = reinterpret_cast<uintptr_t>(GuiText(uint32_t(t->ti_Data)));
        n++;
    }
    out[n] = {TAG_DONE, 0};
}

// The tag lists of a window's gadgets lie end to end, so the entry after one TAG_DONE starts the
// next gadget's list. Null stays null.
const TagItem *PastTags(const TagItem *tags)
{
    while (tags && tags->ti_Tag != TAG_DONE) tags++;
    return tags ? tags + 1 : nullptr;
}

}  // namespace

// Scales by FontX / 8, the added 4 rounding to the nearest pixel: 13 at FontX 9 is 121 >> 3 = 15.
// At FontX 8 the value is unchanged.
int16_t ComputeX(int32_t v) { return int16_t((v * FontX + 4) >> 3); }
int16_t ComputeY(int32_t v) { return int16_t((v * FontY + 4) >> 3); }

// Has to run before ComputeX and ComputeY are used for a window, as it sets their scale. A zero
// width or height skips the fit test and keeps the screen's font.
void ComputeFont(int32_t width, int32_t height)
{
    // 1. The screen's font, and the borders a titled window gets on the screen.
    const TextFont *f = Scr->RastPort.font ? Scr->RastPort.font : Scr->Font;
    attr_name = f->name;
    Font = &Attr;
    Attr = {attr_name.data(), f->ySize, 0, 0};
    FontY = f->ySize;
    FontX = f->xSize;
    OffX = uint16_t(Scr->WBorLeft);
    // The title bar's height comes from the screen's own font, whatever font the gadgets use: a
    // top border of 2 and a font of 8 give 11.
    OffY = uint16_t(Scr->WBorTop + Scr->Font->ySize + 1);
    // 2. A window that would not fit the screen is laid out unscaled in topaz 8.
    if (!width || !height) return;
    // A design width of 500 at FontX 11 becomes 688 and is too wide for a 640 screen, so the scale
    // drops to 8. OffX and OffY stay, being the screen's borders.
    if (ComputeX(width) + OffX + Scr->WBorRight > Scr->Width || ComputeY(height) + OffY + Scr->WBorBottom > Scr->Height) {
        attr_name = topaz8.name;
        Attr = {attr_name.data(), 8, 0, 0};
        FontX = FontY = 8;
    }
}

// Draws through a copy of the RastPort, so the caller's pen and mode are untouched. Without a
// GT_VisualInfo tag nothing is drawn, since the pens come from there.
void myDrawBevelBox(RastPort *rp, int32_t left, int32_t top, int32_t width, int32_t height, const TagItem *tags)
{
    const auto *vi = reinterpret_cast<const struct VisualInfo *>(GetTagData(GT_VisualInfo, 0, tags));
    if (!rp || !vi) return;
    RastPort port = *rp;
    SetDrMd(&port, JAM1);
    SetAPen(&port, uint8_t(vi->screen->Pens[BACKGROUNDPEN]));
    if (width > 0 && height > 0) RectFill(&port, left, top, left + width - 1, top + height - 1);
    DrawBevelBoxA(&port, left, top, width, height, tags);
}

// Fills the area inside the borders with Pattern. This works on the window's own RastPort, so
// pattern, pen and mode are put back afterwards for later drawing.
void BackFill(Window *window)
{
    RastPort *rp = window->RPort;
    const uint8_t pen = rp->fgPen, mode = rp->drawMode;
    SetDrMd(rp, JAM1);
    SetAPen(rp, uint8_t(window->WScreen->Pens[SHINEPEN]));
    SetAfPt(rp, Pattern, 1);
    RectFill(rp, window->BorderLeft, window->BorderTop, window->Width - window->BorderRight - 1,
             window->Height - window->BorderBottom - 1);
    SetAfPt(rp, nullptr, 0);
    SetAPen(rp, pen);
    SetDrMd(rp, mode);
}

// "_Save" gives 'S'. Null, a text without an underscore, or one ending in it gives 0, which
// FindShortCut never matches.
uint8_t FindUnderscoreChar(const char *text)
{
    const char *u = text ? std::strchr(text, '_') : nullptr;
    return u ? uint8_t(u[1]) : 0;
}

// Appends at count and returns the new count: a radio gadget with 3 labels at count 4 returns 7.
// The size of table is not checked here, so it needs room for one entry per gadget and one per
// radio label.
uint16_t InitShortCut(const GadgetDef *gadget, const char *label, const TagItem *tags, ShortCut *table, uint16_t count)
{
    // A radio gadget has a key per label, each choosing its label.
    if (gadget->kind == MX_KIND) {
        if (const TagItem *t = FindTagItem(GTMX_Labels, tags)) {
            const auto *labels = reinterpret_cast<const char *const *>(t->ti_Data);
            for (uint16_t i = 0; labels && labels[i]; i++)
                table[count++] = {FindUnderscoreChar(labels[i]), gadget->id, i};
            return count;
        }
    }
    table[count++] = {FindUnderscoreChar(label), gadget->id, 0};
    return count;
}

// Compares without regard to case; when two entries share a key, the earlier one wins.
const ShortCut *FindShortCut(const ShortCut *table, uint16_t count, uint8_t key)
{
    if (!key) return nullptr;
    const uint8_t folded = LetterUpperCase(key);
    for (uint16_t i = 0; i < count; i++)
        if (table[i].key && LetterUpperCase(table[i].key) == folded) return &table[i];
    return nullptr;
}

// An early return frees nothing: gadgets made so far stay on *gadgetList for Close_Global_Window.
// *window is written only at OpenWindow, so it should be null beforehand.
int Open_Global_Window(int16_t left, int16_t top, int16_t width, int16_t height, Gadget **gadgetList,
                       const GadgetDef *definitions, int count, uint16_t *shortcutCount, const TagItem *tags,
                       Gadget **gadgets, ShortCut *shortcuts, Window **window, uint32_t windowFlags, uint32_t idcmp,
                       void (*render)(Window *), const char *title)
{
    if (!Scr) return OGW_NOWINDOW;
    // 1. The font for the design size, and the size in pixels.
    GuiText(0);   // the texts and label arrays are ready before any gadget takes them
    ComputeFont(width, height);
    const int32_t w = ComputeX(width), h = ComputeY(height);
    const int32_t outerW = w + OffX + Scr->WBorRight, outerH = h + OffY + Scr->WBorBottom;
    // 2. Centred as asked; a window that would stick out is moved in so that all of it,
    //    borders included, lies on the screen.
    int32_t x = left, y = top;
    if (CenterOnScreenX) x = (Scr->Width - outerW) / 2;
    if (CenterOnScreenY) y = (Scr->Height - outerH) / 2;
    if (x + outerW > Scr->Width) x = Scr->Width - outerW;
    if (y + outerH > Scr->Height) y = Scr->Height - outerH;
    // Tested after the right and bottom edges, so a window larger than the screen starts at 0
    // instead of a negative position.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // 3. The gadget context.
    Gadget *g = CreateContext(gadgetList);
    if (!g) return OGW_NOCONTEXT;
    // 4.-5. Each gadget scaled from its definition, its texts taken as they are now.
    *shortcutCount = 0;
    // Moves on by one list per gadget, so a gadget without tags still needs its own TAG_DONE, or
    // later gadgets would get the wrong tags.
    const TagItem *own = tags;
    for (int i = 0; i < count; i++) {
        const GadgetDef &d = definitions[i];
        NewGadget ng{};
        ng.ng_LeftEdge = int16_t(ComputeX(d.left) + OffX);
        ng.ng_TopEdge = int16_t(ComputeY(d.top) + OffY);
        ng.ng_Width = ComputeX(d.width);
        ng.ng_Height = ComputeY(d.height);
        ng.ng_GadgetText = d.label ? GuiText(d.label) : nullptr;
        ng.ng_TextAttr = Font;
        ng.ng_GadgetID = d.id;
        ng.ng_Flags = d.place;
        ng.ng_VisualInfo = VisualInfo;
        TagItem resolved[32];
        ResolveTags(own, d.kind, resolved, 32);
        g = CreateGadgetA(d.kind, g, &ng, resolved);
        if (!g) return OGW_NOGADGET;
        // Stored by id, not by loop position, so the array must reach the highest id.
        gadgets[d.id] = g;
        *shortcutCount = InitShortCut(&d, ng.ng_GadgetText, resolved, shortcuts, *shortcutCount);
        own = PastTags(own);
    }
    // 7. The window, on Scr.
    NewWindow nw{};
    nw.LeftEdge = x;
    nw.TopEdge = y;
    nw.Width = outerW;
    nw.Height = outerH;
    nw.Flags = windowFlags;
    nw.IDCMPFlags = idcmp | IDCMP_RAWKEY;   // the Help key comes only as a raw key
    nw.Title = title;
    nw.Screen = Scr;
    *window = OpenWindow(&nw);
    if (!*window) return OGW_NOWINDOW;
    // 8. Background, boxes, gadgets.
    BackFill(*window);
    // Runs after BackFill, which would otherwise paint over what it draws, and before the gadgets
    // are added on top.
    if (render) render(*window);
    AddGList(*window, *gadgetList, -1, -1, nullptr);
    RefreshGList(*gadgetList, *window, nullptr, -1);
    GT_RefreshWindow(*window, nullptr);
    return OGW_OK;
}

// The window goes first because it still refers to the gadgets. Both pointers are nulled, so a
// second call does nothing.
void Close_Global_Window(Window **window, Gadget **gadgetList)
{
    if (*window) {
        CloseWindow(*window);
        *window = nullptr;
    }
    if (*gadgetList) {
        FreeGadgets(*gadgetList);
        *gadgetList = nullptr;
    }
}

// True means a message was taken, even if it comes out as DLG_OTHER; false means none was waiting.
bool TakeDialogEvent(Window *window, const GadgetDef *definitions, Gadget **gadgets, const ShortCut *shortcuts,
                     uint16_t shortcutCount, DialogEvent *event)
{
    // 1. One message, replied to at once; a key's release means nothing to a dialog.
    IntuiMessage *m = window && window->UserPort ? GT_GetIMsg(window->UserPort) : nullptr;
    while (m && m->Class == IDCMP_RAWKEY && (m->Code & IECODE_UP_PREFIX)) {
        GT_ReplyIMsg(m);
        m = GT_GetIMsg(window->UserPort);
    }
    if (!m) return false;
    *event = {DLG_OTHER, m->Class, m->Code, m->Qualifier, -1, false};
    const auto *gadget = static_cast<const Gadget *>(m->IAddress);
    // IAddress is read as a gadget for these classes alone; for others the id stays -1.
    if (m->Class == IDCMP_GADGETUP || m->Class == IDCMP_GADGETDOWN || m->Class == IDCMP_MOUSEMOVE)
        event->id = gadget ? gadget->GadgetID : -1;
    // Replied to only after its fields are copied, since the message may not be read once it is
    // returned.
    GT_ReplyIMsg(m);
    // 2. What it means.
    switch (event->cls) {
    case IDCMP_CLOSEWINDOW: event->what = DLG_CANCEL; return true;
    case IDCMP_GADGETUP: event->what = DLG_GADGETUP; return true;
    case IDCMP_GADGETDOWN: event->what = DLG_GADGETDOWN; return true;
    case IDCMP_MOUSEMOVE: event->what = event->id >= 0 ? DLG_MOUSEMOVE : DLG_OTHER; return true;
    case IDCMP_VANILLAKEY: break;
    case IDCMP_RAWKEY:
        if (event->code == RAWKEY_HELP) dialogHooks.windowHelp(window);
        return true;
    default: return true;
    }
    if (event->code == 10 || event->code == 13) {
        event->what = DLG_OK;
        return true;
    }
    if (event->code == 27) {
        event->what = DLG_CANCEL;
        return true;
    }
    // 3. A shortcut acts on its gadget as the gadget's own use would.
    const ShortCut *s = FindShortCut(shortcuts, shortcutCount, uint8_t(event->code));
    if (!s) return true;
    Gadget *g = gadgets[s->gadget];
    event->id = int32_t(s->gadget);
    event->fromKey = true;
    event->what = DLG_GADGETUP;
    // A disabled gadget ignores its key: the event keeps the id but becomes DLG_OTHER.
    if (!g || GT_GetGadgetAttr(g, window, GA_Disabled)) {
        event->what = DLG_OTHER;
        return true;
    }
    // Definitions are indexed by gadget id here, so each id must equal its position in the array.
    switch (definitions[s->gadget].kind) {
    case CHECKBOX_KIND: {
        const uintptr_t on = GT_GetGadgetAttr(g, window, GTCB_Checked) ? 0 : 1;
        GT_SetGadgetAttrs(g, window, nullptr, {{GTCB_Checked, on}});
        event->code = uint16_t(on);
        break;
    }
    case MX_KIND:
        GT_SetGadgetAttrs(g, window, nullptr, {{GTMX_Active, s->item}});
        event->code = s->item;
        // Radio gadgets report a mouse choice on press, so the key yields the same event, with the
        // label's index as code.
        event->what = DLG_GADGETDOWN;
        break;
    case CYCLE_KIND: {
        int32_t n = 0;
        const auto *labels = reinterpret_cast<const char *const *>(GT_GetGadgetAttr(g, window, GTCY_Labels));
        while (labels && labels[n]) n++;
        const bool back = event->qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT);
        // Steps with wraparound: with 4 labels, 3 goes on to 0, and with shift 0 goes back to (0 +
        // 3) % 4 = 3. Adding n - 1 avoids a negative value, and no labels gives 0 without
        // dividing.
        const int32_t active = n ? int32_t((GT_GetGadgetAttr(g, window, GTCY_Active) + (back ? n - 1 : 1)) % n) : 0;
        GT_SetGadgetAttrs(g, window, nullptr, {{GTCY_Active, uintptr_t(active)}});
        event->code = uint16_t(active);
        break;
    }
    case STRING_KIND:
    case INTEGER_KIND:
        ActivateGadget(g, window, nullptr);
        // The key only puts the cursor in the field, so it is kept apart from DLG_GADGETUP, which
        // would report a finished entry.
        event->what = DLG_FIELD;
        event->code = 0;
        break;
    default: event->code = 0; break;
    }
    return true;
}

// Only waits; the message stays queued for TakeDialogEvent. A waitPort hook, when set, replaces
// the system wait.
void WaitDialog(Window *window)
{
    if (!window || !window->UserPort) return;
    if (dialogHooks.waitPort) dialogHooks.waitPort(window);
    else WaitPort(window->UserPort);
}
