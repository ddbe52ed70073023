// Every test program runs as the program does: with the program drawer's font map (found
// through QVE_DRAWER) and with the program's answers to the engine's calls upward. The
// standard requesters answer what a test queued (cancel otherwise) and the help viewer
// finds its node without a window, unless a test shows them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogs/pagedialogs.h"
#include "platform/amigaguide.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "shell/startup.h"

namespace {

struct ProgramEnvironment : ::testing::Environment {
    void SetUp() override
    {
        if (const char *drawer = std::getenv("QVE_DRAWER")) SetProgramDrawer(drawer);
        InstallViewHooks();
        SetAslScripted(true);
        SetFileStringScripted(true);
        SetAmigaGuideScripted(true);
    }
};

const ::testing::Environment *const installed = ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace
