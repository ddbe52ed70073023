#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/codepage.h"
#include "platform/graphics_draw.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/layers.h"
#include "platform/timer.h"

namespace {

constexpr uint32_t kUsageA = 4, kUsageF1 = 58, kUsageReturn = 40, kUsageLShift = 225;

struct Got {
    uint32_t cls;
    uint16_t code, qualifier;
    int16_t x, y;
};

struct WindowSystem : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        HostEvent e;
        while (HostTakeEvent(&e)) {}
        SetTestTicks(true);
        NewScreen ns{};
        ns.Width = 640;
        ns.Height = 400;
        ns.Depth = 3;
        ns.DefaultTitle = "Test screen";
        ns.PubName = "INTUITEST";
        int32_t error = -1;
        screen = OpenScreen(&ns, &error);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(error, 0);
    }
    void TearDown() override
    {
        for (Window *w : windows) CloseWindow(w);
        EXPECT_TRUE(CloseScreen(screen));
        SetTestTicks(false);
    }
    Window *Open(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, uint32_t idcmp, const char *title = "Win")
    {
        NewWindow nw{};
        nw.LeftEdge = x;
        nw.TopEdge = y;
        nw.Width = w;
        nw.Height = h;
        nw.Flags = flags;
        nw.IDCMPFlags = idcmp;
        nw.Title = title;
        nw.Screen = screen;
        Window *win = OpenWindow(&nw);
        if (win) windows.push_back(win);
        return win;
    }
    void Close(Window *w)
    {
        std::erase(windows, w);
        CloseWindow(w);
    }
    // Pumps the window system and takes (and replies) what reached the window.
    std::vector<Got> Take(Window *w)
    {
        PumpIntuition();
        std::vector<Got> got;
        while (Message *m = w->UserPort ? GetMsg(w->UserPort) : nullptr) {
            auto *im = reinterpret_cast<IntuiMessage *>(m);
            EXPECT_EQ(im->IDCMPWindow, w);
            got.push_back({im->Class, im->Code, im->Qualifier, im->MouseX, im->MouseY});
            ReplyMsg(m);
        }
        return got;
    }
    static int Count(const std::vector<Got> &got, uint32_t cls)
    {
        int n = 0;
        for (const Got &g : got) n += g.cls == cls;
        return n;
    }
    int Pen(int32_t x, int32_t y)
    {
        ShowScreen(screen);
        return HostFramePen(screen->host, x, y);
    }
    void Click(int32_t x, int32_t y)
    {
        HostQueueButton(screen->host, 1, true, x, y);
        HostQueueButton(screen->host, 1, false, x, y);
    }
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        HostQueueButton(screen->host, 1, true, x0, y0);
        HostEvent move{};
        move.kind = HOST_MOUSEMOVE;
        move.screen = screen->host;
        move.code = IECODE_NOBUTTON;
        move.qualifier = IEQUALIFIER_LEFTBUTTON;
        move.x = x1;
        move.y = y1;
        HostQueueEvent(move);
        HostQueueButton(screen->host, 1, false, x1, y1);
    }
    Window *Painted(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, uint8_t pen)
    {
        Window *win = Open(x, y, w, h, flags, 0, (flags & WFLG_BORDERLESS) ? nullptr : "Okno");
        if (win) Paint(win, pen);
        return win;
    }
    // The window's inside in the pen, with a diagonal and a frame in another, so that a
    // part composed at a wrong place shows.
    static void Paint(Window *w, uint8_t pen)
    {
        RastPort *rp = w->RPort;
        const int32_t x0 = w->BorderLeft, y0 = w->BorderTop;
        const int32_t x1 = w->Width - w->BorderRight - 1, y1 = w->Height - w->BorderBottom - 1;
        SetDrMd(rp, JAM1);
        SetAPen(rp, pen);
        RectFill(rp, x0, y0, x1, y1);
        SetAPen(rp, uint8_t(pen ^ 7));
        Move(rp, x0, y0);
        Draw(rp, x1, y1);
        Draw(rp, x1, y0);
        Draw(rp, x0, y1);
    }
    static void Blink(Window *w, int32_t x, int32_t y)
    {
        SetDrMd(w->RPort, COMPLEMENT);
        RectFill(w->RPort, x, y, x + 1, y + 11);
        SetDrMd(w->RPort, JAM1);
    }
    // The pen that composing everything shows at the pixel.
    int Expected(int32_t x, int32_t y) const
    {
        const BitMap *shared = screen->BitMap;
        for (const Layer *l = screen->LayerInfo->top; l; l = l->back) {
            if (x < l->bounds.minX || x > l->bounds.maxX || y < l->bounds.minY || y > l->bounds.maxY) continue;
            if (!(l->flags & LAYERSMART)) break;
            return l->own->planes[0][size_t(y - l->bounds.minY) * l->own->bytesPerRow + size_t(x - l->bounds.minX)];
        }
        return shared->planes[0][size_t(y) * shared->bytesPerRow + size_t(x)];
    }
    // Shows the screen as a frame does, and counts the pixels the host shows otherwise.
    int WrongPixels()
    {
        ShowScreen(screen);
        int32_t w = 0, h = 0;
        HostFrameSize(screen->host, &w, &h);
        EXPECT_EQ(w, screen->Width);
        EXPECT_EQ(h, screen->Height);
        int wrong = 0;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) wrong += HostFramePen(screen->host, x, y) != Expected(x, y);
        return wrong;
    }
    Screen *screen = nullptr;
    std::vector<Window *> windows;
};

constexpr uint32_t kGadgets = WFLG_CLOSEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIZEGADGET;

}  // namespace

TEST_F(WindowSystem, PublicNamesAreUniqueAndBadScreensAreRefusedWithTheirReason) {
    struct Case { int32_t width, height; uint8_t depth; const char *name; int32_t error; const char *what; };
    const std::string longName(MAXPUBSCREENNAME + 1, 'x');
    const Case cases[] = {
        {320, 200, 2, "INTUITEST", OSERR_PUBNOTUNIQUE, "the same name"},
        {320, 200, 2, "intuitest", OSERR_PUBNOTUNIQUE, "the same name in other case"},
        {320, 200, 0, "OTHER", OSERR_TOODEEP, "depth 0"},
        {320, 200, 9, "OTHER", OSERR_TOODEEP, "depth 9"},
        {0, 200, 2, "OTHER", OSERR_NOTAVAILABLE, "width 0"},
        {320, kHostMaxSide + 1, 2, "OTHER", OSERR_NOTAVAILABLE, "too tall"},
        {320, 200, 2, longName.c_str(), OSERR_NOTAVAILABLE, "name too long"},
    };
    for (const Case &c : cases) {
        NewScreen ns{};
        ns.Width = c.width;
        ns.Height = c.height;
        ns.Depth = c.depth;
        ns.PubName = c.name;
        int32_t error = 0;
        EXPECT_EQ(OpenScreen(&ns, &error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // Modes no display has.
    struct ModeCase { uint32_t id; uint16_t overscan; int32_t error; const char *what; };
    const ModeCase modes[] = {
        {0x00031000 | HIRES_KEY, 0, OSERR_UNKNOWNMODE, "an unknown monitor"},
        {PAL_MONITOR_ID | 0x8001, 0, OSERR_UNKNOWNMODE, "an unknown mode"},
        {0xFFFFFFFF, 0, OSERR_UNKNOWNMODE, "no mode at all"},
        {HIRES_KEY, OSCAN_VIDEO + 1, OSERR_NOTAVAILABLE, "an unknown overscan"},
    };
    for (const ModeCase &c : modes) {
        NewScreen ns{};
        ns.Width = 320;
        ns.Height = 200;
        ns.Depth = 2;
        ns.DisplayID = c.id;
        ns.Overscan = c.overscan;
        int32_t error = 0;
        EXPECT_EQ(OpenScreen(&ns, &error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    EXPECT_EQ(LockPubScreen("OTHER"), nullptr);
    // A second public screen of another name opens beside the first.
    NewScreen ns{};
    ns.Width = 320;
    ns.Height = 200;
    ns.Depth = 2;
    ns.PubName = "OTHER";
    ns.DisplayID = PAL_MONITOR_ID | SUPERLACE_KEY;
    Screen *other = OpenScreen(&ns, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->DisplayID, PAL_MONITOR_ID | SUPERLACE_KEY);
    EXPECT_EQ(other->Overscan, OSCAN_TEXT);
    EXPECT_EQ(LockPubScreen("other"), other);
    EXPECT_FALSE(CloseScreen(other));     // locked
    UnlockPubScreen("OTHER", nullptr);
    EXPECT_TRUE(CloseScreen(other));
}

TEST_F(WindowSystem, ScreenKeepsItsColoursAndCannotCloseUnderAWindow) {
    EXPECT_EQ(screen->ViewPort.colorMap->count, 8);
    EXPECT_EQ(GetRGB4(screen->ViewPort.colorMap, 2), 0x0FFF);
    SetRGB4(&screen->ViewPort, 5, 1, 2, 3);
    int32_t w, h;
    ShowScreen(screen);
    HostFrameSize(screen->host, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    Window *win = Open(10, 20, 100, 50, 0, 0);
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(CloseScreen(screen));
    EXPECT_EQ(LockPubScreen(nullptr), screen);
    UnlockPubScreen(nullptr, screen);
}

TEST_F(WindowSystem, WindowsAreFramedInTheScreensPensAndDrawingStaysInside) {
    for (uint32_t refresh : {WFLG_SMART_REFRESH, WFLG_SIMPLE_REFRESH}) {
        SCOPED_TRACE(refresh ? "simple refresh" : "smart refresh");
        Window *w = Open(50, 40, 200, 100, kGadgets | WFLG_ACTIVATE | refresh, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->BorderTop, screen->Font->ySize + 3);
        EXPECT_EQ(w->BorderLeft, 4);
        EXPECT_EQ(w->BorderRight, 18);   // the size gadget's
        EXPECT_EQ(w->BorderBottom, 2);
        // Raised outer edge, active border in the fill pen, inside in the background pen.
        EXPECT_EQ(Pen(50, 60), screen->Pens[SHINEPEN]);
        EXPECT_EQ(Pen(50 + 199, 60), screen->Pens[SHADOWPEN]);
        EXPECT_EQ(Pen(52, 60), screen->Pens[FILLPEN]);
        EXPECT_EQ(Pen(150, 90), screen->Pens[BACKGROUNDPEN]);
        // Drawing lands at the window's place and nowhere outside it.
        SetAPen(w->RPort, 5);
        RectFill(w->RPort, w->BorderLeft, w->BorderTop, w->BorderLeft + 9, w->BorderTop + 9);
        EXPECT_EQ(Pen(50 + w->BorderLeft, 40 + w->BorderTop), 5);
        EXPECT_EQ(Pen(50 + w->BorderLeft + 9, 40 + w->BorderTop + 9), 5);
        EXPECT_EQ(Pen(50 + w->BorderLeft + 10, 40 + w->BorderTop), screen->Pens[BACKGROUNDPEN]);
        SetAPen(w->RPort, 6);
        RectFill(w->RPort, 100, 50, 600, 350);
        EXPECT_EQ(Pen(249, 139), 6);
        EXPECT_EQ(Pen(250, 139), screen->Pens[BACKGROUNDPEN]);
        EXPECT_EQ(Pen(249, 140), screen->Pens[BACKGROUNDPEN]);
        // Another window active: the border takes the background pen.
        Window *other = Open(400, 250, 100, 60, WFLG_ACTIVATE, 0);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(Pen(52, 60), screen->Pens[BACKGROUNDPEN]);
        Close(other);
        Close(w);
        EXPECT_EQ(Pen(150, 90), screen->Pens[BACKGROUNDPEN]);   // the screen again
    }
}

TEST_F(WindowSystem, BorderlessBackdropWindowHasNoFrameAndIsNotDragged) {
    Window *w = Open(0, screen->BarHeight, 640, 400 - screen->BarHeight,
                     WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_DRAGBAR | WFLG_DEPTHGADGET, 0, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BorderLeft + w->BorderTop + w->BorderRight + w->BorderBottom, 0);
    EXPECT_EQ(w->Flags & (WFLG_DRAGBAR | WFLG_DEPTHGADGET), 0u);
    // A later window opens in front of the backdrop, and stays there when the backdrop is raised.
    Window *front = Open(100, 100, 100, 50, 0, 0);
    ASSERT_NE(front, nullptr);
    WindowToFront(w);
    EXPECT_EQ(screen->LayerInfo->top, front->WLayer);
}

TEST_F(WindowSystem, ClicksArriveRelativeToTheWindowWithTheirQualifiers) {
    Window *w = Open(50, 40, 200, 100, kGadgets, IDCMP_MOUSEBUTTONS | IDCMP_ACTIVEWINDOW);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageLShift, true));
    Click(110, 70);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageLShift, false));
    const std::vector<Got> got = Take(w);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].cls, IDCMP_ACTIVEWINDOW);    // the click activated it
    EXPECT_EQ(ActiveWindow(), w);
    EXPECT_EQ(got[1].cls, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(got[1].code, IECODE_LBUTTON);
    EXPECT_EQ(got[1].x, 60);
    EXPECT_EQ(got[1].y, 30);
    EXPECT_EQ(got[1].qualifier, IEQUALIFIER_LSHIFT | IEQUALIFIER_LEFTBUTTON);
    EXPECT_EQ(got[2].code, IECODE_LBUTTON | IECODE_UP_PREFIX);
    EXPECT_EQ(got[2].qualifier, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(w->MouseX, 60);
    // Moves reach a window that reports the mouse.
    HostEvent move{};
    move.kind = HOST_MOUSEMOVE;
    move.screen = screen->host;
    move.code = IECODE_NOBUTTON;
    move.x = 70;
    move.y = 45;
    HostQueueEvent(move);
    EXPECT_TRUE(Take(w).empty());
    w->Flags |= WFLG_REPORTMOUSE;
    ASSERT_TRUE(ModifyIDCMP(w, w->IDCMPFlags | IDCMP_MOUSEMOVE));
    HostQueueEvent(move);
    const std::vector<Got> moved = Take(w);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].cls, IDCMP_MOUSEMOVE);
    EXPECT_EQ(moved[0].x, 20);
    EXPECT_EQ(moved[0].y, 5);
    // Unanswered moves queue up to the window's limit only.
    for (int i = 0; i < kMouseQueue + 2; i++) HostQueueEvent(move);
    PumpIntuition();
    EXPECT_EQ(Count(Take(w), IDCMP_MOUSEMOVE), kMouseQueue);
    HostQueueEvent(move);
    EXPECT_EQ(Count(Take(w), IDCMP_MOUSEMOVE), 1);   // answered: room again
    // A click outside every window reaches no one.
    Click(500, 300);
    EXPECT_TRUE(Take(w).empty());
    EXPECT_EQ(ActiveWindow(), w);
}

TEST_F(WindowSystem, TheRightButtonReachesOnlyAWindowThatTrapsIt) {
    for (bool trap : {false, true}) {
        Window *w = Open(50, 40, 200, 100, WFLG_ACTIVATE | (trap ? WFLG_RMBTRAP : 0u), IDCMP_MOUSEBUTTONS);
        ASSERT_NE(w, nullptr);
        HostQueueButton(screen->host, 3, true, 100, 80);
        HostQueueButton(screen->host, 3, false, 100, 80);
        EXPECT_EQ(Count(Take(w), IDCMP_MOUSEBUTTONS), trap ? 2 : 0) << trap;
        Close(w);
    }
}

TEST_F(WindowSystem, KeysGoToTheActiveWindowRawOrTranslated) {
    Window *back = Open(300, 200, 100, 100, 0, IDCMP_RAWKEY | IDCMP_VANILLAKEY);
    Window *raw = Open(50, 40, 200, 100, WFLG_ACTIVATE, IDCMP_RAWKEY);
    ASSERT_TRUE(back && raw);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageF1, true));
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageF1, false));
    std::vector<Got> got = Take(raw);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].cls, IDCMP_RAWKEY);
    EXPECT_EQ(got[0].code, RAWKEY_F1);
    EXPECT_EQ(got[1].code, uint16_t(RAWKEY_F1) | IECODE_UP_PREFIX);
    EXPECT_TRUE(Take(back).empty());

    // Translated: typed text and control keys come as characters, keys that type text
    // do not come twice, keys without a character stay raw.
    Window *typed = Open(50, 40, 200, 100, WFLG_ACTIVATE, IDCMP_RAWKEY | IDCMP_VANILLAKEY);
    ASSERT_NE(typed, nullptr);
    HostEvent a{};
    a.kind = HOST_RAWKEY;
    a.screen = screen->host;
    a.code = 0x20;
    a.unshifted = 'a';
    HostQueueEvent(a);
    ASSERT_TRUE(HostQueueText(screen->host, "a"));
    a.qualifier = IEQUALIFIER_CONTROL;
    HostQueueEvent(a);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageReturn, true));
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageF1, true));
    got = Take(typed);
    struct Want { uint32_t cls; uint16_t code; };
    const Want want[] = {{IDCMP_VANILLAKEY, 'a'}, {IDCMP_VANILLAKEY, 1}, {IDCMP_VANILLAKEY, 13}, {IDCMP_RAWKEY, RAWKEY_F1}};
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].cls, want[i].cls) << i;
        EXPECT_EQ(got[i].code, want[i].code) << i;
    }
    HostQueueKey(screen->host, kUsageReturn, false);
    HostQueueKey(screen->host, kUsageF1, false);
    Take(typed);
}

TEST_F(WindowSystem, TheProgramsLayoutTypesFromRawKeysAndTheHostsTextIsLeftOut) {
    Window *typed = Open(50, 40, 200, 100, WFLG_ACTIVATE, IDCMP_RAWKEY | IDCMP_VANILLAKEY);
    ASSERT_NE(typed, nullptr);
    ASSERT_TRUE(ApplyKeymapLayout("ceska_normal"));
    // The host's layout would type "y2=e"; the Czech one types "zě" and then é from the
    // dead acute; Control goes by the letter the Czech layout puts on the key.
    const uint32_t keys[] = {28, 31, 46, 8};
    for (uint32_t usage : keys) {
        ASSERT_TRUE(HostQueueKey(screen->host, usage, true));
        ASSERT_TRUE(HostQueueKey(screen->host, usage, false));
    }
    ASSERT_TRUE(HostQueueText(screen->host, "y2"));
    HostEvent z{};
    z.kind = HOST_RAWKEY;
    z.screen = screen->host;
    z.code = 0x15;
    z.unshifted = 'y';
    z.qualifier = IEQUALIFIER_CONTROL;
    HostQueueEvent(z);
    std::vector<uint16_t> vanilla;
    for (const Got &g : Take(typed))
        if (g.cls == IDCMP_VANILLAKEY) vanilla.push_back(g.code);
    RestoreStartKeymap();
    std::vector<uint16_t> want;
    for (char c : Utf8ToCodePage("zěé")) want.push_back(uint8_t(c));
    want.push_back('z' & 0x1F);
    EXPECT_EQ(vanilla, want);
}

TEST_F(WindowSystem, TheCloseGadgetAsksToCloseWhenLetGoOverIt) {
    Window *w = Open(50, 40, 200, 100, kGadgets, IDCMP_CLOSEWINDOW | IDCMP_MOUSEBUTTONS);
    ASSERT_NE(w, nullptr);
    Click(53, 43);
    std::vector<Got> got = Take(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, IDCMP_CLOSEWINDOW);
    // Pressed on the gadget but let go elsewhere: nothing.
    Drag(53, 43, 150, 100);
    EXPECT_TRUE(Take(w).empty());
    // The person closing the host's window asks the active window to close.
    HostEvent e{};
    e.kind = HOST_CLOSE;
    e.screen = screen->host;
    HostQueueEvent(e);
    EXPECT_EQ(Count(Take(w), IDCMP_CLOSEWINDOW), 1);
}

TEST_F(WindowSystem, DraggingTheBarMovesTheWindowAndSizingKeepsItsLimits) {
    Window *w = Open(50, 40, 200, 100, kGadgets, IDCMP_CHANGEWINDOW | IDCMP_NEWSIZE | IDCMP_MOUSEBUTTONS);
    ASSERT_NE(w, nullptr);
    Drag(150, 45, 180, 65);
    std::vector<Got> got = Take(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, IDCMP_CHANGEWINDOW);
    EXPECT_EQ(w->LeftEdge, 80);
    EXPECT_EQ(w->TopEdge, 60);
    EXPECT_EQ(Pen(80, 80), screen->Pens[SHINEPEN]);       // framed at the new place
    EXPECT_EQ(Pen(50, 80), screen->Pens[BACKGROUNDPEN]);  // the old place is the screen's again
    // Dragged past the screen's edge: kept on the screen.
    Drag(150, 65, 1000, 65);
    Take(w);
    EXPECT_EQ(w->LeftEdge, 640 - 200);
    // The size gadget: a new size and a change, and never below the borders' least.
    const int32_t gx = w->LeftEdge + w->Width - 3, gy = w->TopEdge + w->Height - 3;
    Drag(gx, gy, gx - 50, gy + 20);
    got = Take(w);
    EXPECT_EQ(Count(got, IDCMP_NEWSIZE), 1);
    EXPECT_EQ(Count(got, IDCMP_CHANGEWINDOW), 1);
    EXPECT_EQ(w->Width, 150);
    EXPECT_EQ(w->Height, 120);
    SizeWindow(w, -1000, -1000);
    EXPECT_EQ(w->Width, w->BorderLeft + w->BorderRight + 1);
    EXPECT_EQ(w->Height, w->BorderTop + w->BorderBottom + 1);
    EXPECT_EQ(Count(Take(w), IDCMP_NEWSIZE), 1);
    // Moving nowhere tells nothing.
    MoveWindow(w, 0, 0);
    EXPECT_TRUE(Take(w).empty());
    // A box larger than the screen and off it is kept on it.
    ChangeWindowBox(w, -10, -10, 2000, 50);
    EXPECT_EQ(w->LeftEdge, 0);
    EXPECT_EQ(w->TopEdge, 0);
    EXPECT_EQ(w->Width, 640);
    EXPECT_EQ(w->Height, 50);
    EXPECT_EQ(Count(Take(w), IDCMP_CHANGEWINDOW), 1);
}

// Where the old right and bottom borders lay is cleared when the window grows, also while
// its owner keeps a clip region over the old inside.
TEST_F(WindowSystem, GrowingClearsTheOldBordersPastTheOwnersClip) {
    Window *w = Open(50, 40, 200, 100, kGadgets, IDCMP_NEWSIZE);
    ASSERT_NE(w, nullptr);
    Paint(w, 5);
    Region *inside = NewRegion();
    const Rectangle box{int16_t(w->BorderLeft), int16_t(w->BorderTop), int16_t(w->Width - w->BorderRight - 1),
                        int16_t(w->Height - w->BorderBottom - 1)};
    ASSERT_TRUE(OrRectRegion(inside, &box));
    InstallClipRegion(w->WLayer, inside);
    const int32_t oldW = w->Width, oldH = w->Height;
    const int32_t right = w->BorderRight, bottom = w->BorderBottom, top = w->BorderTop, left = w->BorderLeft;
    SizeWindow(w, 100, 50);
    const int background = screen->Pens[BACKGROUNDPEN];
    auto framed = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int pens = 0;
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = x0; x <= x1; x++) pens += ReadPixel(w->RPort, x, y) != background;
        return pens;
    };
    EXPECT_EQ(framed(oldW - right, top, oldW - 1, oldH - 1), 0) << "the old right border";
    EXPECT_EQ(framed(left, oldH - bottom, oldW - 1, oldH - 1), 0) << "the old bottom border";
    EXPECT_EQ(w->WLayer->clipRegion, inside) << "the owner's clip stays";
    InstallClipRegion(w->WLayer, nullptr);
    DisposeRegion(inside);
}

TEST_F(WindowSystem, SizingWaitsForTheWindowToAnswerItsVerification) {
    Window *w = Open(50, 40, 200, 100, kGadgets, IDCMP_SIZEVERIFY | IDCMP_NEWSIZE | IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    const int32_t gx = 50 + 200 - 3, gy = 40 + 100 - 3;
    // The whole drag and a key behind it arrive before the window answers: nothing moves
    // and nothing else reaches it while the verification is out.
    Drag(gx, gy, gx + 40, gy + 30);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageA, true));
    PumpIntuition();
    Message *verify = GetMsg(w->UserPort);
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(reinterpret_cast<IntuiMessage *>(verify)->Class, IDCMP_SIZEVERIFY);
    PumpIntuition();
    EXPECT_EQ(GetMsg(w->UserPort), nullptr);
    EXPECT_EQ(w->Width, 200);
    // Answered: the drag goes on where the person left it, then the key comes.
    ReplyMsg(verify);
    std::vector<Got> got = Take(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].cls, IDCMP_NEWSIZE);
    EXPECT_EQ(got[1].cls, IDCMP_RAWKEY);
    EXPECT_EQ(w->Width, 240);
    EXPECT_EQ(w->Height, 130);
    HostQueueKey(screen->host, kUsageA, false);
    Take(w);

    // A window that never answers holds the screen only for a while.
    Drag(50 + 240 - 3, 40 + 130 - 3, 50 + 200 - 3, 40 + 100 - 3);
    PumpIntuition();
    verify = GetMsg(w->UserPort);
    ASSERT_NE(verify, nullptr);
    for (int i = 1; i < kVerifyTicks; i++) {
        TestTicks(1);
        PumpIntuition();
    }
    EXPECT_EQ(w->Width, 240);
    TestTicks(1);
    PumpIntuition();                         // given up with this tick; the drag goes on next
    PumpIntuition();
    EXPECT_EQ(w->Width, 200);
    ReplyMsg(verify);                        // late: harmless
    EXPECT_EQ(Count(Take(w), IDCMP_NEWSIZE), 1);
}

TEST_F(WindowSystem, TheMenuButtonAsksTheActiveWindowAndHoldsInputUntilAnswered) {
    const uint32_t idcmp = IDCMP_MENUVERIFY | IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY;
    Window *other = Open(300, 200, 200, 100, 0, idcmp);
    Window *w = Open(50, 40, 200, 100, WFLG_ACTIVATE, idcmp);
    ASSERT_TRUE(other && w);
    // 1. The press asks the active window only; the release and a key wait for the answer.
    HostQueueButton(screen->host, 3, true, 100, 80);
    HostQueueButton(screen->host, 3, false, 100, 80);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageA, true));
    PumpIntuition();
    Message *m = GetMsg(w->UserPort);
    ASSERT_NE(m, nullptr);
    auto *verify = reinterpret_cast<IntuiMessage *>(m);
    EXPECT_EQ(verify->Class, IDCMP_MENUVERIFY);
    EXPECT_EQ(verify->Code, MENUHOT);
    EXPECT_EQ(verify->Qualifier & IEQUALIFIER_RBUTTON, IEQUALIFIER_RBUTTON);   // the button is down
    EXPECT_EQ(verify->MouseX, 50);
    EXPECT_EQ(verify->MouseY, 40);
    EXPECT_EQ(GetMsg(w->UserPort), nullptr);
    EXPECT_TRUE(Take(other).empty());
    PumpIntuition();
    EXPECT_EQ(GetMsg(w->UserPort), nullptr);
    // 2. Cancelled (a menu of the program's own opens instead): the input goes on, in order;
    // the right button still belongs to no window that does not trap it.
    verify->Code = MENUCANCEL;
    ReplyMsg(m);
    std::vector<Got> got = Take(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, IDCMP_RAWKEY);
    HostQueueKey(screen->host, kUsageA, false);
    Take(w);
    // 3. A window closed before it answered frees the input it held.
    HostQueueButton(screen->host, 3, true, 100, 80);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageA, true));
    PumpIntuition();
    ActivateWindow(other);                   // no message taken by w: its verification is out
    Take(other);
    Close(w);
    got = Take(other);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, IDCMP_RAWKEY);
    HostQueueKey(screen->host, kUsageA, false);
    HostQueueButton(screen->host, 3, false, 100, 80);
    Take(other);
    // 4. A window that does not ask for verification opens no hold.
    ASSERT_TRUE(ModifyIDCMP(other, IDCMP_RAWKEY));
    HostQueueButton(screen->host, 3, true, 350, 250);
    ASSERT_TRUE(HostQueueKey(screen->host, kUsageA, true));
    got = Take(other);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, IDCMP_RAWKEY);
    HostQueueKey(screen->host, kUsageA, false);
    HostQueueButton(screen->host, 3, false, 350, 250);
    Take(other);
}

// The menu button activates nothing: pressed over a backdrop that covers the screen's bar,
// or over another window, it asks the active window for its menus, which stays active.
TEST_F(WindowSystem, TheMenuButtonLeavesTheActiveWindowActive) {
    const uint32_t idcmp = IDCMP_MENUVERIFY | IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW;
    Window *backdrop = Open(0, 0, 640, 400, WFLG_BACKDROP | WFLG_BORDERLESS, idcmp, nullptr);
    Window *other = Open(300, 200, 200, 100, 0, idcmp);
    Window *w = Open(50, 40, 200, 100, WFLG_ACTIVATE, idcmp);
    ASSERT_TRUE(backdrop && other && w);
    Take(backdrop), Take(other), Take(w);
    const struct { int32_t x, y; const char *over; } presses[] = {
        {320, 4, "the screen's bar, on the backdrop"},
        {600, 380, "the backdrop"},
        {400, 250, "another window"},
    };
    for (const auto &p : presses) {
        HostQueueButton(screen->host, 3, true, p.x, p.y);
        const std::vector<Got> got = Take(w);
        ASSERT_EQ(got.size(), 1u) << p.over;
        EXPECT_EQ(got[0].cls, IDCMP_MENUVERIFY) << p.over;
        EXPECT_EQ(ActiveWindow(), w) << p.over;
        EXPECT_TRUE(Take(backdrop).empty()) << p.over;
        EXPECT_TRUE(Take(other).empty()) << p.over;
        HostQueueButton(screen->host, 3, false, p.x, p.y);
        Take(w);
    }
    // The left button still activates the window under the pointer.
    Click(400, 250);
    PumpIntuition();
    EXPECT_EQ(ActiveWindow(), other);
}

TEST_F(WindowSystem, TheDepthGadgetSendsTheFrontWindowBackAndAnotherToTheFront) {
    Window *a = Open(50, 40, 200, 100, kGadgets, IDCMP_CHANGEWINDOW);
    Window *b = Open(100, 60, 200, 100, kGadgets, IDCMP_CHANGEWINDOW);
    ASSERT_TRUE(a && b);
    Click(100 + 199 - 2, 62);
    std::vector<Got> got = Take(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, CWCODE_DEPTH);
    EXPECT_EQ(screen->LayerInfo->top, a->WLayer);
    Click(50 + 199 - 2, 42);
    EXPECT_EQ(Count(Take(a), IDCMP_CHANGEWINDOW), 1);
    EXPECT_EQ(screen->LayerInfo->top, b->WLayer);
}

TEST_F(WindowSystem, UncoveredSimpleRefreshWindowIsToldToRefresh) {
    Window *under = Open(50, 40, 200, 100, WFLG_SIMPLE_REFRESH | kGadgets, IDCMP_REFRESHWINDOW);
    ASSERT_NE(under, nullptr);
    SetAPen(under->RPort, 5);
    RectFill(under->RPort, 4, 11, 195, 95);
    Window *over = Open(0, 0, 100, 100, 0, 0);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(Take(under).empty());
    Close(over);
    std::vector<Got> got = Take(under);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, IDCMP_REFRESHWINDOW);
    // Its frame is back; the inside waits for the owner, who draws only what was lost.
    EXPECT_EQ(Pen(50, 60), screen->Pens[SHINEPEN]);
    EXPECT_EQ(Pen(60, 60), screen->Pens[BACKGROUNDPEN]);
    EXPECT_EQ(Pen(150, 60), 5);
    BeginRefresh(under);
    SetAPen(under->RPort, 6);
    RectFill(under->RPort, 4, 11, 195, 95);
    EndRefresh(under, 1);
    EXPECT_EQ(Pen(60, 60), 6);
    EXPECT_EQ(Pen(150, 60), 5);
    EXPECT_EQ(under->WLayer->damageList->count, 0u);
    EXPECT_TRUE(Take(under).empty());
    // A smart-refresh window keeps its pixels and is not told.
    Window *smart = Open(300, 200, 100, 100, 0, IDCMP_REFRESHWINDOW);
    Window *cover = Open(320, 220, 50, 50, 0, 0);
    ASSERT_TRUE(smart && cover);
    Close(cover);
    EXPECT_TRUE(Take(smart).empty());
}

TEST_F(WindowSystem, TicksReachOnlyTheActiveWindowOneAtATime) {
    Window *other = Open(300, 200, 100, 100, 0, IDCMP_INTUITICKS);
    Window *w = Open(50, 40, 200, 100, WFLG_ACTIVATE, IDCMP_INTUITICKS);
    Window *deaf = Open(10, 200, 100, 100, 0, IDCMP_MOUSEBUTTONS);
    ASSERT_TRUE(other && w && deaf);
    TestTicks(3);
    PumpIntuition();
    Message *first = GetMsg(w->UserPort);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<IntuiMessage *>(first)->Class, IDCMP_INTUITICKS);
    EXPECT_EQ(GetMsg(w->UserPort), nullptr);   // three ticks due make one message
    TestTicks(1);
    PumpIntuition();
    EXPECT_EQ(GetMsg(w->UserPort), nullptr);   // the first is not answered: no second
    ReplyMsg(first);
    TestTicks(1);
    EXPECT_EQ(Count(Take(w), IDCMP_INTUITICKS), 1);
    EXPECT_TRUE(Take(other).empty());
    // A window that did not ask for ticks gets none when active.
    ActivateWindow(deaf);
    TestTicks(1);
    EXPECT_TRUE(Take(deaf).empty());
    ModifyIDCMP(w, 0);
    EXPECT_EQ(w->UserPort, nullptr);
    EXPECT_TRUE(ModifyIDCMP(w, IDCMP_RAWKEY));
    EXPECT_NE(w->UserPort, nullptr);
}

TEST_F(WindowSystem, WaitOnTheWindowsSignalWakesOnAQueuedEvent) {
    Window *w = Open(50, 40, 200, 100, WFLG_ACTIVATE, IDCMP_MOUSEBUTTONS);
    ASSERT_NE(w, nullptr);
    const uint32_t sig = 1u << w->UserPort->mp_SigBit;
    // Nothing is taken before Wait; Ctrl-C from another thread stops a Wait that never wakes.
    HostQueueButton(screen->host, 1, true, 100, 80);
    std::atomic<bool> woke{false};
    std::thread guard([&] {
        for (int i = 0; i < 200 && !woke; i++) usleep(10000);
        if (!woke) Signal(SIGBREAKF_CTRL_C);
    });
    const uint32_t got = Wait(sig | SIGBREAKF_CTRL_C);
    woke = true;
    guard.join();
    EXPECT_EQ(got, sig);
    Message *m = GetMsg(w->UserPort);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(reinterpret_cast<IntuiMessage *>(m)->Class, IDCMP_MOUSEBUTTONS);
    ReplyMsg(m);
    HostQueueButton(screen->host, 1, false, 100, 80);
    Take(w);

    // Asleep in Wait: a tick from another thread wakes it with the window's message.
    ASSERT_TRUE(ModifyIDCMP(w, IDCMP_INTUITICKS));
    woke = false;
    std::thread ticker([&] {
        usleep(50000);
        TestTicks(1);
        for (int i = 0; i < 200 && !woke; i++) usleep(10000);
        if (!woke) Signal(SIGBREAKF_CTRL_C);
    });
    EXPECT_EQ(Wait(sig | SIGBREAKF_CTRL_C), sig);
    woke = true;
    ticker.join();
    EXPECT_EQ(Count(Take(w), IDCMP_INTUITICKS), 1);
}

TEST_F(WindowSystem, SizingTheHostsWindowSizesTheScreenAndKeepsTheWindowsOnIt) {
    Window *backdrop =
        Open(0, 0, 640, 400, WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_SIMPLE_REFRESH, IDCMP_NEWSIZE, nullptr);
    Window *big = Open(10, 20, 300, 150, kGadgets, IDCMP_CHANGEWINDOW);
    Window *corner = Open(500, 300, 140, 100, kGadgets, IDCMP_CHANGEWINDOW);
    ASSERT_TRUE(backdrop && corner && big);
    ASSERT_TRUE(WindowLimits(big, 280, 140, 0, 0));
    SetAPen(corner->RPort, 5);
    RectFill(corner->RPort, 4, 11, 135, 97);
    HostEvent e{};
    e.kind = HOST_RESIZE;
    e.screen = screen->host;
    struct Case {
        int32_t width, height;          // the host's window
        int32_t screenW, screenH;       // the screen then
        int16_t cornerLeft, cornerTop;  // where the corner window is kept
        int cornerMoves, backdropSizes;
        bool backdropShowsTopRight;
    };
    const Case cases[] = {
        {800, 500, 800, 500, 500, 300, 0, 1, true},     // larger: the backdrop grows, the rest stays
        {400, 300, 400, 300, 260, 200, 1, 1, true},     // smaller: the corner window is moved onto it
        {100, 50, 280, 140, 140, 40, 1, 1, false},      // no smaller than a window can be
    };
    for (const Case &c : cases) {
        e.x = c.width;
        e.y = c.height;
        HostQueueEvent(e);
        const int moves = Count(Take(corner), IDCMP_CHANGEWINDOW);
        EXPECT_EQ(Count(Take(backdrop), IDCMP_NEWSIZE), c.backdropSizes) << c.width;
        Take(big);
        EXPECT_EQ(screen->Width, c.screenW) << c.width;
        EXPECT_EQ(screen->Height, c.screenH) << c.width;
        EXPECT_EQ(backdrop->Width, c.screenW) << c.width;
        EXPECT_EQ(backdrop->Height, c.screenH) << c.width;
        EXPECT_EQ(corner->LeftEdge, c.cornerLeft) << c.width;
        EXPECT_EQ(corner->TopEdge, c.cornerTop) << c.width;
        EXPECT_EQ(moves, c.cornerMoves) << c.width;
        // What the host shows has the new size, and the window's contents moved with it.
        int32_t fw = 0, fh = 0;
        HostFrameSize(screen->host, &fw, &fh);
        EXPECT_EQ(fw, c.screenW) << c.width;
        EXPECT_EQ(fh, c.screenH) << c.width;
        EXPECT_EQ(Pen(corner->LeftEdge + 70, corner->TopEdge + 50), 5) << c.width;
        // The backdrop draws straight into the new bitmap, to its last column.
        if (!c.backdropShowsTopRight) continue;
        SetAPen(backdrop->RPort, 6);
        WritePixel(backdrop->RPort, c.screenW - 1, 0);
        EXPECT_EQ(Pen(c.screenW - 1, 0), 6) << c.width;
    }
}

TEST_F(WindowSystem, WhatTheProgramDrewShowsOnceItWaits) {
    Window *w = Open(50, 40, 200, 100, WFLG_ACTIVATE, IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    const uint32_t sig = 1u << w->UserPort->mp_SigBit;
    for (uint8_t pen : {5, 6}) {
        SetAPen(w->RPort, pen);
        RectFill(w->RPort, 10, 20, 60, 60);
        TestTicks(1);
        EXPECT_EQ(Wait(sig), sig);
        // Read from the host as it stands: nothing but Wait showed the screen.
        EXPECT_EQ(HostFramePen(screen->host, 50 + 30, 40 + 40), pen);
        ReplyMsg(GetMsg(w->UserPort));
    }
}

TEST_F(WindowSystem, ThePNGOfTheScreenShowsTheWindow) {
    Window *w = Open(50, 40, 200, 100, kGadgets | WFLG_ACTIVATE, 0);
    ASSERT_NE(w, nullptr);
    SetAPen(w->RPort, 3);
    RectFill(w->RPort, 20, 20, 60, 60);
    PumpIntuition();
    const std::string path = std::filesystem::temp_directory_path() / ("qve-intuition-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(HostWritePNG(screen->host, path.c_str()));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    std::filesystem::remove(path);
    ASSERT_EQ(image.width, 640u);
    auto colour = [&](int x, int y) {
        const uint8_t *p = &rgb[(size_t(y) * 640 + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(colour(50, 60), ColorOfPen(screen->ViewPort.colorMap, screen->Pens[SHINEPEN]));
    EXPECT_EQ(colour(52, 60), ColorOfPen(screen->ViewPort.colorMap, screen->Pens[FILLPEN]));
    EXPECT_EQ(colour(90, 80), ColorOfPen(screen->ViewPort.colorMap, 3));
    EXPECT_EQ(colour(400, 300), ColorOfPen(screen->ViewPort.colorMap, screen->Pens[BACKGROUNDPEN]));
}

TEST_F(WindowSystem, TitlesBeepsAndPointers) {
    Window *w = Open(50, 40, 200, 100, WFLG_DRAGBAR | WFLG_ACTIVATE, 0, nullptr);
    ASSERT_NE(w, nullptr);
    const int before = Pen(70, 44);
    SetWindowTitles(w, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "Screen of W");
    EXPECT_STREQ(w->Title, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_STREQ(screen->Title, "Screen of W");
    // The title shows in the bar, and stops before the window's edge.
    bool drawn = false;
    for (int x = 54; x < 246 && !drawn; x++)
        for (int y = 41; y < 40 + w->BorderTop - 1; y++) drawn |= Pen(x, y) != before;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(Pen(249, 45), screen->Pens[SHADOWPEN]);
    SetWindowTitles(w, kTitleUnchanged, nullptr);
    EXPECT_NE(w->Title, nullptr);
    EXPECT_STREQ(screen->Title, "Test screen");

    const uint32_t flashes = HostFlashCount(screen->host);
    DisplayBeep(screen);
    EXPECT_EQ(HostFlashCount(screen->host), flashes + 1);

    static const uint16_t image[4] = {0x8000, 0x4000, 0, 0};
    SetPointer(w, image, 1, 16, -1, 0);
    EXPECT_EQ(w->Pointer, image);
    SetBusyPointer(w, true);
    EXPECT_TRUE(w->BusyPointer);
    ClearPointer(w);
    EXPECT_EQ(w->Pointer, nullptr);
    EXPECT_FALSE(w->BusyPointer);
}

TEST(DoubleClick, ClicksWithinTheSettingMakeADoubleClick) {
    struct Case { uint32_t s0, m0, s1, m1; bool doubled; };
    const Case cases[] = {
        {10, 0, 10, 500000, true}, {10, 0, 10, 500001, false}, {10, 900000, 11, 300000, true},
        {11, 0, 10, 999999, false}, {10, 0, 12, 0, false},
    };
    for (const Case &c : cases) EXPECT_EQ(DoubleClick(c.s0, c.m0, c.s1, c.m1), c.doubled) << c.s1 << "." << c.m1;
    SetDoubleClickTime(1000000);
    EXPECT_TRUE(DoubleClick(10, 0, 11, 0));
    SetDoubleClickTime(500000);
}

TEST_F(WindowSystem, EachFrameShowsOnlyWhatChangedAndWhatComposingEverythingWould) {
    // After every step of a scene the host must show what composing everything would,
    // pixel for pixel: each pixel from the frontmost layer over it, a smart-refresh layer's
    // from its own contents, the rest from the screen, worked out here apart from the layers.
    Window *backdrop = Painted(0, 11, 640, 389, WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_SIMPLE_REFRESH, 2);
    Window *back = Painted(20, 30, 160, 110, kGadgets, 3);
    Window *front = Painted(90, 60, 150, 100, kGadgets | WFLG_ACTIVATE, 4);
    Window *simple = Painted(200, 20, 100, 80, kGadgets | WFLG_SIMPLE_REFRESH, 5);
    Window *plain = Painted(230, 120, 60, 50, WFLG_BORDERLESS, 1);
    ASSERT_TRUE(backdrop && back && front && simple && plain);
    ASSERT_EQ(WrongPixels(), 0);
    Window *opened = nullptr;
    std::mt19937 rng(7);
    struct Step {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a cursor blinks in the front window", [&] { Blink(front, 30, 20); }},
        {"and blinks back", [&] { Blink(front, 30, 20); }},
        {"a cursor blinks where the back window is half covered", [&] { Blink(back, 69, 40); }},
        {"the back window draws wholly under the front one",
         [&] {
             SetAPen(back->RPort, 6);
             RectFill(back->RPort, 80, 40, 150, 100);
         }},
        {"nothing was drawn", [] {}},
        {"the back window comes to the front", [&] { WindowToFront(back); }},
        {"it draws and moves before the frame", [&] {
             Blink(back, 10, 15);
             MoveWindow(back, 35, 25);
         }},
        {"the other window moves under it", [&] { MoveWindow(front, -70, -30); }},
        {"a window grows", [&] { SizeWindow(front, 60, 40); }},
        {"and shrinks", [&] { SizeWindow(front, -90, -60); }},
        {"windows draw and are sized before the frame", [&] {
             Blink(front, 15, 15);
             SizeWindow(front, 10, 10);
             Blink(plain, 20, 20);
             SizeWindow(plain, 15, 0);
         }},
        {"an area scrolls up in a covered window", [&] { ScrollRaster(front->RPort, 0, 9, 5, 12, 100, 80); }},
        {"and sideways in the front one", [&] { ScrollRaster(back->RPort, -7, 0, 5, 12, 150, 100); }},
        {"the front window goes to the back", [&] { WindowToBack(back); }},
        {"the backdrop draws behind every window",
         [&] {
             SetAPen(backdrop->RPort, 1);
             RectFill(backdrop->RPort, 0, 0, 639, 388);
         }},
        {"the screen's bitmap is drawn over, windows and all",
         [&] {
             RastPort rp = screen->RastPort;
             SetAPen(&rp, 7);
             RectFill(&rp, 50, 50, 260, 150);
         }},
        {"dots scattered over every window, more than a record holds boxes",
         [&] {
             for (int i = 0; i < 60; i++) {
                 Window *w = windows[rng() % windows.size()];
                 SetAPen(w->RPort, uint8_t(rng() % 8));
                 WritePixel(w->RPort, int32_t(rng() % uint32_t(w->Width)), int32_t(rng() % uint32_t(w->Height)));
             }
         }},
        {"a window closes over two others", [&] { Close(simple); }},
        {"a window opens", [&] { opened = Painted(140, 90, 120, 90, kGadgets, 6); }},
        {"it closes again", [&] { Close(opened); }},
        {"the host's window is sized",
         [&] {
             HostEvent e{};
             e.kind = HOST_RESIZE;
             e.screen = screen->host;
             e.x = 700;
             e.y = 450;
             HostQueueEvent(e);
             PumpIntuition();
         }},
        {"and a cursor blinks on the larger screen", [&] { Blink(front, 20, 20); }},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(WrongPixels(), 0) << s.what;
    }
}

TEST_F(WindowSystem, WithoutChangeRecordsFramesShowEverything) {
    // Memory for a change record ran out: the screen, and a smart-refresh window, without
    // one are composed and shown whole every frame.
    Window *under = Painted(40, 40, 200, 140, kGadgets, 3);
    Window *over = Painted(100, 80, 180, 120, kGadgets | WFLG_ACTIVATE, 4);
    ASSERT_TRUE(under && over);
    ASSERT_EQ(WrongPixels(), 0);
    for (BitMap *bm : {over->WLayer->own, screen->BitMap}) {
        FreeVec(bm->changes);
        bm->changes = nullptr;
        Blink(under, 100, 60);
        Blink(over, 20, 20);
        EXPECT_EQ(WrongPixels(), 0);
        MoveWindow(over, -30, 10);
        EXPECT_EQ(WrongPixels(), 0);
    }
}

TEST_F(WindowSystem, FramesComeRightAgainOnceMemoryIsBack) {
    // Each allocation of opening a window fails in turn. What shows may be wrong while
    // memory is short, but once the windows change again with memory, every frame shows
    // what composing everything would.
    Window *under = Painted(40, 40, 200, 140, kGadgets, 3);
    Window *beside = Painted(260, 60, 150, 100, kGadgets, 5);
    ASSERT_TRUE(under && beside);
    int opened = 0;
    for (long nth = 1; nth <= 40; nth++) {
        SetAllocFailure(nth);
        Window *w = Painted(100, 80, 180, 120, kGadgets | WFLG_ACTIVATE, 4);
        SetAllocFailure(0);
        Blink(under, 100, 60);
        if (w) Blink(w, 20, 20);
        ShowScreen(screen);
        // The layer alone: the window system would draw the screen's background again.
        UpfrontLayer(0, beside->WLayer);
        EXPECT_EQ(WrongPixels(), 0) << "allocation " << nth;
        if (w) {
            opened++;
            Close(w);
        }
        EXPECT_EQ(WrongPixels(), 0) << "allocation " << nth << ", closed";
    }
    EXPECT_GT(opened, 0);
}
