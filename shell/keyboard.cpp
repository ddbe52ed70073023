// The keyboard mapper.
#include "shell/keyboard.h"

#include "engine/commands.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "shell/menus.h"

namespace {

// The keys of the motion and deletion tables, in table order.
enum TableKey { KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_BACKSPACE, KEY_DEL, TABLE_KEYS };
constexpr int KEY_SCHEMES = 5;      // CursorKeyScheme 0 to 4

// Columns: none, Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift, Alt+Ctrl, Alt+Ctrl+Shift; one row
// of eight a scheme. The extending qualifier of a scheme (Ctrl in 0, Shift in the others)
// moves as the key alone, the dispatcher marking the block.
const uint32_t kKeyTable[TABLE_KEYS][KEY_SCHEMES * 8] = {
    {   // cursor up
        1004, 1008, 1004, 1008, 1014, 1010, 1014, 1010,
        1004, 1004, 1014, 1014, 1008, 1008, 1014, 1014,
        1004, 1004, 1004, 1004, 1010, 1010, 1014, 1014,
        1004, 1004, 1014, 1014, 1010, 1010, 1008, 1008,
        1004, 1004, 1010, 1010, 1008, 1008, 1008, 1008,
    },
    {   // cursor down
        1005, 1009, 1005, 1009, 1015, 1011, 1015, 1011,
        1005, 1005, 1015, 1015, 1009, 1009, 1015, 1015,
        1005, 1005, 1005, 1005, 1011, 1011, 1015, 1015,
        1005, 1005, 1015, 1015, 1011, 1011, 1009, 1009,
        1005, 1005, 1011, 1011, 1009, 1009, 1009, 1009,
    },
    {   // cursor right
        1003, 1007, 1003, 1007, 1017, 1013, 1017, 1013,
        1003, 1003, 1013, 1013, 1007, 1007, 1013, 1013,
        1003, 1003, 1007, 1007, 1017, 1017, 1013, 1013,
        1003, 1003, 1013, 1013, 1007, 1007, 1013, 1013,
        1003, 1003, 1007, 1007, 1013, 1013, 1015, 1015,
    },
    {   // cursor left
        1002, 1006, 1002, 1006, 1016, 1012, 1016, 1012,
        1002, 1002, 1012, 1012, 1006, 1006, 1012, 1012,
        1002, 1002, 1006, 1006, 1016, 1016, 1012, 1012,
        1002, 1002, 1012, 1012, 1006, 1006, 1012, 1012,
        1002, 1002, 1006, 1006, 1012, 1012, 1014, 1014,
    },
    {   // Backspace
        1036, 1038, 1045, 1045, 1040, 1040, 1040, 1040,
        1036, 1036, 1045, 1045, 1038, 1038, 1045, 1045,
        1036, 1036, 1038, 1038, 1040, 1040, 1040, 1040,
        1036, 1036, 1036, 1036, 1038, 1038, 1038, 1038,
        1036, 1036, 1038, 1038, 1036, 1036, 1038, 1038,
    },
    {   // Del
        1035, 1037, 1045, 1045, 1039, 1039, 1039, 1039,
        1035, 1035, 1045, 1045, 1037, 1037, 1045, 1045,
        1035, 1035, 1037, 1037, 1039, 1039, 1039, 1039,
        1035, 1035, 1035, 1035, 1037, 1037, 1037, 1037,
        1035, 1035, 1037, 1037, 1035, 1035, 1037, 1037,
    },
};

// F1 to F10. Codes marked with the header flag have no meaning in a header or footer.
constexpr uint32_t HF = 0x80000000u;
struct FunctionKeyCodes {
    uint32_t none, shift, leftAlt, rightAlt, ctrl, ctrlShift;
};
// Alt+F8 has no code of its own: 0 there means the key as without Alt.
const FunctionKeyCodes kFunctionKeys[10] = {
    {4001 | HF, 4443, 4900, 4901, 4610, 4620},
    {4004 | HF, 4445, 1051, 1051, 4611, 4621},
    {4010 | HF, 4445, 4131, 4130, 4612, 4622},
    {4013 | HF, 4014 | HF, 4134, 4138, 4613, 4623},
    {4041 | HF, 4043 | HF, 4133, 4137, 4614, 4624},
    {4421, 4433, 4140, 4341, 4615, 4625},
    {4430 | HF, 4302, 4141, 4342, 4616, 4626},
    {4431 | HF, 4432, 0, 0, 4617, 4627},
    {4510, 4436, 4504, 4503, 4618, 4628},
    {4400, 4402, 4122, 4122, 4619, 4629},
};

// Alt with a digit of the numeric pad, by digit.
const uint32_t kPadDigits[10] = {4510, 1015, 1005, 1009, 1002, 12201, 1003, 1014, 1004, 1008};

constexpr uint16_t kShift = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;
constexpr uint16_t kAlt = IEQUALIFIER_LALT | IEQUALIFIER_RALT;

// The column of the tables: either Shift 1, Ctrl 2, either Alt 4.
int KeyQualifierIndex(uint16_t qualifier)
{
    return (qualifier & kAlt ? 4 : 0) + (qualifier & IEQUALIFIER_CONTROL ? 2 : 0) + (qualifier & kShift ? 1 : 0);
}

uint32_t FromTable(TableKey key, uint16_t qualifier)
{
    int scheme = Prefs.general.CursorKeyScheme;
    if (scheme >= KEY_SCHEMES) scheme = 0;
    return kKeyTable[key][scheme * 8 + KeyQualifierIndex(qualifier)];
}

uint32_t FunctionKey(const Document *doc, int n, uint16_t qualifier)
{
    const FunctionKeyCodes &f = kFunctionKeys[n];
    uint32_t code;
    // Ctrl before Alt, Alt before Shift.
    if (qualifier & IEQUALIFIER_CONTROL) code = qualifier & kShift ? f.ctrlShift : f.ctrl;
    else if ((qualifier & kAlt) && f.leftAlt) code = qualifier & IEQUALIFIER_LALT ? f.leftAlt : f.rightAlt;
    else code = qualifier & kShift ? f.shift : f.none;
    if (code & HF) code = doc->editingHF ? CMD_BEEP : code & ~HF;
    return code;
}

// The cursor stands on its paragraph's end byte: overwriting there would take the end.
bool AtParagraphEnd(const Document *doc) { return LastParaChar(&doc->locs[LOC_CURSOR]); }

bool InsertMode(const Document *doc) { return doc->viewOptions.insertMode != 0; }

// Del, raw or translated: the selected frames go before any text.
uint32_t DelKey(const Document *doc, uint16_t qualifier)
{
    return doc->objectsSelected ? CMD_ERASE : FromTable(KEY_DEL, qualifier);
}

uint32_t RawKeyCommand(CommandRecord *rec)
{
    Document *doc = rec->Doc;
    const uint16_t key = rec->Code, q = rec->Qualifier;
    if (TestKeyNPS(doc, key, q)) return CMD_STYLE_KEY;
    switch (key) {
    case RAWKEY_UP: return FromTable(KEY_UP, q);
    case RAWKEY_DOWN: return FromTable(KEY_DOWN, q);
    case RAWKEY_RIGHT: return FromTable(KEY_RIGHT, q);
    case RAWKEY_LEFT: return FromTable(KEY_LEFT, q);
    // Whether a deletion reaches past the text is for the dispatcher to find when it runs
    // the record: records before it in the same pass may still move the cursor.
    case RAWKEY_BACKSPACE: return FromTable(KEY_BACKSPACE, q);
    case RAWKEY_DEL: return DelKey(doc, q);
    case RAWKEY_HELP:
        if (q & kShift) return CMD_HELPKEY_SHIFT;
        if (q & IEQUALIFIER_CONTROL) return CMD_HELPKEY_CTRL;
        if (q & kAlt) return CMD_HELPKEY_ALT;
        if (uint32_t gadget = DocGadgetCommandAt(doc, rec->MouseX, rec->MouseY)) {
            rec->Class |= IDCMP_MENUHELP;
            return gadget;
        }
        return CMD_HELPKEY;
    default:
        if (key >= RAWKEY_F1 && key < RAWKEY_F1 + 10) return FunctionKey(doc, key - RAWKEY_F1, q);
        return CMD_IGNORE;
    }
}

uint32_t CharacterCommand(CommandRecord *rec)
{
    const Document *doc = rec->Doc;
    const uint16_t ch = rec->Code, q = rec->Qualifier;
    if ((q & IEQUALIFIER_NUMERICPAD) && (q & kAlt) && ch >= '0' && ch <= '9') return kPadDigits[ch - '0'];
    switch (ch) {
    case 8: return FromTable(KEY_BACKSPACE, q);
    case 9: return InsertMode(doc) || AtParagraphEnd(doc) ? CMD_INSERT_TAB : CMD_TAB_OVERWRITE;
    case 10:
    case 13: return q & IEQUALIFIER_CONTROL ? CMD_INSERT_PAGEBREAK : CMD_INSERT_PARAGRAPH;
    case 127: return DelKey(doc, q);
    default:
        if (ch < 32 || (ch >= 128 && ch < 160) || ch > 255) return CMD_BEEP;
        return InsertMode(doc) || AtParagraphEnd(doc) ? CMD_TYPE_INSERT : CMD_TYPE_OVERWRITE;
    }
}

}  // namespace

void KeeCommand(CommandRecord *rec)
{
    rec->Command = CMD_BEEP;
    if (rec->Target != TARGET_DOC || !rec->Doc) return;
    uint32_t code = CMD_BEEP;
    if (rec->Class & IDCMP_RAWKEY) code = RawKeyCommand(rec);
    else if (rec->Class & IDCMP_VANILLAKEY) code = CharacterCommand(rec);
    rec->Command = code ? code : CMD_BEEP;
}

NamedParaStyle *TestKeyNPS(Document *doc, uint16_t rawKey, uint16_t qualifier)
{
    if (!doc || rawKey < RAWKEY_F1 || rawKey >= RAWKEY_F1 + 10) return nullptr;
    // The binding's qualifier bits are those of the table columns.
    const uint32_t binding = uint32_t(rawKey - RAWKEY_F1 + 1) << 16 | uint32_t(KeyQualifierIndex(qualifier));
    for (NamedParaStyle *s = doc->firstNamed; s; s = s->next)
        if ((s->key >> 16) != 0 && s->key == binding) return s;
    return nullptr;
}
