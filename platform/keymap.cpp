// Keyboard layouts: the program's Czech layouts (tables in keymap_czech.cpp) type raw keys
// in-process; host keys become raw codes through one table.
#include <cstring>
#include <iterator>
#include <string>

#include "platform/keymap.h"

#include "platform/codepage.h"
#include "platform/keymap_tables.h"
#include "platform/standin.h"

namespace {
bool fail_apply = false;
const KeyboardLayout *layout = nullptr;   // null: the host's own layout types
int pending_accent = -1;                  // a dead key waiting for its letter

struct KeyRow {
    uint16_t usage;         // USB HID usage on the keyboard page
    uint8_t rawCode;
    uint16_t qualifier;
    bool modifier;
};

constexpr uint16_t PAD = IEQUALIFIER_NUMERICPAD;

// The raw codes follow the keys' places on the system's keyboard: the main block row by
// row, then the editing keys, the numeric pad and the qualifier keys. The host's F11
// is the Help key, and the Super keys are the left and right Amiga keys.
const KeyRow kKeys[] = {
    // Letters: usages 4 ('a') to 29 ('z').
    {4, 0x20, 0, false},  {5, 0x35, 0, false},  {6, 0x33, 0, false},  {7, 0x22, 0, false},
    {8, 0x12, 0, false},  {9, 0x23, 0, false},  {10, 0x24, 0, false}, {11, 0x25, 0, false},
    {12, 0x17, 0, false}, {13, 0x26, 0, false}, {14, 0x27, 0, false}, {15, 0x28, 0, false},
    {16, 0x37, 0, false}, {17, 0x36, 0, false}, {18, 0x18, 0, false}, {19, 0x19, 0, false},
    {20, 0x10, 0, false}, {21, 0x13, 0, false}, {22, 0x21, 0, false}, {23, 0x14, 0, false},
    {24, 0x16, 0, false}, {25, 0x34, 0, false}, {26, 0x11, 0, false}, {27, 0x32, 0, false},
    {28, 0x15, 0, false}, {29, 0x31, 0, false},
    // Digits 1 to 9 and 0: usages 30 to 39.
    {30, 0x01, 0, false}, {31, 0x02, 0, false}, {32, 0x03, 0, false}, {33, 0x04, 0, false},
    {34, 0x05, 0, false}, {35, 0x06, 0, false}, {36, 0x07, 0, false}, {37, 0x08, 0, false},
    {38, 0x09, 0, false}, {39, 0x0A, 0, false},
    {40, RAWKEY_RETURN, 0, false},
    {41, RAWKEY_ESC, 0, false},
    {42, RAWKEY_BACKSPACE, 0, false},
    {43, 0x42, 0, false},                   // Tab
    {44, 0x40, 0, false},                   // Space
    {45, 0x0B, 0, false}, {46, 0x0C, 0, false},     // - =
    {47, 0x1A, 0, false}, {48, 0x1B, 0, false},     // [ ]
    {49, 0x0D, 0, false},                   // backslash
    {50, 0x2B, 0, false},                   // the key left of Return on international boards
    {51, 0x29, 0, false}, {52, 0x2A, 0, false},     // ; '
    {53, 0x00, 0, false},                   // grave accent
    {54, 0x38, 0, false}, {55, 0x39, 0, false}, {56, 0x3A, 0, false},   // , . /
    {57, 0x62, IEQUALIFIER_CAPSLOCK, true},
    // F1 to F10, and F11 as Help.
    {58, RAWKEY_F1 + 0, 0, false}, {59, RAWKEY_F1 + 1, 0, false}, {60, RAWKEY_F1 + 2, 0, false},
    {61, RAWKEY_F1 + 3, 0, false}, {62, RAWKEY_F1 + 4, 0, false}, {63, RAWKEY_F1 + 5, 0, false},
    {64, RAWKEY_F1 + 6, 0, false}, {65, RAWKEY_F1 + 7, 0, false}, {66, RAWKEY_F1 + 8, 0, false},
    {67, RAWKEY_F1 + 9, 0, false},
    {68, RAWKEY_HELP, 0, false},
    {76, RAWKEY_DEL, 0, false},
    {79, RAWKEY_RIGHT, 0, false}, {80, RAWKEY_LEFT, 0, false},
    {81, RAWKEY_DOWN, 0, false},  {82, RAWKEY_UP, 0, false},
    // The numeric pad.
    {84, 0x5C, PAD, false}, {85, 0x5D, PAD, false}, {86, 0x4A, PAD, false},   // / * -
    {87, 0x5E, PAD, false},                                                 // +
    {88, RAWKEY_ENTER, PAD, false},
    {89, 0x1D, PAD, false}, {90, 0x1E, PAD, false}, {91, 0x1F, PAD, false},   // 1 2 3
    {92, 0x2D, PAD, false}, {93, 0x2E, PAD, false}, {94, 0x2F, PAD, false},   // 4 5 6
    {95, 0x3D, PAD, false}, {96, 0x3E, PAD, false}, {97, 0x3F, PAD, false},   // 7 8 9
    {98, 0x0F, PAD, false}, {99, 0x3C, PAD, false},                         // 0 .
    {100, 0x30, 0, false},                  // the key right of left Shift on international boards
    {117, RAWKEY_HELP, 0, false},           // a keyboard's own Help key
    // Qualifier keys: both Ctrl keys are the one Control key.
    {224, 0x63, IEQUALIFIER_CONTROL, true},
    {225, 0x60, IEQUALIFIER_LSHIFT, true},
    {226, 0x64, IEQUALIFIER_LALT, true},
    {227, 0x66, IEQUALIFIER_LCOMMAND, true},
    {228, 0x63, IEQUALIFIER_CONTROL, true},
    {229, 0x61, IEQUALIFIER_RSHIFT, true},
    {230, 0x65, IEQUALIFIER_RALT, true},
    {231, 0x67, IEQUALIFIER_RCOMMAND, true},
};

const LayoutKey *LayoutKeyOf(uint16_t code)
{
    for (int i = 0; layout && i < layout->count; i++)
        if (layout->keys[i].rawCode == code) return &layout->keys[i];
    return nullptr;
}

// Appends the code-page byte of character c; a character the code page lacks is left out.
void Put(uint32_t c, char *buffer, int length, int &n)
{
    const int byte = c ? UnicodeToCodePage(c) : -1;
    if (byte >= 0 && n < length) buffer[n++] = char(byte);
}

uint32_t Composed(int accent, uint32_t base)
{
    for (int i = 0; i < kCompositionCount; i++)
        if (kCompositions[i].accent == accent && kCompositions[i].base == base) return kCompositions[i].result;
    return 0;
}

}  // namespace

bool ApplyKeymapLayout(const char *name)
{
    // Noted for tests that follow the order in which the preferences are applied.
    RecordCall(std::string("ApplyKeymapLayout ") + (name ? name : ""));
    if (fail_apply || !name) return false;
    for (int i = 0; i < kLayoutCount; i++) {
        if (std::strcmp(kLayouts[i].name, name) == 0) {
            layout = &kLayouts[i];
            pending_accent = -1;
            return true;
        }
    }
    return false;
}

void RestoreStartKeymap()
{
    RecordCall("RestoreStartKeymap");
    layout = nullptr;
    pending_accent = -1;
}

const char *KeymapLayoutInForce() { return layout ? layout->name : nullptr; }

void SetKeymapFailure(bool fail) { fail_apply = fail; }

int MapRawKey(uint16_t code, uint16_t qualifier, char *buffer, int length)
{
    // 1. Only a key of the layout in force, going down, types through it.
    const LayoutKey *key = (code & IECODE_UP_PREFIX) ? nullptr : LayoutKeyOf(code);
    if (!key) return -1;
    const int state = ((qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) ? 1 : 0) |
                      ((qualifier & IEQUALIFIER_CAPSLOCK) ? 2 : 0) | ((qualifier & IEQUALIFIER_RALT) ? 4 : 0);
    const uint32_t symbol = key->symbol[state];
    int n = 0;
    // 2. A dead key waits for the next key; the same one again types the accent itself.
    if (symbol & kDeadKeyBit) {
        const int accent = int(symbol & ~kDeadKeyBit);
        if (qualifier & IEQUALIFIER_REPEAT) return 0;   // a dead key held down is pressed once
        if (pending_accent == accent) {
            Put(kAccents[accent].twice, buffer, length, n);
            pending_accent = -1;
        } else {
            // An accent already waiting is typed on its own rather than lost.
            if (pending_accent >= 0) Put(kAccents[pending_accent].withSpace, buffer, length, n);
            pending_accent = accent;
        }
        return n;
    }
    // 3. A character after an accent: their composition, the accent alone after a space,
    //    else the accent and then the character.
    if (pending_accent >= 0 && symbol) {
        const int accent = pending_accent;
        pending_accent = -1;
        if (symbol == ' ') {
            Put(kAccents[accent].withSpace, buffer, length, n);
            return n;
        }
        const uint32_t composed = Composed(accent, symbol);
        if (composed && UnicodeToCodePage(composed) >= 0) {
            Put(composed, buffer, length, n);
            return n;
        }
        Put(kAccents[accent].withSpace, buffer, length, n);
    }
    Put(symbol, buffer, length, n);
    return n;
}

uint8_t UnshiftedCharacter(uint16_t code, uint8_t hostUnshifted)
{
    if (!layout) return hostUnshifted;
    const LayoutKey *key = LayoutKeyOf(uint16_t(code & ~IECODE_UP_PREFIX));
    const uint32_t symbol = key ? key->symbol[0] : 0;
    const int byte = symbol && !(symbol & kDeadKeyBit) ? UnicodeToCodePage(symbol) : -1;
    return byte > 0 ? uint8_t(byte) : 0;
}

HostKeyInfo HostKeyToRawKey(uint32_t usage)
{
    for (const KeyRow &k : kKeys)
        if (k.usage == usage) return {int16_t(k.rawCode), k.qualifier, k.modifier};
    return {-1, 0, false};
}

bool TranslateHostKey(InputQualifiers *state, uint32_t usage, bool down, bool repeat,
                      uint16_t *code, uint16_t *qualifier)
{
    const HostKeyInfo key = HostKeyToRawKey(usage);
    if (key.rawCode < 0) return false;
    // 1. A qualifier key changes what is held; caps lock toggles on each press.
    if (key.modifier && !repeat) {
        if (key.qualifier == IEQUALIFIER_CAPSLOCK) {
            if (down) state->held ^= IEQUALIFIER_CAPSLOCK;
        } else if (down) {
            state->held |= key.qualifier;
        } else {
            state->held &= uint16_t(~key.qualifier);
        }
    }
    // 2. The event carries what is held after the change, the pad bit and the repeat bit.
    *code = uint16_t(key.rawCode | (down ? 0 : IECODE_UP_PREFIX));
    *qualifier = uint16_t(state->held | (key.modifier ? 0 : key.qualifier) |
                          (repeat && down ? IEQUALIFIER_REPEAT : 0));
    return true;
}

bool TranslateHostButton(InputQualifiers *state, int button, bool down, uint16_t *code,
                         uint16_t *qualifier)
{
    static const struct { uint16_t code, bit; } kButtons[] = {
        {IECODE_LBUTTON, IEQUALIFIER_LEFTBUTTON},
        {IECODE_MBUTTON, IEQUALIFIER_MIDBUTTON},
        {IECODE_RBUTTON, IEQUALIFIER_RBUTTON},
    };
    if (button < 1 || button > int(std::size(kButtons))) return false;
    const auto &b = kButtons[button - 1];
    if (down) state->held |= b.bit; else state->held &= uint16_t(~b.bit);
    *code = uint16_t(b.code | (down ? 0 : IECODE_UP_PREFIX));
    *qualifier = state->held;
    return true;
}

void ReleaseHeldQualifiers(InputQualifiers *state)
{
    state->held &= IEQUALIFIER_CAPSLOCK;
}
