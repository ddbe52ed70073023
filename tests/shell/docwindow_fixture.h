// A document made as the program makes one, in its window on a screen of the headless host.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "display/view.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "layout/navigation.h"
#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/standin.h"
#include "shell/doctable.h"
#include "shell/screen.h"
#include "tests/engine/engine_fixture.h"
#include "tests/shell/headless_screen.h"

struct DocWindowTest : ::testing::Test {
    Document *doc = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(OpenModelPool());
        Prefs = PrefsDefaults;
        std::strcpy(Prefs.DefaultFont.name, GS(16));
        SetTestFreeMemory(64 << 20, 64 << 20);
        ::Screen = OpenHeadlessScreen(640, 400, "DOCWINDOWTEST");
        ASSERT_NE(::Screen, nullptr);
        ASSERT_EQ(CreateDoc(), 1);
        doc = Docs[0];
        StartRecordingCalls();
    }
    void TearDown() override
    {
        while (NumDocs > 0) {
            Docs[0]->modified = 0;
            CloseDoc(Docs[0], 0);
        }
        EXPECT_EQ(StructureLiveTotal(), 0u);
        EXPECT_TRUE(CloseScreen(::Screen));
        ::Screen = nullptr;
        OpenedDocs = 0;
        SetTestFreeMemory(-1, -1);
        CloseModelPool();
        StopRecordingCalls();
    }
};

// The cursor on byte pos of the whole text, shown in the window as the person left it there.
inline void ShowCursorAt(Document *doc, long pos)
{
    Location raw = LocationAt(doc, pos);
    ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], raw.block, raw.offset, nullptr, nullptr), 1);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    doc->view.cursorOn = 1;
    UpdateDocWinInfo(doc, 1);
    RedrawAfterFormat(doc, 1);
}
