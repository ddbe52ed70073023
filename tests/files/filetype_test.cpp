/*
 * Checks how GetFileType tells a file's type from its first bytes and, for some types, its name.
 * Each case writes a small file into the fixture's scratch folder, points the document at it and
 * compares the returned load code. A refused type gives 0 and one information requester, kept in
 * told. Content that fits no row puts a question, kept in asked, and the preset answer decides
 * between text and 0. Both lists are static, so a test that loops over cases has to empty them
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/messages.h"
#include "files/filetype.h"
#include "tests/files/files_fixture.h"

namespace fs = std::filesystem;

namespace {

struct FileType : FilesTest {
    // The file is rewritten on each call, so rows may share a name, as the two p.gif rows do.
    // Empty bytes still create a file, of length 0.
    int TypeOf(const std::string &name, const std::string &bytes)
    {
        Name(name, bytes);
        return GetFileType(doc);
    }
};

// The explicit length 8 keeps the zero bytes, where the plain literal would end at the first one.
// The size field says 32 although the file has 12 bytes.
std::string Form(const char *type) { return std::string("FORM\0\0\0\x20", 8) + type; }
// The result has exactly pad bytes: a list longer than 12 would lose its tail. The longest here
// has 10.
std::string Bytes(std::initializer_list<int> b, size_t pad = 12)
{
    std::string s;
    for (int c : b) s += char(c);
    s.resize(pad, '\x01');   // unprintable filler: no row matches by accident of printability
    return s;
}

// A message of 0 means that no requester may appear; otherwise it is the number GS turns into the
// expected text.
struct TypeCase { const char *name; std::string bytes; int code; int message; };

TEST_F(FileType, TheTableDecidesByFirstBytesAndName)
{
    const TypeCase cases[] = {
        {"short.txt", "Ahoj!", LOAD_ASCII, 0},
        {"empty", "", LOAD_ASCII, 0},
        {"s.iff", Form("8SVX"), 0, 2131},
        {"a.iff", Form("ANIM"), 0, 2130},
        {"d.qve", Form("QVED"), LOAD_NATIVE, 0},
        {"p.doc", Form("DOC "), 0, 2135},
        {"f.iff", Form("FAXX"), 0, 2134},
        {"t.iff", Form("FTXT"), 0, 2137},
        {"i.iff", Form("ILBM"), 0, 2129},
        {"m.iff", Form("SMUS"), 0, 2132},
        {"fw.iff", Form("SWRT"), 0, 2133},
        {"pw.iff", Form("WORD"), LOAD_PROWRITE, 0},
        {"ww.iff", Form("WOWO"), LOAD_WORDWORTH, 0},
        {"x.iff", Form("XYZW"), 0, 2139},
        {"form.qve", Form("qved"), 0, 2139},               // form types are exact
        {"a.rtf", "{\\rtf1\\ansi x}", LOAD_RTF, 0},
        {"caps.rtf", "{\\RTF1\\ansi x}", LOAD_ASCII, 0},    // not RTF, but printable
        {"prog", Bytes({0, 0, 3, 0xF3}), 0, 2140},
        {"Doc.INFO", Bytes({0xE3, 0x10}), 0, 2141},
        {"help.guide", "@DataBase x\n", LOAD_AMIGAGUIDE, 0},
        {"ps2", Bytes({7, 0x23, 0x19, 0x92, 0, 0x0D, 2, 0}), 0, 2144},
        {"p.gif", "GIF89a......", 0, 2145},
        {"p.gif", "GIF87a......", 0, 2145},
        {"p.jpg", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}), 0, 2146},
        {"p.pcx", Bytes({0x0A, 3, 1, 1, 0, 0, 0, 0}), 0, 2147},
        {"page", "<html><body>", LOAD_HTML, 0},
        {"page.HTM", Bytes({0x85}), LOAD_HTML, 0},
        {"page.html", Bytes({0x85}), LOAD_HTML, 0},
        {"t.602", Bytes({0x85}), LOAD_TEXT602, 0},
        {"Doc.info", "an icon? no\n", LOAD_ASCII, 0},        // the name alone refuses nothing
        {"ceske.txt", "\xE8\xE5sk\xD9 text\t\r\n\f", LOAD_ASCII, 0},
        {"rtf.info", "{\\rtf1 \xE3\x10......", LOAD_RTF, 0}, // earlier rows win
    };
    for (const TypeCase &c : cases) {
        told.clear();
        asked.clear();
        EXPECT_EQ(TypeOf(c.name, c.bytes), c.code) << c.name << " " << c.bytes;
        if (c.message) {
            ASSERT_EQ(told.size(), 1u) << c.name;
            EXPECT_STREQ(told[0].c_str(), GS(c.message)) << c.name;
        } else {
            EXPECT_TRUE(told.empty()) << c.name;
        }
        EXPECT_TRUE(asked.empty()) << c.name;
    }
}

TEST_F(FileType, AnUnknownFileIsReadAsTextOnlyWhenTheUserSaysSo)
{
    const std::string odd = "Text s \x85 bajtem";
    answer = 1;   // "ASCII text"
    EXPECT_EQ(TypeOf("odd", odd), LOAD_ASCII);
    answer = 0;   // "Zrušit"
    EXPECT_EQ(TypeOf("odd", odd), 0);
    // The list is not cleared between the two calls, so each must have asked once.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_STREQ(asked[0].c_str(), GS(2148));
    EXPECT_TRUE(told.empty());
}

TEST_F(FileType, AMissingFileOrFolderIsNotLoadedAndSaysNothing)
{
    // Without bytes Name only sets the document's names, so this file never exists.
    Name("missing.txt");
    EXPECT_EQ(GetFileType(doc), 0);
    fs::create_directory(folder / "sub");
    Name("sub");
    EXPECT_EQ(GetFileType(doc), 0);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(asked.empty());
}

TEST(PrintableBytes, EndAtControlBytesAndTheUpperControlRange)
{
    // The values stand in pairs on both sides of each border, such as 8 and 9 or 159 and 160.
    const struct { int byte, printable; } edges[] = {
        {8, 0}, {9, 1}, {10, 1}, {11, 0}, {12, 1}, {13, 1}, {14, 0}, {31, 0}, {32, 1}, {126, 1},
        {127, 0}, {128, 0}, {159, 0}, {160, 1}, {255, 1},
    };
    for (const auto &e : edges) EXPECT_EQ(myisprint(static_cast<unsigned char>(e.byte)), e.printable) << e.byte;
}

}  // namespace
