// The program as a person starts it: a program drawer of its own holding the shipped font
// map, so that start-up reads and writes its settings there and finds the fonts a user gets.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/codec.h"
#include "engine/prefs.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/standin.h"
#include "shell/config.h"
#include "shell/eventloop.h"
#include "shell/pubscreen.h"

struct ProgramTest : ::testing::Test {
    std::filesystem::path drawer;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        char name[] = "/tmp/qve-program-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        drawer = name;
        fs::create_directory(drawer / "QVEData");
        const char *shipped = std::getenv("QVE_DRAWER");
        ASSERT_NE(shipped, nullptr);
        fs::copy_file(fs::path(shipped) / "QVEData" / "Fonts.map", drawer / "QVEData" / "Fonts.map");
        SetProgramDrawer(name);
        std::strcpy(QVTPubScreenName, "QVEDITOR.1");
        StartRecordingCalls();
    }
    void TearDown() override
    {
        SetProgramDrawer(nullptr);
        std::filesystem::remove_all(drawer);
        FirstPass = 1;
        SetAllocFailure(0);
        StopRecordingCalls();
    }
    // The preferences file start-up reads, with the names the built-in image leaves empty.
    void WriteSettings(PrefsRecord p)
    {
        std::strcpy(p.general.ScreenFontName, "QVEditor.font");
        p.general.ScreenFontSize = 10;
        ByteWriter w;
        w.U32(CONFIG_FORMAT);
        w.U32(CONFIG_VERSION);
        PutPrefs(w, p);
        std::ofstream file(drawer / "QVEData" / "QVEditor.CONFIG.PPC", std::ios::binary);
        file.write(reinterpret_cast<const char *>(w.bytes.data()), std::streamsize(w.bytes.size()));
    }
};
