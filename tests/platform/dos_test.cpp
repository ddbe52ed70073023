#include "platform/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"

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

// The program's paths are in its code page; Linux gets them in UTF-8. Folders the host
// named (the drawer, the user's copy, "T:") are already Linux names and stay as they are.
TEST_F(Drawers, PathsReachLinuxInUtf8AndHostFoldersStayAsTheyAre)
{
    const std::string utf8Drawer = (root / "Jiří").string(), utf8Config = (root / "ženy").string();
    fs::create_directory(utf8Drawer);
    SetProgramDrawer(utf8Drawer.c_str());
    setenv("XDG_CONFIG_HOME", utf8Config.c_str(), 1);
    const std::string letter = Utf8ToCodePage("Šablony/článek");
    ASSERT_EQ(letter.size(), 14u);

    EXPECT_EQ(HostPath("/tmp/" + letter), "/tmp/Šablony/článek");
    EXPECT_EQ(HostPath("PROGDIR:" + letter), utf8Drawer + "/Šablony/článek");
    EXPECT_EQ(HostPath("t:" + letter), TemporaryFolder() + "/Šablony/článek");
    Write(utf8Drawer + "/QVEData", "not a folder");
    EXPECT_EQ(HostPathToWrite("PROGDIR:QVEData/" + letter),
              utf8Config + "/QVEditor/QVEData/Šablony/článek");

    // A byte with no character has no Linux name: refused, not turned into a '?'.
    for (const std::string bad : {"/tmp/a\x80", "PROGDIR:\x9F", "T:\x80"}) {
        errno = 0;
        EXPECT_EQ(HostPath(bad), "") << bad;
        EXPECT_EQ(errno, EILSEQ) << bad;
        EXPECT_EQ(HostPathToWrite(bad), "") << bad;
    }
}

// Files named in the code page lie on disk under their UTF-8 names, through every call
// that reaches them; a name with no Linux form reaches no file, not even the one its '?'
// would name.
TEST_F(Drawers, FilesWithCzechNamesAreMadeFoundAndRemovedUnderTheirUtf8Names)
{
    const std::string folder = root.string() + "/";
    const std::string letter = folder + Utf8ToCodePage("Dopis Novákovi.qve");
    const std::string renamed = folder + Utf8ToCodePage("Příště.qve");
    const std::string backup = renamed + ".bak";
    const fs::path onDisk = root / "Dopis Novákovi.qve";

    // Made and listed under the UTF-8 name.
    BPTR file = Open(letter.c_str(), MODE_NEWFILE);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(::Write(file, "abc", 3), 3);
    ASSERT_TRUE(Close(file));
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry &e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(listing(), (std::vector<std::string>{"Dopis Novákovi.qve", "drawer"}));

    // Read, locked and examined, renamed, linked and deleted by the same code-page name.
    file = Open(letter.c_str(), MODE_OLDFILE);
    ASSERT_NE(file, nullptr);
    char read[4] = {};
    EXPECT_EQ(Read(file, read, 3), 3);
    EXPECT_STREQ(read, "abc");
    Close(file);
    BPTR lock = Lock(letter.c_str(), SHARED_LOCK);
    ASSERT_NE(lock, nullptr);
    FileInfoBlock fib{};
    EXPECT_TRUE(Examine(lock, &fib));
    EXPECT_EQ(fib.fib_Size, 3);
    UnLock(lock);
    EXPECT_TRUE(Rename(letter.c_str(), renamed.c_str()));
    EXPECT_TRUE(MakeLink(backup.c_str(), renamed.c_str()));
    EXPECT_EQ(listing(), (std::vector<std::string>{"Příště.qve",
                                                   "Příště.qve.bak", "drawer"}));
    EXPECT_TRUE(DeleteFile(backup.c_str()));
    EXPECT_TRUE(DeleteFile(renamed.c_str()));
    EXPECT_EQ(listing(), (std::vector<std::string>{"drawer"}));

    // A byte with no character: the file its '?' would name is never reached.
    Write(root / "a?.qve", "another file");
    const std::string unnamed = folder + "a\x80.qve";
    errno = 0;
    EXPECT_EQ(Open(unnamed.c_str(), MODE_OLDFILE), nullptr);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(Open(unnamed.c_str(), MODE_NEWFILE), nullptr);
    EXPECT_EQ(Lock(unnamed.c_str(), SHARED_LOCK), nullptr);
    EXPECT_FALSE(DeleteFile(unnamed.c_str()));
    EXPECT_FALSE(Rename((folder + "a?.qve").c_str(), unnamed.c_str()));
    EXPECT_FALSE(MakeLink(unnamed.c_str(), (folder + "a?.qve").c_str()));
    EXPECT_EQ(listing(), (std::vector<std::string>{"a?.qve", "drawer"}));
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
