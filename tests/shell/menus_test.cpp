/*
 * Tests the menu strips of a document window and of the main window: their labels and commands,
 * the tick marks, the macro and recent-document entries, and the way from a mouse pick to a
 * command record. Mouse tests queue button and pointer events on the host; Gather then pumps them
 * into window messages and reads the codes that GatherWindowMessages left in the global commands
 * table. The marks are tested by writing into the document's styles and options and calling
 * RedrawMenus with a mask. A strip has to be taken off its window before it is freed or rebuilt.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gadtools.h"
#include "platform/host/host.h"
#include "platform/keymap.h"
#include "engine/commands.h"
#include "shell/config.h"
#include "shell/eventloop.h"
#include "shell/menus.h"
#include "shell/requesters.h"
#include "shell/startup.h"
#include "spelling/glue.h"
#include "spelling/speller.h"
#include "tests/platform/menus_points.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// Menu, item and sub-item are packed into one 16-bit number, hence the cast.
uint32_t CodeAt(Menu *strip, uint32_t number) { return MenuPickCommand(strip, uint16_t(number), nullptr); }

// Gives null for a number with no item behind it, which EXPECT_STREQ reports as a mismatch instead
// of crashing.
const char *LabelAt(Menu *strip, uint32_t number)
{
    MenuItem *item = ItemAddress(strip, number);
    return item ? item->Label : nullptr;
}

// A number with no item behind it counts as not ticked.
bool Ticked(Menu *strip, uint32_t number)
{
    MenuItem *item = ItemAddress(strip, number);
    return item && (item->Flags & CHECKED);
}

// Adds one for each menu's title and one for each item and sub-item that has a label. A menu with
// two labelled items, one of them with three labelled sub-items, counts 1 + 2 + 3 = 6.
int Labels(Menu *strip)
{
    int n = 0;
    for (Menu *m = strip; m; m = m->NextMenu) {
        n++;
        for (MenuItem *i = m->FirstItem; i; i = i->NextItem) {
            n += i->Label != nullptr;
            for (MenuItem *s = i->SubItem; s; s = s->NextItem) n += s->Label != nullptr;
        }
    }
    return n;
}

struct DocumentMenus : DocWindowTest {
    // Points at the document's own strip and is not freed here. It goes stale when a test rebuilds
    // the document's menu.
    Menu *strip = nullptr;
    LoopState loop;

    void SetUp() override
    {
        // The system's version as start-up reads it: the strips are built as the program builds them.
        KickStart = SysBase->lib_Version;
        DocWindowTest::SetUp();
        strip = doc->win.menuStrip;
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use strip
        // without checking it.
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(WindowMenuStrip(doc->win.window), strip);
    }
    // These helpers work on the member strip, whichever strip it points to at the time; the
    // snapshot test makes use of that for the main window.
    void TitleAt(uint32_t m, int32_t *x, int32_t *y) { MenuTitlePoint(::Screen, strip, m, x, y); }
    void ItemAt(uint32_t number, int32_t *x, int32_t *y) { MenuItemPoint(::Screen, strip, number, x, y); }
    void Move(int32_t x, int32_t y) { QueueMenuMove(::Screen, x, y); }
    void Walk(uint32_t number, int32_t *x, int32_t *y) { WalkToMenuItem(::Screen, strip, number, x, y); }
    // The menu opened on the title of the first number, the others clicked with the left
    // button, the right let go over the last; the loop gathers what the window got. Returns
    // the records' codes.
    std::vector<uint32_t> Pick(const std::vector<uint32_t> &numbers)
    {
        int32_t x, y;
        // Only the menu part of the first number counts here; the pointer walks to the item
        // afterwards.
        TitleAt(MENUNUM(numbers[0]), &x, &y);
        HostQueueButton(::Screen->host, 3, true, x, y);
        // Stops one short of the end, since the last item is chosen by letting the right button
        // go. With a single number no left click happens at all.
        for (size_t i = 0; i + 1 < numbers.size(); i++) {
            Walk(numbers[i], &x, &y);
            HostQueueButton(::Screen->host, 1, true, x, y);
            HostQueueButton(::Screen->host, 1, false, x, y);
        }
        Walk(numbers.back(), &x, &y);
        HostQueueButton(::Screen->host, 3, false, x, y);
        return Gather();
    }
    // Pumps and gathers three times and joins the codes in the order they came. Records of other
    // classes, such as those from opening the window, are passed over.
    std::vector<uint32_t> Gather()
    {
        std::vector<uint32_t> codes;
        for (int round = 0; round < 3; round++) {
            PumpIntuition();
            const int n = GatherWindowMessages(loop, 0);
            for (int i = 0; i < n; i++)
                if (commands[i].Class == IDCMP_MENUPICK) codes.push_back(commands[i].Command);
        }
        return codes;
    }
};

TEST_F(DocumentMenus, TheStripsCarryEveryLabelAndTheirCommands)
{
    EXPECT_EQ(Labels(strip), 240);
    // InitMainMenu needs the visual info of the screen, and it is released only after the strip
    // built with it.
    VisualInfo *vi = GetVisualInfo(::Screen);
    ASSERT_EQ(InitMainMenu(vi), 1);
    EXPECT_EQ(Labels(Menus), 19);
    EXPECT_EQ(CodeAt(Menus, FULLMENUNUM(0, 2, 8)), 4080u);
    EXPECT_EQ(CodeAt(Menus, FULLMENUNUM(0, 11, NOSUB)), 4098u);
    FreeMainMenu();
    FreeVisualInfo(vi);
    EXPECT_EQ(Menus, nullptr);
    struct Case {
        uint32_t number, code;
    };
    // Positions count from 0, and NOSUB marks an item chosen directly: FULLMENUNUM(0, 9, 8) is the
    // ninth sub-item of the tenth item in the first menu.
    const Case cases[] = {
        {FULLMENUNUM(0, 0, NOSUB), 4001},  {FULLMENUNUM(0, 9, 8), 4081},    {FULLMENUNUM(0, 11, 4), 4047},
        {FULLMENUNUM(0, 19, NOSUB), 4095}, {FULLMENUNUM(0, 22, NOSUB), 4098}, {FULLMENUNUM(1, 9, 2), 4122},
        {FULLMENUNUM(1, 10, 2), 1051},     {FULLMENUNUM(1, 14, 1), 4342},   {FULLMENUNUM(2, 9, NOSUB), 4230},
        {FULLMENUNUM(3, 3, 6), 4385},      {FULLMENUNUM(3, 9, 3), 4327},    {FULLMENUNUM(4, 10, NOSUB), 4930},
        {FULLMENUNUM(5, 2, 2), 4413},      {FULLMENUNUM(5, 15, 4), 4445},   {FULLMENUNUM(5, 17, NOSUB), 4460},
        {FULLMENUNUM(6, 5, 3), 4563},      {FULLMENUNUM(6, 8, 9), 4529},    {FULLMENUNUM(6, 12, NOSUB), 4532},
        {FULLMENUNUM(7, 4, 0), 4610},      {FULLMENUNUM(7, 7, 9), 4649},    {FULLMENUNUM(8, 2, NOSUB), 4702},
        {FULLMENUNUM(3, 4, NOITEM), 0},
    };
    for (const Case &c : cases) EXPECT_EQ(CodeAt(strip, c.number), c.code) << std::hex << c.number;
    EXPECT_STREQ(LabelAt(strip, FULLMENUNUM(3, 3, 0)), GS(1203));
    EXPECT_STREQ(LabelAt(strip, FULLMENUNUM(8, 0, NOSUB)), GS(1652));
}

TEST_F(DocumentMenus, OlderSystemsShowNoKeyTexts)
{
    const uint16_t kick = KickStart;
    // FreeDocMenu below frees the strip, so the window must let go of it first.
    ClearMenuStrip(doc->win.window);
    // One version on each side of 39, the first that shows key texts such as Shift+F4.
    for (uint16_t system : {37, 40}) {
        KickStart = system;
        FreeDocMenu(doc);
        ASSERT_EQ(InitDocMenu(doc), 1);
        // Looked up through the document, because the strip noted in SetUp was freed by
        // FreeDocMenu.
        MenuItem *saveAs = ItemAddress(doc->win.menuStrip, FULLMENUNUM(0, 5, NOSUB));
        MenuItem *save = ItemAddress(doc->win.menuStrip, FULLMENUNUM(0, 4, NOSUB));
        if (system < 39) EXPECT_EQ(saveAs->KeyText, nullptr);
        else EXPECT_STREQ(saveAs->KeyText, "Shift+F4");
        EXPECT_EQ(save->Command, 'S') << "letters stay";
    }
    KickStart = kick;
    // Attaches the strip built last, so that window and document name the same one again.
    SetMenuStrip(doc->win.window, doc->win.menuStrip);
}

TEST_F(DocumentMenus, PicksThroughTheMouseBecomeCommandRecords)
{
    struct Case {
        std::vector<uint32_t> picks;
        std::vector<uint32_t> codes;
        const char *what;
    };
    // In the last case the first two items are clicked with the left button while the right one is
    // held, and the third is taken by letting it go. One pick thus crosses from menu 0 to menu 5,
    // and its codes must arrive in the order of picking.
    const Case cases[] = {
        {{FULLMENUNUM(0, 4, NOSUB)}, {4013}, "an item"},
        {{FULLMENUNUM(0, 8, 1)}, {4009}, "a sub-item"},
        {{FULLMENUNUM(1, 0, NOSUB)}, {12003}, "a disabled item gives the no-command code"},
        {{FULLMENUNUM(2, 4, NOSUB)}, {12003}, "go to page has no dialog yet: ghosted"},
        {{FULLMENUNUM(3, 3, 1)}, {12003}, "nor has bold an operation yet"},
        {{FULLMENUNUM(0, 9, 8), FULLMENUNUM(0, 11, 2), FULLMENUNUM(5, 1, NOSUB)}, {4081, 4045, 4404}, "three at once"},
    };
    for (const Case &c : cases) EXPECT_EQ(Pick(c.picks), c.codes) << c.what;
}

TEST_F(DocumentMenus, AChainOfPicksStopsAtTheRecordTablesEnd)
{
    // Every enabled item with a command linked into one pick, more than one pass takes.
    std::vector<uint16_t> chain;
    // The bounds cover what a menu number can hold: sub-item 31 is the value that means none, and
    // it is replaced by NOSUB.
    for (uint32_t m = 0; m < 9; m++)
        for (uint32_t i = 0; i < 63; i++)
            for (uint32_t s = 0; s < 32; s++) {
                const uint32_t number = FULLMENUNUM(m, i, s == 31 ? NOSUB : s);
                MenuItem *item = ItemAddress(strip, number);
                // An item that opens a sub-menu is skipped when taken without a sub-item, since
                // only its sub-items can be picked.
                if (item && (s == 31 ? !item->SubItem : true) && CodeAt(strip, number)) chain.push_back(uint16_t(number));
            }
    // With a shorter chain the table would never fill and the limit below would not be tested.
    ASSERT_GT(chain.size(), size_t(COMMAND_QUEUE));
    // Links the items as a multiple pick does: each one names the next, and MENUNULL ends the
    // chain.
    for (size_t k = 0; k < chain.size(); k++)
        ItemAddress(strip, chain[k])->NextSelect = k + 1 < chain.size() ? chain[k + 1] : MENUNULL;
    Gather();   // what opening the window sent
    IntuiMessage msg{};
    msg.Class = IDCMP_MENUPICK;
    msg.Code = chain[0];
    msg.IDCMPWindow = doc->win.window;
    // The message is made by hand and lives on the stack, so it brings its own reply port.
    msg.ExecMessage.mn_ReplyPort = CreateMsgPort();
    PutMsg(doc->win.window->UserPort, &msg.ExecMessage);
    const int n = GatherWindowMessages(loop, 0);
    EXPECT_EQ(n, COMMAND_QUEUE - 1) << "the last slot stays for the end record";
    // The last record kept holds the pick of the same position in the chain, so the picks before
    // it were taken in order with none left out.
    EXPECT_EQ(commands[n - 1].Command, CodeAt(strip, chain[size_t(n - 1)]));
    // Takes the reply off the port before the port is deleted.
    GetMsg(msg.ExecMessage.mn_ReplyPort);
    DeleteMsgPort(msg.ExecMessage.mn_ReplyPort);
}

TEST_F(DocumentMenus, MarksFollowTheTextAtTheCursor)
{
    // The cases write straight into the run and the paragraph style at the cursor, so both must
    // exist.
    TextStyle *run = doc->locs[LOC_CURSOR].run;
    ParaStyle *para = doc->locs[LOC_CURSOR].para->style;
    ASSERT_TRUE(run && para);
    struct Case {
        int32_t mask;
        void (*set)(Document *, TextStyle *, ParaStyle *);
        std::vector<uint32_t> ticked, clear;
        const char *what;
    };
    // The cases run in order on one document and their changes pile up: the one with the
    // dictionary not started relies on hyphenation having been switched on by the case before. In
    // the first case, soft style 3 is bold 2 plus underline 1, so sub-items 1 and 3 are ticked and
    // plain, sub-item 0, is cleared.
    const Case cases[] = {
        {0x1, [](Document *, TextStyle *r, ParaStyle *) { r->softStyle = 2 | 1; },
         {FULLMENUNUM(3, 3, 1), FULLMENUNUM(3, 3, 3)}, {FULLMENUNUM(3, 3, 0), FULLMENUNUM(3, 3, 2)}, "bold underlined"},
        {0x1, [](Document *, TextStyle *r, ParaStyle *) { r->softStyle = 0; },
         {FULLMENUNUM(3, 3, 0)}, {FULLMENUNUM(3, 3, 1), FULLMENUNUM(3, 3, 3)}, "plain"},
        {0x2, [](Document *, TextStyle *r, ParaStyle *) { r->position = 1; },
         {FULLMENUNUM(3, 4, 0)}, {FULLMENUNUM(3, 4, 1)}, "superscript"},
        {0x4, [](Document *, TextStyle *r, ParaStyle *) { r->colour = 3; },
         {FULLMENUNUM(3, 5, 3)}, {FULLMENUNUM(3, 5, 0)}, "colour 3"},
        {0x8, [](Document *, TextStyle *, ParaStyle *p) { p->alignment = ALIGN_CENTRE; },
         {FULLMENUNUM(3, 7, 1)}, {FULLMENUNUM(3, 7, 0), FULLMENUNUM(3, 7, 2)}, "centred"},
        {0x8, [](Document *, TextStyle *, ParaStyle *p) { p->alignment = ALIGN_RIGHT; },
         {FULLMENUNUM(3, 7, 2)}, {FULLMENUNUM(3, 7, 1)}, "right"},
        {0x8, [](Document *, TextStyle *, ParaStyle *p) { p->alignment = ALIGN_JUSTIFY; },
         {FULLMENUNUM(3, 7, 3)}, {FULLMENUNUM(3, 7, 2)}, "justified"},
        {0x10, [](Document *, TextStyle *, ParaStyle *p) { p->spacing = 2, p->spaceBefore = 1, p->spaceAfter = 0; },
         {FULLMENUNUM(3, 8, 2), FULLMENUNUM(3, 8, 4)}, {FULLMENUNUM(3, 8, 0), FULLMENUNUM(3, 8, 5)}, "double"},
        {0x20, [](Document *, TextStyle *, ParaStyle *p) { p->fixedHeight = 1, p->leading = 300; },
         {FULLMENUNUM(3, 9, 1), FULLMENUNUM(3, 9, 3)}, {FULLMENUNUM(3, 9, 0)}, "fixed with leading"},
        {0x40, [](Document *d, TextStyle *, ParaStyle *) { d->viewOptions.showHeader = 0, d->footer.switchedOn = 1; },
         {FULLMENUNUM(5, 2, 2)}, {FULLMENUNUM(5, 0, 1)}, "footer on, header hidden"},
        {0x80, [](Document *d, TextStyle *, ParaStyle *) { d->hyphenation = 1, Prefs.speller.hyphenByDictionary = 0, language = 2; },
         {FULLMENUNUM(5, 14, NOSUB), FULLMENUNUM(5, 15, 4)}, {FULLMENUNUM(5, 15, 3), FULLMENUNUM(5, 15, 1)}, "hyphenating, English"},
        {0x80, [](Document *, TextStyle *, ParaStyle *) { Prefs.speller.hyphenByDictionary = 1, SpellerInit = 0; },
         {}, {FULLMENUNUM(5, 14, NOSUB)}, "hyphenation by a dictionary not started"},
        {0x400, [](Document *d, TextStyle *, ParaStyle *) { d->viewOptions.insertMode = 0; },
         {}, {FULLMENUNUM(6, 4, NOSUB)}, "overwriting"},
        {0x1000, [](Document *, TextStyle *, ParaStyle *) { Prefs.KeyboardLayout = 2; },
         {FULLMENUNUM(6, 5, 2)}, {FULLMENUNUM(6, 5, 0)}, "the amateur keyboard"},
        {0x2000, [](Document *d, TextStyle *, ParaStyle *) { d->framesInactive = 1; },
         {}, {FULLMENUNUM(6, 2, NOSUB)}, "objects inactive"},
    };
    for (const Case &c : cases) {
        c.set(doc, run, para);
        RedrawMenus(doc, c.mask);
        for (uint32_t n : c.ticked) EXPECT_TRUE(Ticked(strip, n)) << c.what << " " << std::hex << n;
        for (uint32_t n : c.clear) EXPECT_FALSE(Ticked(strip, n)) << c.what << " " << std::hex << n;
        EXPECT_EQ(WindowMenuStrip(doc->win.window), strip) << "the strip is back on its window";
    }
    // language is global and one case set it to 2, so it is put back for the tests that follow.
    language = 0;
    // A mask covers only its own marks.
    run->softStyle = 4;
    RedrawMenus(doc, 0x2);
    EXPECT_TRUE(Ticked(strip, FULLMENUNUM(3, 3, 0)));
}

TEST_F(DocumentMenus, TheToolbarsRefreshRenewsABusyTitle)
{
    Window *window = doc->win.window;
    ChangePointer(window, doc, GS(2003), 1, 1);
    // Ends the busy state without giving a title, so the old one remains on the window.
    ChangePointer(window, doc, nullptr, 0, 0);
    EXPECT_STREQ(window->Title, GS(2003)) << "the busy title stays until renewed";
    RedrawGadgets(doc, 0x40 | 0x80);   // scrollers and the page: no title
    EXPECT_STREQ(window->Title, GS(2003));
    for (int32_t mask : {0x2, 0x8, 0x10, 0x20}) {
        // The redraw of the round before renewed the title, so the busy one is set again;
        // otherwise a mask that does nothing would pass.
        SetWindowTitles(window, GS(2003), kTitleUnchanged);
        RedrawGadgets(doc, mask);
        EXPECT_STREQ(window->Title, DocWindowTitle(doc)) << mask;
    }
}

TEST_F(DocumentMenus, MacroItemsShowTheirFilesOrTheirSlots)
{
    // Slot k sits in item 4 + k / 10, sub-item k % 10: slot 39 is item 7, sub-item 9. An empty
    // slot shows text 1606 + k, so slot 24 at item 6, sub-item 4 shows text 1630. A filled one
    // shows only the file name after the last slash or colon.
    std::strcpy(Prefs.MacroPaths[0], "Work:Scripts/abc.rexx");
    std::strcpy(Prefs.MacroPaths[39], "Makra:xyz.rexx");
    SetMacroMenu();
    EXPECT_STREQ(LabelAt(strip, FULLMENUNUM(7, 4, 0)), "abc.rexx");
    EXPECT_STREQ(LabelAt(strip, FULLMENUNUM(7, 7, 9)), "xyz.rexx");
    EXPECT_STREQ(LabelAt(strip, FULLMENUNUM(7, 4, 1)), GS(1607));
    EXPECT_STREQ(LabelAt(strip, FULLMENUNUM(7, 6, 4)), GS(1630));
}

TEST_F(DocumentMenus, RecentDocumentsMoveToTheTopWithoutRepeating)
{
    // The newest document is kept in slot 1, as the check of RecentDocsName[1] below shows, so
    // clearing starts there and not at 0.
    for (int p = 1; p < RECENT_SLOTS; p++) RecentDocsPath[p][0] = RecentDocsName[p][0] = 0;
    // Builds a record with the drawer at its start and the name at RECENT_PATH_BYTES. The buffer
    // is static and reused, so each record has to be handed over before the next one is made.
    auto entry = [](const char *dir, const char *name) {
        static char record[RECENT_PATH_BYTES + 200];
        std::memset(record, 0, sizeof record);
        std::strcpy(record, dir);
        std::strcpy(record + RECENT_PATH_BYTES, name);
        return record;
    };
    auto names = [&] {
        std::vector<std::string> out;
        // A std::string cannot be made from null, so items 19 to 22 must exist and have a label;
        // an unused place shows an empty one.
        for (uint32_t i = 19; i < 23; i++) out.push_back(LabelAt(strip, FULLMENUNUM(0, i, NOSUB)));
        return out;
    };
    UpdateRecentDocsMenu(entry("Work:", "a.qve"));
    UpdateRecentDocsMenu(entry("Work:", "b.qve"));
    UpdateRecentDocsMenu(entry("Work:", "c.qve"));
    EXPECT_EQ(names(), (std::vector<std::string>{"c.qve", "b.qve", "a.qve", ""}));
    UpdateRecentDocsMenu(entry("WORK:", "A.QVE"));   // the same, told apart by case only
    EXPECT_EQ(names(), (std::vector<std::string>{"a.qve", "c.qve", "b.qve", ""}));
    EXPECT_STREQ(RecentDocsName[1], "a.qve") << "the place keeps its own spelling";
    // There are four places: adding d and e to a, c, b pushes out b, the entry longest unused.
    UpdateRecentDocsMenu(entry("Work:", "d.qve"));
    UpdateRecentDocsMenu(entry("Work:", "e.qve"));
    EXPECT_EQ(names(), (std::vector<std::string>{"e.qve", "d.qve", "a.qve", "c.qve"}));
    // A document's whole name is kept; one longer than a document's name can be stays off
    // rather than be cut into another document's name.
    const std::string longest(111, 'n');
    UpdateRecentDocsMenu(entry("Work:", longest.c_str()));
    EXPECT_EQ(names(), (std::vector<std::string>{longest, "e.qve", "d.qve", "a.qve"}));
    UpdateRecentDocsMenu(entry("Work:", std::string(112, 'm').c_str()));
    EXPECT_EQ(names(), (std::vector<std::string>{longest, "e.qve", "d.qve", "a.qve"}));
}

// With QVE_SNAPSHOTS naming a folder, each menu of the document strip is written open, with
// the sub-menu of its first item that has one.
TEST_F(DocumentMenus, SnapshotsOfTheOpenMenus)
{
    const char *folder = std::getenv("QVE_SNAPSHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "QVE_SNAPSHOTS names no folder";
    int m = 0;
    for (Menu *menu = strip; menu; menu = menu->NextMenu, m++) {
        int32_t x, y;
        TitleAt(uint32_t(m), &x, &y);
        HostQueueButton(::Screen->host, 3, true, x, y);
        int i = 0;
        for (MenuItem *item = menu->FirstItem; item; item = item->NextItem, i++)
            if (item->SubItem && (item->Flags & ITEMENABLED)) {
                ItemAt(FULLMENUNUM(uint32_t(m), uint32_t(i), NOSUB), &x, &y);
                Move(x, y);
                break;
            }
        // The queued events have to be handled before the picture is taken, or the menu would not
        // be open in it.
        Gather();
        ASSERT_TRUE(MenusShown(::Screen));
        const std::string path = std::string(folder) + "/menu-" + std::to_string(m) + ".png";
        EXPECT_TRUE(HostWritePNG(::Screen->host, path.c_str())) << path;
        // The button comes up again, so the next round starts with no menu open.
        HostQueueButton(::Screen->host, 3, false, 600, 390);
        Gather();
    }
    // The main window's strip, over the backdrop window the program puts behind its documents.
    VisualInfo *vi = GetVisualInfo(::Screen);
    ASSERT_EQ(InitMainMenu(vi), 1);
    NewWindow nw{};
    nw.Width = ::Screen->Width;
    nw.Height = ::Screen->Height;
    nw.Flags = WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_ACTIVATE;
    nw.IDCMPFlags = IDCMP_MENUPICK;
    nw.Screen = ::Screen;
    Window *main = OpenWindow(&nw);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(SetMenuStrip(main, Menus));
    // TitleAt and ItemAt read the member strip, so the main strip takes its place for a moment. It
    // must be swapped back before the clean-up, as FreeMainMenu works on Menus and would otherwise
    // meet the document's strip.
    std::swap(strip, Menus);
    int32_t x, y;
    TitleAt(0, &x, &y);
    HostQueueButton(::Screen->host, 3, true, x, y);
    ItemAt(FULLMENUNUM(0, 2, NOSUB), &x, &y);
    Move(x, y);
    std::swap(strip, Menus);
    PumpIntuition();
    EXPECT_TRUE(MenusShown(::Screen));
    const std::string path = std::string(folder) + "/main-menu.png";
    EXPECT_TRUE(HostWritePNG(::Screen->host, path.c_str())) << path;
    HostQueueButton(::Screen->host, 3, false, 600, 390);
    PumpIntuition();
    // The order matters: the strip leaves the window, the window closes, and only then are the
    // strip and the visual info freed.
    ClearMenuStrip(main);
    CloseWindow(main);
    FreeMainMenu();
    FreeVisualInfo(vi);
}

}  // namespace
