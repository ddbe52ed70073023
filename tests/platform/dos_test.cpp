#include "platform/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A drawer and a home of their own; the drawer's QVEData is left for each case to make.
struct Drawers : ::testing::Test {
    fs::path root, drawer, config;
    std::string oldConfig;
    bool hadConfig = false;

    void SetUp() override
    {
        char name[] = "/tmp/qve-dos-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        drawer = root / "drawer";
        config = root / "config";
        fs::create_directory(drawer);
        if (const char *c = std::getenv("XDG_CONFIG_HOME")) {
            hadConfig = true;
            oldConfig = c;
        }
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        SetProgramDrawer(drawer.c_str());
    }
    void TearDown() override
    {
        SetProgramDrawer(nullptr);
        if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        fs::permissions(drawer, fs::perms::owner_all);
        fs::remove_all(root);
    }
    static void Write(const fs::path &p, const char *text)
    {
        std::ofstream(p) << text;
    }
};

TEST_F(Drawers, OtherPathsAndTheDrawerItselfStandAsTheyAre)
{
    EXPECT_EQ(HostPath("/etc/hosts"), "/etc/hosts");
    EXPECT_EQ(HostPathToWrite("RAM:x"), "RAM:x");
    EXPECT_EQ(HostPath("progdir:"), drawer.string());
    EXPECT_EQ(HostPath("PROGDIR:QVEData/a"), (drawer / "QVEData/a").string());
}

TEST_F(Drawers, AWritableDrawerTakesWhatTheProgramWritesAndShadowsNoCopy)
{
    fs::create_directory(drawer / "QVEData");
    fs::create_directories(config / "QVEditor/QVEData");
    Write(config / "QVEditor/QVEData/a", "stale");
    EXPECT_EQ(HostPathToWrite("PROGDIR:QVEData/a"), (drawer / "QVEData/a").string());
    EXPECT_EQ(HostPath("PROGDIR:QVEData/a"), (drawer / "QVEData/a").string());
}

// A drawer that cannot take the file: its QVEData is a plain file here (which stops
// root too); a read-only folder where the tests run as another user.
TEST_F(Drawers, AnUnwritableDrawerSendsWritesToTheUserCopyAndReadsItFirst)
{
    Write(drawer / "QVEData", "not a folder");
    const std::string copy = (config / "QVEditor/QVEData/a").string();
    EXPECT_EQ(HostPath("PROGDIR:QVEData/a"), (drawer / "QVEData/a").string()) << "no copy yet: the drawer's own";
    EXPECT_EQ(HostPathToWrite("PROGDIR:QVEData/a"), copy);
    EXPECT_TRUE(fs::is_directory(config / "QVEditor/QVEData")) << "the copy's folders are made";
    Write(copy, "saved");
    EXPECT_EQ(HostPath("PROGDIR:QVEData/a"), copy);
    EXPECT_EQ(HostPath("PROGDIR:QVEData/b"), (drawer / "QVEData/b").string()) << "files not copied come from the drawer";

    if (geteuid() != 0) {
        fs::remove(drawer / "QVEData");
        fs::create_directory(drawer / "QVEData");
        fs::permissions(drawer / "QVEData", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(HostPathToWrite("PROGDIR:QVEData/a"), copy);
        fs::permissions(drawer / "QVEData", fs::perms::owner_all);
    }
}

TEST_F(Drawers, WithoutAnyHomeTheDrawerIsUsed)
{
    Write(drawer / "QVEData", "not a folder");
    unsetenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    unsetenv("HOME");
    EXPECT_EQ(HostPathToWrite("PROGDIR:QVEData/a"), (drawer / "QVEData/a").string());
    if (home) setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace

TEST(PathParts, SplitAsTheSystemDoes)
{
    struct Split {
        const char *path, *drawer, *file;
    } splits[] = {{"ARexx/tisk.rexx", "ARexx", "tisk.rexx"}, {"ARexx/", "ARexx", ""}, {"tisk", "", "tisk"},
                  {"/tisk", "/", "tisk"},                  {"PROGDIR:a", "PROGDIR:", "a"}};
    for (const Split &s : splits) {
        EXPECT_EQ(std::string(s.path, PathPart(s.path)), s.drawer) << s.path;
        EXPECT_STREQ(FilePart(s.path), s.file) << s.path;
    }
}
