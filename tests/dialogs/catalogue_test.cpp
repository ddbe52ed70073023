#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/catalogue.h"
#include "dialogs/guitexts.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/diskfont.h"
#include "platform/host/host.h"
#include "platform/timer.h"
#include "tests/dialogs/dialog_screen.h"

namespace {

// Every window on the headless 640 x 256 screen in a given screen font. With
// QVE_SNAPSHOTS set, a PNG of each window goes there for a person to look through.
struct Catalogue : ::testing::TestWithParam<int> {
    TextFont *font = nullptr;
    void SetUp() override
    {
        TextAttr attr{const_cast<char *>(GetParam() == 8 ? "topaz.font" : "QVEditor.font"), uint16_t(GetParam()), 0, 0};
        font = OpenDiskFont(&attr);
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(OpenDialogScreen(&attr));
    }
    void TearDown() override
    {
        for (int slot = 0; slot < kWindowSlots; slot++) CloseCatalogueWindow(slot);
        CloseDialogScreen();
        CloseFont(font);
    }
};

TEST_P(Catalogue, EveryWindowOpensOnTheScreenWithIdsAtTheirPlaces)
{
    const char *shots = std::getenv("QVE_SNAPSHOTS");
    if (shots) std::filesystem::create_directories(shots);
    int windows = 0;
    for (int slot = 0; slot < kWindowSlots; slot++) {
        const WindowDefinition &d = WindowCatalogue[slot];
        if (!d.name) {
            EXPECT_EQ(slot, 21);
            EXPECT_EQ(OpenCatalogueWindow(slot, nullptr), OGW_NOWINDOW);
            continue;
        }
        windows++;
        EXPECT_EQ(d.slot, slot);
        ASSERT_EQ(OpenCatalogueWindow(slot, nullptr), OGW_OK) << d.name;
        const WindowState &s = WindowStates[slot];
        ASSERT_NE(s.Wnd, nullptr);
        EXPECT_GE(s.Wnd->LeftEdge, 0) << d.name;
        EXPECT_GE(s.Wnd->TopEdge, 0) << d.name;
        EXPECT_LE(s.Wnd->LeftEdge + s.Wnd->Width, Scr->Width) << d.name;
        EXPECT_LE(s.Wnd->TopEdge + s.Wnd->Height, Scr->Height) << d.name;
        EXPECT_STREQ(s.Wnd->Title, GuiText(d.title)) << d.name;
        for (uint16_t i = 0; i < d.count; i++) {
            EXPECT_EQ(d.gadgets[i].id, i) << d.name;
            ASSERT_NE(s.Gadgets[i], nullptr) << d.name << " " << i;
            EXPECT_EQ(s.Gadgets[i]->GadgetID, i) << d.name;
        }
        EXPECT_GE(s.NumShortCuts, d.count) << d.name;
        if (shots) {
            ShowScreen(Scr);
            const std::string path = std::string(shots) + "/" + std::to_string(GetParam()) + "-" +
                                     (slot < 10 ? "0" : "") + std::to_string(slot) + "-" + d.name + ".png";
            EXPECT_TRUE(HostWritePNG(Scr->host, path.c_str()));
        }
        CloseCatalogueWindow(slot);
        EXPECT_EQ(s.Wnd, nullptr);
    }
    EXPECT_EQ(windows, 37);
}

INSTANTIATE_TEST_SUITE_P(ScreenFonts, Catalogue, ::testing::Values(8, 24));

TEST_P(Catalogue, TheOneLineTextWindowIsBlankUntilGivenATitle)
{
    ASSERT_EQ(OpenGetStrWindow(), OGW_OK);
    ASSERT_EQ(GetStrWnd, WindowStates[GetStrSlot].Wnd);
    EXPECT_STREQ(GetStrWnd->Title, " ");
    EXPECT_STREQ(GetStrWdt, " ");
    EXPECT_EQ(GetStrGadgets[3]->GadgetID, 3);
    CloseGetStrWindow();
    const std::string title = Utf8ToCodePage("Jméno makra");
    ASSERT_EQ(OpenGetStrWindow(title.c_str()), OGW_OK);
    EXPECT_EQ(CodePageToUtf8(WindowStates[GetStrSlot].Wnd->Title), "Jméno makra");
}

// Where two labels of a window share a letter, the gadget with the lower id takes it.
TEST_P(Catalogue, SharedLettersGoToTheLowerId)
{
    struct Case {
        int slot;
        char key;
        uint32_t gadget;
    };
    const Case cases[] = {{GeneralPrfSlot, 'v', 4}, {GeneralPrfSlot, 'V', 4}, {FramePrefSlot, 'p', 8},
                          {PageSizeSlot, '5', 8}, {DispPrefsSlot, '"', 3}};
    for (const Case &c : cases) {
        ASSERT_EQ(OpenCatalogueWindow(c.slot, nullptr), OGW_OK);
        const WindowState &s = WindowStates[c.slot];
        const ShortCut *sc = FindShortCut(s.ShortCuts, s.NumShortCuts, uint8_t(c.key));
        ASSERT_NE(sc, nullptr) << WindowCatalogue[c.slot].name << " " << c.key;
        EXPECT_EQ(sc->gadget, c.gadget) << WindowCatalogue[c.slot].name << " " << c.key;
        CloseCatalogueWindow(c.slot);
    }
}

std::vector<std::string> told;

// A dialog's start and end: the program's screen for its time, the other windows blocked
// only while its window is open, message 81 when it cannot open, and the outer dialog's
// layout state back afterwards.
TEST_P(Catalogue, DialogRunsBlockRestoreAndTellWhenTheWindowCannotOpen)
{
    const DialogHooks saved = dialogHooks;
    told.clear();
    dialogHooks.blockAllWindows = [](int on) { told.push_back("block " + std::to_string(on)); };
    dialogHooks.information2 = [](Document *, const char *body) { told.push_back(body); };
    dialogHooks.programScreen = [] { return Scr; };
    struct VisualInfo *outer = VisualInfo;
    DialogRun run;
    ASSERT_TRUE(BeginDialog(nullptr, ZoomSlot, nullptr, &run));
    EXPECT_NE(VisualInfo, outer) << "a visual information of its own";
    EXPECT_NE(WindowStates[ZoomSlot].Wnd, nullptr);
    EndDialog(&run);
    EXPECT_EQ(VisualInfo, outer);
    EXPECT_EQ(WindowStates[ZoomSlot].Wnd, nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"block 1", "block 0"}));
    told.clear();
    SetAllocFailure(2);     // the visual information is made, the gadget context is not
    EXPECT_FALSE(BeginDialog(nullptr, ZoomSlot, nullptr, &run));
    SetAllocFailure(0);
    EndDialog(&run);
    EXPECT_EQ(told, (std::vector<std::string>{GS(81)}));
    EXPECT_EQ(VisualInfo, outer);
    EXPECT_EQ(WindowStates[ZoomSlot].GList, nullptr);
    dialogHooks = saved;
}

int waits = 0;

// The modal loop as every dialog runs it: messages taken until OK or Cancel, and in
// between a wait through the program's hook, which keeps its document windows painted.
TEST_P(Catalogue, TheModalLoopWaitsThroughTheProgramUntilConfirmed)
{
    const DialogHooks saved = dialogHooks;
    dialogHooks.programScreen = [] { return Scr; };
    waits = 0;
    dialogHooks.waitPort = [](Window *) {
        // The person answers while the program waits: first a key no gadget has, then Return.
        if (++waits == 1) HostQueueText(Scr->host, "q");
        else {
            HostQueueKey(Scr->host, 40, true);
            HostQueueKey(Scr->host, 40, false);
        }
        PumpIntuition();
    };
    DialogRun run;
    ASSERT_TRUE(BeginDialog(nullptr, ZoomSlot, nullptr, &run));
    const WindowDefinition &d = WindowCatalogue[ZoomSlot];
    DialogWhat ended = DLG_OTHER;
    for (int rounds = 0; rounds < 20 && ended != DLG_OK && ended != DLG_CANCEL; rounds++) {
        DialogEvent ev;
        if (TakeDialogEvent(ZoomWnd, d.gadgets, ZoomGadgets, ZoomShortCuts, NumZoomShortCuts, &ev)) ended = ev.what;
        else WaitDialog(ZoomWnd);
    }
    EndDialog(&run);
    EXPECT_EQ(ended, DLG_OK);
    EXPECT_EQ(waits, 2);
    dialogHooks = saved;
}

}  // namespace
