// The window events the whole way: the window system's messages for a document window
// become records in the event loop and reach the document through the dispatcher.
#include <string>
#include <vector>

#include "display/view.h"
#include "platform/graphics.h"
#include "platform/host/host.h"
#include "platform/timer.h"
#include "platform/intuition_gadgets.h"
#include "shell/dispatch.h"
#include "shell/eventloop.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct WindowEvents : DocWindowTest {
    LoopState st;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        SetTestTicks(true);
        FirstPass = 0;
        Pass();   // what the window said of its opening
    }
    void TearDown() override
    {
        SetTestTicks(false);
        FirstPass = 1;
        DocWindowTest::TearDown();
    }
    std::vector<CommandRecord> Keys(const std::string &text) const
    {
        std::vector<CommandRecord> keys;
        for (char c : text) keys.push_back(DocRecord(doc, CMD_TYPE_INSERT, uint8_t(c)));
        return keys;
    }
    // What the window system has for the windows, run as one pass of the loop.
    void Pass()
    {
        PumpIntuition();
        EventPass(st, false);
    }
    // Where the right and bottom border strips (away from their corner and the gadgets in
    // them) leave the active window's fill pen: empty when they are whole.
    std::string BorderPens()
    {
        Window *w = doc->win.window;
        const int fill = ::Screen->Pens[FILLPEN];
        auto onGadget = [w](int x, int y) {
            for (Gadget *g = w->FirstGadget; g; g = g->NextGadget) {
                int32_t l, t, gw, gh;
                GadgetBox(g, w, &l, &t, &gw, &gh);
                if (x >= l && y >= t && x < l + gw && y < t + gh) return true;
            }
            return false;
        };
        std::string wrong;
        for (int y = w->BorderTop + 1; y < w->Height / 2; y++)
            if (!onGadget(w->Width - w->BorderRight / 2, y) && ReadPixel(w->RPort, w->Width - w->BorderRight / 2, y) != fill)
                wrong += " right " + std::to_string(y);
        for (int x = w->BorderLeft + 1; x < w->Width / 2; x++)
            if (!onGadget(x, w->Height - w->BorderBottom / 2) && ReadPixel(w->RPort, x, w->Height - w->BorderBottom / 2) != fill)
                wrong += " bottom " + std::to_string(x);
        return wrong.substr(0, 80);
    }
    // The pens of the whole window, frame included.
    std::vector<uint8_t> Whole()
    {
        std::vector<uint8_t> px;
        Window *w = doc->win.window;
        for (int y = 0; y < w->Height; y++)
            for (int x = 0; x < w->Width; x++) px.push_back(uint8_t(ReadPixel(w->RPort, x, y)));
        return px;
    }
};

TEST_F(WindowEvents, TicksOfTheWindowSystemBlinkTheCursor)
{
    Prefs.general.BlinkTicks = 4;
    auto &v = doc->view;
    ASSERT_TRUE(v.cursorShown && v.cursorDrawn) << "the new document shows its cursor";
    const int32_t x = v.cursorX, y = (v.cursorBarTop + v.cursorBarBottom) / 2;
    const int shownPen = ReadPixel(doc->win.window->RPort, x, y);
    for (int tick = 1; tick <= 8; tick++) {
        TestTicks(1);
        Pass();
        ASSERT_EQ(st.records, 1) << "one tick a pass, tick " << tick;
        const bool shown = (tick / 4) % 2 == 0;
        EXPECT_EQ(v.cursorShown != 0, shown) << "tick " << tick;
        EXPECT_EQ(ReadPixel(doc->win.window->RPort, x, y), shown ? shownPen : (shownPen ^ 3)) << "tick " << tick;
    }
}

TEST_F(WindowEvents, AWindowResizedOnTheScreenIsLaidOutAndDrawnAnew)
{
    RunPass(Keys("Okno se zmensi, zvetsi a text zustane na svem miste."));
    Window *w = doc->win.window;
    // Smaller, then larger again: the strip it gains is drawn too.
    struct Step { int32_t dw, dh; };
    for (const Step &s : {Step{-120, -80}, Step{60, 50}}) {
        const int16_t width = doc->view.view[2], height = doc->view.view[3];
        SizeWindow(w, s.dw, s.dh);
        Pass();
        EXPECT_EQ(doc->view.view[2] - width, s.dw);
        EXPECT_EQ(doc->view.view[3] - height, s.dh);
        // Frame and contents as a full redraw draws them: the frame whole, the typed
        // line drawn before the new size no longer over the border.
        const std::vector<uint8_t> drawn = Whole();
        RedrawNewSizeWindow(doc, 1, 1, 1);
        RefreshWindowFrame(w);
        EXPECT_TRUE(drawn == Whole()) << "the window shows what a full redraw draws, " << s.dw;
        EXPECT_EQ(BorderPens(), "") << s.dw;
        EXPECT_TRUE(doc->view.cursorShown);
    }
}

// Typing faster than the display leaves its lines undrawn; idle ticks draw them.
TEST_F(WindowEvents, IdleTicksDrawTheTypingWhoseRedrawWaited)
{
    Prefs.general.BlinkTicks = 0;
    RunPass(Keys("Rychle psani se vykresli az v klidu."));
    ASSERT_NE(doc->awaitingRedraw, nullptr) << "the redraw waits";
    const std::vector<uint8_t> waiting = Whole();
    int ticks = 0;
    while (doc->awaitingRedraw && ticks < 20) {
        TestTicks(1);
        Pass();
        ticks++;
    }
    EXPECT_EQ(ticks, 7) << "six idle ticks pass first";
    const std::vector<uint8_t> drawn = Whole();
    EXPECT_FALSE(drawn == waiting);
    RedrawNewSizeWindow(doc, 1, 1, 1);
    EXPECT_TRUE(drawn == Whole()) << "the lines drawn as a full redraw draws them";
}

// The person clicks into the text: the cursor goes there and typing follows it.
TEST_F(WindowEvents, AClickInTheTextPlacesTheCursorWhereTypingGoes)
{
    RunPass(Keys("abcdef"));
    RunPass({DocRecord(doc, CMD_CURSOR_BOL), DocRecord(doc, CMD_CURSOR_RIGHT), DocRecord(doc, CMD_CURSOR_RIGHT),
             DocRecord(doc, CMD_CURSOR_RIGHT)});
    auto &v = doc->view;
    ASSERT_TRUE(v.cursorShown);
    Window *w = doc->win.window;
    const int32_t x = w->LeftEdge + v.cursorX, y = w->TopEdge + (v.cursorTop + v.cursorBottom) / 2;
    RunPass({DocRecord(doc, CMD_CURSOR_EOL)});
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, x, y));
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, x, y));
    ASSERT_TRUE(HostQueueText(::Screen->host, "X"));
    Pass();
    EXPECT_EQ(st.records, 3) << "press, release and key in one pass";
    EXPECT_EQ(doc->blockMarked, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(doc->firstBlock->data), 7), "abcXdef");
}

// The person drags the size gadget: the size-verify is answered, then the new size drawn.
TEST_F(WindowEvents, DraggingTheSizeGadgetResizesTheDocumentsView)
{
    Window *w = doc->win.window;
    const int16_t width = doc->view.view[2], height = doc->view.view[3];
    const int32_t x = w->LeftEdge + w->Width - 3, y = w->TopEdge + w->Height - 3;
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, x, y));
    Pass();   // the size-verify, answered
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, x - 150, y - 100));
    Pass();
    EXPECT_EQ(doc->view.view[2], width - 150);
    EXPECT_EQ(doc->view.view[3], height - 100);
    EXPECT_EQ(BorderPens(), "");
}

TEST_F(WindowEvents, TheCloseGadgetClosesTheDocument)
{
    Window *w = doc->win.window;
    const int32_t x = w->LeftEdge + 3, y = w->TopEdge + 3;
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, x, y));
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, x, y));
    Pass();
    EXPECT_EQ(NumDocs, 0);
    EXPECT_EQ(ActiveDoc, -1);
}

// A click into the other document's window makes that document the active one.
TEST_F(WindowEvents, AClickIntoAnotherWindowActivatesItsDocument)
{
    ASSERT_EQ(CreateDoc(), 1);
    Pass();
    Document *front = Docs[1];
    ASSERT_EQ(ActiveDoc, 1);
    ASSERT_GT(front->win.window->TopEdge, doc->win.window->TopEdge);
    // The first window's title bar shows above the second one.
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, 100, doc->win.window->TopEdge + 3));
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, 100, doc->win.window->TopEdge + 3));
    Pass();
    EXPECT_EQ(ActiveDoc, 0);
    EXPECT_EQ(doc->active, 1);
    EXPECT_EQ(front->active, 0);
}

}  // namespace
