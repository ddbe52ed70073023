// keymap_tables.h: the shape of the keyboard layout tables (platform/keymap_czech.cpp,
// written by tools/keymaps.py) that platform/keymap.cpp types through.
#pragma once
#include <cstdint>

// A key's symbol: a Unicode character, 0 for none, or a dead key (its accent's index).
constexpr uint32_t kDeadKeyBit = 0x80000000u;
constexpr uint32_t DEAD(int accent) { return kDeadKeyBit | uint32_t(accent); }

// A key of a layout by its raw code, with its symbol in each of eight states: bit 0
// Shift, bit 1 Caps Lock, bit 2 the third-level key (right Alt).
struct LayoutKey {
    uint8_t rawCode;
    uint32_t symbol[8];
};

struct KeyboardLayout {
    const char *name;
    const LayoutKey *keys;
    int count;
};

struct Accent {
    const char *name;
    uint32_t withSpace, twice;   // what it types followed by a space, by itself; 0 nothing
};

struct Composition {
    int accent;
    uint32_t base, result;
};

extern const KeyboardLayout kLayouts[];
extern const int kLayoutCount;
extern const Accent kAccents[];
extern const int kAccentCount;
extern const Composition kCompositions[];
extern const int kCompositionCount;
