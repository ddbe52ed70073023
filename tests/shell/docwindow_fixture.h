// A document made as the program makes one, in its window on a screen of the headless host.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/standin.h"
#include "shell/doctable.h"
#include "shell/screen.h"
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
