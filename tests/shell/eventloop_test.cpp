#include "shell/eventloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "layout/document.h"
#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/standin.h"
#include "shell/doctable.h"
#include "shell/screen.h"

namespace {

// A screen with a main window and one document in a window of its own; messages are put on
// the windows' ports by hand and come back to a port of the test's.
struct EventLoopTest : ::testing::Test {
    Document *doc = nullptr;
    MsgPort *replies = nullptr;
    std::deque<IntuiMessage> sent;

    void SetUp() override
    {
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        ASSERT_TRUE(OpenModelPool());
        NewScreen ns{};
        ns.Width = 640;
        ns.Height = 400;
        ns.Depth = 3;
        ns.PubName = "QVEDITOR.TEST";
        Screen = OpenScreen(&ns, nullptr);
        ASSERT_NE(Screen, nullptr);
        MainWindow = OpenBoxWindow(0, 0, 640, 400, WFLG_BACKDROP | WFLG_BORDERLESS,
                                   IDCMP_MENUPICK | IDCMP_MENUHELP | IDCMP_CLOSEWINDOW);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        doc->win.window = OpenBoxWindow(20, 20, 400, 300, WFLG_ACTIVATE, IDCMP_RAWKEY | IDCMP_SIZEVERIFY);
        doc->view.view[0] = 10;
        doc->view.view[1] = 40;
        doc->view.view[2] = 300;
        doc->view.view[3] = 200;
        Docs[0] = doc;
        NumDocs = 1;
        ActiveDoc = 0;
        replies = CreateMsgPort();
        FirstPass = 0;
        StartRecordingCalls();
    }
    void TearDown() override
    {
        StopRecordingCalls();
        Docs[0] = nullptr;
        NumDocs = 0;
        ActiveDoc = -1;
        // Messages of the test's own still queued are not the window system's to free.
        for (Window *w : {doc->win.window, MainWindow})
            while (GetMsg(w->UserPort)) {}
        CloseWindow(doc->win.window);
        CloseDocObjects(doc);
        CloseWindow(MainWindow);
        MainWindow = nullptr;
        EXPECT_TRUE(CloseScreen(Screen));
        Screen = nullptr;
        DeleteMsgPort(replies);
        CloseModelPool();
        Prefs.general.ContextMenuStyle = 0;
        FirstPass = 1;
    }
    Window *OpenBoxWindow(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, uint32_t idcmp)
    {
        const NewWindow nw{x, y, w, h, 0, 0, 0, 0, flags, idcmp, nullptr, Screen};
        return OpenWindow(&nw);
    }
    IntuiMessage *Send(Window *window, uint32_t cls, uint16_t code, uint16_t qualifier = 0, int16_t x = 0,
                       int16_t y = 0)
    {
        IntuiMessage &m = sent.emplace_back();
        m.ExecMessage.mn_ReplyPort = replies;
        m.Class = cls;
        m.Code = code;
        m.Qualifier = qualifier;
        m.MouseX = x;
        m.MouseY = y;
        m.IDCMPWindow = window;
        PutMsg(window->UserPort, &m.ExecMessage);
        return &m;
    }
    int Replied()
    {
        int n = 0;
        while (GetMsg(replies)) n++;
        return n;
    }
    static std::vector<uint32_t> Codes()
    {
        std::vector<uint32_t> codes;
        for (int i = 0; commands[i].Command; i++) codes.push_back(commands[i].Command);
        return codes;
    }
};

}  // namespace

TEST_F(EventLoopTest, TheFirstPassOpensANewDocumentAheadOfTheWindowsMessages)
{
    FirstPass = 1;
    Send(doc->win.window, IDCMP_RAWKEY, 0x20);
    LoopState st;
    EXPECT_EQ(EventPass(st, false), 0);
    EXPECT_EQ(FirstPass, 0);
    ASSERT_EQ(st.records, 2);
    EXPECT_EQ(commands[0].Command, CMD_NEW);
    EXPECT_EQ(commands[0].Origin, ORIGIN_UI);
    EXPECT_EQ(commands[0].Target, TARGET_MAIN);
    EXPECT_EQ(commands[0].Doc, nullptr);
    EXPECT_EQ(commands[1].Target, TARGET_DOC);
    EXPECT_EQ(commands[1].Doc, doc);
    EXPECT_EQ(commands[2].Command, 0u);
    EXPECT_EQ(num_commands, 2);
    EXPECT_EQ(commands[1].Command, 12201u);   // a letter key: typed, not a command key
    // The record made a document of its own, which became the active one.
    ASSERT_EQ(NumDocs, 2);
    Document *made = Docs[ActiveDoc];
    EXPECT_NE(made, doc);
    // The next pass makes no new document of its own.
    EventPass(st, false);
    for (uint32_t code : Codes()) EXPECT_NE(code, CMD_NEW);
    EXPECT_EQ(NumDocs, 2);
    EXPECT_EQ(CloseDoc(made, 0), 1);
}

TEST_F(EventLoopTest, DocumentWindowMessagesBecomeTheirCommands)
{
    Prefs.general.ContextMenuStyle = 1;
    struct Case { uint32_t cls; uint16_t code; uint16_t qualifier; int16_t x, y; uint32_t command; };
    const Case cases[] = {
        {IDCMP_CHANGEWINDOW, 0, 0, 0, 0, 12030},
        {IDCMP_REFRESHWINDOW, 0, 0, 0, 0, 12031},
        {IDCMP_MOUSEBUTTONS, IECODE_LBUTTON, 0, 50, 50, 12020},
        {IDCMP_MOUSEBUTTONS, IECODE_LBUTTON | IECODE_UP_PREFIX, 0, 50, 50, 12021},
        {IDCMP_MOUSEBUTTONS, IECODE_RBUTTON, 0, 50, 50, 12021},
        {IDCMP_CLOSEWINDOW, 0, 0, 0, 0, CMD_CLOSE},
        {IDCMP_ACTIVEWINDOW, 0, 0, 0, 0, 12040},
        {IDCMP_INACTIVEWINDOW, 0, 0, 0, 0, 12041},
        {IDCMP_INTUITICKS, 0, 0, 0, 0, 12001},
        {IDCMP_GADGETUP, 0, 0, 0, 0, 12003},                              // no gadget: no command
        {IDCMP_MENUPICK, 0xFFFF, 0, 0, 0, 12003},                         // a pick of nothing
        {IDCMP_MENUVERIFY, MENUHOT, IEQUALIFIER_RBUTTON, 50, 100, 4704},  // over the text: context menu
        {IDCMP_MENUVERIFY, MENUHOT, IEQUALIFIER_RBUTTON, 5, 10, 12003},   // over the rulers: menu bar
        {IDCMP_RAWKEY, 0x20, 0, 0, 0, 12201},                             // the mapper's code
    };
    std::vector<IntuiMessage *> messages;
    for (const Case &c : cases) messages.push_back(Send(doc->win.window, c.cls, c.code, c.qualifier, c.x, c.y));
    LoopState st;
    ASSERT_EQ(GatherWindowMessages(st, 0), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(commands[i].Command, cases[i].command) << "message " << i;
        EXPECT_EQ(commands[i].Class, cases[i].cls) << "message " << i;
        EXPECT_EQ(commands[i].MouseX, cases[i].x) << "message " << i;
    }
    EXPECT_EQ(messages[11]->Code, MENUCANCEL);   // the menu bar stays shut
    EXPECT_EQ(messages[12]->Code, MENUHOT);
    EXPECT_EQ(Replied(), int(std::size(cases)));

    // With the context menu off the menu bar opens over the text too.
    Prefs.general.ContextMenuStyle = 0;
    IntuiMessage *verify = Send(doc->win.window, IDCMP_MENUVERIFY, MENUHOT, IEQUALIFIER_RBUTTON, 50, 100);
    EXPECT_EQ(GatherWindowMessages(st, 0), 1);
    EXPECT_EQ(commands[0].Command, 12003u);
    EXPECT_EQ(verify->Code, MENUHOT);
}

TEST_F(EventLoopTest, APassTakesAtMostAHundredRecords)
{
    for (int16_t i = 0; i < 120; i++) Send(doc->win.window, IDCMP_RAWKEY, 0x20, 0, i);
    LoopState st;
    EventPass(st, false);
    EXPECT_EQ(st.records, PASS_COMMANDS);
    EXPECT_EQ(Replied(), PASS_COMMANDS);
    EXPECT_EQ(GatherWindowMessages(st, 0), 20);
    EXPECT_EQ(commands[0].MouseX, 100);
    EXPECT_EQ(commands[19].MouseX, 119);
    EXPECT_EQ(Replied(), 20);
}

// A released key that means nothing takes no slot: the typing around it stays one run of
// records, and a burst of keys with their releases fits one pass.
TEST_F(EventLoopTest, ReleasedKeysLeaveNoRecord)
{
    doc->viewOptions.insertMode = 1;
    Send(doc->win.window, IDCMP_VANILLAKEY, 'a');
    Send(doc->win.window, IDCMP_RAWKEY, 0x20 | IECODE_UP_PREFIX);
    Send(doc->win.window, IDCMP_VANILLAKEY, 'b');
    Send(doc->win.window, IDCMP_RAWKEY, 0x35 | IECODE_UP_PREFIX);
    Send(doc->win.window, IDCMP_RAWKEY, uint16_t(RAWKEY_UP) | uint16_t(IECODE_UP_PREFIX));
    Send(doc->win.window, IDCMP_RAWKEY, 0x20);   // a press without function keeps its record
    LoopState st;
    EXPECT_EQ(GatherWindowMessages(st, 0), 3);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{CMD_TYPE_INSERT, CMD_TYPE_INSERT, CMD_IGNORE}));
    EXPECT_EQ(commands[1].Code, 'b');
    EXPECT_EQ(Replied(), 6);

    for (int16_t i = 0; i < PASS_COMMANDS; i++) {
        Send(doc->win.window, IDCMP_VANILLAKEY, 'a', 0, i);
        Send(doc->win.window, IDCMP_RAWKEY, 0x20 | IECODE_UP_PREFIX, 0, i);
    }
    EXPECT_EQ(GatherWindowMessages(st, 0), PASS_COMMANDS);
    EXPECT_EQ(commands[PASS_COMMANDS - 1].MouseX, PASS_COMMANDS - 1);
    EXPECT_EQ(Replied(), 2 * PASS_COMMANDS - 1);   // the last release waits for the next pass
}

// The keys before a size-verify run before the window may change size; the size-verify message
// is answered right after them and gathering goes on behind its record.
TEST_F(EventLoopTest, ASizeVerifyRunsWhatCameBeforeIt)
{
    // The Help key, whose every press leaves a call behind.
    constexpr uint16_t HELP = 95;
    Send(doc->win.window, IDCMP_RAWKEY, HELP, 0, 1);
    Send(doc->win.window, IDCMP_RAWKEY, HELP, 0, 2);
    IntuiMessage *verify = Send(doc->win.window, IDCMP_SIZEVERIFY, 0);
    Send(doc->win.window, IDCMP_RAWKEY, HELP, 0, 3);
    LoopState st;
    EventPass(st, false);
    // Three keys ran, the first two in a list of their own before the size-verify's.
    EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "GetEditorHelp 12302"), 3);
    EXPECT_EQ(st.records, 2);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{12003, 12302}));
    EXPECT_EQ(commands[0].Class, IDCMP_SIZEVERIFY);
    EXPECT_EQ(commands[1].MouseX, 3);
    EXPECT_EQ(verify->ExecMessage.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(Replied(), 4);
}

TEST_F(EventLoopTest, TheMainWindowSkipsPicksOfNothingAndItsCloseEndsTheLoop)
{
    Send(MainWindow, IDCMP_MENUPICK, 0xFFFF);
    Send(MainWindow, IDCMP_MENUPICK, uint16_t(FULLMENUNUM(0, NOITEM, NOSUB)));
    LoopState st;
    EXPECT_EQ(EventPass(st, false), 0);
    EXPECT_EQ(st.records, 0);
    EXPECT_EQ(Replied(), 2);

    // Closing the screen's window on the desktop asks the program to quit; keys behind it wait.
    Send(MainWindow, IDCMP_CLOSEWINDOW, 0);
    Send(doc->win.window, IDCMP_RAWKEY, 1);
    EXPECT_EQ(EventPass(st, false), 1);
    EXPECT_EQ(st.records, 0);
    EXPECT_EQ(Replied(), 1);
}

// Through the window system: the person closes the desktop window while the loop sleeps.
TEST_F(EventLoopTest, TheDesktopWindowClosedWakesTheLoopAndEndsIt)
{
    ActivateWindow(MainWindow);
    HostEvent close{};
    close.kind = HOST_CLOSE;
    close.screen = Screen->host;
    HostQueueEvent(close);
    LoopState st;
    int passes = 0;
    while (!EventPass(st, true)) ASSERT_LT(++passes, 5);
}

TEST_F(EventLoopTest, AToolWindowsMessagesTakeItsCodeAndTarget)
{
    Window *tool = OpenBoxWindow(100, 100, 200, 100, 0, IDCMP_GADGETUP);
    Send(tool, IDCMP_GADGETUP, 7);
    Send(tool, IDCMP_GADGETUP, 8);
    EXPECT_EQ(GetSpecialWindowMessages(3, tool, 12101, 3, doc), 5);
    EXPECT_EQ(commands[3].Command, 12101u);
    EXPECT_EQ(commands[4].Target, 3);
    EXPECT_EQ(commands[4].Code, 8);
    EXPECT_EQ(commands[4].Doc, doc);
    Send(tool, IDCMP_GADGETUP, 9);
    Send(tool, IDCMP_GADGETUP, 10);
    EXPECT_EQ(GetSpecialWindowMessages(99, tool, 12101, 3, doc), PASS_COMMANDS);   // slot 99 is the last
    EXPECT_EQ(commands[99].Code, 9);
    EXPECT_EQ(GetSpecialWindowMessages(PASS_COMMANDS, tool, 12101, 3, doc), PASS_COMMANDS);
    EXPECT_EQ(Replied(), 3);
    while (GetMsg(tool->UserPort)) {}
    CloseWindow(tool);
}

TEST_F(EventLoopTest, TheBreakSignalEndsTheLoopAfterTheWait)
{
    Send(doc->win.window, IDCMP_RAWKEY, 1);
    Signal(SIGBREAKF_CTRL_C);
    LoopState st;
    EXPECT_EQ(EventPass(st, true), 0);   // the key is run, then the wait sees the break at once
    EXPECT_EQ(st.records, 1);
    EXPECT_EQ(EventPass(st, true), 1);
    EXPECT_EQ(st.records, 0);
}
