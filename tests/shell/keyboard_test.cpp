/*
 * Feeds single key events, raw or already translated to characters, to KeeCommand and compares the
 * command code it writes into the record with fixed numbers. The fixture gives each test a
 * document holding "abc" with the cursor after the first letter; a test that depends on position,
 * overwriting, a selected object or header editing sets that state first and then sends its keys.
 * Raw and Char go through Key, which builds the record and returns it after mapping. Nothing is
 * dispatched, so the choice of a command is tested and not its effect.
 */
#include "shell/keyboard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../engine/engine_fixture.h"
#include "engine/commands.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "platform/intuition.h"
#include "platform/keymap.h"

namespace {

// The function keys are expected to tell left Alt from right Alt, so the sides have separate
// names; on the cursor keys either side gives the same code.
constexpr uint16_t LSHIFT = IEQUALIFIER_LSHIFT, RSHIFT = IEQUALIFIER_RSHIFT, CTRL = IEQUALIFIER_CONTROL,
                   LALT = IEQUALIFIER_LALT, RALT = IEQUALIFIER_RALT, PAD = IEQUALIFIER_NUMERICPAD;

struct KeyMapping : EngineTest {
    void SetUp() override
    {
        // Has to run first, because the lines below already write through doc.
        EngineTest::SetUp();
        // Prefs outlives a single test, and OnlyDocumentWindowKeysAreMapped leaves the scheme at
        // 9, so it is set back here.
        Prefs.general.CursorKeyScheme = 0;
        doc->viewOptions.insertMode = 1;
        AppendText(doc, "abc");   // "abc" and the paragraph end
        CursorAt(1);
    }
    // Valid positions for the text "abc" are 0 to 3, where 3 is the paragraph end.
    void CursorAt(long pos) { doc->locs[LOC_CURSOR] = LocationAt(doc, pos); }
    // Hands back the whole record, so that a test can also look at what became of Class and Code.
    CommandRecord Key(uint32_t cls, uint16_t code, uint16_t qualifier, uint8_t target = TARGET_DOC)
    {
        CommandRecord rec{};
        rec.Command = 4711;   // anything: the mapper decides from scratch
        rec.Origin = ORIGIN_UI;
        rec.Target = target;
        rec.Doc = doc;
        rec.Class = cls;
        rec.Code = code;
        rec.Qualifier = qualifier;
        KeeCommand(&rec);
        return rec;
    }
    uint32_t Raw(uint16_t code, uint16_t qualifier = 0) { return Key(IDCMP_RAWKEY, code, qualifier).Command; }
    uint32_t Char(uint16_t ch, uint16_t qualifier = 0) { return Key(IDCMP_VANILLAKEY, ch, qualifier).Command; }
    // Appends at the tail, so the order of calls is the order of the list, which the
    // first-binding-wins check relies on. In the key the high word is the function key's number
    // and the low word its qualifiers: 3 << 16 | 2 is Ctrl+F3, and 10 << 16 | 4 | 1 is
    // Alt+Shift+F10.
    NamedParaStyle *AddNamedStyle(uint32_t key)
    {
        auto *s = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
        s->key = key;
        s->prev = doc->lastNamed;
        if (doc->lastNamed) doc->lastNamed->next = s;
        else doc->firstNamed = s;
        doc->lastNamed = s;
        return s;
    }
};

// Cases across schemes and qualifier columns: either shift or alt key counts alike, and each
// qualifier bit lands in its own column.
struct TableCase {
    uint16_t scheme;
    bool translated;
    uint16_t key;       // raw code, or the character of a translated key
    uint16_t qualifier;
    uint32_t expected;
};
// The scheme can change the meaning of one combination: Ctrl+Backspace is 1045 in scheme 0 but
// 1036 in scheme 3. Cursor up with Ctrl in scheme 0 gives 1004, the same as without any qualifier.
const TableCase kTableCases[] = {
    {0, false, RAWKEY_UP, 0, 1004},
    {0, false, RAWKEY_UP, LSHIFT, 1008},
    {0, false, RAWKEY_UP, RSHIFT, 1008},
    {0, false, RAWKEY_UP, CTRL, 1004},
    {0, false, RAWKEY_UP, RALT, 1014},
    {0, false, RAWKEY_UP, LALT | RSHIFT, 1010},
    {1, false, RAWKEY_DOWN, CTRL, 1015},
    {1, false, RAWKEY_DOWN, LALT | CTRL | LSHIFT, 1015},
    {2, false, RAWKEY_RIGHT, CTRL | RSHIFT, 1007},
    {3, false, RAWKEY_LEFT, RALT | LSHIFT, 1006},
    {4, false, RAWKEY_RIGHT, LALT | CTRL, 1015},
    {4, false, RAWKEY_LEFT, RALT | CTRL | LSHIFT, 1014},
    {0, false, RAWKEY_BACKSPACE, LSHIFT, 1038},
    {0, false, RAWKEY_BACKSPACE, CTRL, 1045},
    {3, false, RAWKEY_BACKSPACE, CTRL, 1036},
    {1, false, RAWKEY_DEL, LALT | CTRL, 1045},
    {4, false, RAWKEY_DEL, RALT, 1035},
    {2, true, 8, CTRL, 1038},
    {0, true, 8, LALT, 1040},
    {0, true, 127, RSHIFT, 1037},
    {2, true, 127, LALT | LSHIFT, 1039},
};

TEST_F(KeyMapping, CursorAndDeletionKeysFollowTheSchemeAndQualifiers)
{
    for (const TableCase &c : kTableCases) {
        Prefs.general.CursorKeyScheme = c.scheme;
        const uint32_t got = c.translated ? Char(c.key, c.qualifier) : Raw(c.key, c.qualifier);
        // std::hex stays in force for the rest of the message, so it comes after the scheme and
        // the key, which are printed in decimal.
        EXPECT_EQ(got, c.expected) << "scheme " << c.scheme << (c.translated ? " char " : " raw ") << c.key
                                   << " qualifier 0x" << std::hex << c.qualifier;
    }
}

TEST_F(KeyMapping, DeletionAtTheTextsEdgesIsLeftToTheDispatcherAndFramesGoFirst)
{
    // The cursor may still move before the record runs, so the mapper refuses nothing.
    CursorAt(0);
    EXPECT_EQ(Raw(RAWKEY_BACKSPACE), 1036u);
    EXPECT_EQ(Char(8), 1036u);
    CursorAt(3);
    EXPECT_EQ(Raw(RAWKEY_DEL), 1035u);
    EXPECT_EQ(Char(127), 1035u);
    // A selected object takes Del in both its forms, with Ctrl too, while Backspace goes on
    // deleting text.
    doc->objectsSelected = 1;
    EXPECT_EQ(Raw(RAWKEY_DEL), 4103u);
    EXPECT_EQ(Raw(RAWKEY_DEL, CTRL), 4103u);
    EXPECT_EQ(Char(127), 4103u);
    EXPECT_EQ(Raw(RAWKEY_BACKSPACE), 1036u);
}

// With Ctrl held, Alt no longer matters and Shift picks a second row. Plain Ctrl counts up from
// 4610, so F10 gives 4610 + 9 = 4619, while Ctrl+Shift+F1 starts again at 4620.
TEST_F(KeyMapping, FunctionKeysTakeCtrlBeforeAltBeforeShift)
{
    struct { uint16_t key, qualifier; uint32_t expected; } cases[] = {
        {RAWKEY_F1, 0, 4001},
        {RAWKEY_F1, LALT, 4900},
        {RAWKEY_F1, RALT, 4901},
        {RAWKEY_F1, LALT | RSHIFT, 4900},
        {RAWKEY_F1, CTRL | LALT, 4610},
        {RAWKEY_F1, CTRL | LSHIFT | RALT, 4620},
        {RAWKEY_F1 + 1, LSHIFT, 4445},
        {RAWKEY_F1 + 2, RSHIFT, 4445},   // as Shift+F2
        {RAWKEY_F1 + 1, RALT, 1051},
        {RAWKEY_F1 + 7, LALT, 4431},     // no code with Alt: as without it
        {RAWKEY_F1 + 7, RALT | LSHIFT, 4432},
        {RAWKEY_F1 + 8, LALT, 4504},
        {RAWKEY_F1 + 8, RALT, 4503},
        {RAWKEY_F1 + 9, RALT, 4122},
        {RAWKEY_F1 + 9, CTRL, 4619},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Raw(c.key, c.qualifier), c.expected) << "F" << c.key - RAWKEY_F1 + 1 << " 0x" << std::hex
                                                        << c.qualifier;
}

TEST_F(KeyMapping, FileAndPageFunctionKeysBeepInAHeaderOrFooter)
{
    // From here on 12200 is the refusal. It depends on the command and not on the key: F1 is
    // refused, but Shift+F1 still gives 4443.
    doc->editingHF = 1;
    EXPECT_EQ(Raw(RAWKEY_F1), 12200u);
    EXPECT_EQ(Raw(RAWKEY_F1 + 3, LSHIFT), 12200u);   // save as
    EXPECT_EQ(Raw(RAWKEY_F1 + 6), 12200u);           // margins
    EXPECT_EQ(Raw(RAWKEY_F1, LSHIFT), 4443u);        // the language still changes
    EXPECT_EQ(Raw(RAWKEY_F1 + 5), 4421u);
    EXPECT_EQ(Raw(RAWKEY_F1 + 9), 4400u);
}

TEST_F(KeyMapping, AFunctionKeyBoundToANamedStyleAppliesIt)
{
    AddNamedStyle(0x00000002);                    // Ctrl without a key: never found
    NamedParaStyle *ctrlF3 = AddNamedStyle(3u << 16 | 2);
    AddNamedStyle(3u << 16 | 2);                  // the first binding wins
    NamedParaStyle *altShiftF10 = AddNamedStyle(10u << 16 | 4 | 1);

    EXPECT_EQ(TestKeyNPS(doc, RAWKEY_F1 + 2, CTRL), ctrlF3);
    EXPECT_EQ(TestKeyNPS(doc, RAWKEY_F1 + 9, RALT | RSHIFT), altShiftF10);
    EXPECT_EQ(TestKeyNPS(doc, RAWKEY_F1 + 2, 0), nullptr);
    // The qualifiers must match exactly: Shift added to the bound Ctrl+F3 finds no style.
    EXPECT_EQ(TestKeyNPS(doc, RAWKEY_F1 + 2, CTRL | LSHIFT), nullptr);
    EXPECT_EQ(TestKeyNPS(doc, RAWKEY_UP, CTRL), nullptr);

    EXPECT_EQ(Raw(RAWKEY_F1 + 2, CTRL), 4491u);   // instead of macro 3
    EXPECT_EQ(Raw(RAWKEY_F1 + 2), 4010u);
    doc->editingHF = 1;
    EXPECT_EQ(Raw(RAWKEY_F1 + 2, CTRL), 4491u);
}

TEST_F(KeyMapping, HelpAndOtherRawKeys)
{
    EXPECT_EQ(Raw(RAWKEY_HELP, LSHIFT | CTRL), 12303u);
    EXPECT_EQ(Raw(RAWKEY_HELP, CTRL | LALT), 12301u);
    EXPECT_EQ(Raw(RAWKEY_HELP, RALT), 12300u);
    const CommandRecord help = Key(IDCMP_RAWKEY, RAWKEY_HELP, 0);
    EXPECT_EQ(help.Command, 12302u);
    // The record must not look like help asked for from a menu, so that bit of its class has to be
    // clear.
    EXPECT_EQ(help.Class & IDCMP_MENUHELP, 0u);
    EXPECT_EQ(Raw(RAWKEY_ESC), 12201u);
    EXPECT_EQ(Raw(uint16_t(uint16_t(RAWKEY_UP) | uint16_t(IECODE_UP_PREFIX))), 12201u);   // a released key
}

TEST_F(KeyMapping, TypedCharactersInsertOrOverwrite)
{
    EXPECT_EQ(Char('a'), 1020u);
    EXPECT_EQ(Char(9), 1021u);
    EXPECT_EQ(Char(0xE1), 1020u);   // an accented letter
    // Overwriting has its own codes, three above the inserting ones: 1020 becomes 1023, and 1021
    // becomes 1024 for the tab.
    doc->viewOptions.insertMode = 0;
    EXPECT_EQ(Char('a'), 1023u);
    EXPECT_EQ(Char(CH_HARDSPACE), 1023u);
    EXPECT_EQ(Char(9), 1024u);
    // On the paragraph's end byte there is nothing to overwrite.
    CursorAt(3);
    EXPECT_EQ(Char('a'), 1020u);
    EXPECT_EQ(Char(9), 1021u);
    // The command number does not say which character was typed, so Code must still carry it after
    // mapping.
    const CommandRecord typed = Key(IDCMP_VANILLAKEY, 'x', 0);
    EXPECT_EQ(typed.Code, 'x');
}

TEST_F(KeyMapping, ReturnControlCharactersAndKeypadDigits)
{
    EXPECT_EQ(Char(13), 1050u);
    EXPECT_EQ(Char(10), 1050u);
    EXPECT_EQ(Char(13, CTRL), 1051u);
    for (uint16_t ch : {0, 7, 11, 12, 14, 27, 31, 128, 159})
        EXPECT_EQ(Char(ch), 12200u) << "character " << ch;

    // Indexed by the digit: 8 gives 1004, the code of cursor up, and 5 gives 12201, the code Esc
    // has. The digits act this way only with both the keypad bit and an Alt key.
    const uint32_t digits[10] = {4510, 1015, 1005, 1009, 1002, 12201, 1003, 1014, 1004, 1008};
    for (uint16_t d = 0; d < 10; d++) EXPECT_EQ(Char('0' + d, PAD | LALT), digits[d]) << "Alt+pad " << d;
    EXPECT_EQ(Char('7', PAD | RALT), 1014u);
    EXPECT_EQ(Char('7', PAD), 1020u);    // without Alt the digit is typed
    EXPECT_EQ(Char('7', LALT), 1020u);   // and so is one off the pad
}

TEST_F(KeyMapping, OnlyDocumentWindowKeysAreMapped)
{
    EXPECT_EQ(Key(IDCMP_VANILLAKEY, 'a', 0, TARGET_MAIN).Command, 12200u);
    EXPECT_EQ(Key(IDCMP_RAWKEY, RAWKEY_UP, 0, TARGET_MAIN).Command, 12200u);
    Prefs.general.CursorKeyScheme = 9;   // out of range: the program's own scheme
    EXPECT_EQ(Raw(RAWKEY_UP, LSHIFT), 1008u);
}

}  // namespace
