#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/iffparse.h"
#include "tests/engine/engine_fixture.h"
#include "tests/platform/runtime_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> shown;   // the messages the hooks were given
int answer = 0;                   // the button every question gets

std::string Slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path &p, const std::string &bytes) { std::ofstream(p, std::ios::binary) << bytes; }

struct FileAccess : EngineTest {
    fs::path folder;
    FileHooks saved = fileHooks;   // the program's, given back after the test
    void SetUp() override
    {
        EngineTest::SetUp();
        char name[] = "/tmp/qve-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        SetDocument(folder.string(), "text.qve");
        shown.clear();
        answer = 0;
        fileHooks.information = [](Document *, const char *body) { shown.push_back(body); };
        fileHooks.question = [](Document *, const char *, const char *body, const char *) {
            shown.push_back(body);
            return answer;
        };
    }
    void TearDown() override
    {
        fileHooks = saved;
        fs::remove_all(folder);
        EngineTest::TearDown();
    }
    void SetDocument(const std::string &drawer, const std::string &name)
    {
        std::snprintf(doc->directory, sizeof doc->directory, "%s", drawer.c_str());
        std::snprintf(doc->fileName, sizeof doc->fileName, "%s", name.c_str());
    }
    fs::path File() const { return folder / "text.qve"; }
    int Entries() const { return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator())); }
    // Saves a FORM holding one chunk; finish: close the outermost group.
    int Save(const std::string &data, bool finish = true)
    {
        IFFHandle *iff;
        if (!OteviraniIFF(doc, &iff, 1, 1, 0)) return -1;
        PushChunk(iff, MAKE_ID('Q', 'V', 'E', 'D'), ID_FORM, IFFSIZE_UNKNOWN);
        PushChunk(iff, 0, MAKE_ID('T', 'E', 'X', 'T'), IFFSIZE_UNKNOWN);
        WriteChunkBytes(iff, data.data(), int32_t(data.size()));
        PopChunk(iff);
        if (finish) PopChunk(iff);
        return ZaviraniIFF(iff, 1, 1);
    }
};

}  // namespace

TEST_F(FileAccess, ReadsStayBelowTheSharedBlockAndDeliverOnlyWhatWasRead) {
    Put(File(), std::string(40000, 'x'));
    BPTR file = Open(File().c_str(), MODE_OLDFILE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetOpenFileSize(file), 40000);
    std::vector<char> buffer(40000, '-');
    EXPECT_EQ(MyPPCRead(file, buffer.data(), 32768), -1);
    EXPECT_EQ(buffer[0], '-') << "a refused read touches nothing";
    EXPECT_EQ(MyPPCRead(file, buffer.data(), 32767), 32767);
    EXPECT_EQ(MyPPCRead(file, buffer.data(), 32767), 40000 - 32767);
    buffer.assign(buffer.size(), '-');
    EXPECT_EQ(MyPPCRead(file, buffer.data(), 100), 0);
    EXPECT_EQ(buffer[0], '-');
    Close(file);
}

TEST_F(FileAccess, JoinsDrawerAndNameWithinTheirBound) {
    struct Case { std::string drawer, name, expected; };
    const Case cases[] = {
        {"Work:Texts", "a.qve", "Work:Texts/a.qve"},
        {"Work:", "a.qve", "Work:a.qve"},
        {"/home/u/", "a.qve", "/home/u/a.qve"},
        {"", "a.qve", "a.qve"},
        {"/home/u", "", "/home/u"},
        {"/home/u", "a:b.qve", "/home/u/a:b.qve"},   // a name, not a device
    };
    char path[DOC_PATH_BYTES];
    for (const Case &c : cases) {
        SetDocument(c.drawer, c.name);
        ASSERT_TRUE(DocumentPath(doc, path)) << c.drawer;
        EXPECT_EQ(std::string(path), c.expected) << c.drawer << " + " << c.name;
    }
    // A drawer filling its 640 bytes and a name that cannot follow it within 674.
    SetDocument(std::string(639, 'd'), std::string(40, 'n'));
    EXPECT_FALSE(DocumentPath(doc, path));
    EXPECT_EQ(shown, std::vector<std::string>{GS(100)});
    char exact[8] = "ab";
    EXPECT_TRUE(MyPPCAddPart(exact, "cdef", sizeof exact));   // "ab/cdef" and its terminator
    EXPECT_FALSE(MyPPCAddPart(exact, "g", sizeof exact));
    EXPECT_STREQ(exact, "ab/cdef");
}

TEST_F(FileAccess, ASaveReplacesTheFileOnlyWhenItIsComplete) {
    Put(File(), "old contents");
    chmod(File().c_str(), 0640);
    // 1. A save that stops before its form is closed keeps the old file, and leaves no stray.
    EXPECT_EQ(Save("new", false), 0);
    EXPECT_EQ(Slurp(File()), "old contents");
    EXPECT_EQ(Entries(), 1);
    // 2. A complete one replaces it, with the old file's access rights.
    EXPECT_EQ(Save("new"), 1);
    EXPECT_EQ(Slurp(File()).substr(0, 4), "FORM");
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), 1);
    // 3. It reads back.
    IFFHandle *iff;
    ASSERT_TRUE(OteviraniIFF(doc, &iff, 1, 0, 0));
    StopChunk(iff, MAKE_ID('Q', 'V', 'E', 'D'), MAKE_ID('T', 'E', 'X', 'T'));
    ASSERT_EQ(ParseIFF(iff, IFFPARSE_SCAN), 0);
    char text[8] = {};
    EXPECT_EQ(MyPPCReadChunkBytes(iff, text, 7), 3);
    EXPECT_STREQ(text, "new");
    ZaviraniIFF(iff, 1, 1);
    EXPECT_TRUE(shown.empty());
    // 4. A folder that is not there, and a document file that is a folder: message 2101.
    SetDocument((folder / "missing").string(), "text.qve");
    EXPECT_EQ(Save("x"), -1);
    SetDocument(folder.string(), "");
    IFFHandle *none = nullptr;
    EXPECT_FALSE(OteviraniIFF(doc, &none, 1, 0, 0));
    EXPECT_EQ(Save("x"), -1) << "a folder is not replaced by a file";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(shown, (std::vector<std::string>{GS(2101), GS(2101), GS(2101)}));
}

TEST_F(FileAccess, AClipboardThatCannotOpenTellsOnlyForTheSharedUnit) {
    Put(folder / "not-a-folder", "");
    const TestRuntimeFolder runtime((folder / "not-a-folder").c_str());
    doc->undo.unit = 203;
    IFFHandle *iff = reinterpret_cast<IFFHandle *>(1);
    EXPECT_FALSE(OteviraniIFF(doc, &iff, 0, 1, 1));
    EXPECT_EQ(iff, nullptr) << "the handle went back to the caller and was released";
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(OteviraniIFF(doc, &iff, 0, 1, 0));
    EXPECT_EQ(shown, std::vector<std::string>{GS(2101)});
}

TEST_F(FileAccess, AsksBeforeWritingOverAFileAndRefusesAFolder) {
    Put(File(), "x");
    struct Case { const char *name; fs::path path; int ask, refuse, answer, expected; const char *message; };
    const Case cases[] = {
        {"nothing there", folder / "new.qve", 1, 1, 0, 1, nullptr},
        {"a folder refused", folder, 1, 1, 1, 0, GS(101)},
        {"a folder taken as a file", folder, 1, 0, 1, 1, GS(102)},
        {"a file, not asked", File(), 0, 1, 0, 1, nullptr},
        {"a file, overwrite chosen", File(), 1, 1, 1, 1, GS(102)},
        {"a file, cancelled", File(), 1, 1, 0, 0, GS(102)},
    };
    for (const Case &c : cases) {
        shown.clear();
        answer = c.answer;
        EXPECT_EQ(CanWriteToFile(doc, c.path.c_str(), c.ask, c.refuse), c.expected) << c.name;
        EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(FileAccess, ABackupKeepsTheFileInPlaceAndNeverTouchesTheDrawer) {
    const fs::path backup = folder / "text.qve.bak";
    // 1. No older backup: made, and the file is still there for a save that may fail.
    Put(File(), "first");
    EXPECT_TRUE(MakeBackup(doc));
    EXPECT_EQ(Slurp(backup), "first");
    EXPECT_EQ(Slurp(File()), "first");
    // 2. Saved again: the backup still holds the older text.
    EXPECT_EQ(Save("second"), 1);
    EXPECT_EQ(Slurp(backup), "first");
    // 3. The document's file gone: nothing made, the older backup deleted.
    fs::remove(File());
    EXPECT_FALSE(MakeBackup(doc));
    EXPECT_FALSE(fs::exists(backup));
    // 4. Paths too long for the backup's name, or for the name itself: message 100 each
    //    time, and neither the file nor the drawer is renamed.
    const fs::path deep = folder / std::string(200, 'd') / std::string(200, 'e');
    const fs::path drawer = deep / std::string(630 - deep.string().size() - 1, 'f');
    fs::create_directories(drawer);
    const std::string name(DOC_PATH_BYTES - 3 - drawer.string().size() - 1, 'n');   // the path fits, ".bak" not
    SetDocument(drawer.string(), name);
    Put(drawer / name, "kept");
    EXPECT_FALSE(MakeBackup(doc));
    SetDocument(drawer.string(), std::string(60, 'n'));
    EXPECT_FALSE(MakeBackup(doc));
    EXPECT_EQ(shown, (std::vector<std::string>{GS(100), GS(100)}));
    EXPECT_EQ(Slurp(drawer / name), "kept");
    EXPECT_TRUE(fs::is_directory(drawer));
}

// The document's name is in the code page; what lands on disk is named in UTF-8: the
// file, its backup and its icon.
TEST_F(FileAccess, ACzechNamedDocumentIsSavedBackedUpAndGivenItsIconUnderUtf8Names) {
    SetDocument(folder.string(), Utf8ToCodePage("Dopis Novákovi.qve"));
    ASSERT_EQ(Save("first"), 1);
    ASSERT_EQ(Save("second"), 1) << "replacing the file by its code-page name";
    EXPECT_TRUE(MakeBackup(doc));
    AddIconToText(doc, nullptr, 1);
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Dopis Novákovi.qve", "Dopis Novákovi.qve.bak", "Dopis Novákovi.qve.info"}));
    IFFHandle *iff;
    ASSERT_TRUE(OteviraniIFF(doc, &iff, 1, 0, 0));
    ZaviraniIFF(iff, 1, 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FileAccess, AnIconGoesBesideTheFileFromItsTemplateOrTheDefault) {
    const char *drawer = std::getenv("QVE_DRAWER");
    ASSERT_NE(drawer, nullptr);
    SetProgramDrawer(folder.c_str());
    // 1. No template: the default project icon.
    AddIconToText(doc, nullptr, 1);
    const std::string icon = Slurp(folder / "text.qve.info");
    ASSERT_GE(icon.size(), 78u);
    EXPECT_EQ(icon.substr(0, 4), std::string("\xE3\x10\x00\x01", 4));
    EXPECT_EQ(icon[48], 4) << "a project icon";
    // 2. The template's bytes, as they are.
    fs::create_directories(folder / "Icons");
    Put(folder / "Icons/PreferencesIcon.info", "template bytes");
    AddIconToText(nullptr, (folder / "prefs").c_str(), 0);
    EXPECT_EQ(Slurp(folder / "prefs.info"), "template bytes");
    // 3. Neither a path nor a document: nothing.
    const int before = Entries();
    AddIconToText(nullptr, nullptr, 1);
    EXPECT_EQ(Entries(), before);
    SetProgramDrawer(nullptr);
}
