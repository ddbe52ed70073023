// Context help: every code's node is in the help file the program ships, which also
// describes every window of the catalogue; help opens at the node of its code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/catalogue.h"
#include "engine/commands.h"
#include "platform/amigaguide.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "shell/help.h"
#include "shell/modalwait.h"
#include "shell/requesters.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

GuideDatabase ShippedGuide()
{
    std::ifstream in(HostPath("PROGDIR:QVEditor.guide"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    GuideDatabase db;
    std::string error;
    EXPECT_TRUE(ParseGuide(all.str(), &db, &error)) << error;
    return db;
}

TEST(HelpFile, EveryCodeWindowAndLinkHasItsNode)
{
    const GuideDatabase db = ShippedGuide();
    int codes = 0;
    for (uint32_t code = 1000; code < 13000; code++) {
        const std::string node = HelpNodeOf(code);
        if (node.empty()) continue;
        codes++;
        EXPECT_NE(FindGuideNode(db, node.c_str()), nullptr) << code << " " << node;
    }
    EXPECT_EQ(codes, 160);
    EXPECT_EQ(HelpNodeOf(CMD_INSERT_ASCII), HelpNodeOf(4130)) << "several codes share a node";
    EXPECT_EQ(HelpNodeOf(4003), "");
    for (const WindowDefinition &d : WindowCatalogue) {
        if (d.name) {
            EXPECT_NE(FindGuideNode(db, ("_Window " + std::string(d.name)).c_str()), nullptr) << d.name;
        }
    }
    for (const GuideNode &n : db.nodes) {
        for (const auto &line : n.lines) {
            for (const GuideSegment &s : line) {
                if (!s.link.empty()) {
                    EXPECT_NE(FindGuideNode(db, s.link.c_str()), nullptr) << n.name << " -> " << s.link;
                }
            }
        }
    }
}

struct Help : DocWindowTest {
    int Count(const std::string &call)
    {
        return int(std::count(RecordedCalls().begin(), RecordedCalls().end(), call));
    }
};

TEST_F(Help, HelpOpensAtTheNodeOfItsCodeWithTheWindowsBlocked)
{
    StartRecordingCalls();
    GetEditorHelp(4301);
    EXPECT_EQ(LastAmigaGuideNode(), HelpNodeOf(4301));
    GetEditorHelp(12301);
    EXPECT_EQ(LastAmigaGuideNode(), "Shortcuts");
    EXPECT_EQ(Count("BlockAllWindows 1"), 2);
    EXPECT_EQ(Count("BlockAllWindows 0"), 2);
    // A code without a node does nothing at all.
    StartRecordingCalls();
    GetEditorHelp(4003);
    EXPECT_EQ(Count("BlockAllWindows 1"), 0);
}

TEST_F(Help, WithoutTheHelpLibraryOrItsNodeThePersonIsTold)
{
    StartRecordingCalls();
    SetTestLibraryVersion("amigaguide.library", 0);
    GetEditorHelp(4001);
    SetTestLibraryVersion("amigaguide.library", -1);
    EXPECT_EQ(Count("Information2 - " + std::string(GS(64))), 1);
    EXPECT_EQ(Count("BlockAllWindows 0"), 1);
    // A help file without the node.
    const std::string drawer = ProgramDrawer();
    const std::string other = TemporaryFolder() + "/helpdrawer";
    std::filesystem::create_directories(other);
    std::ofstream(other + "/QVEditor.guide") << "@database x\n@node Main\nx\n@endnode\n";
    SetProgramDrawer(other.c_str());
    GetEditorHelp(4001);
    SetProgramDrawer(drawer.c_str());
    EXPECT_EQ(Count("Information2 - " + std::string(GS(65))), 1);
}

// The person leaves the help viewer with Esc whenever it waits, after noting what it shows.
constexpr uint32_t kUsageF11 = 68, kUsageEsc = 41;
int viewerWaits = 0;
std::string viewerTitle;
void LeaveViewer(Window *viewer)
{
    viewerWaits++;
    viewerTitle = viewer->Title ? viewer->Title : "";
    HostQueueKey(viewer->WScreen->host, kUsageEsc, true);
    HostQueueKey(viewer->WScreen->host, kUsageEsc, false);
    PumpIntuition();
}

// Help pressed in a dialog shows that window's node in the viewer's own window; the dialog
// goes on with the other windows still blocked and its own free again.
TEST_F(Help, TheHelpKeyInADialogShowsThatWindowsNode)
{
    SetAmigaGuideScripted(false);
    SetAmigaGuideWaitHook(LeaveViewer);
    const struct {
        int slot;
        const char *node;
    } cases[] = {
        {GoToPageSlot, "_Window GoToPage"},
        {ZoomSlot, "_Window Zoom"},
        {FontReqSlot, "_Window FontReq"},
        {PrintStatusSlot, "_Window PrintStatus"},   // no typed keys at all, still the Help key
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        const WindowDefinition &d = WindowCatalogue[c.slot];
        WindowState &s = WindowStates[c.slot];
        DialogRun run;
        ASSERT_TRUE(BeginDialog(doc, c.slot, nullptr, &run));
        viewerWaits = 0;
        HostQueueKey(::Screen->host, kUsageF11, true);
        HostQueueKey(::Screen->host, kUsageF11, false);
        PumpIntuition();
        // The dialog reads the Help key, and the window activations around the viewer, as
        // nothing of its own.
        DialogEvent ev;
        while (TakeDialogEvent(s.Wnd, d.gadgets, s.Gadgets, s.ShortCuts, s.NumShortCuts, &ev)) {
            EXPECT_EQ(ev.what, DLG_OTHER);
        }
        EXPECT_EQ(LastAmigaGuideNode(), c.node);
        EXPECT_EQ(viewerWaits, 1) << "the viewer ran once, for the key going down";
        EXPECT_EQ(viewerTitle.rfind("RI Deradu: ", 0), 0u) << viewerTitle;
        EXPECT_GT(WindowReqCount(doc->win.window), 0);
        EXPECT_EQ(WindowReqCount(s.Wnd), 0);
        EndDialog(&run);
        EXPECT_EQ(WindowReqCount(doc->win.window), 0);
    }
    // A window that is none of the catalogue's has no help of its own.
    StartRecordingCalls();
    GetWindowHelp(doc->win.window);
    EXPECT_TRUE(RecordedCalls().empty());
    SetAmigaGuideWaitHook(MYWaitPort);
    SetAmigaGuideScripted(true);
}

}  // namespace
