// toolbar.cpp: a document window's gadget list from the document gadget table and the
// toolbar settings, its states after each command, and the commands its gadgets give.
#include "shell/toolbar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/commands.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "platform/exec.h"
#include "platform/graphics_draw.h"
#include "platform/intuition.h"
#include "platform/intuition_gadgets.h"
#include "platform/layers.h"
#include "platform/standin.h"
#include "shell/menus.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "shell/toolbar_images.h"

namespace {

// Builds a document window's gadgets in one block hung from the document, and turns clicks on them
// into command numbers. InitDocGList fills the block from the border table and the toolbar
// settings, OpenDocGList puts it in the window, and RefitToolbar then takes out buttons that do
// not fit. The slot map links a fixed slot number to a place in the list, so later code asks by
// slot and quietly passes over absent gadgets. RedrawGadgets copies the document's state into the
// gadgets. This table, indexed by slot, supplies the command that travels in each gadget's
// UserData.
constexpr uint16_t kCodes[DOC_GADGET_SLOTS] = {
    0,    4001, 4004, 4013, 4041, 4100, 4101, 4102, 4104, 4350, 4351, 4352, 4353, 4324, 4322, 4323,
    4360, 4361, 4362, 4805, 4806, 4430, 4433, 4301, 4380, 4381, 4382, 4383, 4370, 4371, 4372, 4900,
    4901, 4438, 4602, 4700, 1009, 1008, 4220, 12120, 12121, 12015, 12015, 12015, 12015, 4030, 4043, 4060,
    4103, 4110, 4122, 4136, 4140, 4141, 4201, 4220, 4302, 4902, 4910, 4912, 4920, 4432, 4436, 4421,
    4431, 4434, 4441, 4460, 4520, 4523, 0,
};

// The border gadgets: left, top (negative: from the right or bottom edge), width, height
// (relative: added to the window's).
struct Border {
    int slot;
    // Negative sizes shrink with the window: the horizontal scroller, left 198 and width -252, is
    // 388 wide in a window of 640 and ends at 586, just before the left arrow at 590.
    int16_t left, top, width, height;
    uint16_t flags;
};
// The order matters: these become list places 0 to 8, and RefitToolbar starts behind them, so a
// narrow window never loses its border gadgets.
constexpr Border kBorder[9] = {
    {SLOT_PAGE_UP, 4, -9, 17, 10, GFLG_RELBOTTOM},
    {SLOT_PAGE_DOWN, 21, -9, 17, 10, GFLG_RELBOTTOM},
    {SLOT_PAGE_INFO, 39, -9, 156, 10, GFLG_RELBOTTOM},
    {SLOT_PROP_HORIZ, 198, -7, -252, 6, GFLG_RELBOTTOM | GFLG_RELWIDTH},
    {SLOT_ARROW_LEFT, -49, -9, 16, 10, GFLG_RELBOTTOM | GFLG_RELRIGHT},
    {SLOT_ARROW_RIGHT, -33, -9, 16, 10, GFLG_RELBOTTOM | GFLG_RELRIGHT},
    {SLOT_ARROW_UP, -17, -29, 18, 10, GFLG_RELBOTTOM | GFLG_RELRIGHT},
    {SLOT_ARROW_DOWN, -17, -19, 18, 10, GFLG_RELBOTTOM | GFLG_RELRIGHT},
    {SLOT_PROP_VERT, -13, 5, 10, -48, GFLG_RELRIGHT | GFLG_RELHEIGHT},
};
// Tested before each settings entry, not before each button: a group begun at 55 may still add six
// and end at 61. The array's real bound is the check in PlaceButton.
constexpr int kMaxToolbarIndex = 56;

// What a window keeps of its list, kept for the window's life and cleared on rebuild.
struct GadgetBlock {
    // The gadgets link to each other and to the text below by address, so the block must not be
    // moved or copied while in use.
    Gadget list[DOC_GADGET_LIST];
    int16_t slotMap[DOC_GADGET_SLOTS];   // the map this list was made from
    // Gadgets made so far; while building, also the next free place.
    int16_t count;
    bool attached;                       // in the window's list
    bool out[DOC_GADGET_LIST];           // taken out while the window is too narrow for it
    // The indicator's text. The gadget points at this buffer, so SetPageInfo changes what is shown
    // by rewriting it in place.
    char pageInfo[40];
    IntuiText pageText;
};

// Null until InitDocGList has run and again after FreeDocGList; the document itself must not be
// null.
GadgetBlock *BlockOf(const Document *doc) { return static_cast<GadgetBlock *>(doc->win.gadgetBlock); }

// Slot 24 is left out although it leads the group of 25 to 27: it is a plain push button with no
// state to show.
bool Toggles(int slot) { return (slot >= 9 && slot <= 20) || (slot >= 25 && slot <= 30); }
bool InitiallySelected(int slot) { return slot == 9 || slot == 13 || slot == 16 || slot == 19 || slot == 20; }

// One image button of the toolbar at a place of the window.
void PlaceButton(GadgetBlock *b, int slot, int32_t x, int32_t y)
{
    // A slot has one gadget per window, so a second settings entry for it is dropped. The caller
    // moves on by the full width all the same, which leaves a gap there, as does a slot without an
    // image.
    if (b->count >= DOC_GADGET_LIST || b->slotMap[slot] >= 0) return;
    const Image *plain = DocGadgetImage(slot, false);
    if (!plain) return;
    Gadget &g = b->list[b->count];
    g = Gadget{};
    g.LeftEdge = int16_t(x);
    g.TopEdge = int16_t(y);
    g.Width = plain->Width;
    g.Height = plain->Height;
    g.Flags = GFLG_GADGIMAGE | GFLG_GADGHIMAGE | (InitiallySelected(slot) ? GFLG_SELECTED : 0);
    g.Activation = GACT_RELVERIFY | (Toggles(slot) ? GACT_TOGGLESELECT : 0);
    g.GadgetType = GTYP_BOOLGADGET;
    g.GadgetRender = plain;
    g.SelectRender = DocGadgetImage(slot, true);
    g.GadgetID = uint16_t(slot);
    // The command number itself is stored in the pointer field, not an address; DocGadgetCommandAt
    // and GadgetMessageCommand cast it back.
    g.UserData = reinterpret_cast<void *>(uintptr_t(kCodes[slot]));
    b->slotMap[slot] = b->count++;
}

// The groups' members and their places from the group's left edge and the toolbar's top;
// the width the group takes.
struct Member {
    int slot;
    // Offsets put the members in two rows, 2 and 12 below the top, and in columns 19 apart.
    int16_t dx, dy;
};
struct Group {
    // The slot that stands for the whole group in the settings; it is also the first member.
    int leader;
    Member members[6];
    int n;
    // How far the next entry moves right: two columns of 19 make 38, three make 57.
    int16_t width;
};
constexpr Group kGroups[] = {
    {9, {{9, 0, 2}, {10, 19, 2}, {11, 0, 12}, {12, 19, 12}}, 4, 38},
    {13, {{13, 0, 2}, {14, 19, 2}, {15, 38, 2}, {16, 0, 12}, {17, 19, 12}, {18, 38, 12}}, 6, 57},
    {19, {{19, 0, 2}, {20, 0, 12}}, 2, 19},
    {24, {{24, 0, 2}, {25, 0, 12}, {26, 19, 2}, {27, 19, 12}}, 4, 38},
    {28, {{28, 0, 3}, {29, 23, 2}, {30, 23, 12}}, 3, 42},
};

// Null for a slot that leads nothing, including the other members: slot 10 listed alone becomes a
// single button.
const Group *GroupLedBy(int slot)
{
    for (const Group &g : kGroups)
        if (g.leader == slot) return &g;
    return nullptr;
}

// Selects one gadget of a slot, or clears it; only the selected flag changes.
void Select(const Document *doc, int slot, bool on)
{
    // A slot without a gadget is ignored, so callers need not know which buttons the settings
    // include.
    if (Gadget *g = DocGadgetOfSlot(doc, slot)) (on ? SetCheckedGadget : ClearCheckedGadget)(g);
}

// Shows the flags that Select changed, as Select draws nothing. The block must exist; a list not
// attached to the window is left undrawn.
void RedrawGroup(Document *doc, int leader, int draw)
{
    const Group *group = GroupLedBy(leader);
    if (!draw || !group || !doc->win.window || !BlockOf(doc)->attached) return;
    for (int i = 0; i < group->n; i++)
        if (Gadget *g = DocGadgetOfSlot(doc, group->members[i].slot)) RefreshGList(g, doc->win.window, nullptr, 1);
}

// Scales part of whole to 0 to 65535, rounding down and capping: 300 of 1200 gives 16383. The
// product is formed in 64 bits so that large page sizes do not overflow, and whole must not be
// zero.
uint16_t Pot(uint64_t part, uint64_t whole) { return uint16_t(std::min<uint64_t>(part * 65535 / whole, 65535)); }

// The two scrollers from the view: position and shown part of the whole height and width.
void SetScrollers(Document *doc, int draw)
{
    Gadget *h = DocGadgetOfSlot(doc, SLOT_PROP_HORIZ), *v = DocGadgetOfSlot(doc, SLOT_PROP_VERT);
    if (!h || !v) return;
    const auto &view = doc->view;
    const uint64_t height = uint64_t(doc->pageCount) * doc->pageSize.height;
    const uint64_t width = doc->pageSize.width;
    // Full values stand for a direction in which everything is visible: the knob then fills its
    // track.
    uint16_t vPot = 65535, vBody = 65535, hPot = 65535, hBody = 65535;
    if (height > view.viewHeight) {
        // For a height of 1000 with 400 shown, a scroll of 300 gives 300 * 65535 / 601 = 32712,
        // and the knob's size is 400 * 65535 / 1000 = 26214. The furthest scroll, 600, gives
        // 65425.
        vPot = Pot(uint64_t(view.scrollY), height - view.viewHeight + 1);
        vBody = Pot(view.viewHeight, height);
    }
    if (width > view.viewWidth) {
        hPot = Pot(uint64_t(view.scrollX), width - view.viewWidth + 1);
        hBody = Pot(view.viewWidth, width);
    }
    // Without a window to draw in, the values are written straight into the PropInfo, so the
    // scrollers are right when the list is next opened. With one, the system sets and redraws the
    // knob together.
    Window *w = draw && BlockOf(doc)->attached ? doc->win.window : nullptr;
    auto set = [w](Gadget *g, uint16_t flags, uint16_t hp, uint16_t vp, uint16_t hb, uint16_t vb) {
        if (w) {
            NewModifyProp(g, w, nullptr, flags, hp, vp, hb, vb, 1);
            return;
        }
        PropInfo *pi = static_cast<PropInfo *>(g->SpecialInfo);
        *pi = PropInfo{flags, hp, vp, hb, vb};
    };
    set(h, FREEHORIZ | PROPBORDERLESS | AUTOKNOB, hPot, 0, hBody, 65535);
    set(v, FREEVERT | PROPBORDERLESS | AUTOKNOB, 0, vPot, 65535, vBody);
}

void SetPageInfo(Document *doc, int draw)
{
    GadgetBlock *b = BlockOf(doc);
    // The text is renewed even when nothing is drawn, because the gadget refers to this buffer.
    // Message 2000 has to be a format taking two unsigned numbers, page and page count; a longer
    // result is cut to 39 characters.
    std::snprintf(b->pageInfo, sizeof b->pageInfo, GS(2000), unsigned(doc->currentPage), unsigned(doc->pageCount));
    Window *w = doc->win.window;
    Gadget *g = DocGadgetOfSlot(doc, SLOT_PAGE_INFO);
    if (!draw || !w || !g || !b->attached) return;
    // The gadget's text is drawn in JAM1, which leaves the background alone, so the old number
    // must be painted over first. The fill pen follows whether the window is active.
    SetAPen(w->RPort, (w->Flags & WFLG_WINDOWACTIVE) ? 3 : 0);
    RectFill(w->RPort, 40, w->Height - 9, 196, w->Height - 3);
    RefreshGList(g, w, nullptr, 1);
}

}  // namespace

uint32_t DocGadgetCode(int slot) { return slot > 0 && slot < DOC_GADGET_SLOTS ? kCodes[slot] : 0; }

// Null for a null document, a list not built, a slot out of range or one without a gadget. Most of
// the other functions rely on this single test.
Gadget *DocGadgetOfSlot(const Document *doc, int slot)
{
    const GadgetBlock *b = doc ? BlockOf(doc) : nullptr;
    if (!b || slot <= 0 || slot >= DOC_GADGET_SLOTS || b->slotMap[slot] < 0) return nullptr;
    return const_cast<Gadget *>(&b->list[b->slotMap[slot]]);
}

void SetCheckedGadget(Gadget *gadget) { gadget->Flags |= GFLG_SELECTED; }
void ClearCheckedGadget(Gadget *gadget) { gadget->Flags &= uint16_t(~GFLG_SELECTED); }

int InitDocGList(Document *doc, int32_t width, int32_t height)
{
    RecordCall("InitDocGList " + std::to_string(doc->win.number) + " " + std::to_string(width) + " " +
               std::to_string(height));
    // 1. The blocks, made on first use and cleared on rebuild; no slot has a gadget yet.
    CloseDocGList(doc);
    // Both blocks are kept across rebuilds, so only the first call allocates. If either is
    // missing, both are released and 0 tells the caller there is no list.
    if (!doc->win.gadgetBlock) doc->win.gadgetBlock = AllocVec(sizeof(GadgetBlock), MEMF_CLEAR);
    if (!doc->win.scrollerBlock) doc->win.scrollerBlock = AllocVec(2 * sizeof(PropInfo), MEMF_CLEAR);
    if (!doc->win.gadgetBlock || !doc->win.scrollerBlock) {
        FreeDocGList(doc);
        return 0;
    }
    GadgetBlock *b = BlockOf(doc);
    *b = GadgetBlock{};
    // Zero is a valid place in the list, so a merely cleared map would send every slot to the
    // first gadget.
    std::fill(std::begin(b->slotMap), std::end(b->slotMap), int16_t(-1));
    PropInfo *props = static_cast<PropInfo *>(doc->win.scrollerBlock);
    props[0] = props[1] = PropInfo{};
    const struct Screen *screen = ::Screen;
    const int32_t fontH = screen && screen->Font ? screen->Font->ySize : 8;
    const int32_t borderLeft = screen ? screen->WBorLeft : 4, borderTop = screen ? screen->WBorTop : 2;

    // 2. The border gadgets take the first nine places.
    for (const Border &d : kBorder) {
        Gadget &g = b->list[b->count];
        g.LeftEdge = d.left;
        g.TopEdge = d.top;
        g.Width = d.width;
        g.Height = d.height;
        g.Flags = d.flags;
        g.GadgetID = uint16_t(d.slot);
        g.UserData = reinterpret_cast<void *>(uintptr_t(kCodes[d.slot]));
        if (!(d.flags & (GFLG_RELBOTTOM | GFLG_RELRIGHT | GFLG_RELWIDTH | GFLG_RELHEIGHT))) {
            g.TopEdge = int16_t(g.TopEdge + fontH + borderTop - 1);
            g.LeftEdge = int16_t(g.LeftEdge + borderLeft + 2);
        }
        if (d.slot == SLOT_PROP_HORIZ || d.slot == SLOT_PROP_VERT) {
            g.GadgetType = GTYP_PROPGADGET;
            g.Activation = GACT_RELVERIFY;
            // The comparison serves as the index: 0 is the horizontal scroller's record, 1 the
            // vertical one's. Step 5 fills them in the same order.
            g.SpecialInfo = &props[d.slot == SLOT_PROP_VERT];
        } else if (d.slot == SLOT_PAGE_INFO) {
            g.GadgetType = GTYP_BOOLGADGET;
            g.Flags |= GFLG_GADGHNONE;
            g.Activation = GACT_RELVERIFY;
            b->pageText = IntuiText{1, 0, JAM1, 2, 1, nullptr, b->pageInfo, nullptr};
            g.GadgetText = &b->pageText;
        } else {
            // Relies on the arrows having the highest slot numbers of the border. They report the
            // press as well as the release, which GadgetMessageCommand needs to answer a press.
            const bool arrow = d.slot >= SLOT_ARROW_LEFT;
            g.GadgetType = GTYP_BOOLGADGET;
            g.Flags |= GFLG_GADGIMAGE | GFLG_GADGHIMAGE;
            g.Activation = GACT_RELVERIFY | (arrow ? GACT_IMMEDIATE : 0);
            g.GadgetRender = DocGadgetImage(d.slot, false);
            g.SelectRender = DocGadgetImage(d.slot, true);
        }
        b->slotMap[d.slot] = b->count++;
    }

    // 3. The toolbar, in the order of the settings, while places remain.
    const ToolBarPrefs &tb = Prefs.toolbar;
    const int32_t top = borderTop + fontH;
    // With borders of 4 and 2 and a font of 8, x starts at 8 and top is 10. Entries 9, -1, 5 then
    // put the group at 8, add its 38 and the gap of 4, and place button 5 at 50, 13 down; the next
    // entry starts at 73.
    int32_t x = borderLeft + 4;
    // At most 84 entries are read, whatever count the settings claim.
    for (int i = 0; i < std::min<int>(tb.count, 84) && b->count < kMaxToolbarIndex; i++) {
        const int slot = tb.entries[i];
        if (slot == -2) x += 2;
        else if (slot == -1) x += 4;
        else if (const Group *group = GroupLedBy(slot)) {
            for (int m = 0; m < group->n; m++)
                PlaceButton(b, group->members[m].slot, x + group->members[m].dx, top + group->members[m].dy);
            x += group->width;
        } else if (slot >= 1 && slot <= 69 && !(slot >= SLOT_PAGE_DOWN && slot <= SLOT_ARROW_DOWN)) {
            PlaceButton(b, slot, x, top + 3);
            x += 23;
        }
    }
    // The preferences hold one map for the program, so it describes the list built last; each
    // window's own block keeps the map that fits its gadgets.
    std::copy(std::begin(b->slotMap), std::end(b->slotMap), std::begin(Prefs.toolbar.slotMap));
    Prefs.toolbar.gadgetCount = uint16_t(b->count);

    // 4. The list in index order.
    for (int i = 0; i + 1 < b->count; i++) b->list[i].NextGadget = &b->list[i + 1];
    doc->win.gadgets = &b->list[0];

    // 5. The knobs' sizes from the box shown; the vertical scroller ends above the arrows.
    const uint64_t hres = doc->zoomHRes ? doc->zoomHRes : 80, vres = doc->zoomVRes ? doc->zoomVRes : 72;
    const uint64_t shownW = uint64_t(std::max(width, 0)) * 21600 / hres;
    const uint64_t shownH = uint64_t(std::max(height, 0)) * 21600 / vres;
    props[0] = PropInfo{FREEHORIZ | PROPBORDERLESS | AUTOKNOB, 0, 0,
                        doc->pageSize.width ? Pot(shownW, doc->pageSize.width) : uint16_t(65535), 65535};
    props[1] = PropInfo{FREEVERT | PROPBORDERLESS | AUTOKNOB, 0, 0, 65535,
                        doc->pageSize.height ? Pot(shownH, doc->pageSize.height) : uint16_t(65535)};
    Gadget &vert = b->list[b->slotMap[SLOT_PROP_VERT]];
    // The title's font pushes the top down and shortens the height by the same amount, so the
    // lower end stays put: font 8 gives top 13 and height -46, font 16 gives 21 and -54, and both
    // end 33 above the window's height.
    vert.TopEdge = int16_t(vert.TopEdge + fontH);
    vert.Height = int16_t(vert.Height + 10 - fontH);
    SetPageInfo(doc, 0);
    return 1;
}

void CloseDocGList(Document *doc)
{
    // Gadgets are removed one at a time because those marked out are no longer in the window's
    // list. Nothing is freed, so OpenDocGList can attach the same list again.
    GadgetBlock *b = BlockOf(doc);
    if (!b || !b->attached) return;
    if (doc->win.window)
        for (int i = 0; i < b->count; i++)
            if (!b->out[i]) RemoveGList(doc->win.window, &b->list[i], 1);
    b->attached = false;
}

void OpenDocGList(Document *doc)
{
    GadgetBlock *b = BlockOf(doc);
    if (!b || b->attached || !doc->win.window || !b->count) return;
    for (int i = 0; i < b->count; i++) {
        // The links are made afresh, since taking gadgets out and adding them singly changes them,
        // and AddGList follows them for the whole count.
        b->list[i].NextGadget = i + 1 < b->count ? &b->list[i + 1] : nullptr;
        b->out[i] = false;
    }
    AddGList(doc->win.window, &b->list[0], -1, b->count, nullptr);
    b->attached = true;
    // Comes after attached is set, as it returns at once otherwise. It also does the first
    // drawing, because AddGList only links gadgets in.
    RefitToolbar(doc);
}

void RefitToolbar(Document *doc)
{
    GadgetBlock *b = BlockOf(doc);
    Window *w = doc->win.window;
    if (!b || !b->attached || !w) return;
    // The inner box's right edge, from the window itself: the view's box may not be laid out yet.
    const int32_t right = w->Width - w->BorderRight - 4;
    for (int i = int(std::size(kBorder)); i < b->count; i++) {
        Gadget *g = &b->list[i];
        // In a window 400 wide with a right border of 18 the limit is 378: a button ending at 377
        // stays, one ending at 378 goes.
        const bool fits = g->LeftEdge + g->Width < right;
        // The out flag is compared with the new result so that a gadget is added or removed only
        // when its state changes; adding one twice would corrupt the window's list.
        if (fits && b->out[i]) AddGList(w, g, -1, 1, nullptr);
        if (!fits && !b->out[i]) RemoveGList(w, g, 1);
        b->out[i] = !fits;
    }
    // Drawn whole: a window without a backing store lost what it showed of them.
    for (int i = 0; i < b->count; i++)
        if (!b->out[i]) RefreshGList(&b->list[i], w, nullptr, 1);
}

void FreeDocGList(Document *doc)
{
    // Detaching must come first, or the window would keep links into freed memory.
    CloseDocGList(doc);
    FreeVec(doc->win.gadgetBlock);
    FreeVec(doc->win.scrollerBlock);
    doc->win.gadgetBlock = doc->win.scrollerBlock = nullptr;
    doc->win.gadgets = nullptr;
}

// Each mask bit brings one part up to date: 0x2 alignment, 0x4 ruler, 0x8 spacing, 0x10 style,
// 0x20 position, 0x40 scrollers, 0x80 page indicator. With draw zero the gadget states still
// change but are not shown.
void RedrawGadgets(Document *doc, int32_t mask, int draw)
{
    if (RecordingCalls()) {
        char text[48];
        std::snprintf(text, sizeof text, "RedrawGadgets %u 0x%X", doc ? unsigned(doc->win.number) : 0u, unsigned(mask));
        RecordCall(text);
    }
    if (!doc) return;
    const uint32_t m = uint32_t(mask);
    Window *w = doc->win.window;
    // The line under the toolbar.
    if (w && draw) {
        // Drawn on every drawing call, whichever bits are set.
        SetAPen(w->RPort, 1);
        const int32_t y = doc->view.inner[1] + 21;
        RectFill(w->RPort, doc->view.inner[0], y, doc->view.inner[0] + doc->view.inner[2] - 1, y);
    }
    if (BlockOf(doc)) {
        // With a marked block the buttons describe the text at its start, not at the cursor. A
        // missing run or paragraph leaves the groups that depend on it as they were.
        const Location &at = doc->locs[doc->blockMarked ? LOC_BLOCKSTART : LOC_CURSOR];
        const TextStyle *run = at.run;
        const ParaStyle *para = at.para ? at.para->style : nullptr;
        // The leader's gadget stands for its group: without it the group is not updated, even if
        // another member was placed alone.
        if ((m & 0x2) && para && DocGadgetOfSlot(doc, 9)) {
            const int slots[5] = {0, 11, 12, 9, 10};   // by alignment: centre, justify, left, right
            // Alignment 3 selects slot 9 and clears 10 to 12. The range test guards the table
            // index, and a value outside 1 to 4 clears all four.
            for (int s = 9; s <= 12; s++) Select(doc, s, para->alignment >= 1 && para->alignment <= 4 && slots[para->alignment] == s);
            RedrawGroup(doc, 9, draw);
        }
        if ((m & 0x4) && DocGadgetOfSlot(doc, 19)) {
            // Any mode other than 1 or 2 leaves both buttons clear.
            Select(doc, 19, doc->rulerMode == 1);
            Select(doc, 20, doc->rulerMode == 2);
            RedrawGroup(doc, 19, draw);
        }
        if ((m & 0x8) && para && DocGadgetOfSlot(doc, 13)) {
            // Slot 13 means no space at all, so it excludes the next two, while 14 and 15 can be
            // on together.
            Select(doc, 13, !para->spaceBefore && !para->spaceAfter);
            Select(doc, 14, para->spaceBefore != 0);
            Select(doc, 15, para->spaceAfter != 0);
            // Spacing 0, 1 and 2 map to slots 16, 17 and 18; a larger value selects none of them.
            for (int i = 0; i < 3; i++) Select(doc, 16 + i, para->spacing == uint32_t(i));
            RedrawGroup(doc, 13, draw);
        }
        if ((m & 0x10) && run && DocGadgetOfSlot(doc, 24)) {
            // The style bits are independent, so several buttons may be selected together. Their
            // order differs from the slots': bit 2 is slot 25, 4 is 26 and 1 is 27.
            Select(doc, 25, run->softStyle & 2);
            Select(doc, 26, run->softStyle & 4);
            Select(doc, 27, run->softStyle & 1);
            RedrawGroup(doc, 24, draw);
        }
        if ((m & 0x20) && run && DocGadgetOfSlot(doc, 28)) {
            for (int i = 0; i < 3; i++) Select(doc, 28 + i, run->position == uint32_t(i));
            RedrawGroup(doc, 28, draw);
        }
        // The scrollers and the indicator lie in the border, outside the clip the view keeps
        // over its inner box: that clip is lifted while they are drawn.
        Layer *layer = w && draw && (m & 0xC0) ? w->WLayer : nullptr;
        // The call hands back the region it replaces, which has to be installed again afterwards,
        // or the view would draw beyond its box.
        Region *viewClip = layer ? InstallClipRegion(layer, nullptr) : nullptr;
        if (m & 0x40) SetScrollers(doc, draw);
        if (m & 0x80) SetPageInfo(doc, draw);
        if (viewClip) InstallClipRegion(layer, viewClip);
    }
    // The title follows changes of paragraph or character style, even with draw zero or without a
    // gadget list.
    if (w && (m & (0x2 | 0x8 | 0x10 | 0x20))) SetWindowTitles(w, DocWindowTitle(doc), kTitleUnchanged);
}

// Finds a command by position, in window coordinates. Left and top edges belong to a gadget, right
// and bottom ones do not, and where boxes overlap the earlier place in the list wins.
uint32_t DocGadgetCommandAt(Document *doc, int32_t x, int32_t y)
{
    const GadgetBlock *b = doc ? BlockOf(doc) : nullptr;
    if (!b || !b->attached || !doc->win.window) return 0;
    for (int i = 0; i < b->count; i++) {
        if (b->out[i]) continue;
        int32_t l, t, wd, h;
        GadgetBox(&b->list[i], doc->win.window, &l, &t, &wd, &h);
        if (x >= l && y >= t && x < l + wd && y < t + h) return uint32_t(uintptr_t(b->list[i].UserData));
    }
    return 0;
}

uint32_t GadgetMessageCommand(void *gadget, uint32_t messageClass)
{
    const Gadget *g = static_cast<const Gadget *>(gadget);
    if (!g) return 0;
    // A press counts only for the arrows, told apart by their slot in GadgetID. Every other gadget
    // acts on release, through the command in UserData.
    if (messageClass == IDCMP_GADGETDOWN) {
        switch (g->GadgetID) {
        case SLOT_ARROW_LEFT: return CMD_ARROW_LEFT;
        case SLOT_ARROW_RIGHT: return CMD_ARROW_RIGHT;
        case SLOT_ARROW_UP: return CMD_ARROW_UP;
        case SLOT_ARROW_DOWN: return CMD_ARROW_DOWN;
        default: return 0;
        }
    }
    return messageClass == IDCMP_GADGETUP ? uint32_t(uintptr_t(g->UserData)) : 0;
}

// The way back from SetScrollers: the knob's position from 0 to 65535, as the system leaves it in
// the PropInfo after a drag, or -1 when there is no scroller to read.
int32_t DocScrollerPot(Document *doc, int vertical)
{
    RecordCall("DocScrollerPot " + std::to_string(vertical));
    const Gadget *g = DocGadgetOfSlot(doc, vertical ? SLOT_PROP_VERT : SLOT_PROP_HORIZ);
    if (!g || !g->SpecialInfo) return -1;
    const PropInfo *pi = static_cast<const PropInfo *>(g->SpecialInfo);
    return vertical ? pi->VertPot : pi->HorizPot;
}
