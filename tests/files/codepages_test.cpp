/*
 * Runs code page translation and the choice of an import code page through tables of cases.
 * Translation works on a copy of the text, with page, direction and mode given per case. The
 * choice depends on a global preference and a global question hook, so that test swaps both and
 * puts them back at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs.h"
#include "files/codepages.h"
#include "files/filehooks.h"

namespace {

std::string Translated(std::string text, int page, int import, int mode)
{
    PrevodMeziKody(reinterpret_cast<uint8_t *>(text.data()), int32_t(text.size()), page, import, mode);
    return text;
}

}  // namespace

TEST(CodePageTranslation, TranslatesThroughTheTableAndBlanksByMode) {
    struct Case { const char *name; std::string text; int page, import, mode; std::string expected; };
    // The mode decides what happens to control bytes that the table leaves alone: with mode 0 the
    // byte 0x90 stays, with mode 1 it becomes a space. Mode 4 turns 1, 2, 3, 4 into 0x18, 0x16,
    // 0x17, 0x19.
    const Case cases[] = {
        {"á from Windows EE", "\xE1", 3, 1, 1, "\xC1"},
        {"á to Kamenický", "\xC1", 0, 0, 0, "\xA0"},
        {"á to KOI8 stays", "\xC1", 1, 0, 0, "\xC1"},
        {"mode 2 keeps tab and line feed", "a\tb\r\n", 1, 1, 2, "a\tb \n"},
        {"mode 3 blanks every control byte", "a\tb\r\n", 1, 1, 3, "a b  "},
        {"mode 4 makes fields", std::string("\x01\x02\x03\x04\x84\x80\x81\x82\x83\t\n", 11), 1, 1, 4,
         std::string("\x18\x16\x17\x19 \x18\x16\x17\x19\t ", 11)},
        {"KOI8 with mode 1 blanks only 0x80..0x9F", "\x80\x9F\xA0\xC1\x01z", 1, 1, 1, "  \xA0\xC1\x01z"},
        {"below the export range, mode 0", "\x90", 2, 0, 0, "\x90"},
        {"below the export range, mode 1", "\x90", 2, 0, 1, " "},
        {"a full import table translates 0x80..0x9F", "\x80", 2, 1, 1, "\xE3"},   // Latin 2's Ç: Č
        {"an unknown code page only blanks", "\x85\xE1", 9, 1, 1, " \xE1"},
        {"the speller's empty table keeps everything", "\x85\xC1\x01", 3, 0, -1, "\x85\xC1\x01"},
    };
    for (const Case &c : cases) EXPECT_EQ(Translated(c.text, c.page, c.import, c.mode), c.expected) << c.name;
}

TEST(CodePageChoice, TakesThePreferenceOrAsksWithTheButtonsCodePages) {
    // Static, because the hook below captures nothing and could not reach automatic variables.
    static int button, asked;
    const FileHooks saved = fileHooks;
    const uint32_t savedSetting = Prefs.file.ImportCodePage;
    fileHooks.question = [](Document *, const char *, const char *, const char *) {
        asked++;
        return button;
    };
    struct Case { uint32_t setting; int button, expected, questions; };
    const Case cases[] = {
        {2, 5, 2, 0},   // set: no question
        {8, 0, 4, 1},   // the rightmost button: Mac CE
        {8, 1, 0, 1},   // Kameničtí
        {8, 3, 7, 1},   // KOI8 PgS
        {8, 5, 6, 1},   // PBX
        {12, 2, 1, 1},  // a setting out of range asks too
    };
    for (const Case &c : cases) {
        Prefs.file.ImportCodePage = c.setting;
        // The count starts again for each case, so it shows whether this one call asked.
        button = c.button, asked = 0;
        EXPECT_EQ(SelectCodePage(nullptr, 1), c.expected) << c.setting << " " << c.button;
        EXPECT_EQ(asked, c.questions);
    }
    fileHooks = saved;
    Prefs.file.ImportCodePage = savedSetting;
}
