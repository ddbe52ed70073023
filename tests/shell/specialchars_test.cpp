// The special-character window and the modal wait, driven by the person's clicks and keys
// as they arrive while the window waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/toolkit.h"
#include "platform/host/host.h"
#include "shell/docwindow.h"
#include "shell/modalwait.h"
#include "shell/specialchars.h"
#include "tests/engine/engine_fixture.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// What the person does while the window waits, one step a wait; when the steps run out
// Esc ends the window, so a loop that never ends shows as a cancelled pick.
std::vector<std::function<void(Window *)>> steps;
size_t nextStep = 0;

constexpr uint32_t KEY_RETURN = 40, KEY_ESC = 41, KEY_BACKSPACE = 42, KEY_PAD_ENTER = 88;

void Key(Window *w, uint32_t usage)
{
    HostQueueKey(w->WScreen->host, usage, true);
    HostQueueKey(w->WScreen->host, usage, false);
}
void Click(Window *w, int32_t x, int32_t y)
{
    HostQueueButton(w->WScreen->host, 1, true, w->LeftEdge + x, w->TopEdge + y);
    HostQueueButton(w->WScreen->host, 1, false, w->LeftEdge + x, w->TopEdge + y);
}

struct SpecialChars : DocWindowTest {
    DialogHooks saved;
    int beeps = 0;
    static SpecialChars *self;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        saved = dialogHooks;
        self = this;
        steps.clear();
        nextStep = 0;
        dialogHooks.waitPort = [](Window *w) {
            if (nextStep < steps.size()) steps[nextStep++](w);
            else Key(w, KEY_ESC);
            MYWaitPort(w);
        };
    }
    void TearDown() override
    {
        dialogHooks = saved;
        DocWindowTest::TearDown();
    }
    TextFont *Font() { return doc->locs[LOC_CURSOR].run->font->screenFont; }
    // A click into the middle of a cell.
    std::function<void(Window *)> Cell(int column, int row)
    {
        return [this, column, row](Window *w) {
            TextFont *f = Font();
            Click(w, w->BorderLeft + 2 + column * (f->xSize + 5) + 2, w->BorderTop + row * (f->ySize + 3) + 1);
        };
    }
    std::string Run()
    {
        const char *got = InsertLetterProc(doc);
        return got ? got : "<none>";
    }
};
SpecialChars *SpecialChars::self = nullptr;

std::function<void(Window *)> Press(uint32_t usage)
{
    return [usage](Window *w) { Key(w, usage); };
}

TEST_F(SpecialChars, CellsGiveTheCharactersOfTheirRowsBlocks)
{
    struct Case {
        int column, row;
        uint8_t expected;
    } cases[] = {{0, 0, 32}, {31, 2, 127}, {0, 3, 160}, {31, 5, 255}, {1, 1, 65}, {0, 4, 192},
                 {32, 0, 0}, {0, 6, 0}, {-1, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ASCIICellCharacter(c.column, c.row), c.expected) << c.column << "," << c.row;
}

// The modal pattern of the window: picks, confirmation by Return, Enter or the close
// gadget, cancel by Esc, Backspace, and clicks that land beside the grid.
TEST_F(SpecialChars, PicksAreConfirmedOrCancelledAsThePersonAnswers)
{
    ASSERT_NE(Font(), nullptr);
    auto closeGadget = [](Window *w) { Click(w, 3, 3); };
    auto belowGrid = [this](Window *w) {
        Click(w, w->BorderLeft + 10, w->BorderTop + 6 * (Font()->ySize + 3) + 2);
    };
    auto besideGrid = [](Window *w) { Click(w, w->Width - w->BorderRight - 1, w->BorderTop + 2); };
    auto leftOfGrid = [](Window *w) { Click(w, w->BorderLeft, w->BorderTop + 2); };
    struct Case {
        const char *what;
        std::vector<std::function<void(Window *)>> steps;
        std::string expected;
    } cases[] = {
        {"return", {Cell(1, 1), Cell(0, 3), Press(KEY_RETURN)}, "A\xA0"},
        {"enter", {Cell(31, 2), Press(KEY_PAD_ENTER)}, "\x7F"},
        {"close gadget keeps the pick", {Cell(2, 1), closeGadget}, "B"},
        {"esc after picking", {Cell(1, 1), Press(KEY_ESC)}, "<none>"},
        {"nothing picked", {Press(KEY_RETURN)}, "<none>"},
        {"backspace", {Cell(1, 1), Cell(2, 1), Press(KEY_BACKSPACE), Press(KEY_RETURN)}, "A"},
        {"backspace on empty", {Press(KEY_BACKSPACE), Cell(3, 1), Press(KEY_RETURN)}, "C"},
        {"outside the grid", {belowGrid, besideGrid, leftOfGrid, Cell(1, 1), Press(KEY_RETURN)}, "A"},
    };
    for (Case &c : cases) {
        steps = c.steps;
        nextStep = 0;
        EXPECT_EQ(Run(), c.expected) << c.what;
        EXPECT_EQ(nextStep, c.steps.size()) << c.what << ": every step was waited for";
    }
}

TEST_F(SpecialChars, TheTitleShowsThePickAndTheSixtyFifthPickOnlyBeeps)
{
    for (int i = 0; i < ASCII_STRING_MAX + 1; i++) steps.push_back(Cell(i % 26 + 1, 1));
    std::string title;
    steps.push_back([&title](Window *w) {
        title = w->Title ? w->Title : "";
        if (const char *dir = std::getenv("QVE_SNAPSHOTS")) {
            ShowScreen(w->WScreen);
            HostWritePNG(w->WScreen->host, (std::string(dir) + "/specialchars.png").c_str());
        }
        Key(w, KEY_RETURN);
    });
    StartRecordingCalls();
    const std::string got = Run();
    ASSERT_EQ(got.size(), size_t(ASCII_STRING_MAX));
    EXPECT_EQ(got.substr(0, 3), "ABC");
    EXPECT_EQ(title, got);
    EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "BeepEditor"), 1);
}

// The command inserts the picked string where the cursor is, as typed text.
TEST_F(SpecialChars, TheInsertCommandTypesThePickedString)
{
    steps = {Cell(1, 1), Cell(0, 3), Press(KEY_RETURN)};
    RunPass({DocRecord(doc, CMD_INSERT_ASCII)});
    EXPECT_EQ(ChainText(doc).substr(0, 2), "A\xA0");
    // Cancelled, nothing goes in.
    const std::string before = ChainText(doc);
    steps = {Cell(1, 1), Press(KEY_ESC)};
    nextStep = 0;
    RunPass({DocRecord(doc, CMD_INSERT_ASCII)});
    EXPECT_EQ(ChainText(doc), before);
}

// While the window waits, a simple-refresh document window it uncovered is painted again
// as it was, and its messages do not pile up for the main loop.
TEST_F(SpecialChars, ADocumentWindowUncoveredWhileTheWindowWaitsIsPaintedAgain)
{
    while (NumDocs > 0) CloseDoc(Docs[0], 0);
    Prefs.general.SaveGfxMemory = 1;
    ASSERT_EQ(CreateDoc(), 1);
    doc = Docs[0];
    Window *dw = doc->win.window;
    ASSERT_TRUE(dw->Flags & WFLG_SIMPLE_REFRESH);
    auto pixels = [dw] {
        std::string all;
        for (int y = dw->BorderTop; y < dw->Height - dw->BorderBottom; y++)
            for (int x = dw->BorderLeft; x < dw->Width - dw->BorderRight; x++) all += char(ReadPixel(dw->RPort, x, y));
        return all;
    };
    while (Message *m = GetMsg(dw->UserPort)) ReplyMsg(m);
    const std::string before = pixels();
    std::string during;
    int32_t box[4] = {};
    bool portEmpty = false;
    steps.push_back([](Window *w) { MoveWindow(w, -w->LeftEdge, -w->TopEdge); });
    steps.push_back([](Window *w) { MoveWindow(w, w->WScreen->Width - w->Width, w->WScreen->Height - w->Height); });
    steps.push_back([&](Window *w) {
        during = pixels();
        box[0] = w->LeftEdge, box[1] = w->TopEdge, box[2] = w->LeftEdge + w->Width, box[3] = w->TopEdge + w->Height;
        portEmpty = IsMsgPortEmpty(dw->UserPort);
        Key(w, KEY_ESC);
    });
    EXPECT_EQ(Run(), "<none>");
    ASSERT_EQ(during.size(), before.size());
    // The window now covers the bottom right corner; everywhere else it passed over
    // holds what the document showed before.
    const int32_t innerWidth = dw->Width - dw->BorderLeft - dw->BorderRight;
    size_t differing = 0, compared = 0;
    for (size_t i = 0; i < before.size(); i++) {
        const int32_t x = dw->LeftEdge + dw->BorderLeft + int32_t(i % innerWidth);
        const int32_t y = dw->TopEdge + dw->BorderTop + int32_t(i / innerWidth);
        if (x >= box[0] && x < box[2] && y >= box[1] && y < box[3]) continue;
        compared++;
        differing += before[i] != during[i];
    }
    EXPECT_GT(compared, before.size() / 2);
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(portEmpty) << "the refresh was taken while the window waited";
}

}  // namespace
