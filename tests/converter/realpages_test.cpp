// Real HTML as the converter meets it: Debian's own documentation pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/converter/converter_fixture.h"

namespace fs = std::filesystem;

namespace {

// The text a reader sees: control words and groups left out, escapes resolved.
std::string PlainText(const std::string &rtf)
{
    std::string text;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') continue;
        if (c != '\\') {
            text += c;
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (!isalpha(static_cast<unsigned char>(next))) {
            text += next;
            ++i;
            continue;
        }
        // A control word with its number and the one blank that ends it.
        while (i + 1 < rtf.size() && isalnum(static_cast<unsigned char>(rtf[i + 1]))) ++i;
        if (i + 1 < rtf.size() && rtf[i + 1] == ' ') ++i;
    }
    return text;
}

// libffi's manual page, committed as it came (tests/converter/data/README.md).
TEST(RealHtml, ConvertsAManualPage)
{
    const fs::path page = fs::path(std::getenv("QVE_SOURCE_DIR")) / "tests/converter/data/libffi-simple-example.html";
    const ParseRun run = Parse(Zpracuj_HTML, ReadFile(page));
    ASSERT_EQ(run.result, 0);
    std::string why;
    EXPECT_TRUE(WellFormedRtf("{" + run.rtf + "}", why)) << why;

    // The head (title, style sheet, comments) is gone; the body's heading, text and code stay.
    EXPECT_EQ(run.rtf.find("portable foreign function interface"), std::string::npos);
    EXPECT_NE(run.rtf.find("\\par \\s3 \\ql 2.2 Simple Example\\par \\pard \\ql "), std::string::npos);
    const std::string text = PlainText(run.rtf);
    for (const char *shown : {"Here is a trivial example that calls puts a few times.", "#include <stdio.h>",
                              "args[0] = &ffi_type_pointer;", "s = \"Hello World!\";", "int main() {"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}

// The pages of the documentation installed here; base-passwd's comes with every Debian
// system that keeps its documentation.
TEST(RealHtml, ConvertsTheInstalledDocumentation)
{
    int converted = 0;
    for (const char *folder : {"/usr/share/doc/base-passwd", "/usr/share/doc/libffi8/html", "/usr/share/doc/python3"}) {
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry &e : fs::directory_iterator(folder)) {
            if (e.path().extension() != ".html") continue;
            const ParseRun run = Parse(Zpracuj_HTML, ReadFile(e.path()));
            EXPECT_EQ(run.result, 0) << e.path();
            std::string why;
            EXPECT_TRUE(WellFormedRtf("{" + run.rtf + "}", why)) << e.path() << ": " << why;
            ++converted;
        }
    }
    if (converted == 0) GTEST_SKIP() << "no HTML documentation is installed";
}

}  // namespace
