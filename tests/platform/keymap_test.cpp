/*
 * Drives the keymap code with raw key presses and compares what comes back with expected text. The
 * first test walks a table of key sequences through one helper, which applies the named layout and
 * joins the result of each press into a UTF-8 string. Two further tests check what happens to a
 * waiting accent and to the answers when the layout is changed or dropped. The layout in force is
 * shared by the whole process, so the tests that apply one end by restoring the start keymap. The
 * last test runs the table generator and compares its output with the source tree line by line.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/keymap.h"

namespace {

// These must stay constant expressions: C | S has type int, and a braced Press accepts it as
// uint16_t only because the compiler can see that the value fits.
constexpr uint16_t S = IEQUALIFIER_LSHIFT, R = IEQUALIFIER_RSHIFT, C = IEQUALIFIER_CAPSLOCK, A = IEQUALIFIER_RALT;

struct Press {
    uint16_t raw, qualifier;
};

// What pressing the keys in turn types through the layout, as UTF-8; "-" stands for a
// key the layout does not type (MapRawKey -1).
std::string Type(const char *layout, const std::vector<Press> &keys)
{
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(ApplyKeymapLayout(layout)) << layout;
    std::string typed;
    for (const Press &k : keys) {
        // One press can yield two characters: after a dead acute, which returns 0, kX returns both
        // the accent and the letter, "'x".
        char buffer[2];
        int n = MapRawKey(k.raw, k.qualifier, buffer, int(sizeof buffer));
        // The sign has to be tested first, since -1 converted to size_t would be a huge length. A
        // count of 0 adds nothing, which is how a dead key that starts waiting shows up.
        if (n < 0) typed += "-";
        else typed += CodePageToUtf8(std::string(buffer, size_t(n)).c_str());
    }
    return typed;
}

// Raw codes by their place on the keyboard.
constexpr uint16_t kGrave = 0x00, k1 = 0x01, k2 = 0x02, k3 = 0x03, k5 = 0x05, k7 = 0x07, k9 = 0x09, k0 = 0x0A,
                   kEqual = 0x0C, kBackslash = 0x0D, kQ = 0x10, kW = 0x11, kE = 0x12, kR = 0x13, kT = 0x14,
                   kY = 0x15, kU = 0x16, kO = 0x18, kLeftBracket = 0x1A, kA = 0x20, kD = 0x22, kL = 0x28,
                   kSemicolon = 0x29, kQuote = 0x2A, kHash = 0x2B, kLess = 0x30, kZ = 0x31, kX = 0x32, kV = 0x34,
                   kN = 0x36, kComma = 0x38, kSlash = 0x3A, kSpace = 0x40, kPad1 = 0x1D, kPadPoint = 0x3C,
                   kReturn = RAWKEY_RETURN, kF1 = RAWKEY_F1;

struct Case {
    const char *name, *layout;
    std::vector<Press> keys;
    std::string typed;
};

// Keys within a row share the dead-key state, so their order matters. Caps Lock tells the layouts
// apart: kA with C | S gives "a" in ceska_normal but "A" in ceska_CAPS, and k2 with C gives "Ě" in
// one and "2" in the other. The "-" in the punctuation row is a typed character, while "---"
// further down means three keys that were not typed.
const Case kCases[] = {
    // Czech: QWERTZ, accented letters on the digit row, digits with Shift.
    {"digit row", "ceska_normal", {{k1, 0}, {k2, 0}, {k3, 0}, {k5, 0}, {k7, 0}, {k9, 0}, {k0, 0}}, "+ěšřýíé"},
    {"digits with either Shift", "ceska_normal", {{k1, S}, {k2, R}, {k0, S}}, "120"},
    {"Y and Z swapped", "ceska_normal", {{kY, 0}, {kZ, 0}, {kY, S}, {kZ, S}}, "zyZY"},
    {"letters right of P and L", "ceska_normal",
     {{kLeftBracket, 0}, {kLeftBracket, S}, {kSemicolon, 0}, {kSemicolon, S}, {kQuote, 0}, {kQuote, S}}, "ú/ů\"§!"},
    {"punctuation", "ceska_normal",
     {{kGrave, 0}, {kComma, 0}, {kComma, S}, {kSlash, 0}, {kSlash, S}, {kLess, 0}, {kLess, S}}, ";,?-_\\|"},
    {"Caps Lock capitalises letters and the accented digit row", "ceska_normal",
     {{kA, C}, {kA, C | S}, {k2, C}, {kLeftBracket, C}}, "AaĚÚ"},
    {"right Alt", "ceska_normal", {{kQ, A}, {kW, A}, {kV, A}, {kX, A}, {kComma, A}, {k2, A}}, "\\|@#<@"},
    {"a character the code page lacks types nothing", "ceska_normal", {{kE, A}, {kT, A}, {kE, 0}}, "e"},
    {"numeric pad", "ceska_normal", {{kPad1, 0}, {kPadPoint, 0}}, "1."},
    {"keys that are no characters", "ceska_normal", {{kReturn, 0}, {kF1, 0}, {kA | IECODE_UP_PREFIX, 0}}, "---"},
    // Dead keys: acute and caron right of the digits, the ring left of them, the
    // diaeresis left of Return, the rest with right Alt and Shift.
    {"acute", "ceska_normal", {{kEqual, 0}, {kE, 0}, {kEqual, 0}, {kO, S}, {kEqual, 0}, {kR, 0}}, "éÓŕ"},
    {"caron", "ceska_normal",
     {{kEqual, S}, {kD, 0}, {kEqual, S}, {kN, 0}, {kEqual, S}, {kT, 0}, {kEqual, S}, {kL, 0}, {kEqual, S}, {kE, S}},
     "ďňťľĚ"},
    {"ring", "ceska_normal", {{kGrave, S}, {kU, 0}, {kGrave, S}, {kU, S}}, "ůŮ"},
    {"diaeresis on either key left of Return", "ceska_normal",
     {{kBackslash, 0}, {kA, 0}, {kHash, 0}, {kU, 0}, {kBackslash, 0}, {kO, S}}, "äüÖ"},
    {"circumflex, double acute and grave", "ceska_normal",
     {{k3, A | S}, {kO, 0}, {k0, A | S}, {kO, 0}, {k7, A | S}, {kA, 0}}, "ôőà"},
    {"an accent alone", "ceska_normal",
     {{kEqual, 0}, {kSpace, 0}, {kEqual, 0}, {kEqual, 0}, {kBackslash, 0}, {kBackslash, 0}}, "'´¨"},
    {"an accent that composes with nothing is not lost", "ceska_normal",
     {{kEqual, 0}, {kX, 0}, {kGrave, S}, {kEqual, 0}, {kA, 0}}, "'x°á"},
    {"a dead key held down waits once", "ceska_normal",
     {{kEqual, 0}, {kEqual, IEQUALIFIER_REPEAT}, {kEqual, IEQUALIFIER_REPEAT}, {kE, 0}}, "é"},
    {"an accent without a character of its own", "ceska_normal", {{kEqual, S}, {kX, 0}, {kEqual, S}, {kSpace, 0}},
     "x"},
    // Typewriter: the same keys, Caps Lock locks Shift for every key.
    {"typewriter letters", "ceska_CAPS", {{kY, 0}, {k2, 0}, {kEqual, 0}, {kA, 0}}, "zěá"},
    {"shift lock", "ceska_CAPS", {{kA, C}, {kA, C | S}, {k2, C}, {k0, C}, {kLeftBracket, C}, {kComma, C}}, "AA20/?"},
    {"shift lock on dead keys", "ceska_CAPS", {{kEqual, C}, {kE, 0}}, "ě"},
    // Amateur: Czech letters on an English board's letter places.
    {"QWERTY letters", "ceska_amater", {{kY, 0}, {kZ, 0}, {k2, 0}, {kSemicolon, 0}, {kLeftBracket, 0}}, "yzěůú"},
    {"QWERTY right Alt", "ceska_amater", {{k9, A}, {k0, A}, {kSemicolon, A}, {kSemicolon, A | S}}, "();:"},
    {"QWERTY dead keys", "ceska_amater", {{kEqual, 0}, {kY, 0}, {kEqual, S}, {kZ, 0}}, "ýž"},
};

}  // namespace

TEST(Keymap, TheCzechLayoutsTypeRawKeysInProcess) {
    for (const Case &c : kCases) EXPECT_EQ(Type(c.layout, c.keys), c.typed) << c.layout << ": " << c.name;
    RestoreStartKeymap();
}

TEST(Keymap, ChangingTheLayoutForgetsAWaitingAccent) {
    ApplyKeymapLayout("ceska_normal");
    char buffer[2];
    // Zero means that the key was taken but has typed nothing yet; the acute is now waiting.
    EXPECT_EQ(MapRawKey(kEqual, 0, buffer, 2), 0);
    ASSERT_TRUE(ApplyKeymapLayout("ceska_amater"));
    // Had the acute survived the change, this press would give the single character é, so the
    // count alone proves nothing and the byte is checked too.
    ASSERT_EQ(MapRawKey(kE, 0, buffer, 2), 1);
    EXPECT_EQ(buffer[0], 'e');
    RestoreStartKeymap();
}

TEST(Keymap, TheSystemLayoutLeavesTypingToTheHost) {
    ASSERT_TRUE(ApplyKeymapLayout("ceska_normal"));
    EXPECT_STREQ(KeymapLayoutInForce(), "ceska_normal");
    EXPECT_EQ(UnshiftedCharacter(kY, 'y'), 'z');   // the layout's, not the host's
    EXPECT_EQ(UnshiftedCharacter(kEqual, '='), 0);  // a dead key

    // A name that is no layout is refused and the one in force stays.
    EXPECT_FALSE(ApplyKeymapLayout("ceska"));
    EXPECT_FALSE(ApplyKeymapLayout(nullptr));
    EXPECT_STREQ(KeymapLayoutInForce(), "ceska_normal");

    RestoreStartKeymap();
    EXPECT_EQ(KeymapLayoutInForce(), nullptr);
    char buffer[2];
    // With no layout in force even a plain letter key is left untyped, and UnshiftedCharacter
    // hands back the host's character it was given.
    EXPECT_EQ(MapRawKey(kA, 0, buffer, 2), -1);
    EXPECT_EQ(UnshiftedCharacter(kY, 'y'), 'y');
}

// The tables are xkb's own answers: compiling the layouts afresh from xkb-data gives
// the file as it stands, so no hand edit or newer xkb-data goes unnoticed.
TEST(Keymap, TheTablesAreWhatXkbDataGives) {
    namespace fs = std::filesystem;
    const char *source = std::getenv("QVE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    if (!fs::exists("/usr/share/X11/xkb/symbols/cz") || !fs::exists("/usr/share/X11/locale/cs_CZ.UTF-8/Compose"))
        GTEST_SKIP() << "xkb-data or the compose tables are not installed";
    // A writable array, because mkdtemp replaces the X's in place; dir then holds the real path.
    char dir[] = "/tmp/qve-keymaps-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    fs::create_directories(fs::path(dir) / "platform");
    std::string tool = std::string(source) + "/tools/keymaps.py";
    char *argv[] = {const_cast<char *>("python3"), tool.data(), dir, nullptr};
    pid_t pid;
    // Stays -1 if python3 cannot be started, so the check for 0 below catches that as well as a
    // failing script.
    int status = -1;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
    // A file that cannot be opened gives an empty list, which then shows up as a difference from
    // the first line on.
    auto lines = [](const fs::path &p) {
        std::vector<std::string> all;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    };
    const std::vector<std::string> made = lines(fs::path(dir) / "platform/keymap_czech.cpp"),
                                   kept = lines(fs::path(source) / "platform/keymap_czech.cpp");
    // Both files are already in memory, and removing the directory before the assertions keeps a
    // failure from leaving it behind, since ASSERT returns at once.
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << "tools/keymaps.py failed";
    // Runs to the longer length so that missing or extra lines at the end count too: with 10 lines
    // made and 12 kept, i = 10 compares "(end)" with the eleventh kept line. The first difference
    // ends the test.
    for (size_t i = 0; i < std::max(made.size(), kept.size()); i++) {
        ASSERT_EQ(i < made.size() ? made[i] : "(end)", i < kept.size() ? kept[i] : "(end)")
            << "platform/keymap_czech.cpp line " << i + 1 << " differs from what xkb-data gives";
    }
}
