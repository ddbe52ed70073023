/*
 * Drives the gadget toolkit on a headless screen and checks the messages, attributes and pixels
 * that result. The fixture owns the screen, the visual information and one gadget chain: a test
 * first adds gadgets to the chain, then opens a window on it, then queues host events. Queued
 * events have no effect until Take pumps them through Intuition and collects the messages, which
 * Describe turns into a short string to compare. Gadget state and the message queue carry over
 * from step to step within a test, so the order of clicks and checks matters. Allocation failure,
 * ownership and refused creation are tested on chains without a window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gadtools.h"
#include "platform/graphics_draw.h"
#include "platform/host/host.h"
#include "platform/keymap.h"
#include "platform/timer.h"
#include "tests/platform/headless_screen.h"

namespace {

// These are passed to HostQueueKey as usages, a different numbering from the raw codes such as
// 0x20 that Press writes straight into an event.
constexpr uint32_t kUsageReturn = 40, kUsageBackspace = 42, kUsageTab = 43,
                   kUsageF1 = 58, kUsageLShift = 225;

// A copy of the fields the tests need, taken before the message is replied to. The gadget is
// IAddress cast without regard to class, so it means something only for gadget messages.
struct Got {
    uint32_t cls;
    uint16_t code;
    Gadget *gadget;
};

struct Toolkit : ::testing::Test {
    Screen *screen = nullptr;
    Window *win = nullptr;
    VisualInfo *vi = nullptr;
    // Head of the chain, filled in by CreateContext; it is what gets added to the window and what
    // is freed.
    Gadget *glist = nullptr;
    // Tail of the chain, after which Make adds the next gadget. It turns null once a creation
    // fails.
    Gadget *last = nullptr;

    // A fatal assertion here makes gtest skip the test body, so tests can rely on the screen, the
    // visual information and the context being there.
    void SetUp() override
    {
        screen = OpenHeadlessScreen(nullptr, "GTTEST");
        ASSERT_NE(screen, nullptr);
        vi = GetVisualInfo(screen);
        ASSERT_NE(vi, nullptr);
        last = CreateContext(&glist);
        ASSERT_NE(last, nullptr);
    }
    void TearDown() override
    {
        // Tests that never call Open leave win null. Otherwise the gadgets leave the window before
        // it closes and are freed only afterwards, so that no open window refers to freed gadgets;
        // the screen goes last because the rest depends on it.
        if (win) {
            RemoveGList(win, glist, -1);
            CloseWindow(win);
        }
        FreeGadgets(glist);
        FreeVisualInfo(vi);
        EXPECT_TRUE(CloseScreen(screen));
        SetTestTicks(false);
    }
    Gadget *Make(uint32_t kind, int16_t x, int16_t y, int16_t w, int16_t h, const char *label,
                 std::initializer_list<TagItem> tags, uint16_t id = 0)
    {
        NewGadget ng{x, y, w, h, label, nullptr, id, 0, vi, nullptr};
        // A failed creation stores null in last, and CreateGadget refuses a null predecessor, so
        // all later calls return null too. Checking the last gadget made therefore covers the
        // whole chain.
        last = CreateGadget(kind, last, &ng, tags);
        return last;
    }
    // Call this after the gadgets are made, since the chain is attached as it stands now. The
    // window sits at 10,20 on the screen, which keeps window and screen coordinates from agreeing
    // by accident.
    void Open(uint32_t idcmp = IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE | IDCMP_VANILLAKEY | IDCMP_RAWKEY,
              uint32_t moreFlags = 0)
    {
        NewWindow nw{};
        nw.LeftEdge = 10;
        nw.TopEdge = 20;
        nw.Width = 500;
        nw.Height = 220;
        nw.Flags = WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET | WFLG_ACTIVATE | moreFlags;
        nw.IDCMPFlags = idcmp;
        nw.Title = "Gadgets";
        nw.Screen = screen;
        win = OpenWindow(&nw);
        ASSERT_NE(win, nullptr);
        // The first -1 puts the gadgets after those the window already has, the second takes the
        // chain to its end.
        AddGList(win, glist, -1, -1, nullptr);
        RefreshGList(glist, win, nullptr, -1);
        GT_RefreshWindow(win, nullptr);
        // Drops whatever opening the window has sent, so that a test's first Take returns only the
        // answers to its own input.
        Take();
    }
    std::vector<Got> Take()
    {
        // Turns the queued host events into window messages; without it the port would have
        // nothing new to read.
        PumpIntuition();
        std::vector<Got> got;
        while (IntuiMessage *m = GT_GetIMsg(win->UserPort)) {
            // Key releases come as raw keys whenever those are asked for; the tests look at presses.
            const bool release = m->Class == IDCMP_RAWKEY && (m->Code & IECODE_UP_PREFIX);
            // Ticks are left out because they come with time and not from the input a test queues,
            // which would make exact comparisons fail.
            if (m->Class != IDCMP_INTUITICKS && !release)
                got.push_back({m->Class, m->Code, static_cast<Gadget *>(m->IAddress)});
            // The reply gives the message back, so its fields must be copied before this and not
            // read after it.
            GT_ReplyIMsg(m);
        }
        return got;
    }
    // Window coordinates to the screen's.
    void Button(bool down, int32_t x, int32_t y, uint16_t qualifier = 0)
    {
        HostEvent e{};
        e.kind = HOST_MOUSEBUTTON;
        e.screen = screen->host;
        // A release is the same button code with the up prefix set. The event is only queued here,
        // so several can be lined up before one Take.
        e.code = uint16_t(IECODE_LBUTTON | (down ? 0 : IECODE_UP_PREFIX));
        e.qualifier = qualifier;
        e.x = win->LeftEdge + x;
        e.y = win->TopEdge + y;
        HostQueueEvent(e);
    }
    void Move(int32_t x, int32_t y)
    {
        HostEvent e{};
        e.kind = HOST_MOUSEMOVE;
        e.screen = screen->host;
        e.code = IECODE_NOBUTTON;
        // The left button is marked as held, so this is meant for the drag between Button(true,
        // ...) and Button(false, ...).
        e.qualifier = IEQUALIFIER_LEFTBUTTON;
        e.x = win->LeftEdge + x;
        e.y = win->TopEdge + y;
        HostQueueEvent(e);
    }
    std::vector<Got> Click(int32_t x, int32_t y, uint16_t qualifier = 0)
    {
        Button(true, x, y, qualifier);
        Button(false, x, y, qualifier);
        return Take();
    }
    // Queues press and release together. The raw release is dropped by Take, so a key without a
    // character gives one entry.
    std::vector<Got> Key(uint32_t usage)
    {
        HostQueueKey(screen->host, usage, true);
        HostQueueKey(screen->host, usage, false);
        return Take();
    }
    // A key that types a character, as the host sends it: the key with its unshifted
    // character, then the text.
    std::vector<Got> Press(uint16_t raw, char c)
    {
        HostEvent e{};
        e.kind = HOST_RAWKEY;
        e.screen = screen->host;
        e.code = raw;
        e.unshifted = uint8_t(c);
        HostQueueEvent(e);
        // The release reuses the event and so keeps the unshifted character. Neither raw event is
        // expected to show up as a message: Press(0x20, 'a') yields just "key:97 ", which comes
        // from the text queued next.
        e.code = uint16_t(raw | IECODE_UP_PREFIX);
        HostQueueEvent(e);
        return Type(std::string(1, c).c_str());
    }
    std::vector<Got> Type(const char *text)
    {
        HostQueueText(screen->host, text);
        return Take();
    }
    // Window coordinates go in unchanged here, because the window's RastPort has its origin at the
    // window's corner, unlike the host events.
    int Pen(int32_t x, int32_t y) { return ReadPixel(win->RPort, x, y); }
};

// Each message becomes class, colon, decimal code and a trailing space, so an arrow click reads
// "down:0 up:0 " and no messages give an empty string. The gadget is not included and has to be
// compared separately.
std::string Describe(const std::vector<Got> &got)
{
    std::string s;
    for (const Got &g : got) {
        s += g.cls == IDCMP_GADGETUP ? "up" : g.cls == IDCMP_GADGETDOWN ? "down" : g.cls == IDCMP_MOUSEMOVE ? "move"
             : g.cls == IDCMP_VANILLAKEY ? "key" : g.cls == IDCMP_RAWKEY ? "raw" : "other";
        s += ":" + std::to_string(g.code) + " ";
    }
    return s;
}

// The null ends the list for the toolkit. Three labels mean valid indices 0 to 2.
const char *const kThree[] = {"_jedna", "_dvě", "_tři", nullptr};

// Each kind, clicked where its value changes, sends what the dialogs read: its own
// gadget in IAddress and its value in the code.
TEST_F(Toolkit, EachKindSendsItsValueInTheCode)
{
    Gadget *button = Make(BUTTON_KIND, 20, 30, 80, 14, "_OK", {{GT_Underscore, '_'}, {TAG_DONE, 0}}, 0);
    Gadget *check = Make(CHECKBOX_KIND, 150, 30, 0, 0, "_Dělení", {{GT_Underscore, '_'}, {TAG_DONE, 0}}, 1);
    Gadget *cycle = Make(CYCLE_KIND, 250, 30, 120, 14, nullptr, {{GTCY_Labels, uintptr_t(kThree)}, {TAG_DONE, 0}}, 2);
    Gadget *mx = Make(MX_KIND, 20, 60, 17, 9, nullptr, {{GTMX_Labels, uintptr_t(kThree)}, {GTMX_Spacing, 2}, {TAG_DONE, 0}}, 3);
    // A depth of 2 gives four colours, 0 to 3, so a click near the right end of the box picks 3.
    Gadget *palette = Make(PALETTE_KIND, 250, 60, 80, 20, nullptr, {{GTPA_Depth, 2}, {TAG_DONE, 0}}, 4);
    Gadget *text = Make(TEXT_KIND, 250, 100, 100, 12, nullptr, {{GTTX_Text, uintptr_t("...")}, {GTTX_Border, 1}, {TAG_DONE, 0}}, 5);
    Gadget *off = Make(BUTTON_KIND, 20, 120, 80, 14, "_Vypnuto", {{GA_Disabled, 1}, {TAG_DONE, 0}}, 6);
    // As the last of the chain, this one is null if any earlier creation failed.
    ASSERT_NE(off, nullptr);
    Open();
    struct Case {
        const char *what;
        int32_t x, y;
        uint16_t qualifier;
        Gadget *gadget;
        const char *expected;
    };
    // The rows run in order on the same gadgets, each starting from the state the previous one
    // left. The cycle gadget goes from 0 to 1, back to 0 with Shift, then wraps to 2; moving a row
    // changes the values expected after it.
    const Case cases[] = {
        {"button", 60, 36, 0, button, "up:0 "},
        {"check box on", 160, 35, 0, check, "up:1 "},
        {"check box off", 160, 35, 0, check, "up:0 "},
        {"cycle on", 300, 36, 0, cycle, "up:1 "},
        {"cycle back with shift", 300, 36, IEQUALIFIER_LSHIFT, cycle, "up:0 "},
        {"cycle back past the first", 300, 36, IEQUALIFIER_LSHIFT, cycle, "up:2 "},
        {"radio third", 25, 60 + 2 * 11 + 4, 0, mx, "down:2 "},
        {"radio between buttons", 25, 60 + 10, 0, mx, ""},
        {"palette colour 3", 325, 75, 0, palette, "up:3 "},
        {"text display", 300, 105, 0, nullptr, ""},
        {"disabled button", 60, 126, 0, nullptr, ""},
    };
    for (const Case &c : cases) {
        const std::vector<Got> got = Click(c.x, c.y, c.qualifier);
        EXPECT_EQ(Describe(got), c.expected) << c.what;
        for (const Got &g : got) EXPECT_EQ(g.gadget, c.gadget) << c.what;
    }
    // The attributes must agree with the last code each gadget sent above.
    EXPECT_EQ(GT_GetGadgetAttr(check, win, GTCB_Checked), 0u);
    EXPECT_EQ(GT_GetGadgetAttr(mx, win, GTMX_Active), 2u);
    EXPECT_EQ(GT_GetGadgetAttr(cycle, win, GTCY_Active), 2u);
    EXPECT_EQ(GT_GetGadgetAttr(palette, win, GTPA_Color), 3u);
    uintptr_t shown = 0;
    // Each tag carries the address for its result. A text display has no checked state, so only
    // one of the two attributes is answered and the count is 1.
    EXPECT_EQ(GT_GetGadgetAttrs(text, win, nullptr, {{GTTX_Text, uintptr_t(&shown)}, {GTCB_Checked, 0}, {TAG_DONE, 0}}), 1);
    EXPECT_STREQ(reinterpret_cast<const char *>(shown), "...");
}

TEST_F(Toolkit, SetAttributesChangeStateAndLook)
{
    Gadget *check = Make(CHECKBOX_KIND, 150, 30, 0, 0, "x", {{TAG_DONE, 0}});
    Gadget *number = Make(NUMBER_KIND, 20, 60, 60, 12, nullptr, {{GTNM_Number, 7}, {TAG_DONE, 0}});
    Gadget *cycle = Make(CYCLE_KIND, 250, 30, 120, 14, nullptr, {{GTCY_Labels, uintptr_t(kThree)}, {TAG_DONE, 0}});
    Gadget *button = Make(BUTTON_KIND, 20, 90, 80, 14, "_OK", {{TAG_DONE, 0}});
    Open();
    // Counts text-pen pixels inside the check box, leaving out two pixels on every side for the
    // frame. The 150 and 30 repeat the position given to Make and must change with it.
    auto inked = [this] {
        int n = 0;
        for (int32_t y = 30 + 2; y < 30 + CHECKBOXHEIGHT - 2; y++)
            for (int32_t x = 150 + 2; x < 150 + CHECKBOXWIDTH - 2; x++) n += Pen(x, y) == screen->Pens[TEXTPEN];
        return n;
    };
    EXPECT_EQ(inked(), 0);
    GT_SetGadgetAttrs(check, win, nullptr, {{GTCB_Checked, 1}});
    EXPECT_GT(inked(), 10) << "the tick is drawn";
    EXPECT_EQ(GT_GetGadgetAttr(check, win, GTCB_Checked), 1u);
    // The negative number travels as an unsigned tag value; the cast to int32_t on the way back
    // keeps the low 32 bits and restores -12.
    GT_SetGadgetAttrs(number, win, nullptr, {{GTNM_Number, uintptr_t(-12)}});
    EXPECT_EQ(int32_t(GT_GetGadgetAttr(number, win, GTNM_Number)), -12);
    // An active label past the last is kept within the labels.
    GT_SetGadgetAttrs(cycle, win, nullptr, {{GTCY_Active, 9}});
    EXPECT_EQ(GT_GetGadgetAttr(cycle, win, GTCY_Active), 2u);
    GT_SetGadgetAttrs(button, win, nullptr, {{GA_Disabled, 1}});
    EXPECT_EQ(Describe(Click(60, 96)), "");
    GT_SetGadgetAttrs(button, win, nullptr, {{GA_Disabled, 0}});
    EXPECT_EQ(Describe(Click(60, 96)), "up:0 ");
}

// A press that leaves the button before it is let go does nothing.
TEST_F(Toolkit, ButtonLetGoOutsideSendsNothing)
{
    Make(BUTTON_KIND, 20, 30, 80, 14, "_OK", {{TAG_DONE, 0}});
    Open();
    Button(true, 60, 36);
    // The button covers 20 to 99 across and 30 to 43 down, so 200,150 is well outside when the
    // release arrives.
    Move(200, 150);
    Button(false, 200, 150);
    EXPECT_EQ(Describe(Take()), "");
}

TEST_F(Toolkit, SliderReportsLevelsWhileDraggedAndOnRelease)
{
    Gadget *slider = Make(SLIDER_KIND, 100, 40, 200, 10, "_Přiblížení",
                          {{GTSL_Min, 25}, {GTSL_Max, 400}, {GTSL_Level, 100}, {GTSL_LevelFormat, uintptr_t("%3ld%%")},
                           {TAG_DONE, 0}});
    Open();
    int32_t l, t, w, h, k0, k1, k2, k3;
    // GadgetBox gives the box in window coordinates, while PropKnob gives the knob's left, top,
    // right and bottom relative to that box, hence the l added below.
    GadgetBox(slider, win, &l, &t, &w, &h);
    PropKnob(slider, w, h, &k0, &k1, &k2, &k3);
    // Taking the knob by its middle makes this a drag; a press beside the knob would step it
    // instead.
    const int32_t grab = l + (k0 + k2) / 2, y = t + h / 2;
    Button(true, grab, y);
    Move(grab + 40, y);
    // Fifty pixels past the right end, so the level has to stop at its maximum of 400.
    Move(l + w + 50, y);
    Button(false, l + w + 50, y);
    const std::vector<Got> got = Take();
    ASSERT_GE(got.size(), 2u) << Describe(got);
    EXPECT_EQ(got.front().cls, IDCMP_MOUSEMOVE);
    // The first report comes from the 40-pixel move, which must leave the starting level without
    // reaching the maximum.
    EXPECT_GT(got.front().code, 100);
    EXPECT_LT(got.front().code, 400);
    EXPECT_EQ(got.back().cls, IDCMP_GADGETUP);
    EXPECT_EQ(got.back().code, 400);
    EXPECT_EQ(GT_GetGadgetAttr(slider, win, GTSL_Level), 400u);
    // Set back by the program, the knob follows.
    GT_SetGadgetAttrs(slider, win, nullptr, {{GTSL_Level, 25}});
    PropKnob(slider, w, h, &k0, &k1, &k2, &k3);
    EXPECT_EQ(k0, 0);
}

// A vertical slider has its highest level at the top.
TEST_F(Toolkit, VerticalSliderRisesToItsHighestLevel)
{
    Gadget *slider = Make(SLIDER_KIND, 100, 40, 10, 60, nullptr,
                          {{GTSL_Min, 1}, {GTSL_Max, 3}, {GTSL_Level, 1}, {PGA_Freedom, LORIENT_VERT}});
    Open();
    int32_t l, t, w, h, k0, k1, k2, k3;
    GadgetBox(slider, win, &l, &t, &w, &h);
    PropKnob(slider, w, h, &k0, &k1, &k2, &k3);
    // k3 is the knob's last line, counted inclusively, so it meets the box's last line, t + h - 1.
    EXPECT_EQ(t + k3, t + h - 1) << "the lowest level sits at the bottom";
    const int32_t x = l + w / 2, grab = t + (k1 + k3) / 2;
    Button(true, x, grab);
    // Thirty lines above the box, which must hold the level at the maximum of 3.
    Move(x, t - 30);
    Button(false, x, t - 30);
    const std::vector<Got> got = Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().cls, IDCMP_GADGETUP);
    EXPECT_EQ(got.back().code, 3);
}

TEST_F(Toolkit, ListViewPicksEntriesAndScrolls)
{
    std::vector<Node> nodes(12);
    std::vector<std::string> names;
    for (int i = 0; i < 12; i++) names.push_back("položka " + std::to_string(i));
    List list{};
    for (int i = 0; i < 12; i++) {
        // The pointers are taken only after every name has been pushed, because growth of the
        // vector moves the strings and would leave earlier c_str() results dangling.
        nodes[size_t(i)].ln_Name = names[size_t(i)].c_str();
        // The chain ends with a null ln_Succ in the last real node, and lh_Tail points to that
        // node; there is no separate end node.
        nodes[size_t(i)].ln_Succ = i + 1 < 12 ? &nodes[size_t(i) + 1] : nullptr;
        nodes[size_t(i)].ln_Pred = i ? &nodes[size_t(i) - 1] : nullptr;
    }
    list.lh_Head = &nodes[0];
    list.lh_Tail = &nodes[11];
    // Four rows of the 8-pixel font inside the frame.
    Gadget *lv = Make(LISTVIEW_KIND, 20, 40, 200, 36, "Návrhy",
                      {{GTLV_Labels, uintptr_t(&list)}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0}});
    Open();
    EXPECT_EQ(Describe(Click(60, 40 + 2 + 8 + 3)), "up:1 ");
    // The down arrow at the bottom of the bar moves the list by one.
    EXPECT_EQ(Describe(Click(20 + 200 - 8, 40 + 36 - 4)), "");
    EXPECT_EQ(GT_GetGadgetAttr(lv, win, GTLV_Top), 1u);
    // The code is the entry's index in the list and not the row: with the top at 1, the first row
    // is entry 1.
    EXPECT_EQ(Describe(Click(60, 40 + 2 + 3)), "up:1 ");
    // Past the end the list stops with its last entries shown.
    GT_SetGadgetAttrs(lv, win, nullptr, {{GTLV_Top, 50}});
    // Twelve entries less four visible rows leave 8 as the highest top.
    EXPECT_EQ(GT_GetGadgetAttr(lv, win, GTLV_Top), 8u);
    // Entry 2 lies above the rows shown from 8 on, so the list scrolls up just far enough to have
    // it first.
    GT_SetGadgetAttrs(lv, win, nullptr, {{GTLV_MakeVisible, 2}});
    EXPECT_EQ(GT_GetGadgetAttr(lv, win, GTLV_Top), 2u);
    // Detached while the program changes it: clicks pick nothing.
    GT_SetGadgetAttrs(lv, win, nullptr, {{GTLV_Labels, ~uintptr_t(0)}});
    EXPECT_EQ(Describe(Click(60, 40 + 2 + 3)), "");
}

TEST_F(Toolkit, ScrollerArrowsAndDrag)
{
    Gadget *sc = Make(SCROLLER_KIND, 20, 40, 200, 10, nullptr,
                      {{GTSC_Total, 100}, {GTSC_Visible, 10}, {GTSC_Arrows, 16}, {TAG_DONE, 0}});
    Open();
    // The two 16-pixel arrows share the right end of the bar, which spans 20 to 219: 212 hits the
    // forward arrow and 196 the backward one.
    EXPECT_EQ(Describe(Click(20 + 200 - 8, 44)), "up:1 ");
    EXPECT_EQ(Describe(Click(20 + 200 - 24, 44)), "up:0 ");
    EXPECT_EQ(Describe(Click(20 + 200 - 24, 44)), "up:0 ") << "not below the first";
    // With the top at 0 the knob rests at the left end, so a press at 24 takes hold of it.
    Button(true, 24, 44);
    Move(400, 44);
    Button(false, 400, 44);
    const std::vector<Got> got = Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().cls, IDCMP_GADGETUP);
    EXPECT_EQ(got.back().code, 90) << "the top that shows the last ten";
    EXPECT_EQ(GT_GetGadgetAttr(sc, win, GTSC_Top), 90u);
}

// The active field takes the keys: no VANILLAKEY reaches the window until Return, Enter or
// Tab ends it with GADGETUP; Tab moves on to the next field.
TEST_F(Toolkit, FieldsTakeKeysUntilEndedAndTabMovesOn)
{
    Gadget *page = Make(INTEGER_KIND, 100, 30, 80, 14, "_Jdi na stranu",
                        {{GTIN_Number, 5}, {GTIN_MaxChars, 3}, {STRINGA_Justification, GACT_STRINGRIGHT}, {TAG_DONE, 0}});
    Gadget *name = Make(STRING_KIND, 100, 60, 160, 14, "_Jméno", {{GTST_MaxChars, 24}, {TAG_DONE, 0}});
    Open();
    EXPECT_EQ(Describe(Press(0x20, 'a')), "key:97 ") << "no field active yet";
    EXPECT_EQ(Describe(Click(140, 36)), "");
    ASSERT_EQ(ActiveGadgetOf(win), page);
    // Removes the 5 the field started with; otherwise it would take up one of the three places
    // typed into next.
    EXPECT_EQ(Describe(Key(kUsageBackspace)), "");
    // The letter is refused and the 4 no longer fits after 1, 2 and 3, which leaves 123.
    EXPECT_EQ(Describe(Type("12a34")), "") << "typing goes to the field";
    // The code tells which key ended the field: 13 for Return, 9 for Tab.
    EXPECT_EQ(Describe(Key(kUsageReturn)), "up:13 ");
    EXPECT_EQ(ActiveGadgetOf(win), nullptr);
    EXPECT_EQ(GT_GetGadgetAttr(page, win, GTIN_Number), 123u) << "digits only, three at most";
    EXPECT_EQ(Describe(Key(kUsageReturn)), "key:13 ") << "Return with no field active reaches the window";
    ASSERT_TRUE(ActivateGadget(page, win, nullptr));
    EXPECT_EQ(Describe(Key(kUsageTab)), "up:9 ");
    EXPECT_EQ(ActiveGadgetOf(win), name);
    Type("Nadpis");
    // Shift is pressed without a release so that it is still held while Tab goes through, and let
    // go afterwards.
    HostQueueKey(screen->host, kUsageLShift, true);
    Key(kUsageTab);
    HostQueueKey(screen->host, kUsageLShift, false);
    Take();
    EXPECT_EQ(ActiveGadgetOf(win), page) << "Shift-Tab moves back";
    EXPECT_STREQ(reinterpret_cast<const char *>(GT_GetGadgetAttr(name, win, GTST_String)), "Nadpis");
    // Amiga-X empties the field.
    ASSERT_TRUE(ActivateGadget(name, win, nullptr));
    // Built by hand because the key helpers take no qualifier. No text is queued after it, as the
    // combination types nothing.
    HostEvent x{};
    x.kind = HOST_RAWKEY;
    x.screen = screen->host;
    x.code = 0x32;
    x.qualifier = IEQUALIFIER_LCOMMAND;
    x.unshifted = 'x';
    HostQueueEvent(x);
    EXPECT_EQ(Describe(Take()), "");
    EXPECT_STREQ(reinterpret_cast<const char *>(GT_GetGadgetAttr(name, win, GTST_String)), "");
    GT_SetGadgetAttrs(name, win, nullptr, {{GTST_String, uintptr_t("Nadpis")}});
    // A press elsewhere ends the field without a message.
    EXPECT_EQ(Describe(Click(400, 150)), "");
    EXPECT_EQ(ActiveGadgetOf(win), nullptr);
    // The limit of 24 set at creation applies to text set by the program too.
    GT_SetGadgetAttrs(name, win, nullptr, {{GTST_String, uintptr_t("dlouhý text, který se do pole celý nevejde")}});
    EXPECT_EQ(std::strlen(reinterpret_cast<const char *>(GT_GetGadgetAttr(name, win, GTST_String))), 24u);
    GT_SetGadgetAttrs(page, win, nullptr, {{GA_Disabled, 1}});
    EXPECT_FALSE(ActivateGadget(page, win, nullptr));
}

// With both classes asked for, a key with a character comes only as VANILLAKEY and a key
// without one as RAWKEY.
TEST_F(Toolkit, RawKeysOnlyForKeysWithoutCharacters)
{
    Make(STRING_KIND, 100, 60, 160, 14, "_Jméno", {{TAG_DONE, 0}});
    Open();
    EXPECT_EQ(Describe(Press(0x20, 'a')), "key:97 ");
    const std::vector<Got> f1 = Key(kUsageF1);
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].cls, IDCMP_RAWKEY);
    EXPECT_EQ(f1[0].code, RAWKEY_F1);
    // Activates the field, after which F1 no longer comes through as a raw key.
    Click(150, 66);
    EXPECT_EQ(Describe(Key(kUsageF1)), "") << "the field keeps every key";
    Press(0x01, '1');
    EXPECT_EQ(Describe(Press(0x02, '2')), "");
    EXPECT_EQ(Describe(Key(kUsageReturn)), "up:13 ");
}

// The document window's own gadgets: toggling image buttons, arrows that report press and
// release, and a borderless proportional gadget placed from the window's edges.
TEST_F(Toolkit, ImageButtonsArrowsAndProportionalGadgets)
{
    // A row of 22 pixels needs two 16-bit words, so 17 rows take 34.
    static const uint16_t plain[17 * 2] = {};
    static uint16_t lit[17 * 2];
    for (uint16_t &w : lit) w = 0xFFFF;
    // With one plane drawn into plane 0 and the others cleared, clear bits show as pen 0 and set
    // bits as pen 1, the values read back below.
    static const Image off{0, 0, 22, 17, 1, plain, 1, 0, nullptr};
    static const Image on{0, 0, 22, 17, 1, lit, 1, 0, nullptr};
    Gadget bold{};
    bold.LeftEdge = 30;
    bold.TopEdge = 30;
    bold.Width = 22;
    bold.Height = 17;
    bold.Flags = GFLG_GADGIMAGE | GFLG_GADGHIMAGE;
    bold.Activation = GACT_RELVERIFY | GACT_TOGGLESELECT;
    bold.GadgetType = GTYP_BOOLGADGET;
    bold.GadgetRender = &off;
    bold.SelectRender = &on;
    bold.GadgetID = 25;
    // Copied before bold is linked to anything, so only the fields that differ need setting, and
    // the type stays boolean.
    Gadget up = bold;
    // Relative to the right and bottom edges: in the 500 by 220 window this gives 500 - 1 - 17 =
    // 482 and 220 - 1 - 29 = 190.
    up.LeftEdge = -17;
    up.TopEdge = -29;
    up.Width = 18;
    up.Height = 10;
    up.Flags = GFLG_RELRIGHT | GFLG_RELBOTTOM | GFLG_GADGHCOMP;
    up.Activation = GACT_RELVERIFY | GACT_IMMEDIATE;
    up.GadgetRender = up.SelectRender = nullptr;
    up.GadgetID = 43;
    // The knob starts at the far left, and its horizontal body of 0x4000 is about a quarter of the
    // range.
    PropInfo pi{AUTOKNOB | FREEHORIZ | PROPBORDERLESS, 0, 0, 0x4000, MAXBODY};
    Gadget horiz{};
    horiz.LeftEdge = 198;
    horiz.TopEdge = -7;
    // Added to the window's width because of GFLG_RELWIDTH: 500 - 252 = 248 pixels, from 198 to
    // 445.
    horiz.Width = -252;
    horiz.Height = 6;
    horiz.Flags = GFLG_RELBOTTOM | GFLG_RELWIDTH;
    horiz.Activation = GACT_RELVERIFY | GACT_FOLLOWMOUSE;
    horiz.GadgetType = GTYP_PROPGADGET;
    horiz.SpecialInfo = &pi;
    horiz.GadgetID = 39;
    bold.NextGadget = &up;
    up.NextGadget = &horiz;
    // A document window's borders: the arrows and scrollers lie in them.
    Open(IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE, WFLG_SIZEGADGET | WFLG_SIZEBRIGHT | WFLG_SIZEBBOTTOM);
    // The borders must be deep enough for the offsets of -7 and -17 used above.
    ASSERT_GE(win->BorderBottom, 7);
    ASSERT_GE(win->BorderRight, 17);
    AddGList(win, &bold, 0, 3, nullptr);
    RefreshGList(&bold, win, nullptr, 3);
    EXPECT_EQ(Pen(35, 35), 0) << "the plain image";
    EXPECT_EQ(Describe(Click(35, 35)), "up:0 ");
    EXPECT_TRUE(bold.Flags & GFLG_SELECTED);
    EXPECT_EQ(Pen(35, 35), 1) << "the selected image";
    Click(35, 35);
    EXPECT_FALSE(bold.Flags & GFLG_SELECTED);
    // The up arrow lies at the window's right and bottom edges.
    EXPECT_EQ(Describe(Click(win->Width - 1 - 17 + 5, win->Height - 1 - 29 + 5)), "down:0 up:0 ");
    // The knob dragged to the far right reaches the last position.
    const int32_t y = win->Height - 1 - 7 + 3;
    Button(true, 198 + 5, y);
    Move(win->Width - 5, y);
    Button(false, win->Width - 5, y);
    const std::vector<Got> got = Take();
    ASSERT_FALSE(got.empty());
    // Without GACT_IMMEDIATE the press itself sends nothing, so the first message comes from the
    // move.
    EXPECT_EQ(got.front().cls, IDCMP_MOUSEMOVE);
    EXPECT_EQ(got.back().cls, IDCMP_GADGETUP);
    EXPECT_EQ(got.back().gadget, &horiz);
    EXPECT_EQ(pi.HorizPot, MAXPOT);
    // A press beside the knob steps a body back.
    Click(200, y);
    EXPECT_EQ(pi.HorizPot, MAXPOT - 0x4000);
    // The frame drawn again when the window loses the keyboard keeps the border's gadgets.
    int32_t l, t, w, h, k0, k1, k2, k3;
    GadgetBox(&horiz, win, &l, &t, &w, &h);
    PropKnob(&horiz, w, h, &k0, &k1, &k2, &k3);
    const int32_t knobX = l + k0, knobY = t + k1;      // the knob's shine edge
    const int knob = Pen(knobX, knobY);
    RefreshWindowFrame(win);
    EXPECT_EQ(Pen(knobX, knobY), knob);
    // Shows that the pixel compared above really belonged to the knob, since two equal readings of
    // empty border would also match.
    EXPECT_EQ(knob, screen->Pens[SHINEPEN]);
    // These gadgets are locals, while the window stays open until TearDown, so they must be
    // unlinked before the test returns.
    RemoveGList(win, &bold, 3);
}

// Every allocation failed in turn: the chain stops with a null, and what was made is freed.
TEST_F(Toolkit, AllocationFailureStopsTheChain)
{
    // A null from any step is handed to the next, so the last result alone tells whether the whole
    // chain was made. The copied text adds an allocation beyond the gadgets themselves.
    auto chain = [this](Gadget **list) {
        Gadget *g = CreateContext(list);
        NewGadget ng{20, 30, 80, 14, "_Text", nullptr, 0, 0, vi, nullptr};
        g = CreateGadget(STRING_KIND, g, &ng, {{GTST_MaxChars, 200}, {TAG_DONE, 0}});
        g = CreateGadget(BUTTON_KIND, g, &ng, {{TAG_DONE, 0}});
        return CreateGadget(TEXT_KIND, g, &ng, {{GTTX_Text, uintptr_t("kopie")}, {GTTX_CopyText, 1}, {TAG_DONE, 0}});
    };
    Gadget *list = nullptr;
    const uint64_t before = AllocationsMade();
    ASSERT_NE(chain(&list), nullptr);
    // The undisturbed first run measures how many allocations there are, so the loop adapts when
    // the toolkit's count changes.
    const long needed = long(AllocationsMade() - before);
    FreeGadgets(list);
    EXPECT_GE(needed, 5);
    for (long nth = 1; nth <= needed; nth++) {
        // Cleared on every round, so that a failure in CreateContext cannot leave the previous
        // round's freed chain to be freed again.
        list = nullptr;
        SetAllocFailure(nth);
        EXPECT_EQ(chain(&list), nullptr) << nth;
        // Failure is switched off before the clean-up so that it cannot reach into the next round.
        SetAllocFailure(0);
        FreeGadgets(list);
    }
}

// A gadget of the program's own in a toolkit chain is left to the program.
TEST_F(Toolkit, FreeingTheChainLeavesTheProgramsOwnGadgets)
{
    Gadget own{};
    own.GadgetType = GTYP_BOOLGADGET;
    // Linked in by hand and made the tail, so that the next toolkit gadget follows it and the
    // chain has both kinds.
    last->NextGadget = &own;
    last = &own;
    ASSERT_NE(Make(BUTTON_KIND, 20, 30, 80, 14, "_OK", {}), nullptr);
    EXPECT_EQ(own.NextGadget, last);
    FreeGadgets(glist);
    // Keeps TearDown from freeing the same chain a second time.
    glist = nullptr;
    EXPECT_EQ(own.GadgetType, GTYP_BOOLGADGET);
}

// Runs without the fixture, since refusal needs no screen; the ninth initialiser of ng, null here,
// is where Make passes the visual information.
TEST(ToolkitKinds, CreationRefusesWhatCannotBeMade)
{
    Gadget context{};
    NewGadget ng{0, 0, 10, 10, nullptr, nullptr, 0, 0, nullptr, nullptr};
    EXPECT_EQ(CreateGadget(BUTTON_KIND, &context, &ng, {{TAG_DONE, 0}}), nullptr) << "no visual information";
    EXPECT_EQ(CreateGadget(BUTTON_KIND, nullptr, &ng, {{TAG_DONE, 0}}), nullptr) << "no previous gadget";
}

}  // namespace
