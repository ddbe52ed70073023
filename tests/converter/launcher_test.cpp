// The editor's start of Fmtconv: an argument vector, a private temporary file, removed
// in every case, and the converter's message read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/converter.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "tests/converter/converter_fixture.h"

namespace fs = std::filesystem;

namespace {

// What the reader was handed, and what it found there.
struct Reading {
    std::string path;
    std::string rtf;
    int calls = 0;
};

int ReadRtf(const char *path, void *data)
{
    Reading *r = static_cast<Reading *>(data);
    r->path = path;
    r->rtf = ReadFile(HostPath(path));
    ++r->calls;
    return 1;
}

struct Launcher : ScratchFolder {
    static bool TemporaryFolderEmpty() { return fs::is_empty(TemporaryFolder()); }
};

TEST_F(Launcher, ConvertsAnHtmlFileAndRemovesTheRtfAfterReading)
{
    const std::string in = Write("page.html", "<html><body><b>Ahoj</b> {sv&#283;te}</body></html>");
    Reading r;
    int result = 0;
    ASSERT_EQ(RunConverter(4082, in.c_str(), ReadRtf, &r, &result), 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.rtf, "{\\rtf1\\pc " + kHtmlStyleSheet + "\\b Ahoj\\b0  \\{svte\\}\\par }");
    // The file lay in the private folder, named on "T:", and is gone.
    EXPECT_EQ(r.path.rfind("T:", 0), 0u) << r.path;
    EXPECT_EQ(fs::path(HostPath(r.path)).parent_path(), fs::path(TemporaryFolder()));
    EXPECT_FALSE(fs::exists(HostPath(r.path)));
    struct stat st;
    ASSERT_EQ(stat(TemporaryFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The paths reach Fmtconv as they stand: no shell reads quotes, blanks or substitutions.
TEST_F(Launcher, PassesPathsUnchanged)
{
    const std::string in = Write("a \"b\" $(touch pwned) `x`;'c'.guide", "@{b}x@{ub}");
    Reading r;
    int result = 0;
    ASSERT_EQ(RunConverter(4084, in.c_str(), ReadRtf, &r, &result), 0);
    EXPECT_EQ(r.rtf, "{\\rtf1\\pc \\b x\\b0 \\par }");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// The editor's paths are in its code page; Fmtconv gets the names Linux knows, and a path
// that has no Linux name is refused rather than turned into another file's.
TEST_F(Launcher, HandsFmtconvTheFilesLinuxName)
{
    const std::string czech = Write("Str\xC3\xA1nka Nov\xC3\xA1kov\xC3\xA9.html", "<body>dopis");
    const std::string program = Utf8ToCodePage(czech);
    ASSERT_NE(program, czech);
    Reading r;
    int result = 0;
    ASSERT_EQ(RunConverter(4082, program.c_str(), ReadRtf, &r, &result), 0);
    EXPECT_EQ(r.rtf, "{\\rtf1\\pc " + kHtmlStyleSheet + "dopis\\par }");

    Write("a?.html", "<body>another file");
    Reading refused;
    EXPECT_EQ(RunConverter(4082, (dir.string() + "/a\x80.html").c_str(), ReadRtf, &refused, &result), 2109);
    EXPECT_EQ(refused.calls, 0);
    EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(Launcher, ShowsTheConvertersMessageAndLeavesNoFile)
{
    const std::string bad = Write("bad.html", "<body><b");
    const std::string missing = (dir / "missing.602").string();
    struct Case { const char *name; int loadCode; std::string input; int message; };
    const Case cases[] = {
        {"an input ending inside a tag", 4082, bad, 2110},
        {"an input that cannot be opened", 4080, missing, 2109},
        {"a load code that is not converted", 4006, bad, 2157},
    };
    for (const Case &c : cases) {
        Reading r;
        int result = -5;
        EXPECT_EQ(RunConverter(c.loadCode, c.input.c_str(), ReadRtf, &r, &result), c.message) << c.name;
        EXPECT_EQ(r.calls, 0) << c.name;
        EXPECT_EQ(result, -5) << c.name;
        EXPECT_TRUE(TemporaryFolderEmpty()) << c.name;
    }
}

TEST_F(Launcher, AMissingConverterIsReportedAsNotFound)
{
    const std::string drawer = ProgramDrawer();
    SetProgramDrawer(dir.c_str());   // a drawer without Fmtconv
    const std::string in = Write("page.html", "<body>x");
    Reading r;
    int result = 0;
    EXPECT_EQ(RunConverter(4082, in.c_str(), ReadRtf, &r, &result), 2155);
    SetProgramDrawer(drawer.c_str());
    EXPECT_EQ(r.calls, 0);
    EXPECT_TRUE(TemporaryFolderEmpty());
}

// Two documents converting at once: the second starts while the first's file is read.
struct Nested {
    std::string input;
    Reading inner;
    std::string outerPath;
};

int ReadAndConvertAnother(const char *path, void *data)
{
    Nested *n = static_cast<Nested *>(data);
    n->outerPath = path;
    int result = 0;
    return RunConverter(4084, n->input.c_str(), ReadRtf, &n->inner, &result) == 0 && fs::exists(HostPath(path));
}

TEST_F(Launcher, ConversionsAtOnceUseTheirOwnFiles)
{
    Nested n;
    n.input = Write("inner.guide", "inner");
    const std::string outer = Write("outer.html", "<body>outer");
    int result = 0;
    ASSERT_EQ(RunConverter(4082, outer.c_str(), ReadAndConvertAnother, &n, &result), 0);
    EXPECT_EQ(result, 1);
    EXPECT_NE(n.outerPath, n.inner.path);
    EXPECT_EQ(n.inner.rtf, "{\\rtf1\\pc inner\\par }");
    EXPECT_TRUE(TemporaryFolderEmpty());
}

}  // namespace
