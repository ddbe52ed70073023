#include "shell/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/codec.h"
#include "engine/commands.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "layout/document.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/graphics_draw.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/standin.h"
#include "printing/bandlayer.h"
#include "shell/config.h"
#include "shell/doctable.h"
#include "shell/eventloop.h"
#include "shell/pubscreen.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "tests/engine/engine_fixture.h"
#include "tests/shell/program_fixture.h"

namespace {

namespace fs = std::filesystem;

// The program's own drawer; the library switches are put back after each test.
struct StartUp : ProgramTest {
    void TearDown() override
    {
        for (const char *name : kLibraries) SetTestLibraryVersion(name, -1);
        SetTestLibraryVersion("exec.library", -1);
        ProgramTest::TearDown();
    }
    static constexpr const char *kLibraries[] = {
        "dos.library", "intuition.library", "graphics.library", "gadtools.library", "icon.library",
        "keymap.library", "utility.library", "workbench.library", "layers.library", "asl.library",
        "diskfont.library", "iffparse.library", "locale.library", "ppc.library",
    };

    // Everything start-up can hold, as one line, so a failure shows what was left.
    static std::string Held()
    {
        std::string held;
        auto add = [&held](bool is, const char *what) {
            if (is) held += std::string(what) + " ";
        };
        add(OpenLibraryCount() != 0, "libraries");
        add(PPCSpriteChipMemory || PPCRequesterMemory || PPCShareableMemory, "memory");
        add(MainPool != nullptr, "pool");
        add(Country || Language, "locale");
        add(TopazTextFont || QVTFont, "fonts");
        add(Screen || MainWindow || MainVisualInfo, "screen");
        struct Screen *anyScreen = LockPubScreen(nullptr);
        add(anyScreen != nullptr, "public-screen");
        if (anyScreen) UnlockPubScreen(nullptr, anyScreen);
        add(ShowLayer || ShowBitMap || ShowLayInfo, "layer");
        add(StartupDone != 0, "started");
        add(FindTask(nullptr)->pr_WindowPtr != nullptr, "window-pointer");
        return held;
    }
};

}  // namespace

TEST_F(StartUp, BringsEverythingUpAndShutsEverythingDown)
{
    ASSERT_EQ(Start(), START_DONE);
    EXPECT_EQ(StartupDone, 1);
    ASSERT_NE(Screen, nullptr);
    EXPECT_STREQ(QVTPubScreenName, "QVEDITOR.1");
    EXPECT_EQ(LockPubScreen("QVEDITOR.1"), Screen);
    UnlockPubScreen(nullptr, Screen);
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_EQ(MainWindow->Width, Screen->Width);
    EXPECT_EQ(MainWindow->Height, Screen->Height);
    EXPECT_TRUE(MainWindow->Flags & WFLG_BACKDROP);
    EXPECT_EQ(FindTask(nullptr)->pr_WindowPtr, MainWindow);   // system requesters on our screen
    ASSERT_NE(TopazTextFont, nullptr);
    ASSERT_NE(QVTFont, nullptr);
    EXPECT_EQ(Screen->Font->name, QVTFont->name);
    EXPECT_NE(ShowLayer, nullptr);
    EXPECT_NE(PPCShareableMemory, nullptr);
    EXPECT_EQ(ActiveDoc, -1);
    EXPECT_EQ(NumDocs, 0);

    EXPECT_EQ(Ukonceni(START_DONE, 1), 1);
    EXPECT_TRUE(fs::exists(drawer / "QVEData" / "QVEditor.RecentFiles"));
    EXPECT_EQ(Held(), "");
}

// Every library of stages 1 to 14 missing in turn; the locale alone may be missing.
TEST_F(StartUp, AMissingLibraryStopsAtItsStageWithItsAlert)
{
    struct Case { const char *library; int stage; const char *alert; };
    const Case cases[] = {
        {"exec.library", 0, "AlertMessage POTREBUJETE SYSTEM V2.0 NEBO VYSSI / PRO SPUSTENI PROGRAMU"},
        {"dos.library", 1, nullptr},
        {"intuition.library", 2, nullptr},
        {"graphics.library", 3, nullptr},
        {"gadtools.library", 4, nullptr},
        {"icon.library", 5, nullptr},
        {"keymap.library", 6, nullptr},
        {"utility.library", 7, nullptr},
        {"workbench.library", 8, nullptr},
        {"layers.library", 9, nullptr},
        {"asl.library", 10, nullptr},
        {"diskfont.library", 11, nullptr},
        {"iffparse.library", 12, nullptr},
        {"ppc.library", 14, nullptr},
    };
    for (const Case &c : cases) {
        StartRecordingCalls();
        SetTestLibraryVersion(c.library, std::string(c.library) == "exec.library" ? 35 : 0);
        EXPECT_EQ(Start(), c.stage) << c.library;
        SetTestLibraryVersion(c.library, -1);
        const auto &calls = RecordedCalls();
        ASSERT_EQ(calls.size(), 1u) << c.library;
        EXPECT_EQ(calls[0].rfind("AlertMessage ", 0), 0u) << c.library;
        if (c.alert) {
            EXPECT_EQ(calls[0], c.alert);
        }
        EXPECT_EQ(Ukonceni(c.stage, 0), 1);
        EXPECT_EQ(Held(), "") << c.library;
    }
    // Without the locale the program still starts, on its built-in texts.
    SetTestLibraryVersion("locale.library", 0);
    ASSERT_EQ(Start(), START_DONE);
    EXPECT_EQ(LocaleAvail, 0);
    EXPECT_EQ(Country, nullptr);
    Ukonceni(START_DONE, 1);
    EXPECT_EQ(Held(), "");
    SetTestLibraryVersion("locale.library", -1);
}

// Memory running out at every allocation start-up makes, in turn (that one and every later
// one failing): each stops at some stage, and the shut-down of that stage leaves nothing
// behind (the sanitizer sees any leak).
TEST_F(StartUp, EveryFailedAllocationIsReleasedByItsStage)
{
    std::set<int> stages;
    std::string stagesSeen;
    for (long nth = 1;; nth++) {
        ASSERT_LT(nth, 100000);
        SetAllocFailure(nth, true);
        const int stage = Start();
        SetAllocFailure(0);
        if (stage == START_DONE) {
            Ukonceni(START_DONE, 1);
            EXPECT_EQ(Held(), "");
            break;
        }
        stages.insert(stage);
        EXPECT_EQ(Ukonceni(stage, 0), 1);
        ASSERT_EQ(Held(), "") << "allocation " << nth << " failed stage " << stage;
        stagesSeen += std::to_string(stage) + " ";
        std::strcpy(QVTPubScreenName, "QVEDITOR.1");
    }
    SCOPED_TRACE(stagesSeen);
    EXPECT_TRUE(stages.count(15));   // the memory blocks and the pool
    EXPECT_TRUE(stages.count(17));   // the visual information
    EXPECT_TRUE(stages.count(18));   // the drawing layer
}

TEST_F(StartUp, ASecondCopyTakesTheNextScreenName)
{
    NewScreen ns{};
    ns.Width = 320;
    ns.Height = 200;
    ns.Depth = 2;
    ns.PubName = "QVEDITOR.1";
    struct Screen *first = OpenScreen(&ns, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Start(), START_DONE);
    EXPECT_STREQ(QVTPubScreenName, "QVEDITOR.2");
    Ukonceni(START_DONE, 1);
    EXPECT_EQ(LockPubScreen("QVEDITOR.2"), nullptr);
    EXPECT_TRUE(CloseScreen(first));
    EXPECT_EQ(Held(), "");
}

// With every name taken the screen cannot open: the message goes where it can be read before
// a screen exists, and shutting stage 17 down leaves the other programs' screens alone.
TEST_F(StartUp, NoScreenStopsAtSeventeenAndReleasesOnlyWhatItTook)
{
    std::vector<struct Screen *> others;
    for (char digit = '1'; digit <= '9'; digit++) {
        std::string name = std::string("QVEDITOR.") + digit;
        NewScreen ns{};
        ns.Width = 320;
        ns.Height = 200;
        ns.Depth = 2;
        ns.PubName = name.c_str();
        others.push_back(OpenScreen(&ns, nullptr));
        ASSERT_NE(others.back(), nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start(), 17);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Nelze otevřít obrazovku a okno"), std::string::npos) << said;
    EXPECT_NE(TopazTextFont, nullptr);
    EXPECT_EQ(Ukonceni(17, 0), 1);
    for (struct Screen *s : others) EXPECT_TRUE(CloseScreen(s));
    EXPECT_EQ(Held(), "");
}

TEST_F(StartUp, ADocumentRefusingToCloseKeepsEverythingOpen)
{
    ASSERT_EQ(Start(), START_DONE);
    Document *doc = InitDocObjects();
    ASSERT_NE(doc, nullptr);
    doc->modified = 1;
    Docs[0] = doc;
    NumDocs = 1;
    ActiveDoc = 0;
    const uint32_t libraries = OpenLibraryCount();
    QueueQuestionAnswer(0);                      // the save question: Cancel
    EXPECT_EQ(Ukonceni(START_DONE, 1), 0);
    EXPECT_EQ(NumDocs, 1);
    EXPECT_EQ(Docs[0], doc);
    EXPECT_NE(Screen, nullptr);
    EXPECT_NE(MainWindow, nullptr);
    EXPECT_EQ(StartupDone, 1);
    EXPECT_EQ(OpenLibraryCount(), libraries);
    EXPECT_FALSE(fs::exists(drawer / "QVEData" / "QVEditor.RecentFiles"));   // not written either

    Docs[0] = nullptr;
    NumDocs = 0;
    ActiveDoc = -1;
    CloseDocObjects(doc);
    EXPECT_EQ(Ukonceni(START_DONE, 1), 1);
    EXPECT_TRUE(fs::exists(drawer / "QVEData" / "QVEditor.RecentFiles"));
    EXPECT_EQ(Held(), "");
}

TEST_F(StartUp, ShuttingDownClosesEveryDocumentFirst)
{
    ASSERT_EQ(Start(), START_DONE);
    for (int i = 0; i < 3; i++) ASSERT_EQ(CreateDoc(), 1);
    EXPECT_EQ(Ukonceni(START_DONE, 1), 1);
    EXPECT_EQ(NumDocs, 0);
    EXPECT_EQ(Held(), "");
}

// The whole way of a key: the host's keys reach the document window, the loop makes
// records of it and the dispatcher types them into the document.
TEST_F(StartUp, TextTypedOnTheScreenReachesTheDocumentThroughTheLoop)
{
    ASSERT_EQ(Start(), START_DONE);
    FirstPass = 0;
    ASSERT_EQ(CreateDoc(), 1);
    Document *doc = Docs[ActiveDoc];
    // The keys of a, h, o, j by their keyboard usages, typed through the Czech layout in force.
    for (uint32_t usage : {4u, 11u, 18u, 13u}) {
        ASSERT_TRUE(HostQueueKey(Screen->host, usage, true));
        ASSERT_TRUE(HostQueueKey(Screen->host, usage, false));
    }
    // The window's pixels before, to see that the typing is drawn.
    Window *w = doc->win.window;
    auto pixels = [w] {
        std::string all;
        for (int32_t y = 0; y < w->Height; y++)
            for (int32_t x = 0; x < w->Width; x++) all += char(ReadPixel(w->RPort, x, y));
        return all;
    };
    const std::string before = pixels();
    LoopState st;
    for (int pass = 0; pass < 6 && ChainText(doc).rfind("ahoj", 0) != 0; pass++) EventPass(st, true);
    EXPECT_EQ(ChainText(doc).substr(0, 4), "ahoj");
    // Keys typed faster than the display are drawn once they pause: after six idle ticks.
    for (int pass = 0; pass < 20 && doc->awaitingRedraw; pass++) EventPass(st, true);
    EXPECT_EQ(doc->awaitingRedraw, nullptr);
    const std::string after = pixels();
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); i++) changed += before[i] != after[i];
    EXPECT_GT(changed, 20u) << "the typed word is drawn into the window";
    if (const char *dir = std::getenv("QVE_SNAPSHOTS")) {
        ShowScreen(Screen);
        HostWritePNG(Screen->host, (std::string(dir) + "/typed.png").c_str());
    }
    doc->modified = 0;
    EXPECT_EQ(Ukonceni(START_DONE, 1), 1);
    EXPECT_EQ(Held(), "");
}

// A size-verify flush may run a close: gathering goes on from the table as it is after it,
// not from the window that closed, and the closed document's size-verify is dropped.
TEST_F(StartUp, ASizeVerifyFlushThatClosesADocumentGoesOnWithTheTableAsItIsNow)
{
    ASSERT_EQ(Start(), START_DONE);
    FirstPass = 0;
    ASSERT_EQ(CreateDoc(), 1);
    ASSERT_EQ(CreateDoc(), 1);
    Document *closing = Docs[0], *staying = Docs[1];
    // What the window system said of the windows opening is not this test's.
    for (Document *doc : {closing, staying})
        while (Message *m = GetMsg(doc->win.window->UserPort)) ReplyMsg(m);
    MsgPort *replies = CreateMsgPort();
    IntuiMessage sent[3] = {};
    auto send = [&](IntuiMessage &m, Document *doc, uint32_t cls, uint16_t code) {
        m.ExecMessage.mn_ReplyPort = replies;
        m.Class = cls;
        m.Code = code;
        m.IDCMPWindow = doc->win.window;
        PutMsg(doc->win.window->UserPort, &m.ExecMessage);
    };
    send(sent[0], closing, IDCMP_CLOSEWINDOW, 0);
    send(sent[1], closing, IDCMP_SIZEVERIFY, 0);
    send(sent[2], staying, IDCMP_RAWKEY, 0x20);
    LoopState st;
    // The closed document's size-verify leaves no record behind to point at it.
    EXPECT_EQ(GatherWindowMessages(st, 0), 1);
    EXPECT_EQ(NumDocs, 1);
    EXPECT_EQ(Docs[0], staying);
    EXPECT_EQ(commands[0].Doc, staying);
    EXPECT_EQ(commands[0].Command, 12201u);
    int replied = 0;
    while (GetMsg(replies)) replied++;
    EXPECT_EQ(replied, 3);
    DeleteMsgPort(replies);
    EXPECT_EQ(Ukonceni(START_DONE, 1), 1);
    EXPECT_EQ(Held(), "");
}

// The configured mode is more than a display can show: the screen opens in the mode every
// display has, 640 pixels wide at high resolution in four colours.
TEST_F(StartUp, AScreenModeThatCannotOpenFallsBackToTheLeastMode)
{
    PrefsRecord wanted = PrefsDefaults;
    wanted.screenMode.DisplayWidth = 20000;
    WriteSettings(wanted);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Start(), START_DONE);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs.screenMode.DisplayWidth, 20000u);   // the setting itself is kept
    EXPECT_EQ(Screen->Width, 640);
    EXPECT_EQ(Screen->Height, 256);
    EXPECT_EQ(Screen->DisplayID, HIRES_KEY);
    EXPECT_EQ(Screen->BitMap->depth, 2);
    EXPECT_EQ(MainWindow->Width, 640);
    Ukonceni(START_DONE, 1);
    EXPECT_EQ(Held(), "");
}

TEST_F(StartUp, TheSpellerStartsWhenTheSettingsAskForItFromTheStart)
{
    struct Case { uint16_t atStart, checkWhileTyping, releaseAfterUse, hyphenation, byDictionary; const char *call; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, nullptr},
        {1, 0, 0, 0, 0, "InitSpeller 2"},
        {1, 0, 1, 0, 0, "InitSpeller 1"},            // released after use: hyphenation only
        {0, 1, 1, 0, 0, "InitSpeller 2"},            // checking while typing needs the whole speller
        {0, 0, 1, 1, 1, "InitSpeller 1"},
        {0, 0, 0, 1, 0, nullptr},                    // hyphenation by the patterns alone
    };
    for (const Case &c : cases) {
        PrefsRecord p = PrefsDefaults;
        p.general.SpellerAtStart = c.atStart;
        p.speller.checkWhileTyping = c.checkWhileTyping;
        p.speller.releaseAfterUse = c.releaseAfterUse;
        p.speller.hyphenation = c.hyphenation;
        p.speller.hyphenByDictionary = c.byDictionary;
        WriteSettings(p);
        StartRecordingCalls();
        ASSERT_EQ(Start(), START_DONE);
        std::vector<std::string> started;
        for (const std::string &call : RecordedCalls())
            if (call.rfind("InitSpeller", 0) == 0) started.push_back(call);
        EXPECT_EQ(started, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.atStart << c.checkWhileTyping << c.releaseAfterUse << c.hyphenation << c.byDictionary;
        Ukonceni(START_DONE, 1);
        EXPECT_EQ(Held(), "");
    }
}
