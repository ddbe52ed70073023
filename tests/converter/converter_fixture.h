// What the converter's tests share: running one parser over bytes in memory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "converter/fmtconv.h"
#include "tests/converter/rtf_check.h"

using namespace fmtconv;

struct ParseRun { int result; std::string rtf; };

// Runs parse over input with a buffer of the converter's size and returns its result
// and all it wrote.
inline ParseRun Parse(int (*parse)(FILE *, FILE *), const std::string &input)
{
    static char buffer[kBufferSize];
    databuffer = buffer;
    FILE *in = tmpfile();
    fwrite(input.data(), 1, input.size(), in);
    rewind(in);
    FILE *out = tmpfile();
    ParseRun run{parse(in, out), ""};
    rewind(out);
    for (int c; (c = getc(out)) != EOF;) run.rtf += static_cast<char>(c);
    fclose(in);
    fclose(out);
    return run;
}

// The style sheet every HTML conversion begins with.
const std::string kHtmlStyleSheet =
    "{\\stylesheet {\\s1 \\fs20 H1;}{\\s2 \\fs22 H2;}{\\s3 \\fs26 H3;}{\\s4 \\fs30 H4;}{\\s5 \\fs36 H5;}{\\s6 \\fs48 H6;}}";

// One conversion a table row: what goes in and the RTF the parser writes for it, between
// what it writes before and after every text.
struct ConversionCase { const char *name; std::string input; std::string rtf; };

inline void ExpectConversions(int (*parse)(FILE *, FILE *), std::initializer_list<ConversionCase> cases,
                              const std::string &before, const std::string &after)
{
    for (const ConversionCase &c : cases) {
        const ParseRun run = Parse(parse, c.input);
        EXPECT_EQ(run.result, 0) << c.name;
        EXPECT_EQ(run.rtf, before + c.rtf + after) << c.name;
    }
}

inline std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A test with a folder of its own for the files it converts.
struct ScratchFolder : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override
    {
        const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("qve-") + t->test_suite_name() + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string &name, const std::string &bytes)
    {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};
