// keymap.h: keyboard layouts, and host keys turned into the system's raw key codes and
// qualifiers. The layouts that an outside keyboard program would install are applied
// inside the program: while one is in force, raw keys type through its table (dead keys
// included) and the host's own text is not used. Otherwise typed text comes from the
// host's own keyboard layout, converted from UTF-8 to the editor's code page.
#pragma once
#include <cstdint>

// Makes the named layout ("ceska_normal", "ceska_CAPS", "ceska_amater") the one raw
// keys type through. Returns false for a name that is no layout.
bool ApplyKeymapLayout(const char *name);
// Goes back to the host's own layout, the one in force when the program started.
void RestoreStartKeymap();
// The name of the layout in force; null while the host's own layout types.
const char *KeymapLayoutInForce();

// A raw key going down typed through the layout in force: the code-page bytes it gives
// into buffer (at most 2: an accent that composes with nothing comes before the
// character) and their count; 0 when it gives nothing yet (a dead key waiting for the
// next key) or a character the code page lacks. -1 for a key released, a key the layout
// does not type, or while the host's own layout types.
int MapRawKey(uint16_t code, uint16_t qualifier, char *buffer, int length);
// The code-page character a key gives without qualifiers in the layout in force (0 for
// none); hostUnshifted, the host layout's answer, while the host's own layout types.
uint8_t UnshiftedCharacter(uint16_t code, uint8_t hostUnshifted);

// Test switch: while set, ApplyKeymapLayout fails.
void SetKeymapFailure(bool fail);

// Input-event codes: a released key or button carries the up prefix.
enum : uint16_t {
    IECODE_UP_PREFIX = 0x80,
    IECODE_LBUTTON = 0x68,
    IECODE_RBUTTON = 0x69,
    IECODE_MBUTTON = 0x6A,
    IECODE_NOBUTTON = 0xFF,
};

// Qualifier bits of input events and window messages.
enum : uint16_t {
    IEQUALIFIER_LSHIFT = 0x0001,
    IEQUALIFIER_RSHIFT = 0x0002,
    IEQUALIFIER_CAPSLOCK = 0x0004,
    IEQUALIFIER_CONTROL = 0x0008,
    IEQUALIFIER_LALT = 0x0010,
    IEQUALIFIER_RALT = 0x0020,
    IEQUALIFIER_LCOMMAND = 0x0040,
    IEQUALIFIER_RCOMMAND = 0x0080,
    IEQUALIFIER_NUMERICPAD = 0x0100,
    IEQUALIFIER_REPEAT = 0x0200,
    IEQUALIFIER_MIDBUTTON = 0x1000,
    IEQUALIFIER_RBUTTON = 0x2000,
    IEQUALIFIER_LEFTBUTTON = 0x4000,
};

// Raw key codes the program looks at by number.
enum : uint16_t {
    RAWKEY_BACKSPACE = 65,
    RAWKEY_ENTER = 67,      // on the numeric pad
    RAWKEY_RETURN = 68,
    RAWKEY_ESC = 69,
    RAWKEY_DEL = 70,
    RAWKEY_UP = 76,
    RAWKEY_DOWN = 77,
    RAWKEY_RIGHT = 78,
    RAWKEY_LEFT = 79,
    RAWKEY_F1 = 80,         // F1 to F10 are 80 to 89
    RAWKEY_HELP = 95,       // the host's F11
};

// A host key is named by its USB HID usage on the keyboard page, which is how SDL
// numbers its scan codes: the key's place on the keyboard, whatever the layout.
struct HostKeyInfo {
    int16_t rawCode;        // -1: the key has no raw code
    uint16_t qualifier;     // IEQUALIFIER_NUMERICPAD for pad keys; a modifier's own bit
    bool modifier;          // a qualifier key: held down it adds its bit to every event
};
HostKeyInfo HostKeyToRawKey(uint32_t usage);

// The qualifiers in force on one host: the modifier keys and mouse buttons held down,
// and the caps lock state.
struct InputQualifiers {
    uint16_t held = 0;
};

// A key went down (repeat: the host's auto-repeat) or up. Gives the raw key code, with
// the up prefix on release, and the qualifier of the event: the qualifiers held, the
// numeric pad bit of a pad key and the repeat bit. False for a key with no raw code
// (its press changes nothing).
bool TranslateHostKey(InputQualifiers *state, uint32_t usage, bool down, bool repeat,
                      uint16_t *code, uint16_t *qualifier);
// A mouse button (1 left, 2 middle, 3 right, as the hosts number them) went down or up:
// gives its input-event code and the qualifier after the change. False for other buttons.
bool TranslateHostButton(InputQualifiers *state, int button, bool down, uint16_t *code,
                         uint16_t *qualifier);
// The host lost the keyboard: what was held is let go; caps lock keeps its state.
void ReleaseHeldQualifiers(InputQualifiers *state);
