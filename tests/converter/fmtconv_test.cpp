// Fmtconv as a program: its arguments, its files and its exit codes, and the editor's
// reading of those codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/converter.h"
#include "platform/dos.h"
#include "tests/converter/converter_fixture.h"

namespace fs = std::filesystem;

namespace {

struct FmtconvRun : ScratchFolder {
    // Runs the built Fmtconv with args; its exit code.
    int Run(std::vector<std::string> args)
    {
        std::vector<const char *> argv{QVE_FMTCONV};
        for (const std::string &a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        return SystemTagList(argv.data());
    }
};

// Each run's message as the editor reads it from the exit code.
TEST_F(FmtconvRun, ExitsWithTheCodeOfItsMessage)
{
    const std::string in = Write("in.html", "<body>x");
    const std::string unfinished = Write("bad.html", "<body><b");
    const std::string out = (dir / "out.rtf").string();
    const std::string nowhere = (dir / "none" / "out.rtf").string();
    // The shell's UTF-8 names are Linux's own: taken as they stand.
    const std::string czechIn = Write("Stránka.html", "<body>x"), czechOut = (dir / "Převod.rtf").string();
    struct Case { const char *name; std::vector<std::string> args; int message; };
    const Case cases[] = {
        {"a converted file", {"HTML", in, out}, 0},
        {"the type word is case-blind", {"hTmL", in, out}, 0},
        {"Czech file names", {"HTML", czechIn, czechOut}, 0},
        {"no arguments", {}, 2156},
        {"two arguments", {"HTML", in}, 2156},
        {"four arguments", {"HTML", in, out, out}, 2156},
        {"an empty type word", {"", in, out}, 2156},
        {"a type word it does not know", {"Text 602", in, out}, 2157},
        {"a missing input", {"Text602", (dir / "missing").string(), out}, 2109},
        {"an output that cannot be made", {"AmigaGuide", in, nowhere}, 2109},
        {"an input ending inside a tag", {"HTML", unfinished, out}, 2110},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConverterMessage(Run(c.args)), c.message) << c.name;
    }
    EXPECT_TRUE(fs::exists(czechOut));
}

TEST_F(FmtconvRun, WritesTheRtfFrameAroundTheText)
{
    const std::string in = Write("in.602", "@HE Kapitola #\r\n\x02Tu\xe8n\xe9\x02 p\xedsmo\r\n");
    const std::string out = (dir / "out.rtf").string();
    ASSERT_EQ(Run({"Text602", in, out}), 0);
    EXPECT_EQ(ReadFile(out), "{\\rtf1\\pc {\\header Kapitola \\chpgn }\\b Tu\xe8n\xe9\\b0  p\xedsmo\\par \\par }");
}

TEST_F(FmtconvRun, TouchesNoFileWhenTheArgumentsAreWrong)
{
    const std::string in = Write("in.html", "<body>x");
    const std::string out = (dir / "out.rtf").string();
    EXPECT_EQ(ConverterMessage(Run({"HTML", in})), 2156);
    EXPECT_EQ(ConverterMessage(Run({"Word", in, out})), 2157);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir / "HTML"));
}

TEST_F(FmtconvRun, AFailedConversionLeavesNoOutput)
{
    const std::string in = Write("bad.guide", "@node x\n@{b");
    const std::string out = Write("out.rtf", "an older file");
    EXPECT_EQ(ConverterMessage(Run({"AmigaGuide", in, out})), 2110);
    EXPECT_FALSE(fs::exists(out));
}

// The two programs hold the table of exit codes apart: every message the converter gives
// must come back as itself, through a code a process can carry.
TEST(FmtconvExitCodes, EveryMessageComesBackThroughItsCode)
{
    const int messages[] = {0, kOutOfMemory, kWriteFailed, kCannotOpen, kReadFailed, kWrongArguments, kUnknownType};
    std::vector<int> codes;
    for (int m : messages) {
        const int code = ExitCodeOfResult(m);
        EXPECT_GE(code, 0) << m;
        EXPECT_LT(code, 126) << m;   // above are the codes of shells and of signals
        EXPECT_EQ(ConverterMessage(code), m) << m;
        for (int other : codes) EXPECT_NE(code, other) << m;
        codes.push_back(code);
    }
    // Codes the converter never gives (a crash, another program) are failures too.
    for (int code : {7, 127, 128 + 11, 255}) {
        EXPECT_NE(ConverterMessage(code), 0) << code;
    }
    EXPECT_NE(ExitCodeOfResult(999), 0);
}

}  // namespace
