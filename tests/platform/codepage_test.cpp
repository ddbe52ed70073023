#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/codepage_messages.h"
#include "platform/codepage.h"

extern char **environ;

namespace {

// Runs "recode -f request" with input on its standard input and returns what it wrote,
// or nothing when recode cannot be run. The argument list is fixed; no shell is involved.
std::optional<std::string> RunRecode(const std::string &request, const std::string &input)
{
    char dir[] = "/tmp/qve-recode-XXXXXX";
    if (!mkdtemp(dir)) return std::nullopt;
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out";
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string req = request;
    char *argv[] = {const_cast<char *>("recode"), const_cast<char *>("-f"), req.data(), nullptr};
    pid_t pid;
    int status = -1;
    const bool started = posix_spawnp(&pid, "recode", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) waitpid(pid, &status, 0);
    std::stringstream result;
    result << std::ifstream(out, std::ios::binary).rdbuf();
    unlink(in.c_str());
    unlink(out.c_str());
    rmdir(dir);
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    return result.str();
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The one character a UTF-8 text from recode holds, or kNoCharacter. Read here on its own
// rather than with the code under test, which the results are meant to check.
uint32_t OnlyCharacter(const std::string &utf8)
{
    if (utf8.empty()) return kNoCharacter;
    const auto lead = uint8_t(utf8[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (utf8.size() != length) return kNoCharacter;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; i++) code = (code << 6) | (uint8_t(utf8[i]) & 0x3F);
    return code;
}

// What recode says each byte from first to 0xFF of charset holds, checked both ways: a byte
// holds a character only when recode turns it into one character and that back into the
// byte, since recode drops or mangles what it cannot map without saying so. Each byte
// travels on a line of its own. Returns nothing when recode is missing.
std::optional<std::vector<uint32_t>> RecodeCharacters(const std::string &charset, int first)
{
    std::string bytes;
    for (int b = first; b < 256; b++) bytes += {char(b), '\n'};
    const auto decoded = RunRecode(charset + "..UTF-8", bytes);
    if (!decoded) return std::nullopt;
    const std::vector<std::string> chars = Lines(*decoded);
    EXPECT_EQ(chars.size(), size_t(256 - first)) << charset << ": a byte took its line with it";
    // What is no single character goes back as an empty line: recode stops its output
    // altogether at U+FFFD, its mark for a byte it does not know.
    std::string again;
    for (const std::string &c : chars) {
        const uint32_t code = OnlyCharacter(c);
        again += (code == kNoCharacter || code == 0xFFFD ? "" : c) + '\n';
    }
    const auto encoded = RunRecode("UTF-8.." + charset, again);
    if (!encoded) return std::nullopt;
    const std::vector<std::string> back = Lines(*encoded);
    EXPECT_EQ(back.size(), chars.size()) << charset;
    std::vector<uint32_t> result(256 - first, kNoCharacter);
    for (size_t i = 0; i < result.size() && i < chars.size() && i < back.size(); i++) {
        const uint32_t code = OnlyCharacter(chars[i]);
        if (code != 0xFFFD && back[i] == std::string(1, char(first + i))) result[i] = code;
    }
    return result;
}

std::string Message(uint32_t number)
{
    for (int i = 0; i < codepage_message_count; i++)
        if (codepage_messages[i].number == number) return codepage_messages[i].bytes;
    ADD_FAILURE() << "no message " << number;
    return "";
}

// A byte through the table of code page, as the translation reads it: a table shorter
// than its range translates nothing.
uint8_t Translate(int page, bool import, uint8_t byte)
{
    const std::string table = Message((import ? 3017 : 3001) + page);
    const int base = import ? 0x80 : 0xA0;
    if (table.size() < size_t(256 - base) || byte < base) return byte;
    return uint8_t(table[byte - base]);
}

struct RecodePage { int page; const char *charset; };
const RecodePage kRecodePages[] = {
    {0, "KEYBCS2"}, {2, "CP852/"}, {3, "CP1250/"}, {4, "MacCentralEurope"},
};

// The Czech and Slovak letters, which every code page must carry there and back.
const char kCzechSlovak[] = "áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ";

}  // namespace

TEST(CodePageUnicode, EveryByteAgreesWithRecode) {
    const auto letters = RecodeCharacters("KOI-8_CS2", 0xC0);
    if (!letters) GTEST_SKIP() << "recode is not installed";
    for (int b = 0; b < 256; b++) {
        const uint32_t expected = b < 0x80 ? b : b < 0xA0 ? kNoCharacter : b < 0xC0 ? b : (*letters)[b - 0xC0];
        const uint32_t code = CodePageToUnicode(uint8_t(b));
        EXPECT_EQ(code, expected) << "byte " << b;
        if (code != kNoCharacter) {
            EXPECT_EQ(UnicodeToCodePage(code), b) << "byte " << b;
        }
    }
    EXPECT_EQ(UnicodeToCodePage(kNoCharacter), -1);
    EXPECT_EQ(UnicodeToCodePage(0x85), -1);     // a C1 control has no byte
    EXPECT_EQ(UnicodeToCodePage(0x142), -1);    // ł is not in the code page
}

struct Utf8Case { const char *utf8; const char *bytes; int lost; };
const Utf8Case kUtf8Cases[] = {
    {"kůň úpěl", "k\xCA\xCE \xD5p\xC5l", 0},
    {"ŘÁDEK © ß\u00A0", "\xF2\xE1""DEK \xA9 \xDF\xA0", 0},
    {"€ a ł", "? a ?", 2},                       // characters the code page lacks
    {"\xC2\x85", "?", 1},                          // U+0085: no byte holds it
    {"a\xC3", "a?", 1},                            // truncated
    {"\xC3" "b", "?b", 1},                         // a lead byte without its continuation
    {"\xC0\x80", "??", 2},                         // overlong NUL
    {"\xED\xA0\x80", "???", 3},                    // a surrogate
    {"\xF4\x90\x80\x80", "????", 4},               // beyond U+10FFFF
    {"\x80x", "?x", 1},                            // a stray continuation byte
};

TEST(CodePageUtf8, ConvertsBothWaysAndCountsWhatIsLost) {
    for (const Utf8Case &c : kUtf8Cases) {
        int lost = -1;
        EXPECT_EQ(Utf8ToCodePage(c.utf8, &lost), c.bytes) << c.utf8;
        EXPECT_EQ(lost, c.lost) << c.utf8;
        if (c.lost == 0) {
            EXPECT_EQ(CodePageToUtf8(c.bytes, &lost), c.utf8) << c.utf8;
            EXPECT_EQ(lost, 0) << c.utf8;
        }
    }
    // Bytes without a character come out as '?', counted.
    int lost = -1;
    EXPECT_EQ(CodePageToUtf8("a\x85\xC7z", &lost), "a??z");
    EXPECT_EQ(lost, 2);
}

TEST(CodePageTables, MessagesHaveTheirNumbersAndLengths) {
    std::vector<uint32_t> numbers;
    for (int i = 0; i < codepage_message_count; i++) numbers.push_back(codepage_messages[i].number);
    std::vector<uint32_t> expected = {2159, 3000};
    for (uint32_t n = 3001; n <= 3008; n++) expected.push_back(n);
    for (uint32_t n = 3017; n <= 3024; n++) expected.push_back(n);
    expected.push_back(3040);
    EXPECT_EQ(numbers, expected);

    // strlen stops at a 0 entry, so a table holding one comes out short.
    const std::set<uint32_t> empty = {3002, 3018, 3040};
    for (uint32_t n : expected) {
        if (n < 3001) continue;
        const size_t length = Message(n).size();
        const size_t full = n == 3040 || n <= 3008 ? 96 : 128;
        EXPECT_EQ(length, empty.count(n) ? 0 : full) << "message " << n;
    }

    // The default code page is KOI8; the buttons name every code page once, Mac CE last.
    EXPECT_EQ(Message(3000), "\x02");
    const std::string buttons = Message(2159);
    ASSERT_EQ(buttons.size(), 8u);
    EXPECT_EQ(std::set<char>(buttons.begin(), buttons.end()), std::set<char>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(buttons.back() - 1, 4);
}

TEST(CodePageTables, ForeignTablesAgreeWithRecode) {
    for (const RecodePage &p : kRecodePages) {
        const auto foreign = RecodeCharacters(p.charset, 0x80);
        if (!foreign) GTEST_SKIP() << "recode is not installed";
        // Where recode maps a letter or symbol of the editor's page, both tables follow it.
        for (int f = 0x80; f < 256; f++) {
            const int b = UnicodeToCodePage((*foreign)[f - 0x80]);
            if (b < 0) continue;
            EXPECT_EQ(Translate(p.page, true, uint8_t(f)), b) << p.charset << " import " << f;
            if (b >= 0xA0) {
                EXPECT_EQ(Translate(p.page, false, uint8_t(b)), f) << p.charset << " export " << b;
            }
        }
        // Every Czech and Slovak letter is in the page.
        const std::string letters = Utf8ToCodePage(kCzechSlovak);
        for (char c : letters) {
            const uint8_t f = Translate(p.page, false, uint8_t(c));
            EXPECT_GE(f, 0x80) << p.charset << " letter " << int(uint8_t(c));
            if (f >= 0x80) {
                EXPECT_EQ((*foreign)[f - 0x80], CodePageToUnicode(uint8_t(c))) << p.charset;
            }
        }
    }
}

TEST(CodePageTables, CzechAndSlovakLettersComeBackFromEveryPage) {
    int lost = -1;
    const std::string letters = Utf8ToCodePage(kCzechSlovak, &lost);
    ASSERT_EQ(lost, 0);
    for (int page = 0; page < 8; page++)
        for (char c : letters)
            EXPECT_EQ(Translate(page, true, Translate(page, false, uint8_t(c))), uint8_t(c))
                << "code page " << page << " letter " << int(uint8_t(c));
}

// Known bytes: editor byte, code page, the foreign byte it exports to, and whether that
// byte imports back to it.
struct KnownByte { uint8_t editor; int page; uint8_t foreign; bool back; };
const KnownByte kKnownBytes[] = {
    {0xC1, 0, 0xA0, true}, {0xC1, 2, 0xA0, true}, {0xC1, 3, 0xE1, true}, {0xC1, 4, 0x87, true},   // á
    {0xC3, 0, 0x87, true}, {0xC3, 2, 0x9F, true}, {0xC3, 3, 0xE8, true}, {0xC3, 4, 0x8B, true},   // č
    {0xCA, 0, 0x96, true}, {0xCA, 2, 0x85, true}, {0xCA, 3, 0xF9, true}, {0xCA, 4, 0xF3, true},   // ů
    {0xD2, 0, 0xA9, true}, {0xD2, 2, 0xFD, true}, {0xD2, 3, 0xF8, true}, {0xD2, 4, 0xDE, true},   // ř
    {0xC1, 1, 0xC1, true},                                                                         // KOI8
    {0xA3, 7, 0xDF, true}, {0xD0, 7, 0xC0, true}, {0xD7, 7, 0xD6, true},                           // KOI8 PgS
    {0xF0, 7, 0xE0, true}, {0xF7, 7, 0xF6, true}, {0xC1, 7, 0xC1, true},
    {0xA0, 3, 0xA0, true}, {0xA0, 0, 0xFF, true},                                                  // hard space
    {0xC0, 3, 'a', false},                                                                         // à: plain a
    {0xC1, 5, 0xE1, true}, {0xE1, 5, 0xC1, true}, {0xD2, 6, 0xF2, true}, {0xF2, 6, 0xD2, true},   // E2, PBX: á Á ř Ř
    {0xA9, 5, 0xA9, true}, {0xB6, 6, 0xB6, true},                                                  // © ¶ stay
};

TEST(CodePageTables, KnownBytesTranslate) {
    for (const KnownByte &k : kKnownBytes) {
        EXPECT_EQ(Translate(k.page, false, k.editor), k.foreign) << "code page " << k.page << " byte " << int(k.editor);
        if (k.back) {
            EXPECT_EQ(Translate(k.page, true, k.foreign), k.editor) << "code page " << k.page << " byte " << int(k.foreign);
        }
    }
    EXPECT_EQ(Translate(2, true, 0x80), 0xE3);   // Latin 2's Ç becomes Č
    for (int page : {5, 6, 7})
        for (int f = 0x80; f < 0xA0; f++) EXPECT_EQ(Translate(page, true, uint8_t(f)), ' ') << page << " " << f;
}
