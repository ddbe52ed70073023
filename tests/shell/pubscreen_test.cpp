#include "shell/pubscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/intuition.h"

namespace {

struct ProgramScreen : ::testing::Test {
    std::vector<struct Screen *> open;

    void SetUp() override { ASSERT_TRUE(HostSelect(HOST_HEADLESS)); }
    void TearDown() override
    {
        SetAllocFailure(0);
        for (struct Screen *s : open) EXPECT_TRUE(CloseScreen(s));
    }
    // The screen the configured mode asks for: 800 x 600, 3 planes, high resolution laced.
    static NewScreen Asked()
    {
        NewScreen ns{};
        ns.Width = 800;
        ns.Height = 600;
        ns.Depth = 3;
        ns.DisplayID = HIRESLACE_KEY;
        ns.Overscan = OSCAN_STANDARD;
        ns.DefaultTitle = "RI Deradu";
        return ns;
    }
    struct Screen *Open(const NewScreen &ns, char *name, bool pal = false)
    {
        struct Screen *s = OpenProgramScreen(ns, name, pal);
        if (s) open.push_back(s);
        return s;
    }
};

}  // namespace

TEST_F(ProgramScreen, EachRunningCopyTakesTheNextFinalDigitUpToNine)
{
    std::vector<std::string> got;
    for (int copy = 1; copy <= 9; copy++) {
        char name[PUBSCREEN_NAME_BYTES] = "QVEDITOR.1";
        struct Screen *s = Open(Asked(), name);
        ASSERT_NE(s, nullptr) << copy;
        EXPECT_EQ(s->Width, 800);                    // a taken name is no reason to change the mode
        EXPECT_EQ(LockPubScreen(name), s);
        UnlockPubScreen(nullptr, s);
        got.push_back(name);
    }
    EXPECT_EQ(got.front(), "QVEDITOR.1");
    EXPECT_EQ(got[1], "QVEDITOR.2");
    EXPECT_EQ(got.back(), "QVEDITOR.9");
    // A tenth finds every name taken: it gives up rather than leave the digits.
    char name[PUBSCREEN_NAME_BYTES] = "QVEDITOR.1";
    EXPECT_EQ(Open(Asked(), name), nullptr);
    EXPECT_STREQ(name, "QVEDITOR.9");
    EXPECT_EQ(open.size(), 9u);
}

TEST_F(ProgramScreen, AModeNoDisplayHasFallsBackToHighResolutionInFourColours)
{
    for (bool pal : {false, true}) {
        NewScreen ns = Asked();
        ns.DisplayID = 0x00031000 | HIRES_KEY;       // a monitor no one has
        char name[PUBSCREEN_NAME_BYTES] = "QVEDITOR.1";
        struct Screen *s = Open(ns, name, pal);
        ASSERT_NE(s, nullptr) << pal;
        EXPECT_STREQ(name, "QVEDITOR.1");
        EXPECT_EQ(s->DisplayID, HIRES_KEY);
        EXPECT_EQ(s->Overscan, OSCAN_TEXT);
        EXPECT_EQ(s->BitMap->depth, 2);
        // What the host shows, read back: the whole fallback screen in its background pen.
        int32_t width = 0, height = 0;
        HostFrameSize(s->host, &width, &height);
        EXPECT_EQ(width, 640) << pal;
        EXPECT_EQ(height, pal ? 256 : 200) << pal;
        EXPECT_EQ(HostFramePen(s->host, 320, height - 1), s->Pens[BACKGROUNDPEN]) << pal;
        CloseScreen(s);
        open.pop_back();
    }
    // Too deep for any display: the same fallback.
    NewScreen deep = Asked();
    deep.Depth = 9;
    char name[PUBSCREEN_NAME_BYTES] = "QVEDITOR.1";
    struct Screen *s = Open(deep, name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->BitMap->depth, 2);
}

TEST_F(ProgramScreen, WhenNotEvenTheFallbackOpensThereIsNoScreen)
{
    char name[PUBSCREEN_NAME_BYTES] = "QVEDITOR.1";
    SetAllocFailure(1, true);
    EXPECT_EQ(Open(Asked(), name), nullptr);
    SetAllocFailure(0);
    EXPECT_EQ(LockPubScreen(nullptr), nullptr);
}
