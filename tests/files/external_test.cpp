// Reading converted files: Fmtconv from the drawer, the RTF reader given the converter's
// private file, the document's own name kept, and the converter's messages shown; and the
// import driver choosing the reader.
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
#include "platform/exec.h"
#include "platform/standin.h"
#include "tests/files/files_fixture.h"

namespace fs = std::filesystem;

namespace {

struct External : FilesTest {
    void TearDown() override
    {
        SetAllocFailure(0);
        if (const char *drawer = std::getenv("QVE_DRAWER")) SetProgramDrawer(drawer);
        FilesTest::TearDown();
    }
    bool Holds(const char *text) const { return ChainText(doc).find(text) != std::string::npos; }
};

TEST_F(External, ReadsTheConvertedFileAndKeepsTheDocumentsName)
{
    Name("page.html", "<html><body>Ahoj <b>sv&#283;te</b></body></html>");
    EXPECT_EQ(LoadDiskExternal(doc, 0, LOAD_HTML), 1);
    EXPECT_TRUE(Holds("Ahoj")) << ChainText(doc);
    EXPECT_STREQ(doc->directory, folder.c_str());
    EXPECT_STREQ(doc->fileName, "page.html");
    EXPECT_TRUE(fs::is_empty(TemporaryFolder()));
    EXPECT_TRUE(told.empty());
}

// A reader that fails with close on failure frees the document: nothing may touch it after
// (the sanitizer watches), and the converter's file is gone all the same.
TEST_F(External, LeavesADocumentTheReaderClosedAlone)
{
    Name("text.602", "Ahoj\n");
    SetAllocFailure(1, true);
    EXPECT_EQ(LoadDiskExternal(doc, 1, LOAD_TEXT602), 0);
    SetAllocFailure(0);
    doc = nullptr;   // closed by the reader
    ASSERT_FALSE(told.empty());
    EXPECT_STREQ(told.back().c_str(), GS(120));
    EXPECT_TRUE(fs::is_empty(TemporaryFolder()));
}

TEST_F(External, RefusalsShowTheirMessageAndReadNothing)
{
    Name("page.html", "<html><body>Ahoj</body></html>");
    EXPECT_EQ(LoadDiskExternal(doc, 1, LOAD_RTF), 0);
    SetProgramDrawer(folder.c_str());   // a drawer without Fmtconv
    EXPECT_EQ(LoadDiskExternal(doc, 1, LOAD_HTML), 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_STREQ(told[0].c_str(), GS(2157));
    EXPECT_STREQ(told[1].c_str(), GS(2155));
    EXPECT_FALSE(Holds("Ahoj"));
    EXPECT_STREQ(doc->fileName, "page.html");
}

TEST_F(External, AFileTheConverterCannotReadShowsItsMessage)
{
    Name("missing.guide");
    EXPECT_EQ(LoadDiskExternal(doc, 0, LOAD_AMIGAGUIDE), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_STREQ(told[0].c_str(), GS(2109));
}

// Each command reaches the reader its file or its code names, with close on failure.
// reader: the call a reader not yet built records, or, for those that read, text the
// document then holds; closes: the reader failed and closed the document.
struct DriverCase {
    int command;
    const char *name;
    std::string bytes;
    const char *reader;
    int result;
    bool closes;
};
const std::string kNative("FORM\0\0\0\x20QVEDVERS", 16);
const DriverCase kDriver[] = {
    {4004, "doc.qve", kNative, nullptr, IMPORT_FAILED, true},   // the native reader: a broken file
    {4001, "Zakladni sablona.qve", kNative, nullptr, IMPORT_FAILED, true},
    {4004, "ww", std::string("FORM\0\0\0\x20WOWOxxxx", 16), "LoadDiskWoWo ww 1 0", IMPORT_FAILED, false},
    {4004, "pw", std::string("FORM\0\0\0\x20WORDxxxx", 16), "LoadDiskWoWo pw 1 1", IMPORT_FAILED, false},
    {4009, "v1.qve", "anything at all", nullptr, IMPORT_FAILED, true},
    {4008, "any", "text", "LoadDiskWoWo any 1 1", IMPORT_FAILED, false},
    {4096, "old.rtf", "{\\rtf1\\ansi Star\\'fd text}", "Star", IMPORT_READ, false},
    {4004, "letter", "Just a plain letter.", "Just a plain letter.", IMPORT_READ, false},
    {4005, "pic.gif", "GIF89a and more", "GIF89a and more", IMPORT_READ, false},   // imports name their reader
    {4004, "page.html", "<html><body>Strana</body></html>", "Strana", IMPORT_READ, false},
    {4006, "not.rtf", "plain words", nullptr, IMPORT_FAILED, true},
    {4004, "pic.gif", "GIF89a......", nullptr, IMPORT_ABANDONED, false},
};

TEST_F(External, TheDriverRunsTheReaderOfTheFilesKindOrOfTheCommand)
{
    for (const DriverCase &c : kDriver) {
        StartRecordingCalls();
        Name(c.name, c.bytes);
        EXPECT_EQ(ImportDocument(doc, c.command, "Bez nazvu"), c.result) << c.command << " " << c.name;
        if (c.closes) {
            doc = InitDocObjects();   // the reader closed the old one
            ASSERT_NE(doc, nullptr);
            continue;
        }
        const std::vector<std::string> &calls = RecordedCalls();
        const bool recorded = c.reader && std::any_of(calls.begin(), calls.end(), [&](const std::string &s) {
            return s.rfind(c.reader, 0) == 0;
        });
        if (c.result == IMPORT_READ) EXPECT_TRUE(Holds(c.reader)) << c.name << ": " << ChainText(doc);
        else EXPECT_EQ(recorded, c.reader != nullptr) << c.command << " " << c.name;
    }
}

TEST_F(External, TheTemplateTakesBackTheUntitledName)
{
    Name("Zakladni sablona.qve", "{\\rtf1 Vzor}");
    doc->saved = 1234;
    EXPECT_EQ(ImportDocument(doc, 4001, "Bez nazvu"), IMPORT_READ);
    EXPECT_STREQ(doc->fileName, "Bez nazvu");
    EXPECT_EQ(doc->saved, 0u);
    Name("missing.qve");
    EXPECT_EQ(ImportDocument(doc, 4001, "Bez nazvu"), IMPORT_ABANDONED);
    EXPECT_STREQ(doc->fileName, "missing.qve");
    EXPECT_EQ(ReadByLoadCode(doc, 4003), 0);
}

}  // namespace
