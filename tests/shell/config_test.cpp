#include "shell/config.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/pagedialogs.h"
#include "engine/codec.h"
#include "engine/prefs.h"
#include "platform/dos.h"
#include "shell/doctable.h"
#include "shell/requesters.h"
#include "shell/startup.h"
#include "tests/engine/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

// A program drawer of its own with an empty QVEData folder, and one open document.
struct ConfigFiles : EngineTest {
    fs::path drawer;

    void SetUp() override
    {
        EngineTest::SetUp();
        char name[] = "/tmp/qve-config-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        drawer = name;
        fs::create_directory(drawer / "QVEData");
        SetProgramDrawer(name);
        doc->win.number = 1;
        Docs[0] = doc;
        NumDocs = 1;
        ActiveDoc = 0;
        StartupDone = 1;
        OldPrefs = Prefs;
        std::memset(RecentDocsPath, 0, sizeof RecentDocsPath);
        std::memset(RecentDocsName, 0, sizeof RecentDocsName);
    }
    void TearDown() override
    {
        Docs[0] = nullptr;
        NumDocs = 0;
        ActiveDoc = -1;
        StartupDone = 0;
        SetProgramDrawer(nullptr);
        fs::remove_all(drawer);
        EngineTest::TearDown();
    }
    fs::path Config() const { return drawer / "QVEData/QVEditor.CONFIG.PPC"; }
    fs::path Recent() const { return drawer / "QVEData/QVEditor.RecentFiles"; }

    static void Write(const fs::path &path, const std::vector<uint8_t> &bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), long(bytes.size()));
    }
    static std::vector<uint8_t> Read(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A preferences file of the record, with the given header words.
    static std::vector<uint8_t> ConfigImage(const PrefsRecord &p, uint32_t format = 2, uint32_t version = 1)
    {
        ByteWriter w;
        w.U32(format);
        w.U32(version);
        PutPrefs(w, p);
        return w.bytes;
    }
    static bool Called(const std::string &call)
    {
        for (const std::string &c : RecordedCalls())
            if (c == call) return true;
        return false;
    }
    static int CallsStartingWith(const std::string &prefix)
    {
        int n = 0;
        for (const std::string &c : RecordedCalls()) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Files in QVEData other than the two of the program: temporary files left behind.
    int Strays() const
    {
        int n = 0;
        for (const fs::directory_entry &e : fs::directory_iterator(drawer / "QVEData"))
            n += e.path() != Config() && e.path() != Recent();
        return n;
    }
};

// Settings that differ from the built-in ones in places a reader could lose.
PrefsRecord Changed()
{
    PrefsRecord p = Prefs;
    p.general.BlinkTicks = 7;
    std::strcpy(p.general.ScreenFontName, "Screen.font");
    p.general.ScreenFontSize = 13;
    p.FillTextPen = 2;
    return p;
}

}  // namespace

TEST_F(ConfigFiles, StartUpTakesAWholeFileAndOtherwiseTheBuiltInSettingsSilently)
{
    const std::vector<uint8_t> good = ConfigImage(Changed());
    ASSERT_EQ(good.size(), 11178u);
    std::vector<uint8_t> longer = good;
    longer.resize(12000, 0xEE);
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;     // empty: no file
        bool taken;
    };
    const Case cases[] = {
        {"exactly the header and the record", good, true},
        {"more behind the record", longer, true},
        {"one byte short", {good.begin(), good.end() - 1}, false},
        {"only part of the header", {good.begin(), good.begin() + 6}, false},
        {"format word 3", ConfigImage(Changed(), 3, 1), false},
        {"version word 2", ConfigImage(Changed(), 2, 2), false},
        {"no file", {}, false},
    };
    for (const Case &c : cases) {
        fs::remove(Config());
        if (!c.bytes.empty()) Write(Config(), c.bytes);
        StartupDone = 0;
        Prefs.general.BlinkTicks = 99;          // whatever was in force before
        std::strcpy(qvttopazname, "QVEditor.font");
        StartRecordingCalls();
        EXPECT_EQ(NactiKonfiguraci(0, 0), 1) << c.what;
        EXPECT_EQ(Prefs.general.BlinkTicks, c.taken ? 7 : PrefsDefaults.general.BlinkTicks) << c.what;
        EXPECT_EQ(Prefs.FillTextPen, c.taken ? 2 : PrefsDefaults.FillTextPen) << c.what;
        // Before the screen opens, the screen font comes from the file read.
        EXPECT_STREQ(qvttopazname, c.taken ? "Screen.font" : "QVEditor.font") << c.what;
        EXPECT_EQ(CallsStartingWith("Information2"), 0) << c.what;
        EXPECT_EQ(CallsStartingWith("GetFileString"), 0) << c.what;
    }
    std::strcpy(qvttopazname, "QVEditor.font");
    qvttopaz.ysize = 10;
}

TEST_F(ConfigFiles, AfterStartUpADamagedFileKeepsTheSettingsInForce)
{
    Prefs.general.BlinkTicks = 99;
    const std::vector<uint8_t> good = ConfigImage(Changed());
    Write(Config(), {good.begin(), good.begin() + 100});
    EXPECT_EQ(NactiKonfiguraci(0, 0), 0);
    EXPECT_EQ(Prefs.general.BlinkTicks, 99);
    // A missing file or another version still means the built-in settings.
    Write(Config(), ConfigImage(Changed(), 3, 1));
    EXPECT_EQ(NactiKonfiguraci(0, 0), 1);
    EXPECT_EQ(Prefs.general.BlinkTicks, PrefsDefaults.general.BlinkTicks);
}

TEST_F(ConfigFiles, TheLoadCommandReportsEachFailureAndLeavesTheSettingsAsTheyWere)
{
    const std::vector<uint8_t> good = ConfigImage(Changed());
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        int message;
    };
    const Case cases[] = {
        {"no file", {}, 150},
        {"format word 3", ConfigImage(Changed(), 3, 1), 153},
        {"short", {good.begin(), good.begin() + 5000}, 151},
    };
    const std::string chosen = (drawer / "chosen.prefs").string();
    for (const Case &c : cases) {
        fs::remove(chosen);
        if (!c.bytes.empty()) Write(chosen, c.bytes);
        Prefs.general.BlinkTicks = 99;
        StartRecordingCalls();
        QueueFileStringAnswer(chosen.c_str());
        EXPECT_EQ(NactiKonfiguraci(1, 1), 1) << c.what;
        EXPECT_EQ(Prefs.general.BlinkTicks, 99) << c.what;
        EXPECT_TRUE(Called("Information2 1 " + std::string(GS(c.message)))) << c.what;
        EXPECT_EQ(CallsStartingWith("SetNewPalette"), 0) << c.what;    // nothing applied
    }
    // A good file is read and applied.
    Write(chosen, good);
    StartRecordingCalls();
    QueueFileStringAnswer(chosen.c_str());
    EXPECT_EQ(NactiKonfiguraci(1, 1), 1);
    EXPECT_EQ(Prefs.general.BlinkTicks, 7);
    EXPECT_EQ(CallsStartingWith("Information2"), 0);
    EXPECT_GT(CallsStartingWith("SetNewPalette"), 0);
    EXPECT_EQ(OldPrefs.general.BlinkTicks, 99);
    // Cancelled, or without a document: nothing is read.
    Prefs.general.BlinkTicks = 99;
    QueueFileStringAnswer(nullptr);
    EXPECT_EQ(NactiKonfiguraci(1, 1), 1);
    QueueFileStringAnswer("");
    EXPECT_EQ(NactiKonfiguraci(1, 1), 1);
    ActiveDoc = -1;
    StartRecordingCalls();
    EXPECT_EQ(NactiKonfiguraci(1, 1), 1);
    EXPECT_EQ(CallsStartingWith("GetFileString"), 0);
    EXPECT_EQ(Prefs.general.BlinkTicks, 99);
}

TEST_F(ConfigFiles, SavingCopiesMoreOfTheDocumentAtEachLevel)
{
    // The document differs from the defaults in each block a level copies; a block marked
    // from another paragraph, in another font, is where the style comes from.
    doc->display.measure = 2;
    doc->pageSize.format = PAPER_USER;
    doc->pageSize.width += 3000;
    TFont font{};
    std::strcpy(font.name, "Times.font");
    font.desc.ysize = 24;
    font.desc.style = FS_BOLD;
    TextStyle run{};
    run.font = &font;
    ParaStyle style = *doc->firstPara->style;
    style.next = style.prev = &style;
    style.leftIndent = 12345;
    Paragraph para{};
    para.style = &style;
    const Location keep = doc->locs[LOC_BLOCKSTART];
    doc->locs[LOC_BLOCKSTART].run = &run;
    doc->locs[LOC_BLOCKSTART].para = &para;
    doc->blockMarked = 1;

    const PrefsRecord before = Prefs;
    for (int level = 1; level <= 4; level++) {
        Prefs = before;
        fs::remove(Config());
        QueueFileStringAnswer("PROGDIR:QVEData/QVEditor.CONFIG.PPC");
        QueueQuestionAnswer(level);
        UlozKonfiguraci(doc);
        EXPECT_EQ(Prefs.display.measure, level >= 2 ? 2u : before.display.measure) << level;
        EXPECT_EQ(Prefs.pageSize.width, level >= 3 ? doc->pageSize.width : before.pageSize.width) << level;
        EXPECT_STREQ(Prefs.DefaultFont.name, level >= 4 ? "Times.font" : before.DefaultFont.name) << level;
        EXPECT_EQ(Prefs.DefaultFont.desc.ysize, level >= 4 ? 24 : before.DefaultFont.desc.ysize) << level;
        EXPECT_EQ(Prefs.DefaultParaStyle.leftIndent, level >= 4 ? 12345 : before.DefaultParaStyle.leftIndent) << level;
        EXPECT_EQ(Prefs.DefaultParaStyle.next, nullptr) << level;
        // What was written is what is in force now.
        EXPECT_EQ(Read(Config()), ConfigImage(Prefs)) << level;
    }
    doc->locs[LOC_BLOCKSTART] = keep;
    doc->blockMarked = 0;

    // Read back at the next start, the file gives the same settings.
    const PrefsRecord saved = Prefs;
    Prefs = PrefsDefaults;
    StartupDone = 0;
    EXPECT_EQ(NactiKonfiguraci(0, 0), 1);
    EXPECT_EQ(ConfigImage(Prefs), ConfigImage(saved));
}

TEST_F(ConfigFiles, SavingStopsWhenAskedAndWritesTheIconWhenSet)
{
    // Cancelled at the question: nothing copied, nothing written.
    doc->display.measure = 2;
    QueueFileStringAnswer("PROGDIR:QVEData/QVEditor.CONFIG.PPC");
    QueueQuestionAnswer(0);
    UlozKonfiguraci(doc);
    EXPECT_FALSE(fs::exists(Config()));
    EXPECT_NE(Prefs.display.measure, 2u);
    // Cancelled at the path: no question.
    StartRecordingCalls();
    QueueFileStringAnswer(nullptr);
    UlozKonfiguraci(doc);
    EXPECT_EQ(CallsStartingWith("Question"), 0);
    // While the header is edited, or without a document: not even the path is asked.
    doc->editingHF = 1;
    UlozKonfiguraci(doc);
    doc->editingHF = 0;
    UlozKonfiguraci(nullptr);
    EXPECT_EQ(CallsStartingWith("GetFileString"), 1);
    // The icon beside the file, only when icons are saved.
    for (uint16_t icons : {0, 1}) {
        Prefs.file.SaveIcons = icons;
        StartRecordingCalls();
        QueueFileStringAnswer("PROGDIR:QVEData/QVEditor.CONFIG.PPC");
        QueueQuestionAnswer(1);
        UlozKonfiguraci(doc);
        EXPECT_TRUE(fs::exists(Config()));
        EXPECT_EQ(fs::exists(Config().string() + ".info"), icons == 1);
    }
}

TEST_F(ConfigFiles, AWriteReplacesOnlyAWholeFileAndWhereItLies)
{
    const std::vector<uint8_t> old = ConfigImage(Changed());
    Write(Config(), old);
    // 1. The file system refuses more than a few bytes (a full disk, a quota).
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QueueFileStringAnswer("PROGDIR:QVEData/QVEditor.CONFIG.PPC");
    QueueQuestionAnswer(1);
    UlozKonfiguraci(doc);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(Called("Information2 1 " + std::string(GS(152))));
    EXPECT_EQ(Read(Config()), old);
    EXPECT_EQ(Strays(), 0);
    // 2. A file kept elsewhere behind a link is replaced there, and the link stays.
    const fs::path kept = drawer / "kept.prefs";
    fs::rename(Config(), kept);
    fs::create_symlink(kept, Config());
    QueueFileStringAnswer("PROGDIR:QVEData/QVEditor.CONFIG.PPC");
    QueueQuestionAnswer(1);
    UlozKonfiguraci(doc);
    EXPECT_TRUE(fs::is_symlink(Config()));
    EXPECT_EQ(Read(kept), ConfigImage(Prefs));
    // 3. No QVEData folder to write into.
    StartRecordingCalls();
    QueueFileStringAnswer("PROGDIR:Elsewhere/QVEditor.CONFIG.PPC");
    QueueQuestionAnswer(1);
    UlozKonfiguraci(doc);
    EXPECT_TRUE(Called("Information2 1 " + std::string(GS(152))));
    EXPECT_FALSE(fs::exists(drawer / "Elsewhere/QVEditor.CONFIG.PPC.info"));
}

TEST_F(ConfigFiles, RecentDocumentsGoAndComeBackAndAShortFileEmptiesWhatItLacks)
{
    const char *paths[4] = {"/home/jan/Dopisy", "/home/jan", "/tmp", "/home/jan/Knihy/Roman"};
    const char *names[4] = {"Teta.qve", "Seznam.qve", "x", "Kapitola 1.qve"};
    for (int slot = 1; slot <= 4; slot++) {
        std::strcpy(RecentDocsPath[slot], paths[slot - 1]);
        std::strcpy(RecentDocsName[slot], names[slot - 1]);
    }
    std::strcpy(RecentDocsPath[0], "working space");
    SaveRecentDocs();
    const std::vector<uint8_t> file = Read(Recent());
    ASSERT_EQ(file.size(), 3008u);
    EXPECT_STREQ(reinterpret_cast<const char *>(file.data() + 1920), "/home/jan/Knihy/Roman");
    EXPECT_STREQ(reinterpret_cast<const char *>(file.data() + 2672), "Seznam.qve");
    EXPECT_EQ(Strays(), 0);
    // The shape files had before names held a document's whole name: the paths, then
    // four names of 32 bytes.
    std::vector<uint8_t> old(file.begin(), file.begin() + 2560);
    for (int slot = 0; slot < 4; slot++) old.insert(old.end(), file.begin() + 2560 + 112 * slot, file.begin() + 2592 + 112 * slot);

    struct Case {
        const char *what;
        size_t bytes;                   // of the file above kept; 0: no file
        bool pathsKept, namesKept;      // read from the file, or else emptied (paths) / left (names)
        bool oldShape = false;
    };
    const Case cases[] = {
        {"whole", 3008, true, true},
        {"of the old shape", 2688, true, true, true},
        {"2600 bytes", 2600, true, false},
        {"2900 bytes", 2900, true, false},
        {"not all paths", 1000, false, false},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> &from = c.oldShape ? old : file;
        Write(Recent(), {from.begin(), from.begin() + long(c.bytes)});
        for (int slot = 1; slot <= 4; slot++) {
            std::strcpy(RecentDocsPath[slot], "before");
            std::strcpy(RecentDocsName[slot], "before");
        }
        ReadRecentDocs();
        for (int slot = 1; slot <= 4; slot++) {
            EXPECT_STREQ(RecentDocsPath[slot], c.pathsKept ? paths[slot - 1] : "") << c.what << " " << slot;
            const char *name = c.namesKept ? names[slot - 1] : c.pathsKept ? "" : "before";
            EXPECT_STREQ(RecentDocsName[slot], name) << c.what << " " << slot;
        }
        EXPECT_STREQ(RecentDocsPath[0], "working space") << c.what;
    }
    // No file: nothing changes.
    fs::remove(Recent());
    std::strcpy(RecentDocsPath[1], "before");
    ReadRecentDocs();
    EXPECT_STREQ(RecentDocsPath[1], "before");
    // Fields that fill their slot to the last byte are cut to end in a terminator.
    for (size_t bytes : {3008u, 2688u}) {
        Write(Recent(), std::vector<uint8_t>(bytes, 'a'));
        ReadRecentDocs();
        EXPECT_EQ(std::strlen(RecentDocsPath[4]), size_t(RECENT_PATH_BYTES - 1)) << bytes;
        EXPECT_EQ(std::strlen(RecentDocsName[4]), (bytes - 2560) / 4 - 1) << bytes;
    }
}
