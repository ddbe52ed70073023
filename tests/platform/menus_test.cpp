/*
 * Drives the menus from end to end on a headless host: a strip is built from a table, laid out and
 * attached to a window, mouse and key events are queued, and the messages reaching the window's
 * port are compared with the expected menu numbers. Queued events take effect when PumpIntuition
 * runs, so tests queue a gesture, pump, and then read the port or the screen. The strip, window
 * and screen are shared by the fixture's methods; the strip must be off the window before it is
 * freed, and a test that closes the window must clear the pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/utility.h"
#include "tests/platform/menus_points.h"

namespace {

// Turns a small number into user data for a menu record. The pointer is compared and never
// followed.
void *Code(uintptr_t c) { return reinterpret_cast<void *>(c); }

// Two menus: plain items, a bar, a disabled item, a sub-menu and a radio group of checks
// with a toggle beside it; the third menu is disabled as a whole.
const NewMenu kStrip[] = {
    {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
    {NM_ITEM, "New", "N", 0, 0, Code(1)},
    {NM_ITEM, "Open...", "O", 0, 0, Code(2)},
    {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_ITEM, "Merge", nullptr, NM_ITEMDISABLED, 0, Code(3)},
    {NM_ITEM, "Import", nullptr, 0, 0, nullptr},
    {NM_SUB, "Text", nullptr, 0, 0, Code(4)},
    {NM_SUB, "Picture", "Shift+F1", NM_COMMANDSTRING, 0, Code(5)},
    {NM_ITEM, "Quit", "Q", 0, 0, Code(6)},
    {NM_TITLE, "Style", nullptr, 0, 0, nullptr},
    {NM_ITEM, "Left", "[", CHECKIT | CHECKED, 0b110, Code(7)},
    {NM_ITEM, "Centre", nullptr, CHECKIT, 0b101, Code(8)},
    {NM_ITEM, "Right", nullptr, CHECKIT, 0b011, Code(9)},
    {NM_ITEM, "Hyphenate", "h", CHECKIT | MENUTOGGLE, 0, Code(10)},
    {NM_TITLE, "Off", nullptr, NM_MENUDISABLED, 0, nullptr},
    {NM_ITEM, "Nothing", nullptr, 0, 0, Code(11)},
    {NM_END, nullptr, nullptr, 0, 0, nullptr},
};

// Each test gets its own screen, window and strip, so ticks and disabled items changed by one test
// don't reach the next.
struct Menus : ::testing::Test {
    Screen *screen = nullptr;
    Window *window = nullptr;
    VisualInfo *vi = nullptr;
    Menu *strip = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        HostEvent e;
        // The host's queue outlives a test, so events left over from an earlier one are thrown
        // away before the new screen exists.
        while (HostTakeEvent(&e)) {}
        NewScreen ns{};
        ns.Width = 640;
        ns.Height = 256;
        ns.Depth = 3;
        ns.DefaultTitle = "Menu screen";
        screen = OpenScreen(&ns, nullptr);
        ASSERT_NE(screen, nullptr);
        // SetUp's window hears picks and help but not MENUVERIFY; tests that need the question
        // close it and call Open again.
        Open(IDCMP_MENUPICK | IDCMP_MENUHELP);
        vi = GetVisualInfo(screen);
        strip = CreateMenus(kStrip, nullptr);
        ASSERT_NE(strip, nullptr);
        // Layout comes after creation and before attaching, because it fills in the positions that
        // drawing and the pointer helpers rely on.
        ASSERT_TRUE(LayoutMenus(strip, vi, nullptr));
        ASSERT_TRUE(SetMenuStrip(window, strip));
    }
    void TearDown() override
    {
        // Tests may have closed the window themselves and set it to null. Otherwise the strip is
        // taken off first, so that the window no longer refers to records freed just below.
        if (window) {
            ClearMenuStrip(window);
            CloseWindow(window);
        }
        FreeMenus(strip);
        FreeVisualInfo(vi);
        // The screen goes last, once the window and the visual info that belong to it are gone.
        EXPECT_TRUE(CloseScreen(screen));
    }
    // Overwrites the window pointer, so an earlier window has to be closed before calling this.
    void Open(uint32_t idcmp)
    {
        NewWindow nw{};
        nw.LeftEdge = 20;
        nw.TopEdge = 30;
        nw.Width = 400;
        nw.Height = 180;
        nw.Flags = WFLG_ACTIVATE | WFLG_DRAGBAR;
        nw.IDCMPFlags = idcmp;
        nw.Title = "Doc";
        nw.Screen = screen;
        window = OpenWindow(&nw);
        ASSERT_NE(window, nullptr);
        // Handles the events that opening caused before a test queues its own.
        PumpIntuition();
    }
    void TitleAt(uint32_t m, int32_t *x, int32_t *y) { MenuTitlePoint(screen, strip, m, x, y); }
    void ItemAt(uint32_t number, int32_t *x, int32_t *y) { MenuItemPoint(screen, strip, number, x, y); }
    void Move(int32_t x, int32_t y) { QueueMenuMove(screen, x, y); }
    void Walk(uint32_t number, int32_t *x, int32_t *y) { WalkToMenuItem(screen, strip, number, x, y); }
    // Right button down on the title, over to the item (through its item for a sub-item),
    // left clicks on each of extra on the way, and let go over the item.
    void Pick(uint32_t number, const std::vector<uint32_t> &extra = {})
    {
        int32_t x, y;
        TitleAt(MENUNUM(number), &x, &y);
        // Button 3 is the right one and button 1 the left. The right one stays down until the
        // release at the end, which makes the whole sequence a single gesture.
        HostQueueButton(screen->host, 3, true, x, y);
        for (uint32_t e : extra) {
            Walk(e, &x, &y);
            HostQueueButton(screen->host, 1, true, x, y);
            HostQueueButton(screen->host, 1, false, x, y);
        }
        // A number without an item stands for the title itself, so the pointer goes back there;
        // walking on would need an item that doesn't exist.
        if (ITEMNUM(number) != NOITEM) Walk(number, &x, &y);
        else TitleAt(MENUNUM(number), &x, &y);
        HostQueueButton(screen->host, 3, false, x, y);
        PumpIntuition();
    }
    // The MENUPICK codes that reached the window.
    std::vector<uint16_t> Picks()
    {
        // Pumps first, so events queued after Pick are included, then empties the port. Messages
        // of other classes are dropped but still answered.
        PumpIntuition();
        std::vector<uint16_t> got;
        while (Message *m = GetMsg(window->UserPort)) {
            auto *im = reinterpret_cast<IntuiMessage *>(m);
            // The code is copied out before the reply, since the message goes back to its sender
            // then and must not be read afterwards.
            if (im->Class == IDCMP_MENUPICK) got.push_back(im->Code);
            ReplyMsg(m);
        }
        return got;
    }
    // Returns a copy of the screen's bitmap, so a snapshot taken before the menus open stays as it
    // was while they draw.
    std::vector<uint8_t> Pixels()
    {
        const BitMap *bm = screen->BitMap;
        return {bm->planes[0], bm->planes[0] + size_t(bm->bytesPerRow) * bm->rows};
    }
};

TEST(MenuTables, MalformedTablesAndShortMemoryBuildNothing)
{
    // An item needs a title before it and a sub-item needs an item, so both tables break the
    // nesting at their first possible place.
    const NewMenu itemFirst[] = {{NM_ITEM, "A", nullptr, 0, 0, nullptr}, {NM_END, nullptr, nullptr, 0, 0, nullptr}};
    const NewMenu subFirst[] = {{NM_TITLE, "T", nullptr, 0, 0, nullptr},
                                {NM_SUB, "A", nullptr, 0, 0, nullptr},
                                {NM_END, nullptr, nullptr, 0, 0, nullptr}};
    EXPECT_EQ(CreateMenus(itemFirst, nullptr), nullptr);
    EXPECT_EQ(CreateMenus(subFirst, nullptr), nullptr);
    EXPECT_EQ(CreateMenus(nullptr, nullptr), nullptr);
    // Every allocation failed in turn: nothing is left behind (the sanitizer counts).
    int records = 0;
    // Counts the entries before NM_END, 16 in this table. The loop below expects failure for every
    // position from 1 to 16, which holds as long as building takes at least one allocation per
    // entry.
    for (const NewMenu *e = kStrip; e->nm_Type != NM_END; e++) records++;
    for (int nth = 1; nth <= records; nth++) {
        SetAllocFailure(nth);
        EXPECT_EQ(CreateMenus(kStrip, nullptr), nullptr) << nth;
        // Switches the failure off again, so that neither the test framework's work nor the next
        // round starts with it armed.
        SetAllocFailure(0);
    }
    Menu *strip = CreateMenus(kStrip, nullptr);
    ASSERT_NE(strip, nullptr);
    // Without visual info there is nothing to measure against, so layout reports failure; the
    // strip remains valid for the lookups that follow.
    EXPECT_FALSE(LayoutMenus(strip, nullptr, nullptr));
    // The numbers name menus, items and sub-items; past the strip there is nothing.
    EXPECT_EQ(GTMENUITEM_USERDATA(ItemAddress(strip, FULLMENUNUM(0, 4, 1))), Code(5));
    // Positions count from 0 and the bar takes one too: New 0, Open 1, bar 2, Merge 3, Import 4,
    // Quit 5. Menu 1, item 2 is therefore "Right", with user data 9.
    EXPECT_EQ(GTMENUITEM_USERDATA(ItemAddress(strip, FULLMENUNUM(1, 2, NOSUB))), Code(9));
    EXPECT_EQ(ItemAddress(strip, FULLMENUNUM(0, 2, NOSUB))->Label, nullptr);   // the bar
    EXPECT_EQ(ItemAddress(strip, FULLMENUNUM(0, NOITEM, NOSUB)), nullptr);
    // Item 6 is one past Quit, and menu 4 in the next check is beyond the last menu, number 2.
    // Both must give null and not run off the list.
    EXPECT_EQ(ItemAddress(strip, FULLMENUNUM(0, 6, NOSUB)), nullptr);
    EXPECT_EQ(ItemAddress(strip, FULLMENUNUM(4, 0, NOSUB)), nullptr);
    EXPECT_EQ(ItemAddress(strip, MENUNULL), nullptr);
    // A single letter in the table becomes a command key with COMMSEQ set, while NM_COMMANDSTRING
    // text is kept in KeyText for display.
    EXPECT_TRUE(ItemAddress(strip, FULLMENUNUM(0, 1, NOSUB))->Flags & COMMSEQ);
    EXPECT_STREQ(ItemAddress(strip, FULLMENUNUM(0, 4, 1))->KeyText, "Shift+F1");
    FreeMenus(strip);
}

TEST_F(Menus, LayoutKeepsEveryBoxOnTheScreen)
{
    int32_t lastRight = 0;
    for (Menu *m = strip; m; m = m->NextMenu) {
        // Titles may touch but not overlap: each one starts at or after the right edge of the one
        // before.
        EXPECT_GE(m->LeftEdge, lastRight) << m->MenuName;
        lastRight = m->LeftEdge + m->Width;
        for (MenuItem *i = m->FirstItem; i; i = i->NextItem) {
            // Positions are nested: an item's LeftEdge counts from its menu and a sub-item's from
            // its item, so the screen position is the sum along the path.
            EXPECT_GE(m->LeftEdge + i->LeftEdge, 0);
            EXPECT_LE(m->LeftEdge + i->LeftEdge + i->Width, screen->Width);
            for (MenuItem *s = i->SubItem; s; s = s->NextItem)
                EXPECT_LE(m->LeftEdge + i->LeftEdge + s->LeftEdge + s->Width, screen->Width);
        }
    }
}

TEST_F(Menus, TheRightButtonPicksWhatItIsLetGoOver)
{
    struct Case {
        uint32_t number;
        uint16_t want;
        const char *what;
    };
    // Letting go over something that can't be picked still sends a message, with MENUNULL as its
    // code. The numbers are narrowed to 16 bits because that is the width of a message's code.
    const Case cases[] = {
        {FULLMENUNUM(0, 0, NOSUB), uint16_t(FULLMENUNUM(0, 0, NOSUB)), "a plain item"},
        {FULLMENUNUM(0, 5, NOSUB), uint16_t(FULLMENUNUM(0, 5, NOSUB)), "the last item"},
        {FULLMENUNUM(0, 4, 1), uint16_t(FULLMENUNUM(0, 4, 1)), "a sub-item"},
        {FULLMENUNUM(1, 2, NOSUB), uint16_t(FULLMENUNUM(1, 2, NOSUB)), "an item of the second menu"},
        {FULLMENUNUM(0, 3, NOSUB), MENUNULL, "a disabled item"},
        {FULLMENUNUM(0, 4, NOSUB), MENUNULL, "an item that opens sub-items"},
        {FULLMENUNUM(0, 2, NOSUB), MENUNULL, "the bar"},
        {FULLMENUNUM(0, NOITEM, NOSUB), MENUNULL, "the title"},
        {FULLMENUNUM(2, 0, NOSUB), MENUNULL, "an item of a disabled menu"},
    };
    // Taken once for all rows, so a row that leaves pixels behind also fails the rows after it.
    const std::vector<uint8_t> before = Pixels();
    for (const Case &c : cases) {
        Pick(c.number);
        const std::vector<uint16_t> got = Picks();
        // Stops the test unless there is exactly one message, since got[0] is read next.
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0], c.want) << c.what;
        EXPECT_FALSE(MenusShown(screen)) << c.what;
        EXPECT_TRUE(Pixels() == before) << c.what << ": the screen is as it was";
    }
}

TEST_F(Menus, OpenMenusAreDrawnOverTheBar)
{
    const std::vector<uint8_t> before = Pixels();
    int32_t x, y;
    TitleAt(0, &x, &y);
    HostQueueButton(screen->host, 3, true, x, y);
    PumpIntuition();
    EXPECT_TRUE(MenusShown(screen));
    EXPECT_FALSE(Pixels() == before);
    // The highlighted title is in the detail pen, the drop-down below it in the block pen.
    ShowScreen(screen);
    // The pen is read from the frame that ShowScreen has just brought up to date, one pixel inside
    // the title's left edge.
    EXPECT_EQ(HostFramePen(screen->host, strip->LeftEdge + 1, 1), screen->Pens[BARDETAILPEN]);
    MenuItem *first = strip->FirstItem;
    EXPECT_EQ(HostFramePen(screen->host, strip->LeftEdge + first->Width - 2, screen->BarHeight + first->TopEdge + 1),
              screen->Pens[BARBLOCKPEN]);
    // Released below the drop-down, so nothing is picked, yet the window is told with MENUNULL
    // that the menus were used.
    HostQueueButton(screen->host, 3, false, x, 200);
    EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL});
}

TEST_F(Menus, MenusShutWhenTheirStripOrWindowGoes)
{
    const std::vector<uint8_t> before = Pixels();
    int32_t x, y;
    // The first round ends with the strip attached again, so the second can open the same menu and
    // close the window under it.
    for (int step = 0; step < 2; step++) {
        TitleAt(0, &x, &y);
        HostQueueButton(screen->host, 3, true, x, y);
        PumpIntuition();
        ASSERT_TRUE(MenusShown(screen));
        if (step == 0) {
            // The strip taken off (its records may be freed next): shut, the screen as it was.
            ClearMenuStrip(window);
            EXPECT_FALSE(MenusShown(screen));
            EXPECT_TRUE(Pixels() == before);
            // The menus are already shut, so this late release must not produce a pick, not even
            // MENUNULL.
            HostQueueButton(screen->host, 3, false, x, y);
            EXPECT_TRUE(Picks().empty());
            ASSERT_TRUE(SetMenuStrip(window, strip));
        } else {
            // The window closed: the bar shows the screen's title again, and no one hears of it.
            CloseWindow(window);
            // Keeps TearDown from closing the window a second time. The strip is still allocated,
            // so its LeftEdge can be read below.
            window = nullptr;
            HostQueueButton(screen->host, 3, false, x, y);
            PumpIntuition();
            EXPECT_FALSE(MenusShown(screen));
            ShowScreen(screen);
            EXPECT_EQ(HostFramePen(screen->host, strip->LeftEdge + 1, 1), screen->Pens[BARBLOCKPEN]);
        }
    }
}

TEST_F(Menus, ChecksFollowTheirGroupsAndToggles)
{
    // Looks the item up in the second menu on each call, so it reports the flags as the last pick
    // left them.
    auto checked = [&](int item) { return (ItemAddress(strip, FULLMENUNUM(1, uint32_t(item), NOSUB))->Flags & CHECKED) != 0; };
    struct Step {
        int item;
        bool left, centre, right, hyphenate;
    };
    // Each row starts from the state the row before left, beginning with Left ticked. The masks in
    // kStrip name the items to untick by bit: Centre has 0b101, which clears items 0 and 2, while
    // Hyphenate has 0 and clears none.
    const Step steps[] = {
        {1, false, true, false, false},   // centre excludes left
        {1, false, true, false, false},   // picked again: a radio item stays ticked
        {2, false, false, true, false},
        {3, false, false, true, true},    // the toggle is in no group
        {3, false, false, true, false},   // and clears when picked again
        {0, true, false, false, false},
    };
    for (const Step &s : steps) {
        Pick(FULLMENUNUM(1, uint32_t(s.item), NOSUB));
        // Empties the port; the codes don't matter here, just the ticks.
        Picks();
        EXPECT_EQ(checked(0), s.left) << s.item;
        EXPECT_EQ(checked(1), s.centre) << s.item;
        EXPECT_EQ(checked(2), s.right) << s.item;
        EXPECT_EQ(checked(3), s.hyphenate) << s.item;
    }
}

TEST_F(Menus, TheLeftButtonPicksSeveralChainedByNextSelect)
{
    const uint32_t a = FULLMENUNUM(0, 0, NOSUB), b = FULLMENUNUM(0, 4, 0), c = FULLMENUNUM(1, 3, NOSUB);
    // a twice: chained once.
    Pick(c, {a, b, a});
    // One message stands for the whole gesture. Its code is the first item picked, and each item's
    // NextSelect leads to the next until MENUNULL.
    const std::vector<uint16_t> got = Picks();
    ASSERT_EQ(got.size(), 1u);
    std::vector<uint32_t> chain;
    // The limit of 10 ends the loop should the chain run in a circle, which picking an item twice
    // could cause.
    for (uint16_t n = got[0]; n != MENUNULL && chain.size() < 10; n = ItemAddress(strip, n)->NextSelect)
        chain.push_back(n);
    EXPECT_EQ(chain, (std::vector<uint32_t>{a, b, c}));
}

TEST_F(Menus, DisabledPartsCannotBePickedUntilEnabled)
{
    const uint32_t quit = FULLMENUNUM(0, 5, NOSUB);
    OffMenu(window, quit);
    Pick(quit);
    EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL});
    // The item is enabled again before its menu is disabled, so the second MENUNULL is owed to the
    // menu alone.
    OnMenu(window, quit);
    OffMenu(window, FULLMENUNUM(0, NOITEM, NOSUB));   // the whole menu
    Pick(quit);
    EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL});
    OnMenu(window, FULLMENUNUM(0, NOITEM, NOSUB));
    Pick(quit);
    EXPECT_EQ(Picks(), std::vector<uint16_t>{uint16_t(quit)});
}

TEST_F(Menus, HelpOnAnOpenMenuNamesWhatIsHighlighted)
{
    struct Case {
        uint32_t over;
        uint16_t want;
    };
    const Case cases[] = {
        {FULLMENUNUM(0, 1, NOSUB), uint16_t(FULLMENUNUM(0, 1, NOSUB))},
        {FULLMENUNUM(0, 4, 1), uint16_t(FULLMENUNUM(0, 4, 1))},
        {FULLMENUNUM(0, 3, NOSUB), uint16_t(FULLMENUNUM(0, 3, NOSUB))},   // disabled items have help too
        {FULLMENUNUM(1, NOITEM, NOSUB), uint16_t(FULLMENUNUM(1, NOITEM, NOSUB))},
    };
    // Rows share one window, so each must leave the menus shut and the port empty for the next.
    for (const Case &c : cases) {
        int32_t x, y;
        TitleAt(MENUNUM(c.over), &x, &y);
        HostQueueButton(screen->host, 3, true, x, y);
        // For a title alone no move is needed, as the button went down right on it.
        if (ITEMNUM(c.over) != NOITEM) Walk(c.over, &x, &y);
        HostEvent help{};
        help.kind = HOST_RAWKEY;
        help.screen = screen->host;
        help.code = RAWKEY_HELP;
        HostQueueEvent(help);
        HostQueueButton(screen->host, 3, false, x, y);   // after the menus shut: no pick
        PumpIntuition();
        // Keeps the class next to the code, so a stray pick from the late release would show up as
        // a second entry.
        std::vector<std::pair<uint32_t, uint16_t>> got;
        while (Message *m = GetMsg(window->UserPort)) {
            auto *im = reinterpret_cast<IntuiMessage *>(m);
            if (im->Class == IDCMP_MENUPICK || im->Class == IDCMP_MENUHELP) got.push_back({im->Class, im->Code});
            ReplyMsg(m);
        }
        ASSERT_EQ(got.size(), 1u) << std::hex << c.over;
        EXPECT_EQ(got[0].first, IDCMP_MENUHELP);
        EXPECT_EQ(got[0].second, c.want) << std::hex << c.over;
        EXPECT_FALSE(MenusShown(screen));
    }
}

TEST_F(Menus, TheRightAmigaKeyPicksByCommandLetter)
{
    // Raw keys as the host gives them, with the character each key types unshifted.
    const struct { uint16_t raw; uint8_t unshifted; } keys[] = {{0x10, 'q'}, {0x25, 'h'}, {0x31, 'z'}};
    for (const auto &k : keys) {
        HostEvent e{};
        e.kind = HOST_RAWKEY;
        e.screen = screen->host;
        e.code = k.raw;
        e.qualifier = IEQUALIFIER_RCOMMAND;
        e.unshifted = k.unshifted;
        HostQueueEvent(e);
        // The release of the same key follows its press and must not pick a second time: three
        // presses and three releases give two picks.
        e.code |= IECODE_UP_PREFIX;
        HostQueueEvent(e);
    }
    // Q is Quit, h (folded) the toggle, which the key ticks too; Z is no one's.
    EXPECT_EQ(Picks(), (std::vector<uint16_t>{uint16_t(FULLMENUNUM(0, 5, NOSUB)), uint16_t(FULLMENUNUM(1, 3, NOSUB))}));
    EXPECT_TRUE(ItemAddress(strip, FULLMENUNUM(1, 3, NOSUB))->Flags & CHECKED);
}

TEST_F(Menus, AWindowAskedFirstMayKeepTheMenusShut)
{
    // The strip is moved to a new window that also asks for MENUVERIFY; it is detached first
    // because the old window is about to go.
    ClearMenuStrip(window);
    CloseWindow(window);
    Open(IDCMP_MENUPICK | IDCMP_MENUVERIFY);
    ASSERT_TRUE(SetMenuStrip(window, strip));
    for (uint16_t answer : {MENUCANCEL, MENUHOT}) {
        // The press, the moves and the release are all pumped before the answer is given, so the
        // gesture has to wait for the reply and be played on afterwards.
        Pick(FULLMENUNUM(0, 0, NOSUB));
        // Taken straight from the port, because Picks would reply to the question without an
        // answer in it.
        auto *verify = reinterpret_cast<IntuiMessage *>(GetMsg(window->UserPort));
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify->Class, IDCMP_MENUVERIFY);
        EXPECT_FALSE(MenusShown(screen)) << "nothing opens before the answer";
        // The answer travels in the message's own Code field and must be written before the reply
        // hands the message back.
        verify->Code = answer;
        ReplyMsg(&verify->ExecMessage);
        const std::vector<uint16_t> got = Picks();
        // MENUCANCEL drops the gesture without even a MENUNULL, while MENUHOT lets it finish and
        // deliver its pick.
        if (answer == MENUCANCEL) EXPECT_TRUE(got.empty());
        else EXPECT_EQ(got, std::vector<uint16_t>{uint16_t(FULLMENUNUM(0, 0, NOSUB))});
    }
}

TEST_F(Menus, AWindowClosedBeforeItAnsweredOpensNothing)
{
    ClearMenuStrip(window);
    CloseWindow(window);
    Open(IDCMP_MENUPICK | IDCMP_MENUVERIFY);
    ASSERT_TRUE(SetMenuStrip(window, strip));
    int32_t x, y;
    TitleAt(0, &x, &y);
    HostQueueButton(screen->host, 3, true, x, y);
    PumpIntuition();
    // The message is held across CloseWindow and replied to later, so it has to stay valid after
    // its window is gone.
    Message *verify = GetMsg(window->UserPort);    // the question, unanswered until the window is gone
    ASSERT_NE(verify, nullptr);
    ClearMenuStrip(window);
    CloseWindow(window);
    window = nullptr;
    ReplyMsg(verify);
    // Plays on with the button held and then let go, to show that the late answer opens nothing
    // for the closed window, even when more input arrives.
    QueueMenuMove(screen, x, y + 20);
    HostQueueButton(screen->host, 3, false, x, y + 20);
    PumpIntuition();
    EXPECT_FALSE(MenusShown(screen));
}

}  // namespace
