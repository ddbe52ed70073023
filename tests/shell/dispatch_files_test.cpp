// Opening, saving and exporting through the command interpreter, with the files in a
// scratch folder: which document a file goes into, what a refusal leaves, and what the
// recent list learns.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/config.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// Drives the open, save, export and recent-file commands through DispatchMessages against real
// files in a new temporary folder. SetUp makes the folder and blanks the recent list; a test then
// writes its input with Write, sends one record with Run and looks at rc, the recorded calls, the
// document table and the recent list. Run resets rc and the recorded calls, so both speak of the
// last Run alone. Records go to doc unless another document is named; a second document opened
// meanwhile stands at the end of Docs, where Last finds it.
struct DispatchFiles : DocWindowTest {
    std::filesystem::path folder;
    int32_t rc = 0;
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/qve-filecmds-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // The recent list is global and outlives a test; a name left by an earlier one could
        // satisfy or spoil the checks on place 1.
        for (int s = 0; s < RECENT_SLOTS; s++) {
            std::memset(RecentDocsPath[s], 0, RECENT_PATH_BYTES);
            std::memset(RecentDocsName[s], 0, RECENT_NAME_BYTES);
        }
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DocWindowTest::TearDown();
    }
    std::string Write(const std::string &file, const std::string &bytes)
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(folder / file, std::ios::binary) << bytes;
        return (folder / file).string();
    }
    // One record of a script naming the path, or of the menus when path is null.
    void Run(uint32_t code, const char *path, Document *in = nullptr)
    {
        CommandRecord r = DocRecord(in ? in : doc, code);
        if (path) {
            r.Origin = ORIGIN_AREXX;
            r.Text = path;
        }
        rc = 0;
        StartRecordingCalls();
        // Blanking the whole queue also leaves the 0 record that ends the list behind the one
        // stored at place 0.
        std::fill(std::begin(commands), std::end(commands), CommandRecord{});
        commands[0] = r;
        num_commands = 1;
        DispatchMessages(&rc, nullptr);
    }
    Document *Last() const { return Docs[NumDocs - 1]; }
};

TEST_F(DispatchFiles, EachKindOfFileOpensIntoTheUntouchedDocumentOrIsRefused)
{
    const struct {
        const char *file, *bytes;
        const char *text;   // null: refused, nothing opened
    } cases[] = {
        // Plain text is read in paragraph mode: the lines of a paragraph join.
        {"a.txt", "Ahoj\nsvete\n", "Ahoj svete "},
        {"b.rtf", "{\\rtf1\\ansi Prvni\\par Druhy}", "Prvni\nDruhy"},
        {"c.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        while (NumDocs > 1) CloseDoc(Last(), 0);
        // Each row needs a lone document marked untouched, because the successful open of the row
        // before clears that mark.
        doc = Docs[0];
        doc->modified = 0;
        doc->untouched = 1;
        // The PNG row holds zero bytes, so strlen would stop after its first 8; the full 16 are
        // given by number instead.
        const std::string path = Write(c.file, std::string(c.bytes, c.text ? std::strlen(c.bytes) : 16));
        Run(CMD_OPEN, path.c_str());
        ASSERT_EQ(NumDocs, 1) << "an untouched document takes the file";
        if (c.text) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(TypedText(doc), c.text);
            EXPECT_STREQ(doc->fileName, c.file);
            EXPECT_EQ(doc->untouched, 0);
            EXPECT_STREQ(RecentDocsName[1], c.file);
        } else {
            EXPECT_EQ(rc, 5);
            EXPECT_EQ(doc->untouched, 1);
            EXPECT_STRNE(doc->fileName, c.file) << "a refused file gives the document its name back";
            EXPECT_STRNE(RecentDocsName[1], c.file);
        }
    }
}

TEST_F(DispatchFiles, AChangedDocumentOpensANewWindowWhichARefusalClosesAgain)
{
    doc->untouched = 0;
    const std::string text = Write("a.txt", "Text\n"), missing = (folder / "none.txt").string();
    // The refused file comes first: NumDocs has to be back at 1, or the good open below would not
    // count to 2.
    Run(CMD_OPEN, missing.c_str());
    EXPECT_EQ(NumDocs, 1);
    EXPECT_EQ(rc, 5);
    Run(CMD_OPEN, text.c_str());
    ASSERT_EQ(NumDocs, 2);
    EXPECT_EQ(TypedText(Last()), "Text ");
    EXPECT_EQ(TypedText(doc), "") << "the changed document keeps its text";
}

TEST_F(DispatchFiles, AnExportKeepsTheDocumentsNameAndStateAndReadsBackTheSame)
{
    const std::string in = Write("in.txt", "Jedna\nDva\n"), out = (folder / "out.rtf").string();
    Run(CMD_OPEN, in.c_str());
    // The mark is set by hand so that an export which cleared it, as a save may, would be noticed
    // below.
    doc->modified = 1;
    Run(CMD_EXPORT_RTF, out.c_str());
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(doc->fileName, "in.txt");
    EXPECT_EQ(doc->modified, 1);
    EXPECT_STREQ(RecentDocsName[1], "in.txt") << "an export is no recent document";
    // The first open ended the untouched state of doc, so the exported file gets a second document
    // and the two texts can be compared.
    Run(CMD_OPEN, out.c_str());
    ASSERT_EQ(NumDocs, 2);
    EXPECT_EQ(TypedText(Last()), TypedText(doc));
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_NE(TypedText(doc).find("Dva"), std::string::npos);
}

TEST_F(DispatchFiles, AFailedSaveIsReportedAndKeepsTheNameAndTheModifiedMark)
{
    // A folder that does not exist: the native writer cannot make its file.
    const std::string in = Write("in.txt", "x\n"), out = (folder / "missing" / "new.qve").string();
    Run(CMD_OPEN, in.c_str());
    doc->modified = 1;
    Run(CMD_SAVEAS, out.c_str());
    EXPECT_EQ(CountCalls("Information2 " + std::to_string(doc->win.number) + " " + GS(2101)), 1);
    EXPECT_EQ(rc, 5);
    EXPECT_STREQ(doc->fileName, "in.txt");
    EXPECT_EQ(doc->modified, 1);
    EXPECT_STRNE(RecentDocsName[1], "new.qve");
}

TEST_F(DispatchFiles, ASaveOfANeverSavedDocumentAsksForANameAndACancelChangesNothing)
{
    const std::string before = doc->fileName;
    doc->modified = 1;
    Run(CMD_SAVE, nullptr);
    EXPECT_EQ(CountCalls("QVTFileRequester"), 1);
    EXPECT_EQ(CountCalls("SaveDiskDoc"), 0);
    EXPECT_EQ(doc->fileName, before);
    EXPECT_EQ(doc->modified, 1);
}

TEST_F(DispatchFiles, APathTooLongForTheDocumentIsRefusedWithoutChange)
{
    const std::string before = doc->fileName;
    // The two paths are too long in different parts: the first in its folder (700 letters), the
    // second in its file name (200 letters).
    const std::string longDir = "/" + std::string(700, 'd') + "/a.txt";
    const std::string longName = folder.string() + "/" + std::string(200, 'n');
    for (const std::string &p : {longDir, longName}) {
        Run(CMD_EXPORT_ASCII, p.c_str());
        EXPECT_EQ(rc, 5);
        EXPECT_EQ(doc->fileName, before);
        Run(CMD_OPEN, p.c_str());
        EXPECT_EQ(rc, 5);
        EXPECT_EQ(NumDocs, 1);
        EXPECT_EQ(doc->fileName, before);
    }
}

TEST_F(DispatchFiles, RecentPlacesOpenTheirFileAndAnEmptyOneDoesNothing)
{
    Run(CMD_RECENT_2, nullptr);
    EXPECT_EQ(NumDocs, 1);
    EXPECT_EQ(CountCalls("QVTFileRequester"), 0);
    Write("r.txt", "Nedavno\n");
    // A recent place keeps folder and file name apart, so both have to be filled before the
    // command can build the path.
    std::snprintf(RecentDocsPath[2], RECENT_PATH_BYTES, "%s", folder.c_str());
    std::snprintf(RecentDocsName[2], RECENT_NAME_BYTES, "r.txt");
    Run(CMD_RECENT_2, nullptr);
    EXPECT_EQ(TypedText(doc), "Nedavno ");
    EXPECT_STREQ(RecentDocsName[1], "r.txt") << "the opened one goes to the top";
}

}  // namespace
