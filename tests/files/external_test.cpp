// Reading converted files: Fmtconv from the drawer, the RTF reader given the converter's
// private file, the document's own name kept, and the converter's messages shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "files/filetype.h"
#include "platform/dos.h"
#include "platform/standin.h"
#include "tests/files/files_fixture.h"

namespace fs = std::filesystem;

namespace {

struct External : FilesTest {
    void SetUp() override
    {
        FilesTest::SetUp();
        StartRecordingCalls();
    }
    void TearDown() override
    {
        StopRecordingCalls();
        if (const char *drawer = std::getenv("QVE_DRAWER")) SetProgramDrawer(drawer);
        FilesTest::TearDown();
    }
    // The RTF readings recorded.
    static std::vector<std::string> Readings()
    {
        std::vector<std::string> r;
        for (const std::string &c : RecordedCalls()) {
            if (c.rfind("LoadDiskRTF ", 0) == 0) r.push_back(c);
        }
        return r;
    }
};

TEST_F(External, ReadsTheConvertedFileFromTheTemporaryFolderAndKeepsTheDocumentsName)
{
    Name("page.html", "<html><body>Ahoj</body></html>");
    EXPECT_EQ(LoadDiskExternal(doc, 0, LOAD_HTML), 0);   // the reader's stand-in fails
    const std::vector<std::string> r = Readings();
    ASSERT_EQ(r.size(), 1u);
    const std::string prefix = "LoadDiskRTF " + TemporaryFolder() + "/___QVETemp.";
    EXPECT_EQ(r[0].rfind(prefix, 0), 0u) << r[0];
    EXPECT_EQ(r[0].substr(r[0].size() - 2), " 0");
    EXPECT_STREQ(doc->directory, folder.c_str());
    EXPECT_STREQ(doc->fileName, "page.html");
    EXPECT_TRUE(fs::is_empty(TemporaryFolder()));
    EXPECT_TRUE(told.empty());   // the reader speaks for itself
}

TEST_F(External, LeavesADocumentTheReaderClosedAlone)
{
    Name("text.602", "Ahoj\n");
    EXPECT_EQ(LoadDiskExternal(doc, 1, LOAD_TEXT602), 0);
    ASSERT_EQ(Readings().size(), 1u);
    EXPECT_EQ(Readings()[0].substr(Readings()[0].size() - 2), " 1");
    // Nothing was written back into it: it still names the file the reader was given.
    EXPECT_STRNE(doc->fileName, "text.602");
    EXPECT_EQ(std::string(doc->directory), TemporaryFolder());
}

TEST_F(External, RefusalsShowTheirMessageAndReadNothing)
{
    Name("page.html", "<html></html>");
    EXPECT_EQ(LoadDiskExternal(doc, 1, LOAD_RTF), 0);
    SetProgramDrawer(folder.c_str());   // a drawer without Fmtconv
    EXPECT_EQ(LoadDiskExternal(doc, 1, LOAD_HTML), 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_STREQ(told[0].c_str(), GS(2157));
    EXPECT_STREQ(told[1].c_str(), GS(2155));
    EXPECT_TRUE(Readings().empty());
    EXPECT_STREQ(doc->fileName, "page.html");
}

TEST_F(External, AFileTheConverterCannotReadShowsItsMessage)
{
    Name("missing.guide");
    EXPECT_EQ(LoadDiskExternal(doc, 0, LOAD_AMIGAGUIDE), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_STREQ(told[0].c_str(), GS(2109));
    EXPECT_TRUE(Readings().empty());
}

}  // namespace

namespace {

// Each command reaches the reader its file or its code names, with close on failure; the
// readers' stand-ins fail, so every read reports a failure the command must heed.
struct DriverCase { int command; const char *name; const char *bytes; const char *reader; int result; };
const DriverCase kDriver[] = {
    {4004, "doc.qve", "FORM\0\0\0\x20QVEDVERS", "LoadDiskDoc doc.qve 1", IMPORT_FAILED},
    {4001, "Zakladni sablona.qve", "FORM\0\0\0\x20QVEDVERS", "LoadDiskDoc Zakladni sablona.qve 1", IMPORT_FAILED},
    {4096, "old.rtf", "{\\rtf1\\ansi x}", "LoadDiskRTF", IMPORT_FAILED},
    {4004, "text", "Just a plain letter.", "LoadDiskASCII text 1", IMPORT_FAILED},
    {4004, "ww", "FORM\0\0\0\x20WOWOxxxx", "LoadDiskWoWo ww 1 0", IMPORT_FAILED},
    {4004, "pw", "FORM\0\0\0\x20WORDxxxx", "LoadDiskWoWo pw 1 1", IMPORT_FAILED},
    {4009, "v1.qve", "anything at all", "LoadDiskDoc v1.qve 1", IMPORT_FAILED},
    {4005, "pic.gif", "GIF89a......", "LoadDiskASCII pic.gif 1", IMPORT_FAILED},   // imports name their reader
    {4008, "any", "text", "LoadDiskWoWo any 1 1", IMPORT_FAILED},
    {4006, "any", "text", "LoadDiskRTF", IMPORT_FAILED},
    {4004, "pic.gif", "GIF89a......", nullptr, IMPORT_ABANDONED},
    {4001, "missing.qve", nullptr, nullptr, IMPORT_ABANDONED},
};

TEST_F(External, TheDriverRunsTheReaderOfTheFilesKindOrOfTheCommand)
{
    for (const DriverCase &c : kDriver) {
        StartRecordingCalls();
        if (c.bytes) Name(c.name, std::string(c.bytes, c.bytes[0] == 'F' ? 16 : std::strlen(c.bytes)));
        else Name(c.name);
        EXPECT_EQ(ImportDocument(doc, c.command, "Bez nazvu"), c.result) << c.command << " " << c.name;
        const std::vector<std::string> calls = RecordedCalls();
        const bool read = std::any_of(calls.begin(), calls.end(), [&](const std::string &s) {
            return c.reader && s.rfind(c.reader, 0) == 0;
        });
        EXPECT_EQ(read, c.reader != nullptr) << c.command << " " << c.name;
        fs::remove(folder / c.name);
    }
}

TEST_F(External, TheConverterFormatsAreReadThroughTheConverter)
{
    Name("page.html", "<html><body>x</body></html>");
    EXPECT_EQ(ImportDocument(doc, 4004, nullptr), IMPORT_FAILED);
    ASSERT_EQ(Readings().size(), 1u);
    EXPECT_NE(Readings()[0].find("___QVETemp."), std::string::npos);
    EXPECT_EQ(ReadByLoadCode(doc, 4003), 0);
}

}  // namespace
