// Menus: the strips attached to windows, enabling and disabling, and the menu session the
// right button runs: the bar over the screen's title, the drop-downs, picks and check marks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/intuition_internal.h"
#include "platform/intuition_menus.h"
#include "platform/keymap.h"
#include "platform/utility.h"

namespace {

struct Attached {
    Window *window;
    uint32_t serial;
    Menu *strip;
};
std::vector<Attached> attached;

// The menus shown: the window they belong to, what is highlighted, the picks so far and the
// screen's pixels from before they opened.
struct Session {
    Window *window = nullptr;
    Screen *screen = nullptr;
    uint32_t serial = 0;
    Menu *strip = nullptr;
    BitMap *under = nullptr;
    int menu = -1, item = -1, sub = -1;
    uint16_t first = MENUNULL;
    MenuItem *last = nullptr;
};
Session session;
// The right button went down and the window was asked; the menus open on its answer.
Window *asking = nullptr;
uint32_t asking_serial = 0;

bool Live(const Window *w, uint32_t serial)
{
    if (!w) return false;
    for (Screen *s : OpenScreens())
        for (Window *x = s->FirstWindow; x; x = x->NextWindow)
            if (x == w && x->serial == serial) return true;
    return false;
}

Attached *Find(const Window *w)
{
    for (Attached &a : attached)
        if (a.window == w && Live(w, a.serial)) return &a;
    return nullptr;
}

template <class T> T *Nth(T *first, int n)
{
    while (first && n-- > 0) first = first->NextItem;
    return first;
}
Menu *NthMenu(Menu *m, int n)
{
    while (m && n-- > 0) m = m->NextMenu;
    return m;
}

// ---- Geometry on the screen ----
struct Box {
    int32_t x0, y0, x1, y1;   // inclusive
    bool Has(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

Box ItemBox(const Screen *s, const Menu *m, const MenuItem *i)
{
    const int32_t x = m->LeftEdge + i->LeftEdge, y = s->BarHeight + i->TopEdge;
    return {x, y, x + i->Width - 1, y + i->Height - 1};
}
Box SubBox(const Box &item, const MenuItem *si)
{
    const int32_t x = item.x0 + si->LeftEdge, y = item.y0 + si->TopEdge;
    return {x, y, x + si->Width - 1, y + si->Height - 1};
}
// The frame around a list, the first item's box given, its items' tops counted from top:
// their union with a border of 2.
Box ListFrame(const Box &firstBox, const MenuItem *first, int32_t top)
{
    int32_t bottom = firstBox.y0 - 1;
    for (const MenuItem *i = first; i; i = i->NextItem) bottom = std::max<int32_t>(bottom, top + i->TopEdge + i->Height - 1);
    return {firstBox.x0 - 2, firstBox.y0 - 2, firstBox.x1 + 2, bottom + 2};
}

// ---- Drawing ----
void Line(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Move(rp, x0, y0);
    Draw(rp, x1, y1);
}
void Frame(RastPort *rp, const Box &b)
{
    Move(rp, b.x0, b.y0);
    Draw(rp, b.x1, b.y0);
    Draw(rp, b.x1, b.y1);
    Draw(rp, b.x0, b.y1);
    Draw(rp, b.x0, b.y0);
}
void Label(RastPort *rp, const char *text, int32_t x, int32_t top)
{
    Move(rp, x, top + 1 + rp->font->baseline);
    Text(rp, text, int32_t(std::strlen(text)));
}
// A disabled entry: every other pixel of its box in the block pen.
void Ghost(RastPort *rp, const Screen *s, const Box &b)
{
    static const uint16_t dots[2] = {0x8888, 0x2222};
    SetAfPt(rp, dots, 1);
    SetAPen(rp, uint8_t(s->Pens[BARBLOCKPEN]));
    RectFill(rp, b.x0, b.y0, b.x1, b.y1);
    SetAfPt(rp, nullptr, 0);
}

void DrawList(RastPort *rp, const Screen *s, MenuItem *first, const Box &firstBox, int32_t dy, int lit,
              bool enabled)
{
    bool checks = false, subs = false;
    for (MenuItem *i = first; i; i = i->NextItem) {
        checks |= (i->Flags & CHECKIT) != 0;
        subs |= i->SubItem != nullptr;
    }
    const uint8_t block = uint8_t(s->Pens[BARBLOCKPEN]), detail = uint8_t(s->Pens[BARDETAILPEN]);
    const Box frame = ListFrame(firstBox, first, dy);
    SetAPen(rp, block);
    RectFill(rp, frame.x0, frame.y0, frame.x1, frame.y1);
    SetAPen(rp, detail);
    Frame(rp, frame);
    int n = 0;
    for (MenuItem *i = first; i; i = i->NextItem, n++) {
        const Box b{firstBox.x0 + i->LeftEdge - first->LeftEdge, dy + i->TopEdge,
                    firstBox.x0 + i->LeftEdge - first->LeftEdge + i->Width - 1, dy + i->TopEdge + i->Height - 1};
        if (!i->Label) {
            SetAPen(rp, detail);
            Line(rp, b.x0 + 2, (b.y0 + b.y1) / 2, b.x1 - 2, (b.y0 + b.y1) / 2);
            continue;
        }
        const bool on = n == lit && enabled && (i->Flags & ITEMENABLED);
        const uint8_t fg = on ? block : detail;
        if (on) {
            SetAPen(rp, detail);
            RectFill(rp, b.x0, b.y0, b.x1, b.y1);
        }
        SetAPen(rp, fg);
        const int32_t x = b.x0 + 4;
        if (i->Flags & CHECKED) {
            // The tick: down to the base line, then up to the top.
            const int32_t mid = (b.y0 + b.y1) / 2;
            Line(rp, x, mid, x + 3, b.y1 - 2);
            Line(rp, x + 1, mid, x + 4, b.y1 - 2);
            Line(rp, x + 3, b.y1 - 2, x + 9, b.y0 + 2);
            Line(rp, x + 4, b.y1 - 2, x + 10, b.y0 + 2);
        }
        Label(rp, i->Label, x + (checks ? kCheckWidth : 0), b.y0);
        // Keys keep left of the column of sub-menu marks, which the sub-menus overlap.
        const int32_t right = b.x1 - 4 - (subs ? kSubMarkWidth : 0);
        if (i->SubItem) Label(rp, "\xBB", b.x1 - 4 - TextLength(rp, "\xBB", 1), b.y0);
        if (i->Flags & COMMSEQ) {
            const char letter[2] = {i->Command, 0};
            const int32_t lw = TextLength(rp, letter, 1);
            Label(rp, letter, right - lw, b.y0);
            // The Amiga-key sign: an outlined key cap holding an "A".
            const int32_t kx1 = right - lw - 3, kx0 = kx1 - (kAmigaKeyWidth - 4);
            Frame(rp, {kx0, b.y0 + 1, kx1, b.y1 - 1});
            Label(rp, "A", kx0 + (kx1 - kx0 + 1 - TextLength(rp, "A", 1)) / 2, b.y0);
        } else if (i->KeyText) {
            Label(rp, i->KeyText, right - TextLength(rp, i->KeyText, int32_t(std::strlen(i->KeyText))), b.y0);
        }
        if (!enabled || !(i->Flags & ITEMENABLED)) Ghost(rp, s, b);
    }
}

void DrawSession()
{
    // What lay under the menus, with the windows' own contents as they now stand.
    Screen *s = session.window->WScreen;
    BltBitMap(session.under, 0, 0, s->BitMap, 0, 0, s->Width, s->Height, 0xC0, 0xFF, nullptr);
    ComposeLayers(s->LayerInfo);
    RastPort rp = s->RastPort;
    rp.clip = nullptr;
    rp.mask = 0xFF;
    rp.linePtrn = 0xFFFF;
    SetDrMd(&rp, JAM1);
    SetFont(&rp, s->Font);
    SetSoftStyle(&rp, 0, 0xFF);
    // 1. The bar with the titles in place of the screen's title.
    const uint8_t block = uint8_t(s->Pens[BARBLOCKPEN]), detail = uint8_t(s->Pens[BARDETAILPEN]);
    SetAPen(&rp, block);
    RectFill(&rp, 0, 0, s->Width - 1, s->BarHeight - 2);
    SetAPen(&rp, uint8_t(s->Pens[BARTRIMPEN]));
    Line(&rp, 0, s->BarHeight - 1, s->Width - 1, s->BarHeight - 1);
    int n = 0;
    Menu *open = nullptr;
    for (Menu *m = session.strip; m; m = m->NextMenu, n++) {
        const Box b{m->LeftEdge, 0, m->LeftEdge + m->Width - 1, s->BarHeight - 2};
        const bool lit = n == session.menu;
        if (lit) {
            open = m;
            SetAPen(&rp, detail);
            RectFill(&rp, b.x0, b.y0, b.x1, b.y1);
        }
        SetAPen(&rp, lit ? block : detail);
        if (m->MenuName) Label(&rp, m->MenuName, b.x0 + 4, 0);
        if (!(m->Flags & MENUENABLED)) Ghost(&rp, s, b);
    }
    // 2. The drop-down of the highlighted title, and the sub-items of its highlighted item.
    if (!open || !open->FirstItem) return;
    const bool enabled = open->Flags & MENUENABLED;
    const Box first = ItemBox(s, open, open->FirstItem);
    DrawList(&rp, s, open->FirstItem, first, s->BarHeight, session.item, enabled);
    MenuItem *item = Nth(open->FirstItem, session.item);
    if (item && item->SubItem && enabled && (item->Flags & ITEMENABLED)) {
        const Box ib = ItemBox(s, open, item);
        DrawList(&rp, s, item->SubItem, SubBox(ib, item->SubItem), ib.y0, session.sub, true);
    }
}

// What the pointer is over: menu, item and sub-item indices, -1 for none of a level.
void HitTest(const Screen *s, int32_t x, int32_t y, int *menu, int *item, int *sub)
{
    *item = *sub = -1;
    Menu *open = NthMenu(session.strip, session.menu);
    MenuItem *lit = open ? Nth(open->FirstItem, session.item) : nullptr;
    // 1. The sub-items shown.
    if (lit && lit->SubItem && (lit->Flags & ITEMENABLED)) {
        const Box ib = ItemBox(s, open, lit);
        int n = 0;
        for (MenuItem *si = lit->SubItem; si; si = si->NextItem, n++)
            if (SubBox(ib, si).Has(x, y)) {
                *item = session.item;
                *sub = n;
                return;
            }
    }
    // 2. The items of the open menu.
    if (open) {
        int n = 0;
        for (MenuItem *i = open->FirstItem; i; i = i->NextItem, n++)
            if (ItemBox(s, open, i).Has(x, y)) {
                *item = n;
                return;
            }
    }
    // 3. A title of the bar.
    if (y >= 0 && y < s->BarHeight) {
        int n = 0;
        for (Menu *m = session.strip; m; m = m->NextMenu, n++)
            if (x >= m->LeftEdge && x < m->LeftEdge + m->Width) {
                *menu = n;
                return;
            }
    }
}

// Ticks a check item, clearing those it excludes; a ticked toggle item is cleared instead.
void Check(MenuItem *list, MenuItem *picked)
{
    if (!(picked->Flags & CHECKIT)) return;
    if ((picked->Flags & MENUTOGGLE) && (picked->Flags & CHECKED)) {
        picked->Flags &= uint16_t(~CHECKED);
        return;
    }
    picked->Flags |= CHECKED;
    int n = 0;
    for (MenuItem *i = list; i && n < 32; i = i->NextItem, n++)
        if (i != picked && (picked->MutualExclude & (1 << n))) i->Flags &= uint16_t(~CHECKED);
}

// Adds the highlighted entry to the picks when it can be picked; an entry picked before is
// not chained twice.
void PickHighlighted()
{
    Menu *m = NthMenu(session.strip, session.menu);
    if (!m || !(m->Flags & MENUENABLED) || session.item < 0) return;
    MenuItem *item = Nth(m->FirstItem, session.item);
    if (!item || !item->Label || !(item->Flags & ITEMENABLED)) return;
    MenuItem *list = m->FirstItem, *picked = item;
    if (item->SubItem) {
        if (session.sub < 0) return;
        list = item->SubItem;
        picked = Nth(item->SubItem, session.sub);
        if (!picked || !picked->Label || !(picked->Flags & ITEMENABLED)) return;
    }
    Check(list, picked);
    if (picked == session.last || picked->NextSelect != MENUNULL) return;
    const uint16_t number = uint16_t(FULLMENUNUM(uint32_t(session.menu), uint32_t(session.item),
                                                 item->SubItem ? uint32_t(session.sub) : NOSUB));
    if (session.last) session.last->NextSelect = number;
    else session.first = number;
    session.last = picked;
}

void ClearSelects(Menu *strip)
{
    for (Menu *m = strip; m; m = m->NextMenu)
        for (MenuItem *i = m->FirstItem; i; i = i->NextItem) {
            i->NextSelect = MENUNULL;
            for (MenuItem *si = i->SubItem; si; si = si->NextItem) si->NextSelect = MENUNULL;
        }
}

void Open(Window *w, Menu *strip)
{
    Screen *s = w->WScreen;
    session = {};
    session.under = AllocBitMap(uint32_t(s->Width), uint32_t(s->Height), s->BitMap->depth, 0, nullptr);
    if (!session.under) return;   // no memory for what lies under: the menus stay shut
    BltBitMap(s->BitMap, 0, 0, session.under, 0, 0, s->Width, s->Height, 0xC0, 0xFF, nullptr);
    session.window = w;
    session.screen = s;
    session.serial = w->serial;
    session.strip = strip;
    ClearSelects(strip);
    HitTest(s, s->MouseX, s->MouseY, &session.menu, &session.item, &session.sub);
    DrawSession();
}

// The menus shut: the screen as it was, with what windows drew meanwhile. When their window
// closed meanwhile, what lay under them holds it still: the background and the other
// windows are drawn again instead.
void Shut()
{
    Screen *s = session.screen;
    if (Live(session.window, session.serial)) {
        BltBitMap(session.under, 0, 0, s->BitMap, 0, 0, s->Width, s->Height, 0xC0, 0xFF, nullptr);
    } else {
        DrawScreenBackground(s);
        for (Window *w = s->FirstWindow; w; w = w->NextWindow) DrawWindowFrame(w);
    }
    ComposeLayers(s->LayerInfo);
    FreeBitMap(session.under);
    session = {};
}

// The menus shut, and the window hears of it.
void Close(uint32_t cls, uint16_t code, uint16_t qualifier)
{
    Window *w = Live(session.window, session.serial) ? session.window : nullptr;
    Shut();
    if (w) SendIntuiMessage(w, cls, code, qualifier, nullptr);
}

}  // namespace

bool SetMenuStrip(Window *window, Menu *strip)
{
    if (!window || !strip) return false;
    if (Attached *a = Find(window)) {
        a->strip = strip;
        return true;
    }
    std::erase_if(attached, [](const Attached &a) { return !Live(a.window, a.serial); });
    attached.push_back({window, window->serial, strip});
    return true;
}

void ClearMenuStrip(Window *window)
{
    // Its records may go once it is off: menus open on it shut without a pick.
    if (session.window == window) Shut();
    std::erase_if(attached, [window](const Attached &a) { return a.window == window; });
}

Menu *WindowMenuStrip(const Window *window)
{
    const Attached *a = Find(window);
    return a ? a->strip : nullptr;
}

void DrawMenusOver(Screen *screen)
{
    if (!MenusShown(screen)) return;
    if (Live(session.window, session.serial)) DrawSession();
    else Shut();
}

bool MenusShown(const Screen *screen) { return session.window && session.screen == screen; }

MenuItem *ItemAddress(Menu *strip, uint32_t number)
{
    if (number == MENUNULL) return nullptr;
    Menu *m = NthMenu(strip, int(MENUNUM(number)));
    if (!m || ITEMNUM(number) == NOITEM) return nullptr;
    MenuItem *item = Nth(m->FirstItem, int(ITEMNUM(number)));
    if (!item || SUBNUM(number) == NOSUB) return item;
    return Nth(item->SubItem, int(SUBNUM(number)));
}

namespace {
void Enable(Window *window, uint32_t number, bool on)
{
    Menu *strip = WindowMenuStrip(window);
    Menu *m = NthMenu(strip, int(MENUNUM(number)));
    if (!m) return;
    if (ITEMNUM(number) == NOITEM) {
        m->Flags = uint16_t(on ? m->Flags | MENUENABLED : m->Flags & ~MENUENABLED);
        return;
    }
    if (MenuItem *i = ItemAddress(strip, number)) i->Flags = uint16_t(on ? i->Flags | ITEMENABLED : i->Flags & ~ITEMENABLED);
}
}  // namespace

void OffMenu(Window *window, uint32_t number) { Enable(window, number, false); }
void OnMenu(Window *window, uint32_t number) { Enable(window, number, true); }

// ---- The window system's side (intuition_menus.h) ----

bool MenuButtonDown(Window *active, uint16_t qualifier)
{
    Menu *strip = WindowMenuStrip(active);
    if (!strip || session.window) return false;
    // The window may refuse: the menus open on its answer, or now when it does not ask.
    if (SendIntuiMessage(active, IDCMP_MENUVERIFY, MENUHOT, qualifier, nullptr)) {
        asking = active;
        asking_serial = active->serial;
    } else {
        Open(active, strip);
    }
    return true;
}

void MenuVerifyAnswered(Window *window, uint16_t code)
{
    if (window != asking) return;
    asking = nullptr;
    if (code == MENUCANCEL || !Live(window, asking_serial)) return;
    if (Menu *strip = WindowMenuStrip(window)) Open(window, strip);
}

bool MenuMouseEvent(Screen *s, const HostEvent &e)
{
    // A window that gave up answering opens its menus when the input goes on without it.
    if (asking && !Live(asking, asking_serial)) asking = nullptr;
    if (asking && !asking->verifyPending) MenuVerifyAnswered(asking, MENUHOT);
    if (!session.window) return false;
    if (!Live(session.window, session.serial)) {
        Shut();
        return false;
    }
    if (session.screen != s) return true;
    // 1. Highlight what the pointer is over.
    int menu = session.menu, item, sub;
    HitTest(s, e.x, e.y, &menu, &item, &sub);
    if (menu != session.menu) item = sub = -1;
    session.menu = menu;
    session.item = item;
    session.sub = sub;
    // 2. The left button picks one more; letting go of the right one picks the last and ends.
    if (e.kind == HOST_MOUSEBUTTON && e.code == IECODE_LBUTTON) PickHighlighted();
    if (e.kind == HOST_MOUSEBUTTON && e.code == (IECODE_RBUTTON | IECODE_UP_PREFIX)) {
        PickHighlighted();
        Close(IDCMP_MENUPICK, session.first, e.qualifier);
        return true;
    }
    DrawSession();
    return true;
}

bool MenuKeyEvent(Screen *screen, uint16_t code, uint16_t qualifier)
{
    if (!MenusShown(screen)) return false;
    if (code != RAWKEY_HELP) return true;   // while menus show, keys wait on no one
    // Help on what is highlighted: the menus close with its number instead of a pick.
    const uint16_t number = session.menu < 0 ? MENUNULL
                                              : uint16_t(FULLMENUNUM(uint32_t(session.menu),
                                                                     session.item < 0 ? NOITEM : uint32_t(session.item),
                                                                     session.sub < 0 ? NOSUB : uint32_t(session.sub)));
    Close(IDCMP_MENUHELP, number, qualifier);
    return true;
}

bool MenuCommandKey(Window *active, uint8_t character, uint16_t qualifier)
{
    Menu *strip = WindowMenuStrip(active);
    if (!strip || !character) return false;
    const char typed[2] = {char(character), 0};
    int mn = 0;
    for (Menu *m = strip; m; m = m->NextMenu, mn++) {
        if (!(m->Flags & MENUENABLED)) continue;
        int in = 0;
        for (MenuItem *i = m->FirstItem; i; i = i->NextItem, in++) {
            auto match = [&](MenuItem *x) {
                const char key[2] = {x->Command, 0};
                return (x->Flags & COMMSEQ) && (x->Flags & ITEMENABLED) && Stricmp(key, typed) == 0;
            };
            MenuItem *picked = nullptr;
            MenuItem *list = m->FirstItem;
            int sn = -1;
            if (!(i->Flags & ITEMENABLED)) continue;
            if (!i->SubItem && match(i)) picked = i;
            int k = 0;
            for (MenuItem *si = i->SubItem; si && !picked; si = si->NextItem, k++)
                if (match(si)) {
                    picked = si;
                    list = i->SubItem;
                    sn = k;
                }
            if (!picked) continue;
            ClearSelects(strip);
            Check(list, picked);
            SendIntuiMessage(active, IDCMP_MENUPICK,
                             uint16_t(FULLMENUNUM(uint32_t(mn), uint32_t(in), sn < 0 ? NOSUB : uint32_t(sn))), qualifier,
                             nullptr);
            return true;
        }
    }
    return false;
}
