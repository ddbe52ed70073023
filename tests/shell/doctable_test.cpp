/*
 * Tests the table of open documents: making, numbering, placing and closing documents and their
 * windows, on a headless screen with outside calls recorded for checking. The table is global
 * state (Docs, NumDocs, ActiveDoc, OpenedDocs), as are the preferences and script flags, so the
 * fixture sets them up before a test and empties the table after it. Tests drive CreateDoc and
 * CloseDoc directly, or send keys and commands through the same path the event loop uses, then
 * compare the table, the screen's window list and the recorded calls. Failure cases also count
 * live structures, so a refused or half-made document must leave nothing behind.
 */
#include "shell/doctable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "files/fileaccess.h"
#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/standin.h"
#include "platform/timer.h"
#include "shell/arexx.h"
#include "shell/docwindow.h"
#include "shell/keyboard.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "tests/shell/dispatch_pass.h"

namespace {

// The program's screen on the headless host, an empty table and the default settings.
struct DocTable : ::testing::Test {
    // The default settings are copied in afresh, so a test may change Prefs without putting it
    // back. Recording starts last, after the screen is open.
    void SetUp() override
    {
        ASSERT_TRUE(OpenModelPool());
        Prefs = PrefsDefaults;
        std::strcpy(Prefs.DefaultFont.name, GS(16));
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        OpenTestScreen(640, 400);
        StartRecordingCalls();
    }
    // Documents go first, then the main window, then the screen they stood on. The pool is closed
    // after the count of live structures has been checked.
    void TearDown() override
    {
        ARexxCloseForce = ARexxQuitForce = 0;
        // The loop ends because CloseDoc takes the document out of the table and moves the others
        // down, so Docs[0] is the next one. Clearing modified first keeps the save question from
        // stopping it.
        while (NumDocs > 0) {
            Docs[0]->modified = 0;
            CloseDoc(Docs[0], 0);
        }
        EXPECT_EQ(StructureLiveTotal(), 0u) << "records left after closing every document";
        if (mainWindow) CloseWindow(mainWindow);
        EXPECT_TRUE(CloseScreen(::Screen));
        ::Screen = nullptr;
        OpenedDocs = 0;
        ARexxContext = nullptr;
        // Disarms a failure left set by a test that stopped early, so it cannot reach the next
        // one.
        SetAllocFailure(0);
        CloseModelPool();
        StopRecordingCalls();
    }
    // Replaces the current screen, so call it while no window is open on the old one. A failed
    // ASSERT here leaves this helper but not the test that called it.
    void OpenTestScreen(int32_t width, int32_t height)
    {
        if (::Screen) {
            EXPECT_TRUE(CloseScreen(::Screen));
        }
        NewScreen ns{};
        ns.Width = width;
        ns.Height = height;
        // Depth 3 gives 2^3 = 8 colours, the number of palette entries the tests compare with the
        // preferences.
        ns.Depth = 3;
        ns.PubName = "DOCTABLETEST";
        ::Screen = OpenScreen(&ns, nullptr);
        ASSERT_NE(::Screen, nullptr);
    }
    // The backdrop window that stands for the program's main window.
    void OpenMainWindow()
    {
        NewWindow nw{};
        nw.Width = ::Screen->Width;
        nw.Height = ::Screen->Height;
        nw.Flags = WFLG_BACKDROP | WFLG_BORDERLESS;
        nw.IDCMPFlags = IDCMP_MENUPICK;
        nw.Screen = ::Screen;
        mainWindow = OpenWindow(&nw);
        ASSERT_NE(mainWindow, nullptr);
    }
    // The expected top edge of a window by its number, counted from 1. With a font 8 high, a top
    // border of 2 and a bar height of 10, the step is 11, so window 1 is at 11 and window 3 at 2 *
    // 11 + 10 + 1 = 33.
    int32_t CascadeTop(int number) const
    {
        return (number - 1) * (::Screen->Font->ySize + ::Screen->WBorTop + 1) + ::Screen->BarHeight + 1;
    }
    // Window numbers in table order, so one comparison shows both which numbers are in use and
    // where their documents stand.
    static std::vector<int> Numbers()
    {
        std::vector<int> n;
        for (int i = 0; i < NumDocs; i++) n.push_back(Docs[i]->win.number);
        return n;
    }
    // Walks the screen's own window list instead of the table, so a window left behind by a
    // removed document is still counted. The main window counts too.
    static int WindowsOnScreen()
    {
        int n = 0;
        for (Window *w = ::Screen->FirstWindow; w; w = w->NextWindow) n++;
        return n;
    }
    // Compares the whole recorded text, arguments included; a call with other arguments does not
    // match.
    static bool Recorded(const std::string &call)
    {
        const auto &calls = RecordedCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static std::string Untitled(int number) { return std::string(GS(13)) + " " + std::to_string(number); }
    // Stays null unless the test calls OpenMainWindow; TearDown closes it.
    Window *mainWindow = nullptr;
};

TEST_F(DocTable, NewDocumentsCascadeInNumberedWindowsToTheScreensEdges)
{
    for (int i = 0; i < 3; i++) ASSERT_EQ(CreateDoc(), 1);
    EXPECT_EQ(NumDocs, 3);
    EXPECT_EQ(OpenedDocs, 3);
    EXPECT_EQ(ActiveDoc, 2);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
    for (int i = 0; i < 3; i++) {
        const Document *doc = Docs[i];
        const Window *w = doc->win.window;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::string(doc->fileName), Untitled(i + 1));
        EXPECT_EQ(w->LeftEdge, 0);
        EXPECT_EQ(w->TopEdge, CascadeTop(i + 1));
        // Each window reaches the screen's right and bottom edges, so one further down the cascade
        // is shorter, not shifted off the screen.
        EXPECT_EQ(w->LeftEdge + w->Width, ::Screen->Width);
        EXPECT_EQ(w->TopEdge + w->Height, ::Screen->Height);
        EXPECT_EQ(w->IDCMPFlags, DOCWINDOW_IDCMP_FULL);
        // Masking both flags makes this check two things: the no-care flag is set and simple
        // refresh is not.
        EXPECT_EQ(w->Flags & (WFLG_SIMPLE_REFRESH | WFLG_NOCAREREFRESH), WFLG_NOCAREREFRESH);
        EXPECT_EQ(doc->win.port, w->UserPort);
        EXPECT_EQ(doc->win.rport, w->RPort);
        EXPECT_EQ(doc->win.layer, w->WLayer);
        EXPECT_EQ(doc->win.screen, ::Screen);
        EXPECT_EQ(GetWinDocId(w), i);
    }
    EXPECT_EQ(ActiveWindow(), Docs[2]->win.window);
    // The window is laid out and drawn, its menus refreshed; without a script port no macro labels.
    for (int i = 0; i < 3; i++) {
        Document *doc = Docs[i];
        const Window *w = doc->win.window;
        // The view's left edge plus its width ends exactly where the right border begins.
        EXPECT_EQ(doc->view.view[0] + doc->view.view[2], w->Width - w->BorderRight);
        EXPECT_GT(doc->view.view[1], w->BorderTop);
        // A pixel just inside the view's corner has the paper's pen only if the contents were
        // really drawn.
        EXPECT_EQ(ReadPixel(w->RPort, doc->view.view[0] + 1, doc->view.view[1] + 1), doc->display.paperPen);
    }
    EXPECT_TRUE(Recorded("RedrawMenus 3 0xFFFFFFFF"));
    EXPECT_TRUE(Recorded("RedrawGadgets 3 0xFFFFFFFF"));
    EXPECT_TRUE(Recorded("SetNewPalette 8"));
    EXPECT_TRUE(Recorded("UpdateRecentDocsMenu -"));
    EXPECT_FALSE(Recorded("SetMacroMenu"));
}

TEST_F(DocTable, AClosedNumberIsTakenAgainInItsCascadePlace)
{
    // Closing the middle document moves number 3 down to index 1. The new document goes to the end
    // of the table, index 2, but takes the lowest free number, 2, and that number's place in the
    // cascade.
    for (int i = 0; i < 3; i++) ASSERT_EQ(CreateDoc(), 1);
    ASSERT_EQ(CloseDoc(Docs[1], 1), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3}));
    ASSERT_EQ(CreateDoc(), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(ActiveDoc, 2);
    EXPECT_EQ(Docs[2]->win.window->TopEdge, CascadeTop(2));
    EXPECT_EQ(std::string(Docs[2]->fileName), Untitled(2));
    // OpenedDocs counts openings and is not lowered by a close: 3 + 1 = 4, with three documents in
    // the table.
    EXPECT_EQ(OpenedDocs, 4);
}

TEST_F(DocTable, OnALowScreenTheCascadeLeavesRoomBelowEachWindow)
{
    OpenTestScreen(640, 160);
    for (int i = 0; i < 4; i++) ASSERT_EQ(CreateDoc(), 1);
    for (int i = 0; i < 4; i++) {
        const Window *w = Docs[i]->win.window;
        // The top edge stops at 160 - 120 = 40, so a window keeps at least 120 lines. Windows
        // whose cascade place lies lower all share the top edge 40.
        EXPECT_EQ(w->TopEdge, std::min(CascadeTop(i + 1), int32_t(160 - 120))) << "window " << i + 1;
        EXPECT_EQ(w->TopEdge + w->Height, 160);
    }
    EXPECT_EQ(Docs[3]->win.window->Height, 120);
}

TEST_F(DocTable, ANinthDocumentIsRefusedWithItsMessage)
{
    for (int i = 0; i < MAX_DOCS; i++) ASSERT_EQ(CreateDoc(), 1);
    // Taken with the table full, so that the refused document can be shown to leave the count of
    // structures unchanged.
    const uint32_t live = StructureLiveTotal();
    EXPECT_EQ(CreateDoc(), 0);
    EXPECT_TRUE(Recorded(std::string("Information2 - ") + GS(154)));
    EXPECT_EQ(NumDocs, MAX_DOCS);
    EXPECT_EQ(OpenedDocs, MAX_DOCS);
    EXPECT_EQ(StructureLiveTotal(), live);
    EXPECT_EQ(WindowsOnScreen(), MAX_DOCS);
    EXPECT_EQ(Docs[9], nullptr);
}

TEST_F(DocTable, ADocumentThatCannotBeMadeLeavesNothingBehind)
{
    const std::string noMemory = std::string("Information2 - ") + GS(121);
    int failures = 0;
    // Fails the first allocation, then the second, and so on, until CreateDoc gets through because
    // the failure lies beyond its last allocation. Each round thus breaks the making at a later
    // step; the limit of 10000 only keeps the loop finite.
    for (long nth = 1; nth < 10000; nth++) {
        StartRecordingCalls();
        SetAllocFailure(nth);
        const int made = CreateDoc();
        // Disarmed at once, so the failure strikes within CreateDoc and not in later work.
        SetAllocFailure(0);
        if (made) break;
        failures++;
        EXPECT_TRUE(Recorded(noMemory)) << "allocation " << nth;
        EXPECT_EQ(NumDocs, 0) << "allocation " << nth;
        EXPECT_EQ(ActiveDoc, -1) << "allocation " << nth;
        EXPECT_EQ(StructureLiveTotal(), 0u) << "allocation " << nth;
        EXPECT_EQ(WindowsOnScreen(), 0) << "allocation " << nth;
    }
    // More than one failure shows that the rounds reached beyond the first allocation. The
    // document made at last is number 1, so the failed attempts used up no number.
    EXPECT_GT(failures, 1);
    EXPECT_EQ(NumDocs, 1);
    EXPECT_EQ(std::string(Docs[0]->fileName), Untitled(1));
}

TEST_F(DocTable, WithoutAScreenNoDocumentIsMade)
{
    EXPECT_TRUE(CloseScreen(::Screen));
    ::Screen = nullptr;
    EXPECT_EQ(CreateDoc(), 0);
    EXPECT_TRUE(Recorded(std::string("Information2 - ") + GS(121)));
    EXPECT_EQ(NumDocs, 0);
    EXPECT_EQ(StructureLiveTotal(), 0u);
    // Opened again because TearDown expects a screen it can close.
    OpenTestScreen(640, 400);
}

// The save question: answers and what becomes of the document.
struct CloseCase {
    // Nonzero asks with three buttons, zero with two that offer no cancel.
    int ask;
    int answer;           // the button queued; -1 for no question expected
    // Decides what a yes leads to: with 0 a file name is asked for first, otherwise the save is
    // tried at once.
    uint32_t saved;       // the document's last save time (0: never saved)
    int closed;
    const char *call;     // a call the answer leads to, or null
};
// Answer 0 is the rightmost button, so its meaning depends on ask: with three buttons it cancels
// and the document stays, with two it means no and the document closes.
const CloseCase kCloseCases[] = {
    {1, 0, 0, 0, nullptr},                    // Zrušit
    {1, 2, 0, 1, nullptr},                    // Ne
    {0, 0, 0, 1, nullptr},                    // Ne, the rightmost of two
    {1, 1, 0, 0, "QVTFileRequester"},         // Ano, no name chosen
    {0, 1, 0, 0, "QVTFileRequester"},
    {1, 1, 1000, 0, "Information2"},          // Ano, the save failed (its folder is missing)
};

TEST_F(DocTable, AModifiedDocumentIsClosedOnlyAsTheSaveQuestionIsAnswered)
{
    for (const CloseCase &c : kCloseCases) {
        ASSERT_EQ(CreateDoc(), 1);
        Document *doc = Docs[0];
        doc->modified = 1;
        doc->saved = c.saved;
        // A folder that does not exist makes the save fail in the case with a save time, and a
        // failed save must keep the document open.
        std::snprintf(doc->directory, sizeof doc->directory, "/nonexistent-qve-folder");
        // Copied before the close, since doc may no longer be used once CloseDoc has succeeded.
        const std::string name = doc->fileName;
        StartRecordingCalls();
        QueueQuestionAnswer(c.answer);
        const int closed = CloseDoc(doc, c.ask);
        const std::string what = "ask " + std::to_string(c.ask) + " answer " + std::to_string(c.answer) +
                                 " saved " + std::to_string(c.saved);
        EXPECT_EQ(closed, c.closed) << what;
        EXPECT_TRUE(Recorded("Question " + name + " " + GS(250) + " " + GS(c.ask ? 3 : 2))) << what;
        if (c.call) {
            const auto &calls = RecordedCalls();
            // Looks for a call that begins with the expected name, whatever its arguments; rfind
            // from position 0 can match only at the start.
            EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                    [&](const std::string &s) { return s.rfind(c.call, 0) == 0; }))
                << what;
        }
        if (closed) {
            EXPECT_EQ(NumDocs, 0) << what;
            EXPECT_EQ(ActiveDoc, -1) << what;
            EXPECT_EQ(WindowsOnScreen(), 0) << what;
        } else {
            // Kept whole: in the table, in its window, under its name.
            EXPECT_EQ(NumDocs, 1) << what;
            EXPECT_EQ(Docs[0], doc) << what;
            EXPECT_NE(doc->win.window, nullptr) << what;
            EXPECT_EQ(std::string(doc->fileName), name) << what;
            // With modified cleared the close needs no answer, and the next case starts from an
            // empty table.
            doc->modified = 0;
            ASSERT_EQ(CloseDoc(doc, 1), 1);
        }
    }
}

TEST_F(DocTable, ForcedClosesAskNothingAndTheCloseForceHoldsForOneClose)
{
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(CreateDoc(), 1);
        Docs[i]->modified = 1;
    }
    // The close force is spent by a single close and reads 0 afterwards, while the quit force
    // stays set until it is cleared. Docs[0] is a different document each time, as the table
    // closes up.
    ARexxCloseForce = 1;
    EXPECT_EQ(CloseDoc(Docs[0], 1), 1);
    EXPECT_EQ(ARexxCloseForce, 0);
    ARexxQuitForce = 1;
    EXPECT_EQ(CloseDoc(Docs[0], 1), 1);
    EXPECT_EQ(ARexxQuitForce, 1);
    // Must come before the last close, which does ask the question.
    for (const std::string &call : RecordedCalls()) EXPECT_NE(call.rfind("Question", 0), 0u) << call;
    ARexxQuitForce = 0;
    EXPECT_EQ(CloseDoc(Docs[0], 1), 0);   // asked again, and cancelled
    EXPECT_EQ(NumDocs, 1);
}

TEST_F(DocTable, ClosingMakesTheActiveWindowsDocumentActiveElseTheNewestWindows)
{
    OpenMainWindow();
    for (int i = 0; i < 4; i++) ASSERT_EQ(CreateDoc(), 1);
    // Pointers are kept because the indexes shift with each close.
    Document *first = Docs[0], *third = Docs[2], *fourth = Docs[3];
    ActivateWindow(first->win.window);
    ASSERT_EQ(CloseDoc(Docs[1], 1), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 4}));
    // The first window is still the active one, so closing another document leaves its index, 0,
    // as ActiveDoc.
    EXPECT_EQ(ActiveDoc, 0);
    // The active window goes with its document: the newest document window follows.
    ASSERT_EQ(CloseDoc(first, 1), 1);
    EXPECT_EQ(Docs[ActiveDoc], fourth);
    // The main window is no document's, even while it is the active one.
    ActivateWindow(mainWindow);
    EXPECT_EQ(GetWinDocId(mainWindow), -1);
    // With the main window active, no document window can be followed, so the choice falls on the
    // newest remaining one, number 3.
    ASSERT_EQ(CloseDoc(fourth, 1), 1);
    EXPECT_EQ(Docs[ActiveDoc], third);
    ASSERT_EQ(CloseDoc(third, 1), 1);
    EXPECT_EQ(NumDocs, 0);
    EXPECT_EQ(ActiveDoc, -1);
    EXPECT_EQ(Docs[0], nullptr);
    EXPECT_EQ(WindowsOnScreen(), 1);   // the main window stays
}

TEST_F(DocTable, AWindowReopensInItsBoxUnderItsNameWithTheScreensColours)
{
    ASSERT_EQ(CreateDoc(), 1);
    Document *doc = Docs[0];
    // A box unlike the one the cascade gives, so that the reopened window can only have it from
    // the document.
    ChangeWindowBox(doc->win.window, 40, 30, 400, 300);
    doc->palette[3] = {3, 1, 1, 1};
    doc->palette[9] = {9, 5, 5, 5};   // a picture's colour
    CloseDocWindow(doc);
    EXPECT_EQ(doc->win.window, nullptr);
    EXPECT_EQ(doc->win.region, nullptr);
    EXPECT_EQ(doc->win.port, nullptr);
    EXPECT_EQ(WindowsOnScreen(), 0);
    // The document's own window pointer is null now, so a search comparing pointers alone would
    // wrongly find index 0 for a null window.
    EXPECT_EQ(GetWinDocId(nullptr), -1);
    CloseDocWindow(doc);   // a second close finds nothing to do

    ASSERT_EQ(InitDocWindow(doc, -1, 0, 0), 1);
    const Window *w = doc->win.window;
    EXPECT_EQ(w->LeftEdge, 40);
    EXPECT_EQ(w->TopEdge, 30);
    EXPECT_EQ(w->Width, 400);
    EXPECT_EQ(w->Height, 300);
    EXPECT_EQ(doc->win.number, 1);
    EXPECT_EQ(std::string(doc->fileName), Untitled(1));
    EXPECT_EQ(GetWinDocId(w), 0);
    // Entries 0 to 7 come back from the preferences, which undoes the change to entry 3. From 8 on
    // the pens are reset to -1, so the pen 9 given above does not outlive the window.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(doc->palette[i].pen, Prefs.ScreenPalette[i].pen) << i;
        EXPECT_EQ(doc->palette[i].red, Prefs.ScreenPalette[i].red) << i;
    }
    EXPECT_EQ(doc->palette[8].pen, -1);
    EXPECT_EQ(doc->palette[9].pen, -1);
}

TEST_F(DocTable, SavingGraphicsMemoryGivesSimpleRefreshAndAScriptPortLabelsTheMacros)
{
    int port = 0;
    // It is enough here that the context is not null: that brings the SetMacroMenu call, which the
    // cascade test shows absent with a null one.
    ARexxContext = reinterpret_cast<RexxContext *>(&port);
    Prefs.general.SaveGfxMemory = 1;
    ASSERT_EQ(CreateDoc(), 1);
    EXPECT_TRUE(Docs[0]->win.window->Flags & WFLG_SIMPLE_REFRESH);
    EXPECT_TRUE(Recorded("SetMacroMenu"));
}

// What the window system sends a document window for keys, mapped as the event loop maps
// it; releases (12201, nothing to do) left out.
TEST_F(DocTable, KeysPressedInADocumentWindowBecomeTheirCommands)
{
    constexpr uint32_t A = 4, RETURN = 40, BACKSPACE = 42, TAB = 43, F3 = 60, F11 = 68, DEL = 76, UP = 82,
                       KP7 = 95, LCTRL = 224, LSHIFT = 225, LALT = 226;
    ASSERT_TRUE(ApplyKeymapLayout("ceska_normal"));
    SetTestTicks(true);
    ASSERT_EQ(CreateDoc(), 1);
    Document *doc = Docs[0];
    doc->viewOptions.insertMode = 1;
    // Held keys go down before the key and up after it, so that the key's message carries their
    // qualifiers.
    auto press = [&](std::initializer_list<uint32_t> held, uint32_t key) {
        for (uint32_t h : held) HostQueueKey(::Screen->host, h, true);
        HostQueueKey(::Screen->host, key, true);
        HostQueueKey(::Screen->host, key, false);
        for (uint32_t h : held) HostQueueKey(::Screen->host, h, false);
    };
    // Empties the port of what opening the window sent, so the messages read later come from the
    // keys below.
    PumpIntuition();
    while (Message *m = GetMsg(doc->win.port)) ReplyMsg(m);
    press({}, A);
    press({}, UP);
    press({LSHIFT}, UP);
    press({}, BACKSPACE);
    press({}, DEL);
    press({}, RETURN);
    press({LCTRL}, RETURN);
    press({}, TAB);
    press({LSHIFT}, F3);
    press({}, F11);
    press({LALT}, KP7);
    PumpIntuition();
    std::vector<uint32_t> codes;
    uint16_t typed = 0;
    while (Message *m = GetMsg(doc->win.port)) {
        auto *im = reinterpret_cast<IntuiMessage *>(m);
        // A key may arrive raw or already translated to a character, so both classes are taken.
        if (im->Class & (IDCMP_RAWKEY | IDCMP_VANILLAKEY)) {
            CommandRecord rec{};
            rec.Origin = ORIGIN_UI;
            rec.Target = TARGET_DOC;
            rec.Doc = doc;
            rec.Class = im->Class;
            rec.Code = im->Code;
            rec.Qualifier = im->Qualifier;
            KeeCommand(&rec);
            if (rec.Command != CMD_IGNORE) codes.push_back(rec.Command);
            // Keeps the first typed character. KeeCommand has by then put the character itself in
            // the record's Code.
            if (rec.Command == CMD_TYPE_INSERT && !typed) typed = rec.Code;
        }
        // Replied to last, since the message's fields must not be read once it has gone back to
        // its sender.
        ReplyMsg(m);
    }
    RestoreStartKeymap();
    SetTestTicks(false);
    // One code for each press, in the order pressed: A gives 1020, Up 1004, Shift with Up 1008,
    // and so on to Alt with keypad 7, 1014.
    EXPECT_EQ(codes, (std::vector<uint32_t>{1020, 1004, 1008, 1036, 1035, 1050, 1051, 1021, 4445, 12302, 1014}));
    EXPECT_EQ(typed, 'a');
}

}  // namespace

// The new-document command fills a new document from the default template in the
// document's drawer (the working folder), and stays untitled; a broken template closes it
// after its message, a missing one leaves it empty.
TEST_F(DocTable, ANewDocumentTakesTheDefaultTemplate)
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char folder[] = "/tmp/qve-template-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The working folder belongs to the whole process, so it is kept here and restored at the end
    // for the tests that follow.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    const std::string templ = std::string(folder) + "/" + GS(18);
    // Sends the command through a dispatch pass instead of calling CreateDoc, because filling from
    // the template is part of the command.
    auto newDocument = [] {
        CommandRecord r{};
        r.Command = CMD_NEW;
        r.Origin = ORIGIN_UI;
        r.Target = TARGET_MAIN;
        RunPass({r});
    };

    // The template: a document of other margins and a line of text.
    ASSERT_EQ(CreateDoc(), 1);
    Document *made = Docs[ActiveDoc];
    made->layout.left = 30000;
    const uint8_t text[] = "Vzor";
    ASSERT_EQ(InsertInBlock(made, &made->locs[LOC_CURSOR], text, 4, 0, DOC_LOCATIONS, nullptr, 0), 1);
    // Named as the template, the document is saved into the working folder as the file the command
    // will look for.
    std::snprintf(made->fileName, sizeof made->fileName, "%s", GS(18));
    ASSERT_EQ(SaveDiskDoc(made, 0, 0), 1);
    made->modified = 0;
    CloseDoc(made, 0);

    newDocument();
    ASSERT_EQ(NumDocs, 1);
    Document *doc = Docs[ActiveDoc];
    EXPECT_EQ(doc->layout.left, 30000u);
    // Four letters were inserted but five bytes are stored: the paragraph's closing newline is
    // part of the text.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(doc->firstBlock->data), UsedBytes(doc->firstBlock)), "Vzor\n");
    EXPECT_EQ(std::string(doc->fileName).rfind(GS(13), 0), 0u) << "untitled: " << doc->fileName;
    EXPECT_EQ(doc->saved, 0u) << "no file of its own";

    // The length 16 is given because the text holds zero bytes, at which a plain C string would
    // end. The IFF header announces 0x20 = 32 bytes, but only 8 follow it.
    std::ofstream(templ, std::ios::binary) << std::string("FORM\0\0\0\x20QVEDVERS", 16);   // cut short
    newDocument();
    EXPECT_EQ(NumDocs, 1) << "the new document was closed again";
    const std::string message = GS(2103);
    const auto &calls = RecordedCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const std::string &c) {
                                // Matches the start and the end of the call and leaves the part
                                // between them open. The size test comes first so that the
                                // subtraction cannot wrap below zero.
                                return c.rfind("Information2 ", 0) == 0 && c.size() >= message.size() &&
                                       c.compare(c.size() - message.size(), message.size(), message) == 0;
                            }),
              1);

    std::remove(templ.c_str());
    newDocument();
    // The document filled from the template is still open, so the empty one is the second.
    ASSERT_EQ(NumDocs, 2) << "without a template the new document stays, empty";
    EXPECT_EQ(Docs[ActiveDoc]->firstPara->length, 1u);

    // The process leaves the folder before removing it. rmdir takes only an empty folder, and the
    // template was deleted above.
    ASSERT_EQ(chdir(previous), 0);
    rmdir(folder);
}
