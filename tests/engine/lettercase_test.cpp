/*
 * Checks the letter-case functions against three independent references: a small model of the
 * rule, the Unicode case of each byte's character, and a table of hand-picked results. The
 * functions take the Czech switch from the global Prefs at the time of the call, so the tests that
 * depend on it set it first and the fixture puts the old value back. strupper is tested apart from
 * them, because it leaves accented bytes as they are.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>

#include "engine/lettercase.h"
#include "engine/prefs.h"
#include "platform/codepage.h"

namespace {

class LetterCase : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Prefs.general.CzechCaseRule; }
    void TearDown() override { Prefs.general.CzechCaseRule = saved_; }
    uint16_t saved_;
};

// The rule as the preference describes it: the accented letters are 192-255, and with
// the Czech rule the upper case is the half with bit 0x20 (224-255), without it the
// half without (192-223); ASCII letters as ever.
int Expected(int c, bool upper, bool czech)
{
    if (c >= 'a' && c <= 'z') return upper ? c - 32 : c;
    if (c >= 'A' && c <= 'Z') return upper ? c : c + 32;
    if (c < 192) return c;
    // With the rule on, 0xC1 (193) gives false == true, so it counts as lower case and its upper
    // case is 0xC1 ^ 0x20 = 0xE1. With the rule off, the same byte is already upper case.
    bool inUpperHalf = (c >= 224) == czech;
    if (upper == inUpperHalf) return c;
    return c ^ 0x20;
}

}  // namespace

TEST_F(LetterCase, EveryByteWithTheSwitchOnAndOff) {
    for (int czech = 0; czech <= 1; czech++) {
        Prefs.general.CzechCaseRule = uint16_t(czech);
        for (int c = 0; c < 256; c++) {
            EXPECT_EQ(LetterUpperCase(uint8_t(c)), Expected(c, true, czech)) << "upper " << c << " rule " << czech;
            EXPECT_EQ(LetterLowerCase(uint8_t(c)), Expected(c, false, czech)) << "lower " << c << " rule " << czech;
        }
    }
}

TEST_F(LetterCase, WithTheCzechRuleTheCasesAreTheCharactersCases) {
    // Against the Unicode case of each byte's character, for every letter whose other
    // case the code page holds too.
    const char *old = std::setlocale(LC_CTYPE, nullptr);
    // The string setlocale returns may be overwritten by the next call, so the name is copied
    // before the locale changes.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    Prefs.general.CzechCaseRule = 1;
    int pairs = 0;
    for (int c = 0; c < 256; c++) {
        uint32_t u = CodePageToUnicode(uint8_t(c));
        if (u == kNoCharacter || !std::iswalpha(wint_t(u))) continue;
        int upper = UnicodeToCodePage(uint32_t(std::towupper(wint_t(u))));
        int lower = UnicodeToCodePage(uint32_t(std::towlower(wint_t(u))));
        // A negative code means the code page lacks that case, and equal codes mean a letter
        // without a second case; neither forms a pair to compare.
        if (upper < 0 || lower < 0 || upper == lower) continue;
        pairs++;
        EXPECT_EQ(LetterUpperCase(uint8_t(c)), upper) << c;
        EXPECT_EQ(LetterLowerCase(uint8_t(c)), lower) << c;
        EXPECT_EQ(LetterChangeCase(uint8_t(c)), c == upper ? lower : upper) << c;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    // Each pair is met twice, once from either of its bytes, which gives 2 * 54 = 108. The count
    // also stops the test from passing because the loop skipped too much.
    EXPECT_EQ(pairs, 2 * (26 + 28));   // ASCII and the 28 accented pairs
}

TEST_F(LetterCase, TheEdgeCases) {
    struct Case { int czech; uint8_t (*fn)(uint8_t); uint8_t in, out; const char *what; };
    // Some inputs sit right beside a letter range: '@' is one below 'A' and 0xBF one below 0xC0,
    // so a bound off by one would change them.
    const Case cases[] = {
        {1, LetterUpperCase, 0xC1, 0xE1, "upper á with the rule"},
        {1, LetterLowerCase, 0xE1, 0xC1, "lower Á with the rule"},
        {0, LetterUpperCase, 0xE1, 0xC1, "upper without the rule"},
        {0, LetterUpperCase, 'a', 'A', "upper a without the rule"},
        {1, LetterUpperCase, 'a', 'A', "upper a with the rule"},
        {1, LetterUpperCase, '7', '7', "a digit"},
        {0, LetterLowerCase, '7', '7', "a digit"},
        {1, LetterUpperCase, 160, 160, "the hard space"},
        {0, LetterLowerCase, 160, 160, "the hard space"},
        {1, LetterUpperCase, 0xA9, 0xA9, "the copyright sign"},
        {1, LetterChangeCase, 'q', 'Q', "change q"},
        {0, LetterChangeCase, 0xD7, 0xF7, "change é"},
        {1, LetterChangeCase, 0xF7, 0xD7, "change É"},
        {1, LetterChangeCase, '@', '@', "change @"},
        {1, LetterChangeCase, 0xBF, 0xBF, "change a symbol"},
    };
    for (const Case &c : cases) {
        Prefs.general.CzechCaseRule = uint16_t(c.czech);
        EXPECT_EQ(c.fn(c.in), c.out) << c.what;
    }
}

TEST_F(LetterCase, StrupperChangesOnlyAsciiLetters) {
    // The closing symbols are the neighbours of the ASCII ranges: '`' and '{' enclose a-z, '@' and
    // '[' enclose A-Z.
    std::string text = "abc xyz AZ 09 \xC1\xE1 {~`@[";
    char *p = text.data();
    EXPECT_EQ(strupper(p), p);
    EXPECT_EQ(text, "ABC XYZ AZ 09 \xC1\xE1 {~`@[");
}
