/*
 * Tests requesters, alerts and window pointers on the headless host, with a scripted person
 * answering in place of a user. The fixture registers Act as a wait source, so it runs while
 * EasyRequest waits, finds the new window in front of the document and queues a click or key. The
 * calls block, so a test sets the shared Person and queues any input before making them. Where no
 * screen exists, answers are queued ahead instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/keymap.h"

namespace {

// What the person does once the requester shows: click a button (by its place from the left)
// or press a key with the left Amiga key.
struct Person {
    Screen *screen;
    Window *parent;
    // Counted from 0 at the left; -1 presses none.
    int button = -1;
    // Nonzero wins over button, since Act returns once the key is queued.
    uint16_t key = 0;
    // Act works once until a test clears this; set beforehand, it keeps the person from answering
    // at all.
    bool done = false;
    // Filled by Act before it presses anything, so a test can still check the layout after the
    // requester has closed.
    std::vector<std::pair<int32_t, int32_t>> buttons;   // left and right on the screen
};
// Act is registered with no user data and reaches the running test's Person through this; SetUp
// points it at the fixture's member.
Person *person;

// The buttons as they show: the runs of the shine pen along their top edges.
std::vector<std::pair<int32_t, int32_t>> ButtonsOf(Window *w)
{
    ShowScreen(w->WScreen);
    // The top row of the buttons, which are a font height plus 6 tall and end 4 above the bottom
    // border. With a font of 8, a height of 60 and a border of 2, that is row 40 of the window.
    const int32_t y = w->TopEdge + w->Height - w->BorderBottom - 4 - (w->WScreen->Font->ySize + 6);
    std::vector<std::pair<int32_t, int32_t>> runs;
    const int shine = w->WScreen->Pens[SHINEPEN];
    for (int32_t x = w->LeftEdge + w->BorderLeft; x < w->LeftEdge + w->Width - w->BorderRight; x++) {
        if (HostFramePen(w->WScreen->host, x, y) != shine) continue;
        int32_t end = x;
        while (HostFramePen(w->WScreen->host, end + 1, y) == shine) end++;
        // Only runs of at least 12 pixels count as a button's edge; shorter bits of shine are
        // passed over.
        if (end - x > 10) runs.push_back({x, end});
        x = end;
    }
    return runs;
}

void Act(void *)
{
    Person &p = *person;
    Window *w = p.screen->FirstWindow;
    // While the document is still the first window the requester has not opened, so done stays
    // clear and a later wait tries again.
    if (p.done || !w || w == p.parent) return;
    p.done = true;
    p.buttons = ButtonsOf(w);
    if (p.key) {
        HostEvent e{};
        e.kind = HOST_RAWKEY;
        e.screen = p.screen->host;
        e.code = p.key;
        e.qualifier = IEQUALIFIER_LCOMMAND;
        HostQueueEvent(e);
        return;
    }
    if (p.button < 0 || size_t(p.button) >= p.buttons.size()) return;
    const int32_t x = (p.buttons[size_t(p.button)].first + p.buttons[size_t(p.button)].second) / 2;
    // Eight rows above the bottom border falls inside the button: row 50 in a window of 60 with a
    // border of 2, where the button spans rows 40 to 53.
    const int32_t y = w->TopEdge + w->Height - w->BorderBottom - 8;
    // A press that slides off a button chooses nothing; the next click does.
    HostQueueButton(p.screen->host, 1, true, x, y);
    // The release lands near the window's top left corner, away from the button pressed.
    HostQueueButton(p.screen->host, 1, false, w->LeftEdge + 2, w->TopEdge + 2);
    HostQueueButton(p.screen->host, 1, true, x, y);
    HostQueueButton(p.screen->host, 1, false, x, y);
}

// Input waiting when the requester opens: on the headless host it waits only while some does.
void Stir(Screen *screen)
{
    HostEvent e{};
    e.kind = HOST_MOUSEMOVE;
    e.screen = screen->host;
    e.code = IECODE_NOBUTTON;
    e.x = e.y = 1;
    HostQueueEvent(e);
}

struct Requesters : ::testing::Test {
    Screen *screen = nullptr;
    Window *window = nullptr;
    int source = 0;
    Person p{};

    void SetUp() override
    {
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        NewScreen ns{};
        ns.Width = 640;
        ns.Height = 256;
        ns.Depth = 3;
        screen = OpenScreen(&ns, nullptr);
        ASSERT_NE(screen, nullptr);
        NewWindow nw{};
        nw.Width = 640;
        nw.Height = 200;
        nw.TopEdge = 11;
        nw.Flags = WFLG_ACTIVATE;
        nw.IDCMPFlags = IDCMP_MOUSEBUTTONS;
        nw.Title = "Document";
        nw.Screen = screen;
        window = OpenWindow(&nw);
        ASSERT_NE(window, nullptr);
        p.screen = screen;
        p.parent = window;
        person = &p;
        source = AddWaitSource(-1, Act, nullptr);
    }
    void TearDown() override
    {
        // The source goes first, so that Act cannot run on a closed window or a Person that is
        // gone. The window must close before its screen.
        RemWaitSource(source);
        CloseWindow(window);
        EXPECT_TRUE(CloseScreen(screen));
    }
};

TEST_F(Requesters, ButtonsAnswerFromTheLeftAndTheRightmostIsZero)
{
    const EasyStruct es{sizeof(EasyStruct), 0, "Dotaz", "Uložit změny v %s?", "Ano|Ne|Zrušit"};
    struct Case {
        int button;
        uint16_t key;
        int32_t want;
    };
    // Three buttons answer 1, 2 and 0 from the left. The two key rows name no button and must give
    // the same answers as the leftmost and the rightmost.
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 0}, {-1, 0x34, 1}, {-1, 0x35, 0}};
    for (const Case &c : cases) {
        // Left set from the case before, this would keep Act from answering.
        p.done = false;
        p.button = c.button;
        p.key = c.key;
        Stir(screen);
        EXPECT_EQ(EasyRequest(window, &es, "dopis.qve"), c.want) << c.button << " " << c.key;
        EXPECT_EQ(p.buttons.size(), 3u) << "three buttons show";
        EXPECT_EQ(screen->FirstWindow, window) << "the requester is gone";
        EXPECT_EQ(ActiveWindow(), window) << "the document has the keyboard back";
    }
    EXPECT_EQ(LastEasyRequestText(), "Uložit změny v dopis.qve?\n[Ano|Ne|Zrušit]");
    ASSERT_EQ(p.buttons.size(), 3u);
    // Each button must end before the next begins.
    EXPECT_LT(p.buttons[0].second, p.buttons[1].first);
    EXPECT_LT(p.buttons[1].second, p.buttons[2].first);
}

// A lone button is both leftmost and rightmost, and the rightmost rule wins: the answer is 0, not
// 1. The percent sign in the argument must come through unchanged.
TEST_F(Requesters, ASingleButtonIsTheRightmost)
{
    const EasyStruct es{sizeof(EasyStruct), 0, nullptr, "%s", "Dobrá"};
    p.button = 0;
    Stir(screen);
    EXPECT_EQ(EasyRequest(window, &es, "100% hotovo"), 0);
    EXPECT_EQ(LastEasyRequestText(), "100% hotovo\n[Dobrá]") << "the argument is not a format";
    EXPECT_EQ(p.buttons.size(), 1u);
}

TEST_F(Requesters, NoOneToAnswerOnTheHeadlessHostDeclines)
{
    const EasyStruct es{sizeof(EasyStruct), 0, nullptr, "%s", "Ano|Ne"};
    p.done = true;   // the person does nothing
    testing::internal::CaptureStderr();
    EXPECT_EQ(EasyRequest(window, &es, "?"), 0);
    const uint8_t lines[] = {0, 240, 16, 'L', 'o', 's', 't', '?', 0, 0};
    EXPECT_FALSE(DisplayAlert(RECOVERY_ALERT, lines, 32));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Lost?"), std::string::npos) << "the alert's text is not lost";
    EXPECT_EQ(screen->FirstWindow, window);
}

TEST(RequestersWithoutScreen, QueuedAnswersAndAlertsNeedNoScreen)
{
    const EasyStruct es{sizeof(EasyStruct), 0, nullptr, "%s", "A|B|C"};
    // Queued answers are used up in order, one a request, so the third request below finds none.
    QueueEasyRequestAnswer(2);
    QueueEasyRequestAnswer(7);    // no such button: declines
    EXPECT_EQ(EasyRequest(nullptr, &es, "x"), 2);
    EXPECT_EQ(EasyRequest(nullptr, &es, "x"), 0);
    EXPECT_EQ(EasyRequest(nullptr, &es, "x"), 0) << "nothing to show it on: declined";
    // Two lines as the system lays them out; before any screen the alert goes to standard
    // error and no one can answer it.
    const uint8_t lines[] = {0, 240, 16, 'N', 'o', ' ', 'm', 'e', 'm', 'o', 'r', 'y', 0, 1,
                             0, 200, 32, 'f', 'o', 'r', ' ', 'a', ' ', 'w', 'i', 'n', 'd', 'o', 'w', 0, 0};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DisplayAlert(RECOVERY_ALERT, lines, 48));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No memory\nfor a window\n");
    // An alert's text is kept in the same place as a requester's, its lines joined by a slash.
    EXPECT_EQ(LastEasyRequestText(), "No memory / for a window");
    QueueAlertAnswer(true);
    EXPECT_TRUE(DisplayAlert(RECOVERY_ALERT, lines, 48));
}

TEST_F(Requesters, AnAlertOnTheScreenIsAnsweredWithEitherButton)
{
    const uint8_t lines[] = {0, 240, 16, 'A', 'l', 'e', 'r', 't', 0, 0};
    for (int button : {1, 3}) {
        // Press and release are queued before the alert opens, because the call returns only with
        // its answer: button 1 gives true, button 3 false.
        HostQueueButton(screen->host, button, true, 320, 20);
        HostQueueButton(screen->host, button, false, 320, 20);
        EXPECT_EQ(DisplayAlert(RECOVERY_ALERT, lines, 32), button == 1);
        EXPECT_EQ(screen->FirstWindow, window);
    }
}

TEST_F(Requesters, TheActiveWindowsPointerIsTheHosts)
{
    // Two rows of image between the words of position control and the end words.
    const uint16_t image[] = {0, 0, 0xC000, 0x4000, 0x8000, 0xC000, 0, 0};
    // What the window asks for, and the pointer the host must then hold: busy or not, the image
    // words without the two at either end, and the offsets.
    struct Step {
        bool busy;
        const uint16_t *data;
        HostPointer want;
    };
    const Step steps[] = {
        {true, nullptr, {true, {}, 0, 0}},
        {false, image, {false, {0xC000, 0x4000, 0x8000, 0xC000}, -1, 0}},
        {true, image, {true, {}, 0, 0}},   // busy wins over the image
        {false, nullptr, {}},
    };
    for (const Step &st : steps) {
        // Drops the image of the step before, so that a step without data really has none.
        ClearPointer(window);
        if (st.data) SetPointer(window, st.data, 2, 16, -1, 0);
        SetBusyPointer(window, st.busy);
        ShowScreen(screen);
        EXPECT_TRUE(HostPointerOf(screen->host) == st.want) << st.busy << " " << (st.data != nullptr);
    }
    // A window without the keyboard shows nothing of its own.
    SetBusyPointer(window, true);
    NewWindow nw{};
    nw.Width = 100;
    nw.Height = 50;
    nw.Flags = WFLG_ACTIVATE;
    nw.Screen = screen;
    Window *other = OpenWindow(&nw);
    ASSERT_NE(other, nullptr);
    // The document is still set busy here, so a busy host pointer would have come from the
    // inactive window.
    ActivateWindow(other);
    ShowScreen(screen);
    EXPECT_FALSE(HostPointerOf(screen->host).busy);
    // TearDown closes only the document's window, and the screen has to close after it.
    CloseWindow(other);
}

}  // namespace
