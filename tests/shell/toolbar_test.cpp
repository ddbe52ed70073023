// The document window's toolbar and border gadgets through the mouse on the headless host:
// the record each gadget gives, the states after commands, and the scrollers moving the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "display/view.h"
#include "platform/graphics_draw.h"
#include "platform/host/host.h"
#include "platform/keymap.h"
#include "platform/layers.h"
#include "platform/intuition_gadgets.h"
#include "shell/eventloop.h"
#include "shell/menus.h"
#include "shell/toolbar.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct Toolbar : DocWindowTest {
    LoopState loop;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        ASSERT_NE(doc->win.window, nullptr);
        Gather();   // what opening the window sent
    }
    // A gadget's box in the window.
    void Box(int slot, int32_t *l, int32_t *t, int32_t *w, int32_t *h)
    {
        Gadget *g = DocGadgetOfSlot(doc, slot);
        ASSERT_NE(g, nullptr) << slot;
        GadgetBox(g, doc->win.window, l, t, w, h);
    }
    // The left button at a point of the window (pressed or let go); a move with it held.
    void Button(bool down, int32_t x, int32_t y)
    {
        Window *w = doc->win.window;
        HostQueueButton(::Screen->host, 1, down, w->LeftEdge + x, w->TopEdge + y);
    }
    void Drag(int32_t x, int32_t y)
    {
        Window *w = doc->win.window;
        HostEvent e{};
        e.kind = HOST_MOUSEMOVE;
        e.screen = ::Screen->host;
        e.code = IECODE_NOBUTTON;
        e.qualifier = IEQUALIFIER_LEFTBUTTON;
        e.x = w->LeftEdge + x;
        e.y = w->TopEdge + y;
        HostQueueEvent(e);
    }
    // The gadget records the loop made of what the window got.
    std::vector<CommandRecord> Gather()
    {
        std::vector<CommandRecord> got;
        for (int round = 0; round < 3; round++) {
            PumpIntuition();
            const int n = GatherWindowMessages(loop, 0);
            for (int i = 0; i < n; i++)
                if (commands[i].Class == IDCMP_GADGETUP || commands[i].Class == IDCMP_GADGETDOWN)
                    got.push_back(commands[i]);
        }
        return got;
    }
    std::vector<uint32_t> Codes(const std::vector<CommandRecord> &records)
    {
        std::vector<uint32_t> codes;
        for (const CommandRecord &r : records) codes.push_back(r.Command);
        return codes;
    }
    std::vector<CommandRecord> Click(int slot)
    {
        int32_t l, t, w, h;
        Box(slot, &l, &t, &w, &h);
        Button(true, l + w / 2, t + h / 2);
        Button(false, l + w / 2, t + h / 2);
        return Gather();
    }
    bool Selected(int slot) { return DocGadgetOfSlot(doc, slot)->Flags & GFLG_SELECTED; }
};

TEST_F(Toolbar, EachGadgetGivesItsCommandRecord)
{
    struct Case {
        int slot;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {1, {4001}}, {2, {4004}}, {3, {4013}}, {4, {4041}}, {5, {4100}}, {6, {4101}}, {7, {4102}}, {48, {4103}},
        {8, {4104}}, {9, {4350}}, {10, {4351}}, {11, {4352}}, {12, {4353}}, {13, {4324}}, {14, {4322}},
        {15, {4323}}, {16, {4360}}, {17, {4361}}, {18, {4362}}, {19, {4805}}, {20, {4806}}, {22, {4433}},
        {23, {4301}}, {24, {4380}}, {25, {4381}}, {26, {4382}}, {27, {4383}}, {28, {4370}}, {29, {4371}},
        {30, {4372}}, {31, {4900}}, {32, {4901}}, {33, {4438}}, {34, {4602}}, {35, {4700}},
        {SLOT_PAGE_UP, {1008}}, {SLOT_PAGE_DOWN, {1009}}, {SLOT_PAGE_INFO, {4220}},
        // The arrows report the press as the held-arrow codes and the release apart.
        {SLOT_ARROW_LEFT, {12010, 12015}}, {SLOT_ARROW_RIGHT, {12011, 12015}},
        {SLOT_ARROW_UP, {12013, 12015}}, {SLOT_ARROW_DOWN, {12012, 12015}},
    };
    for (const Case &c : cases) {
        const std::vector<CommandRecord> got = Click(c.slot);
        EXPECT_EQ(Codes(got), c.codes) << "slot " << c.slot;
        for (const CommandRecord &r : got) EXPECT_EQ(r.Doc, doc) << "slot " << c.slot;
    }
    // Slot 21 is not on the default toolbar; the Help key over a button names its command.
    EXPECT_EQ(DocGadgetOfSlot(doc, 21), nullptr);
    int32_t l, t, w, h;
    Box(25, &l, &t, &w, &h);
    EXPECT_EQ(DocGadgetCommandAt(doc, l, t), 4381u);
    EXPECT_EQ(DocGadgetCommandAt(doc, l + w, t + h), 0u) << "past the bold button's box";
}

TEST_F(Toolbar, TheButtonsLieInTheToolbarRowWithoutOverlapping)
{
    Window *win = doc->win.window;
    std::vector<std::array<int32_t, 4>> boxes;
    for (int slot = 1; slot < DOC_GADGET_SLOTS; slot++) {
        if (slot >= SLOT_PAGE_DOWN && slot <= SLOT_ARROW_DOWN) continue;
        if (!DocGadgetOfSlot(doc, slot)) continue;
        int32_t l, t, w, h;
        Box(slot, &l, &t, &w, &h);
        EXPECT_GE(t, win->BorderTop - 1) << slot;
        EXPECT_LE(t + h, doc->view.inner[1] + 21) << slot << " ends above the line under the toolbar";
        EXPECT_LE(l + w, win->Width - win->BorderRight) << slot;
        for (const auto &b : boxes)
            EXPECT_TRUE(l >= b[0] + b[2] || b[0] >= l + w || t >= b[1] + b[3] || b[1] >= t + h) << slot;
        boxes.push_back({l, t, w, h});
    }
    EXPECT_EQ(boxes.size(), 35u) << "the default toolbar's buttons";
}

// The groups show the text at the cursor (the start of a marked block) after each refresh,
// and a click on a toggled button that the text does not bear out is put right.
TEST_F(Toolbar, TogglesFollowTheTextAtTheCursor)
{
    TextStyle *run = doc->locs[LOC_CURSOR].run;
    ParaStyle *para = doc->locs[LOC_CURSOR].para->style;
    ASSERT_TRUE(run && para);
    struct Case {
        int32_t mask;
        void (*set)(Document *, TextStyle *, ParaStyle *);
        std::vector<int> selected, clear;
        const char *what;
    };
    const Case cases[] = {
        {0x2, [](Document *, TextStyle *, ParaStyle *p) { p->alignment = ALIGN_CENTRE; }, {11}, {9, 10, 12}, "centred"},
        {0x2, [](Document *, TextStyle *, ParaStyle *p) { p->alignment = ALIGN_RIGHT; }, {10}, {9, 11, 12}, "right"},
        {0x2, [](Document *, TextStyle *, ParaStyle *p) { p->alignment = ALIGN_JUSTIFY; }, {12}, {9, 10, 11}, "justified"},
        {0x4, [](Document *d, TextStyle *, ParaStyle *) { d->rulerMode = 2; }, {20}, {19}, "column lines"},
        {0x4, [](Document *d, TextStyle *, ParaStyle *) { d->rulerMode = 1; }, {19}, {20}, "tab stops"},
        {0x8, [](Document *, TextStyle *, ParaStyle *p) { p->spacing = 2, p->spaceBefore = 1, p->spaceAfter = 0; },
         {14, 18}, {13, 15, 16, 17}, "double, space before"},
        {0x8, [](Document *, TextStyle *, ParaStyle *p) { p->spacing = 1, p->spaceBefore = 0, p->spaceAfter = 0; },
         {13, 17}, {14, 15, 16, 18}, "one and a half, no space"},
        {0x10, [](Document *, TextStyle *r, ParaStyle *) { r->softStyle = 2 | 1; }, {25, 27}, {26}, "bold underlined"},
        {0x10, [](Document *, TextStyle *r, ParaStyle *) { r->softStyle = 4; }, {26}, {25, 27}, "italic"},
        {0x20, [](Document *, TextStyle *r, ParaStyle *) { r->position = 2; }, {30}, {28, 29}, "subscript"},
        {0x20, [](Document *, TextStyle *r, ParaStyle *) { r->position = 0; }, {28}, {29, 30}, "normal"},
    };
    for (const Case &c : cases) {
        c.set(doc, run, para);
        RedrawGadgets(doc, c.mask);
        for (int s : c.selected) EXPECT_TRUE(Selected(s)) << c.what << " slot " << s;
        for (int s : c.clear) EXPECT_FALSE(Selected(s)) << c.what << " slot " << s;
    }
    // A mask reaches only its own group.
    run->softStyle = 0;
    RedrawGadgets(doc, 0x20);
    EXPECT_TRUE(Selected(26));
    // Clicked through the window the toggle flips; the pass's refresh shows the text again.
    run->softStyle = 0;
    RedrawGadgets(doc, 0x10);
    const std::vector<CommandRecord> got = Click(27);
    ASSERT_EQ(Codes(got), std::vector<uint32_t>{4383});
    EXPECT_TRUE(Selected(27));
    RedrawGadgets(doc, 0x10);
    EXPECT_FALSE(Selected(27));
}

TEST_F(Toolbar, DraggingTheScrollersMovesTheView)
{
    for (int i = 0; i < 4; i++) RunPass({DocRecord(doc, CMD_INSERT_PAGEBREAK)});
    ASSERT_GE(doc->pageCount, 4u);
    RunPass({DocRecord(doc, 4047)});   // the whole page, so that a page is smaller than the view
    RunPass({DocRecord(doc, 4045)});
    int32_t l, t, w, h;
    Box(SLOT_PROP_VERT, &l, &t, &w, &h);
    // The knob from the top to past the bottom: the view shows the last page's end.
    int32_t k0, k1, k2, k3;
    PropKnob(DocGadgetOfSlot(doc, SLOT_PROP_VERT), w, h, &k0, &k1, &k2, &k3);
    Button(true, l + w / 2, t + k1 + 1);
    Drag(l + w / 2, t + h + 40);
    Button(false, l + w / 2, t + h + 40);
    std::vector<CommandRecord> got = Gather();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().Command, 12121u);
    EXPECT_EQ(DocScrollerPot(doc, 1), 65535);
    RunPass(got);
    EXPECT_EQ(doc->currentPage, doc->pageCount);
    // And back to the top.
    PropKnob(DocGadgetOfSlot(doc, SLOT_PROP_VERT), w, h, &k0, &k1, &k2, &k3);
    Button(true, l + w / 2, t + k1 + 1);
    Drag(l + w / 2, t - 40);
    Button(false, l + w / 2, t - 40);
    got = Gather();
    ASSERT_FALSE(got.empty());
    RunPass(got);
    EXPECT_EQ(DocScrollerPot(doc, 1), 0);
    EXPECT_EQ(doc->currentPage, 1u);
    EXPECT_EQ(doc->view.scrollY, 0u);
}

TEST_F(Toolbar, TheScrollersShowTheViewAndThePageIndicatorThePage)
{
    for (int i = 0; i < 3; i++) RunPass({DocRecord(doc, CMD_INSERT_PAGEBREAK)});
    RedrawGadgets(doc, 0x40 | 0x80);
    const PropInfo *v = static_cast<PropInfo *>(DocGadgetOfSlot(doc, SLOT_PROP_VERT)->SpecialInfo);
    const uint64_t extent = uint64_t(doc->pageCount) * doc->pageSize.height;
    EXPECT_EQ(v->VertBody, std::min<uint64_t>(uint64_t(doc->view.viewHeight) * 65535 / extent, 65535));
    EXPECT_EQ(v->VertPot, std::min<uint64_t>(uint64_t(doc->view.scrollY) * 65535 / (extent - doc->view.viewHeight + 1), 65535));
    char expected[40];
    std::snprintf(expected, sizeof expected, GS(2000), unsigned(doc->currentPage), unsigned(doc->pageCount));
    EXPECT_STREQ(DocGadgetOfSlot(doc, SLOT_PAGE_INFO)->GadgetText->IText, expected);
}

// The indicator and the scrollers lie in the window's border, outside the clip the view keeps
// over the inner box: they are drawn whole all the same, and the view's clip stays.
TEST_F(Toolbar, TheBorderGadgetsAreDrawnPastTheViewsClip)
{
    Window *w = doc->win.window;
    auto borderPens = [&] {
        std::vector<uint8_t> pens;
        for (int slot : {SLOT_PAGE_INFO, SLOT_PROP_VERT}) {
            int32_t l, t, wd, h;
            Box(slot, &l, &t, &wd, &h);
            for (int32_t y = t; y < t + h; y++)
                for (int32_t x = l; x < l + wd; x++) pens.push_back(uint8_t(ReadPixel(w->RPort, x, y)));
        }
        return pens;
    };
    // One page, drawn without any clip; then the view's clip, and three pages more.
    InstallClipRegion(w->WLayer, nullptr);
    RedrawGadgets(doc, 0x40 | 0x80);
    const std::vector<uint8_t> onePage = borderPens();
    UpdateDocWinInfo(doc, 0);
    Region *viewClip = w->WLayer->clipRegion;
    ASSERT_NE(viewClip, nullptr) << "the view clips to its inner box";
    for (int i = 0; i < 3; i++) RunPass({DocRecord(doc, CMD_INSERT_PAGEBREAK)});
    RedrawGadgets(doc, 0x40 | 0x80);
    const std::vector<uint8_t> shown = borderPens();
    EXPECT_EQ(w->WLayer->clipRegion, viewClip) << "the view's clip stays";
    // What drawing them without the clip gives.
    InstallClipRegion(w->WLayer, nullptr);
    RedrawGadgets(doc, 0x40 | 0x80);
    EXPECT_FALSE(borderPens() == onePage) << "four pages show otherwise than one";
    EXPECT_TRUE(shown == borderPens()) << "the new page count and knob show";
    InstallClipRegion(w->WLayer, viewClip);
}

// Toolbar settings loaded while the window is open change neither its gadgets nor the
// groups its refresh reaches; the next rebuild takes them.
TEST_F(Toolbar, AWindowKeepsTheSlotMapOfItsGadgetsUntilRebuilt)
{
    Gadget *bold = DocGadgetOfSlot(doc, 25);
    ASSERT_NE(bold, nullptr);
    ToolBarPrefs loaded{};
    loaded.count = 1;
    loaded.entries[0] = 1;
    std::fill(std::begin(loaded.slotMap), std::end(loaded.slotMap), int16_t(-1));
    loaded.slotMap[25] = 60;   // a stale map from another window's list
    Prefs.toolbar = loaded;
    EXPECT_EQ(DocGadgetOfSlot(doc, 25), bold);
    doc->locs[LOC_CURSOR].run->softStyle = 2;
    RedrawGadgets(doc, 0x10);
    EXPECT_TRUE(bold->Flags & GFLG_SELECTED);
    // Rebuilt from the new settings: the new-document button and the border gadgets only.
    CloseDocGList(doc);
    ASSERT_EQ(InitDocGList(doc, 400, 200), 1);
    OpenDocGList(doc);
    EXPECT_EQ(DocGadgetOfSlot(doc, 25), nullptr);
    ASSERT_NE(DocGadgetOfSlot(doc, 1), nullptr);
    EXPECT_EQ(Prefs.toolbar.gadgetCount, 10) << "the nine border gadgets and the button";
    EXPECT_EQ(Prefs.toolbar.slotMap[1], 9);
    RedrawGadgets(doc, -1);   // groups not on the toolbar are passed over
    EXPECT_EQ(Codes(Click(1)), std::vector<uint32_t>{4001});
}

// A narrower window takes out the buttons it has no room for, and a wider one puts them back.
TEST_F(Toolbar, TheToolbarIsRefitToTheWindowsWidth)
{
    Window *win = doc->win.window;
    auto inWindow = [win](const Gadget *g) {
        for (const Gadget *at = win->FirstGadget; at; at = at->NextGadget)
            if (at == g) return true;
        return false;
    };
    auto resize = [&](int32_t width) {
        ChangeWindowBox(win, win->LeftEdge, win->TopEdge, width, win->Height);
        PumpIntuition();
        RunPass({DocRecord(doc, 12030)});
    };
    const int original = win->Width;
    resize(300);
    const int32_t right = doc->view.inner[0] + doc->view.inner[2] - 4;
    int in = 0, out = 0;
    for (int slot = 1; slot <= 48; slot++) {
        if (slot >= SLOT_PAGE_DOWN && slot <= SLOT_ARROW_DOWN) {
            EXPECT_TRUE(inWindow(DocGadgetOfSlot(doc, slot))) << "border gadget " << slot;
            continue;
        }
        const Gadget *g = DocGadgetOfSlot(doc, slot);
        if (!g) continue;
        const bool fits = g->LeftEdge + g->Width < right;
        EXPECT_EQ(inWindow(g), fits) << slot;
        (fits ? in : out)++;
    }
    EXPECT_GT(in, 0);
    EXPECT_GT(out, 0);
    EXPECT_EQ(DocGadgetCommandAt(doc, DocGadgetOfSlot(doc, 35)->LeftEdge + 1, DocGadgetOfSlot(doc, 35)->TopEdge + 1), 0u)
        << "a button taken out gives nothing";
    resize(original);
    for (int slot : {1, 24, 35, 48}) {
        const Gadget *g = DocGadgetOfSlot(doc, slot);
        EXPECT_TRUE(inWindow(g)) << slot;
        EXPECT_EQ(ReadPixel(win->RPort, g->LeftEdge, g->TopEdge), ::Screen->Pens[SHINEPEN]) << slot << " drawn again";
    }
    EXPECT_EQ(Codes(Click(35)), std::vector<uint32_t>{4700});
}

TEST_F(Toolbar, ShortMemoryKeepsNoHalfBuiltList)
{
    CloseDocGList(doc);
    FreeDocGList(doc);
    SetAllocFailure(1);
    EXPECT_EQ(InitDocGList(doc, 400, 200), 0);
    SetAllocFailure(0);
    EXPECT_EQ(doc->win.gadgetBlock, nullptr);
    EXPECT_EQ(doc->win.scrollerBlock, nullptr);
    EXPECT_EQ(DocScrollerPot(doc, 1), -1);
    ASSERT_EQ(InitDocGList(doc, 400, 200), 1);
    OpenDocGList(doc);
}

}  // namespace

// With QVE_SNAPSHOTS naming a folder, the document window with its toolbar is written.
TEST_F(Toolbar, SnapshotOfTheDocumentWindow)
{
    const char *folder = std::getenv("QVE_SNAPSHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "QVE_SNAPSHOTS names no folder";
    doc->locs[LOC_CURSOR].run->softStyle = 2;
    doc->locs[LOC_CURSOR].para->style->alignment = ALIGN_CENTRE;
    RedrawGadgets(doc, -1);
    PumpIntuition();
    const std::string path = std::string(folder) + "/document-toolbar.png";
    EXPECT_TRUE(HostWritePNG(::Screen->host, path.c_str())) << path;
}
