/*
 * Drives questions, alerts, window blocking, titles and pointers on the headless host and checks
 * what a person would see. A question or alert does not return until it is answered, so the answer
 * must come from inside its wait: the fixture registers Act as a wait source, and Act hands the
 * front window to the function in person. That function notes the state during the wait, then
 * queues the input that ends it; the test checks the notes once the call has returned. Before each
 * such call, person must be set, acted cleared and Stir called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "layout/format.h"
#include "engine/viewhooks.h"
#include "platform/host/host.h"
#include "platform/keymap.h"
#include "shell/requesters.h"
#include "shell/startup.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// What a person does while a requester or alert shows; run from inside its wait.
std::function<void(Window *shown)> person;
// Lets person run once per wait; a test that asks several times clears it before each one.
bool acted;

void Act(void *)
{
    // The requester is taken to be the frontmost window. While the first document's window is
    // still in front, nothing has opened yet and Act waits for a later call.
    Window *front = ::Screen ? ::Screen->FirstWindow : nullptr;
    if (acted || !front || front == (Docs[0] ? Docs[0]->win.window : nullptr)) return;
    // Set before the call, so that a wait entered from within person cannot run it a second time.
    acted = true;
    person(front);
}

void Key(uint16_t raw)
{
    HostEvent e{};
    e.kind = HOST_RAWKEY;
    e.screen = ::Screen->host;
    e.code = raw;
    e.qualifier = IEQUALIFIER_LCOMMAND;
    HostQueueEvent(e);
}

// Input waiting, so that the headless host lets the requester wait for the person.
void Stir()
{
    HostEvent e{};
    e.kind = HOST_MOUSEMOVE;
    e.screen = ::Screen->host;
    e.code = IECODE_NOBUTTON;
    e.x = e.y = 1;
    HostQueueEvent(e);
}

struct ShellRequesters : DocWindowTest {
    int source = 0;
    void SetUp() override
    {
        DocWindowTest::SetUp();
        acted = false;
        // Added after the base set-up.
        source = AddWaitSource(-1, Act, nullptr);
    }
    void TearDown() override
    {
        // Removed before the base tear-down, so Act cannot run while the document goes away:
        // person may still refer to locals of the finished test body.
        RemWaitSource(source);
        DocWindowTest::TearDown();
    }
};

TEST_F(ShellRequesters, AQuestionBlocksItsWindowAndAnswersByButton)
{
    Window *window = doc->win.window;
    struct Case {
        const char *title, *buttons;
        uint16_t key;
        int want;
        const char *shownTitle;
    };
    // Buttons count from 1 at the left, but the rightmost answers 0. So 0x34 gives 1 for "A|B" and
    // 0 for a single button, which is first and rightmost at once. Without a title, the button
    // count picks the default one.
    const Case cases[] = {
        {nullptr, GS(3), 0x34, 1, GS(202)},   // "Ano|Ne|Zrušit": the first
        {nullptr, GS(3), 0x35, 0, GS(202)},   // the rightmost
        {nullptr, GS(1), 0x34, 0, GS(201)},   // one button: a notice, and the rightmost
        {"Vlastní", "A|B", 0x34, 1, "Vlastní"},
    };
    for (const Case &c : cases) {
        acted = false;
        std::string shownTitle;
        // Starts at a count no window can have, so a person that never ran fails the check.
        int blockedDuring = -1;
        bool busyDuring = false;
        person = [&](Window *shown) {
            shownTitle = shown->Title ? shown->Title : "";
            blockedDuring = WindowReqCount(window);
            busyDuring = window->BusyPointer;
            // With QVE_SNAPSHOTS naming a folder, the question as a person sees it.
            if (const char *folder = std::getenv("QVE_SNAPSHOTS"); folder && *folder && c.key == 0x34 && !c.title) {
                ShowScreen(::Screen);
                // The filter passes the first and third cases, whose answers 1 and 0 keep the two
                // file names apart.
                HostWritePNG(::Screen->host, (std::string(folder) + "/question-" + std::to_string(c.want) + ".png").c_str());
            }
            // Comes last, after the state is noted, because this key ends the question.
            Key(c.key);
        };
        Stir();
        EXPECT_EQ(Question(window, doc, c.title, "50% hotovo", c.buttons), c.want) << c.buttons;
        EXPECT_EQ(shownTitle, c.shownTitle);
        EXPECT_EQ(blockedDuring, 1) << "blocked while it asks";
        EXPECT_TRUE(busyDuring);
        EXPECT_EQ(WindowReqCount(window), 0) << "and free again";
        EXPECT_FALSE(window->BusyPointer);
    }
    EXPECT_EQ(LastEasyRequestText(), "50% hotovo\n[A|B]") << "the body is no format";
}

TEST_F(ShellRequesters, BlockingNestsOncePerWindowAndEndsOnlyByItsKey)
{
    Window *window = doc->win.window;
    // Only its address matters, as a key different from doc; the value is never read.
    int other;
    ChangePointer(window, doc, "Pracuji", 1, 1);
    EXPECT_EQ(WindowReqCount(window), 1);
    EXPECT_TRUE(window->BusyPointer);
    EXPECT_STREQ(window->Title, "Pracuji");
    ChangePointer(window, &other, nullptr, 1, 1);   // blocked already: not again
    EXPECT_EQ(WindowReqCount(window), 1);
    ChangePointer(window, &other, nullptr, 0, 0);   // not its key
    EXPECT_EQ(WindowReqCount(window), 1);
    EXPECT_FALSE(window->BusyPointer) << "the pointer follows every call";
    // A click on the blocked window reaches it not; after the block it does.
    ModifyIDCMP(window, window->IDCMPFlags | IDCMP_MOUSEBUTTONS);
    // Queues a press and a release inside the window, then empties its port. Messages of other
    // classes are replied to as well but not counted, so one click that gets through gives 2.
    auto clicks = [&] {
        HostQueueButton(::Screen->host, 1, true, window->LeftEdge + 100, window->TopEdge + 100);
        HostQueueButton(::Screen->host, 1, false, window->LeftEdge + 100, window->TopEdge + 100);
        PumpIntuition();
        int n = 0;
        while (Message *m = GetMsg(window->UserPort)) {
            n += reinterpret_cast<IntuiMessage *>(m)->Class == IDCMP_MOUSEBUTTONS;
            ReplyMsg(m);
        }
        return n;
    };
    EXPECT_EQ(clicks(), 0);
    ChangePointer(window, doc, nullptr, 0, 0);
    EXPECT_EQ(WindowReqCount(window), 0);
    // Two, not four: the click made during the block was dropped, not kept for later.
    EXPECT_EQ(clicks(), 2);
    ChangePointer(nullptr, doc, "x", 1, 1);   // no window: nothing
    // All windows at once, and back.
    BlockAllWindows(1);
    EXPECT_EQ(WindowReqCount(window), 1);
    BlockAllWindows(0);
    EXPECT_EQ(WindowReqCount(window), 0);
}

TEST_F(ShellRequesters, ALongReformatShowsTheBusyPointer)
{
    Window *window = doc->win.window;
    // Static, because the hook below captures nothing and can reach only such variables.
    static Window *seen;
    static bool busy;
    static int blocked;
    seen = window;
    const ViewHooks saved = viewHooks;
    viewHooks.redrawAfterFormat = [](Document *, int) {
        busy = seen->BusyPointer;
        blocked = WindowReqCount(seen);
    };
    busy = false;
    blocked = 0;
    FormatWholeText(doc);
    // Put back before the checks, so no later format calls a hook that points at this window.
    viewHooks = saved;
    EXPECT_TRUE(busy);
    EXPECT_EQ(blocked, 1);
    EXPECT_FALSE(window->BusyPointer);
    EXPECT_EQ(WindowReqCount(window), 0);
}

TEST_F(ShellRequesters, AlertsCentreTheirLinesAndAnswerByMouseButton)
{
    // Centring 20 characters of 8 pixels in a width of 640 gives (640 - 160) / 2 = 240.
    const char *line = "12345678901234567890";   // 20 characters: x 240
    for (int button : {1, 3}) {
        acted = false;
        int firstInk = -1;
        person = [&](Window *shown) {
            ShowScreen(::Screen);
            const int back = HostFramePen(::Screen->host, shown->LeftEdge + 10, shown->TopEdge + 10);
            // Goes column by column, so the first pen unlike the background is the leftmost ink.
            // If none is found, firstInk stays -1 and the lower bound fails.
            for (int32_t x = 4; x < shown->Width - 4 && firstInk < 0; x++)   // inside the frame
                for (int32_t y = 8; y <= 16 && firstInk < 0; y++)
                    if (HostFramePen(::Screen->host, shown->LeftEdge + x, shown->TopEdge + y) != back) firstInk = x;
            HostQueueButton(::Screen->host, button, true, shown->LeftEdge + 50, shown->TopEdge + 10);
            HostQueueButton(::Screen->host, button, false, shown->LeftEdge + 50, shown->TopEdge + 10);
        };
        Stir();
        EXPECT_EQ(AlertQuestion(line), button == 1 ? 1 : 0);
        EXPECT_GE(firstInk, 240);
        // Leaves room for up to three blank columns at the left of the "1".
        EXPECT_LT(firstInk, 244) << "the text begins where its centring puts it";
    }
}

TEST_F(ShellRequesters, TheWindowTitleNamesFileChangeStyleAndFont)
{
    const char *title = TextTitleDocWindow(doc);
    ASSERT_NE(title, nullptr);
    const TFont *font = doc->locs[LOC_CURSOR].run->font;
    const std::string want = std::string(doc->fileName) + " [ ]: " + GS(2205) + ", " + font->name + ", " +
                             std::to_string(font->desc.ysize);
    EXPECT_EQ(title, want);
    doc->modified = 1;
    EXPECT_NE(std::string(TextTitleDocWindow(doc)).find(" [*]: "), std::string::npos);
    std::memset(doc->fileName, 'x', 100);
    // The fill overwrote the old terminator, so the name needs a new one.
    doc->fileName[100] = 0;
    EXPECT_EQ(std::strlen(TextTitleDocWindow(doc)), sizeof doc->title - 1) << "cut to the buffer";
    EXPECT_EQ(TextTitleDocWindow(nullptr), nullptr);
}

TEST_F(ShellRequesters, SpecialPointersCarryTheirImagesAndGuideLines)
{
    Window *window = doc->win.window;
    const uint16_t kick = KickStart;
    struct Case {
        int kind;
        uint16_t system;
        int rows;   // 0: no image
        bool busy;
    };
    // The order matters too: kind 2 must end the busy pointer of kind 1, and kind 0 must remove
    // the 254-row image set before it.
    const Case cases[] = {
        {1, 40, 0, true}, {2, 37, 8, false}, {4, 37, 14, false}, {9, 37, 10, false},
        {14, 37, 16, false}, {5, 39, 254, false}, {0, 40, 0, false}, {15, 40, 0, false},
    };
    for (const Case &c : cases) {
        KickStart = c.system;
        SetSpecPointer(window, c.kind);
        EXPECT_EQ(window->BusyPointer, c.busy) << c.kind;
        EXPECT_EQ(window->Pointer != nullptr, c.rows > 0) << c.kind;
        if (!c.rows) continue;
        EXPECT_EQ(window->PtrHeight, c.rows) << c.kind;
        EXPECT_EQ(window->XOffset, -4);
        EXPECT_EQ(window->YOffset, 0);
        uint16_t ink = 0;
        // The data opens with two words that are not image, then holds two words a row, one for
        // each plane: row 0 is at 2 and 3, row 7 at 16 and 17. Eight rows are read because the
        // shortest image has eight.
        for (int y = 0; y < 8; y++) ink |= window->Pointer[2 + 2 * y] | window->Pointer[3 + 2 * y];
        EXPECT_NE(ink, 0) << "kind " << c.kind << " shows something";
        if (c.rows == 254) {
            // Below the image and an empty row: the fourth pixel in the second plane, every other row.
            EXPECT_EQ(window->Pointer[3 + 2 * 17], 0x1000);
            EXPECT_EQ(window->Pointer[3 + 2 * 18], 0);
            EXPECT_EQ(window->Pointer[3 + 2 * 253], 0x1000);
            EXPECT_EQ(window->Pointer[2 + 2 * 17], 0);
        }
        ShowScreen(::Screen);
        // The host keeps two entries for each pointer row, so 14 rows give 28.
        EXPECT_EQ(HostPointerOf(::Screen->host).rows.size(), size_t(2 * c.rows)) << "the host shows it";
    }
    // KickStart is global and would otherwise carry the last case's value into later tests.
    KickStart = kick;
}

}  // namespace
