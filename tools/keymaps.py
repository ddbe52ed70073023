#!/usr/bin/env python3
"""Writes the editor's Czech keyboard layouts from xkb-data's Czech symbols.

    tools/keymaps.py [source-dir]

Rewrites platform/keymap_czech.cpp. Needs xkb-data, libxkbcommon and the X compose
tables (libx11-data); the build does not, it compiles the file as it stands.

Each layout is compiled by libxkbcommon from the rules, so that includes and merged
levels come out as any program using the layout would see them. Every key of the main
block and the numeric pad is then pressed in the eight states of Shift, Caps Lock and
the third-level key (right Alt), as a person would press them. Dead keys are followed
through the compose table of the Czech locale: every character the layouts type, the
space (the accent alone) and each other dead key.
"""
import ctypes
import os
import sys

# name, variant, options: the nearest layouts of xkb-data to the three the editor offers.
LAYOUTS = [
    ('ceska_normal', '', ''),                  # Czech (QWERTZ)
    ('ceska_CAPS', '', 'caps:shiftlock'),      # Czech, Caps Lock locks Shift as on a typewriter
    ('ceska_amater', 'qwerty', ''),            # Czech (QWERTY)
]

# The editor's raw key codes and the evdev key codes (X key code - 8) of the same places.
KEYS = [(0x00, 41)]                                         # left of 1
KEYS += [(0x01 + i, 2 + i) for i in range(12)]              # 1 .. 0, the two right of it
KEYS += [(0x0D, 43)]                                        # backslash
KEYS += [(0x10 + i, 16 + i) for i in range(12)]             # Q .. P, the two right of it
KEYS += [(0x20 + i, 30 + i) for i in range(11)]             # A .. L, the two right of it
KEYS += [(0x2B, 43)]                                        # left of Return on international boards
KEYS += [(0x30, 86)]                                        # right of left Shift on international boards
KEYS += [(0x31 + i, 44 + i) for i in range(10)]             # Z .. /
KEYS += [(0x40, 57)]                                        # space
KEYS += [(0x0F, 82), (0x1D, 79), (0x1E, 80), (0x1F, 81), (0x2D, 75), (0x2E, 76), (0x2F, 77),
         (0x3D, 71), (0x3E, 72), (0x3F, 73), (0x3C, 83), (0x4A, 74), (0x5C, 98), (0x5D, 55),
         (0x5E, 78)]                                        # the numeric pad
EV_LSHIFT, EV_CAPS, EV_RALT, EV_NUMLOCK = 42, 58, 100, 69

XKB_KEY_UP, XKB_KEY_DOWN = 0, 1
XKB_COMPOSE_COMPOSED = 2
XKB_KEY_space = 0x20


class RuleNames(ctypes.Structure):
    _fields_ = [(f, ctypes.c_char_p) for f in ('rules', 'model', 'layout', 'variant', 'options')]


def load():
    xkb = ctypes.CDLL('libxkbcommon.so.0')
    for name, res, args in [
        ('xkb_context_new', ctypes.c_void_p, [ctypes.c_int]),
        ('xkb_keymap_new_from_names', ctypes.c_void_p, [ctypes.c_void_p, ctypes.POINTER(RuleNames), ctypes.c_int]),
        ('xkb_state_new', ctypes.c_void_p, [ctypes.c_void_p]),
        ('xkb_state_unref', None, [ctypes.c_void_p]),
        ('xkb_state_update_key', ctypes.c_int, [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int]),
        ('xkb_state_key_get_one_sym', ctypes.c_uint32, [ctypes.c_void_p, ctypes.c_uint32]),
        ('xkb_keysym_to_utf32', ctypes.c_uint32, [ctypes.c_uint32]),
        ('xkb_keysym_get_name', ctypes.c_int, [ctypes.c_uint32, ctypes.c_char_p, ctypes.c_size_t]),
        ('xkb_compose_table_new_from_locale', ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]),
        ('xkb_compose_state_new', ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_int]),
        ('xkb_compose_state_reset', None, [ctypes.c_void_p]),
        ('xkb_compose_state_feed', ctypes.c_int, [ctypes.c_void_p, ctypes.c_uint32]),
        ('xkb_compose_state_get_status', ctypes.c_int, [ctypes.c_void_p]),
        ('xkb_compose_state_get_utf8', ctypes.c_int, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]),
    ]:
        f = getattr(xkb, name)
        f.restype, f.argtypes = res, args
    return xkb


def sym_name(xkb, sym):
    buf = ctypes.create_string_buffer(64)
    xkb.xkb_keysym_get_name(sym, buf, 64)
    return buf.value.decode()


def is_dead(xkb, sym):
    return sym_name(xkb, sym).startswith('dead_')


def press_states(xkb, keymap, evdev):
    """The keysym of the key in each state: bit 0 Shift, bit 1 Caps Lock, bit 2 right Alt."""
    syms = []
    for st in range(8):
        state = xkb.xkb_state_new(keymap)
        for held in (EV_NUMLOCK,) + ((EV_CAPS,) if st & 2 else ()):   # locking keys: press and release
            xkb.xkb_state_update_key(state, held + 8, XKB_KEY_DOWN)
            xkb.xkb_state_update_key(state, held + 8, XKB_KEY_UP)
        if st & 1:
            xkb.xkb_state_update_key(state, EV_LSHIFT + 8, XKB_KEY_DOWN)
        if st & 4:
            xkb.xkb_state_update_key(state, EV_RALT + 8, XKB_KEY_DOWN)
        syms.append(xkb.xkb_state_key_get_one_sym(state, evdev + 8))
        xkb.xkb_state_unref(state)
    return syms


def compose(xkb, cstate, seq):
    xkb.xkb_compose_state_reset(cstate)
    for sym in seq:
        xkb.xkb_compose_state_feed(cstate, sym)
    if xkb.xkb_compose_state_get_status(cstate) != XKB_COMPOSE_COMPOSED:
        return None
    buf = ctypes.create_string_buffer(16)
    xkb.xkb_compose_state_get_utf8(cstate, buf, 16)
    text = buf.value.decode()
    return ord(text) if len(text) == 1 else None


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    # The system's compose table, whatever the person running this has set up.
    os.environ['XCOMPOSEFILE'] = '/usr/share/X11/locale/cs_CZ.UTF-8/Compose'
    xkb = load()
    ctx = xkb.xkb_context_new(0)
    table = xkb.xkb_compose_table_new_from_locale(ctx, b'cs_CZ.UTF-8', 0)
    if not ctx or not table:
        sys.exit('keymaps.py: libxkbcommon or the compose table is missing')
    cstate = xkb.xkb_compose_state_new(table, 0)

    layouts, dead = [], []
    for name, variant, options in LAYOUTS:
        names = RuleNames(b'evdev', b'pc105', b'cz', variant.encode(), options.encode())
        keymap = xkb.xkb_keymap_new_from_names(ctx, ctypes.byref(names), 0)
        if not keymap:
            sys.exit('keymaps.py: xkb cannot compile cz(%s) %s' % (variant, options))
        keys = []
        for raw, evdev in KEYS:
            syms = press_states(xkb, keymap, evdev)
            for s in syms:
                if is_dead(xkb, s) and s not in dead:
                    dead.append(s)
            keys.append((raw, syms))
        layouts.append((name, variant, options, keys))

    def entry(sym):
        if is_dead(xkb, sym):
            return 'DEAD(%d)' % dead.index(sym)
        u = xkb.xkb_keysym_to_utf32(sym)
        return '0x%04X' % u if u >= 0x20 else '0'

    # Every character the layouts type, as the second key after an accent.
    typed = sorted({s for _, _, _, keys in layouts for _, syms in keys for s in syms
                    if not is_dead(xkb, s) and xkb.xkb_keysym_to_utf32(s) >= 0x20})
    accents, compositions = [], []
    for d in dead:
        alone = compose(xkb, cstate, [d, XKB_KEY_space])
        twice = compose(xkb, cstate, [d, d])
        accents.append((sym_name(xkb, d), alone or 0, twice or 0))
        for s in typed:
            if s == XKB_KEY_space:
                continue
            r = compose(xkb, cstate, [d, s])
            if r:
                compositions.append((dead.index(d), xkb.xkb_keysym_to_utf32(s), r))
    compositions = sorted(set(compositions))   # a character may come from two keysyms (+ and the pad's)

    out = ['// Generated by tools/keymaps.py from xkb-data\'s Czech symbols and the compose table',
           '// of the Czech locale; run it again rather than editing this file.',
           '#include "platform/keymap_tables.h"',
           '',
           'namespace {',
           '']
    for name, variant, options, keys in layouts:
        out.append('// %s: cz(%s)%s' % (name, variant or 'basic', ' with ' + options if options else ''))
        out.append('const LayoutKey k_%s[] = {' % name)
        for raw, syms in keys:
            out.append('    {0x%02X, {%s}},' % (raw, ', '.join(entry(s) for s in syms)))
        out.append('};')
        out.append('')
    out.append('}  // namespace')
    out.append('')
    def array(comment, kind, name, rows):
        if comment:
            out.append('// ' + comment)
        out.append('const %s %s[] = {' % (kind, name))
        out.extend('    {%s},' % row for row in rows)
        out.append('};')
        out.append('const int %sCount = %d;' % (name[:-1] if name.endswith('s') else name, len(rows)))
        out.append('')

    array('', 'KeyboardLayout', 'kLayouts', ['"%s", k_%s, %d' % (n, n, len(k)) for n, _, _, k in layouts])
    array('Each dead key and what it types followed by a space and by itself (0: nothing).', 'Accent',
          'kAccents', ['"%s", 0x%04X, 0x%04X' % a for a in accents])
    array('An accent and the next character give one character; sorted by accent and character.',
          'Composition', 'kCompositions', ['%d, 0x%04X, 0x%04X' % c for c in compositions])
    with open(os.path.join(source, 'platform', 'keymap_czech.cpp'), 'w') as f:
        f.write('\n'.join(out).rstrip('\n') + '\n')


if __name__ == '__main__':
    main()
