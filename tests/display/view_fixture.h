// A document shown in a window of the headless host: the window's layer draws on the
// screen's bitmap, read back by pixel or written as a PNG snapshot.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "display/linedraw.h"
#include "display/textruns.h"
#include "display/view.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/units.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/timer.h"

struct ViewTest : EngineTest {
    Screen *screen = nullptr;
    Window *win = nullptr;

    void SetUp() override
    {
        if (const char *d = std::getenv("QVE_DRAWER")) SetProgramDrawer(d);
        EngineTest::SetUp();
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        HostEvent e;
        while (HostTakeEvent(&e)) {}
        SetTestTicks(true);
        NewScreen ns{};
        ns.Width = 900;
        ns.Height = 700;
        ns.Depth = 3;
        ns.DefaultTitle = "View test";
        ns.PubName = "VIEWTEST";
        screen = OpenScreen(&ns, nullptr);
        ASSERT_NE(screen, nullptr);
        doc->view.cursorOn = 1;
        doc->fmt.lineDrawFlag = 1;
    }
    void TearDown() override
    {
        CloseDocWindowForTest();
        if (screen) {
            EXPECT_TRUE(CloseScreen(screen));
        }
        SetTestTicks(false);
        EngineTest::TearDown();
    }

    // A window whose view box (with both rulers) is width x height pixels.
    void OpenForView(int32_t width, int32_t height)
    {
        NewWindow nw{};
        nw.Width = 400;
        nw.Height = 300;
        nw.Flags = WFLG_SIMPLE_REFRESH | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_SIZEBBOTTOM;
        nw.Title = "Dokument";
        nw.Screen = screen;
        win = OpenWindow(&nw);
        ASSERT_NE(win, nullptr);
        const int32_t w = width + RULER_SIZE + win->BorderLeft + win->BorderRight;
        const int32_t h = height + 2 * RULER_SIZE + win->BorderTop + win->BorderBottom;
        ChangeWindowBox(win, 0, 0, w, h);
        doc->win.window = win;
        doc->win.rport = win->RPort;
        doc->win.layer = win->WLayer;
        doc->viewOptions.horizRuler = doc->viewOptions.vertRuler = 1;
        UpdateDocWinInfo(doc, 1);
    }
    void CloseDocWindowForTest()
    {
        if (doc && doc->win.layer) InstallClipRegion(doc->win.layer, nullptr);
        if (doc && doc->win.region) DisposeRegion(doc->win.region);
        if (doc) doc->win = {};
        if (win) CloseWindow(win);
        win = nullptr;
    }

    // Paragraphs of text (UTF-8) typed at the end of the document and formatted.
    void SetText(const std::string &utf8)
    {
        // The text goes in whole; its paragraphs are split from the back.
        const std::string cp = Utf8ToCodePage(utf8);
        std::string flat;
        std::vector<long> ends;
        const long base = long(ChainText(doc).size()) - 1;
        for (char ch : cp) {
            if (ch == '\n') ends.push_back(base + long(flat.size()));
            else flat += ch;
        }
        AppendText(doc, flat);
        for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
            Location at = LocationAt(doc, *it);
            ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 0, 0, 0), 1);
        }
        ASSERT_EQ(FormatWholeText(doc), 1);
        doc->locs[LOC_CURSOR] = doc->locs[LOC_LINESTART] = LocationAt(doc, 0);
        ASSERT_EQ(LineToLocation(doc, &doc->locs[LOC_CURSOR], doc->firstLine, nullptr, nullptr), 1);
        doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
        UpdateDocWinInfo(doc, 1);
    }
    std::string Paragraphs(int count, const char *words = "Příliš žluťoučký kůň úpěl ďábelské ódy")
    {
        std::string s;
        for (int i = 0; i < count; i++) s += std::to_string(i + 1) + ". " + words + (i + 1 < count ? "\n" : "");
        return s;
    }

    int Pen(int32_t x, int32_t y) { return ReadPixel(win->RPort, x, y); }
    // The pens of the view box, row by row.
    std::vector<uint8_t> ViewPixels()
    {
        std::vector<uint8_t> px;
        const auto &v = doc->view.view;
        for (int y = v[1]; y < v[1] + v[3]; y++)
            for (int x = v[0]; x < v[0] + v[2]; x++) px.push_back(uint8_t(Pen(x, y)));
        return px;
    }
    // Everything the view draws: rulers and view box.
    std::vector<uint8_t> InnerPixels()
    {
        std::vector<uint8_t> px;
        const auto &v = doc->view.inner;
        for (int y = v[1] + RULER_SIZE; y < v[1] + v[3]; y++)
            for (int x = v[0]; x < v[0] + v[2]; x++) px.push_back(uint8_t(Pen(x, y)));
        return px;
    }
    // Where two pictures of the inner box (of the view box with viewBox) differ: a count and
    // the first and last places, empty when equal.
    std::string Differences(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, bool viewBox = false)
    {
        const int16_t *box = viewBox ? doc->view.view : doc->view.inner;
        const long left = box[0], top = viewBox ? box[1] : box[1] + RULER_SIZE, width = box[2];
        size_t n = 0, first = 0, last = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); i++)
            if (a[i] != b[i]) {
                if (n++ == 0) first = i;
                last = i;
            }
        if (n == 0 && a.size() == b.size()) return "";
        auto at = [&](size_t i) {
            const long x = left + long(i) % width, y = top + long(i) / width;
            return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(a[i]) + " vs " +
                   std::to_string(b[i]);
        };
        return std::to_string(n) + " pixels differ, first at " + at(first) + ", last at " + at(last);
    }
    // The whole view drawn again, every line through the drawing layer as strips draw
    // them, without the cursor: what scrolling must leave.
    void Afresh()
    {
        const auto &v = doc->view.view;
        BGFillDocWin(doc, v[0], v[1], v[2], v[3], 0, 1);
        RedrawNewSizeWindow(doc, 1, 0, 0);
        EraseCursor(doc);
    }
    // Scrolls by a step and tells where the result differs from the view drawn afresh
    // (empty when it does not). Sideways the box alone is compared: a ruler number cut
    // at the box's left edge is not drawn afresh.
    std::string ScrollDownAgainstAfresh(int64_t step)
    {
        SetNewVertPos(doc, 0, step, 0);
        EraseCursor(doc);
        const std::vector<uint8_t> scrolled = InnerPixels();
        Afresh();
        return Differences(scrolled, InnerPixels());
    }
    std::string ScrollRightAgainstAfresh(int16_t step)
    {
        SetNewHorizPos(doc, 0, step, 0);
        EraseCursor(doc);
        const std::vector<uint8_t> scrolled = ViewPixels();
        Afresh();
        return Differences(scrolled, ViewPixels(), true);
    }
    void Snapshot(const std::string &name)
    {
        ShowScreen(screen);
        const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        HostWritePNG(screen->host, (dir + "/" + name + ".png").c_str());
    }
};
