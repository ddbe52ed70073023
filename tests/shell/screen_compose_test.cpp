// The screen a person sees after windows move, change size or depth: what the host was
// handed, box by changed box, is what composing every window afresh gives.
#include <string>

#include "platform/graphics.h"
#include "platform/graphics_draw.h"
#include "platform/host/host.h"
#include "platform/layers.h"
#include "platform/timer.h"
#include "shell/eventloop.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct Compose : DocWindowTest {
    LoopState st;
    Window *smart = nullptr, *simple = nullptr;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        SetTestTicks(true);
        FirstPass = 0;
        smart = Striped(WFLG_SMART_REFRESH, 60, 120, 1);
        simple = Striped(WFLG_SIMPLE_REFRESH | WFLG_NOCAREREFRESH, 300, 80, 2);
        ASSERT_NE(smart, nullptr);
        ASSERT_NE(simple, nullptr);
        Pass();
    }
    void TearDown() override
    {
        CloseWindow(smart);
        CloseWindow(simple);
        SetTestTicks(false);
        FirstPass = 1;
        DocWindowTest::TearDown();
    }
    // A window of stripes in pens from first on, so that any part of it put in the wrong
    // place shows.
    Window *Striped(uint32_t refresh, int32_t left, int32_t top, int first)
    {
        NewWindow nw{};
        nw.LeftEdge = left;
        nw.TopEdge = top;
        nw.Width = 200;
        nw.Height = 150;
        nw.MinWidth = nw.MinHeight = 40;
        nw.MaxWidth = nw.MaxHeight = 600;
        nw.Flags = refresh | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIZEGADGET;
        nw.Title = "Pruhy";
        nw.Screen = ::Screen;
        Window *w = OpenWindow(&nw);
        if (!w) return nullptr;
        Stripes(w, first);
        return w;
    }
    static void Stripes(Window *w, int first)
    {
        for (int32_t y = w->BorderTop; y < w->Height - w->BorderBottom; y += 6) {
            SetAPen(w->RPort, uint8_t((first + y / 6) % 8));
            RectFill(w->RPort, w->BorderLeft, y, w->Width - w->BorderRight - 1,
                     std::min<int32_t>(y + 5, w->Height - w->BorderBottom - 1));
        }
    }
    // A pass of the loop: the document draws what it was told to, the screen is shown.
    void Pass()
    {
        PumpIntuition();
        EventPass(st, false);
        ShowScreen(::Screen);
    }
    // Where the frame the host shows differs from every window composed afresh: empty
    // when they are the same.
    std::string Differences()
    {
        HostScreen *host = ::Screen->host;
        int32_t width, height;
        HostFrameSize(host, &width, &height);
        if (width != ::Screen->Width || height != ::Screen->Height) return "the frame has another size";
        ComposeLayers(::Screen->LayerInfo);
        std::string where;
        long count = 0;
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                if (HostFramePen(host, x, y) != ReadPixel(&::Screen->RastPort, x, y) && count++ < 4)
                    where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        return count ? std::to_string(count) + " pixels, at" + where : "";
    }
};

TEST_F(Compose, MovedSizedAndRestackedWindowsShowAsAFreshCompose)
{
    Window *docWindow = doc->win.window;
    struct Step {
        const char *what;
        void (*act)(Compose &);
    };
    const Step steps[] = {
        {"the smart window moved over the others", [](Compose &t) { MoveWindow(t.smart, 200, 40); }},
        {"the simple window moved", [](Compose &t) { MoveWindow(t.simple, -150, 100); }},
        {"the document window moved", [](Compose &t) { MoveWindow(t.doc->win.window, 30, 20); }},
        {"the smart window to the back", [](Compose &t) { WindowToBack(t.smart); }},
        {"the smart window to the front", [](Compose &t) { WindowToFront(t.smart); }},
        {"the document window to the front", [](Compose &t) { WindowToFront(t.doc->win.window); }},
        {"the smart window sized", [](Compose &t) { SizeWindow(t.smart, 120, 60); }},
        {"the smart window moved and sized at once",
         [](Compose &t) { ChangeWindowBox(t.smart, 10, 30, 150, 100); }},
        {"the simple window to the front", [](Compose &t) { WindowToFront(t.simple); }},
    };
    ASSERT_EQ(Differences(), "") << "before anything moved";
    for (const Step &s : steps) {
        s.act(*this);
        Pass();
        EXPECT_EQ(Differences(), "") << s.what;
    }
    EXPECT_EQ(doc->win.window, docWindow);
}

// The person drags a window by its title bar through the window system's input.
TEST_F(Compose, AWindowDraggedByThePersonShowsAsAFreshCompose)
{
    const int32_t x = smart->LeftEdge + 60, y = smart->TopEdge + 4;
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, x, y));
    Pass();
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, x + 170, y + 90));
    Pass();
    EXPECT_EQ(smart->LeftEdge, 230);
    EXPECT_EQ(smart->TopEdge, 210);
    EXPECT_EQ(Differences(), "");
}

}  // namespace
