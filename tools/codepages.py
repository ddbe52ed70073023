#!/usr/bin/env python3
"""Writes the code-page tables of the editor from recode's character sets.

    tools/codepages.py output-dir

Writes codepage_letters.inc (the letter table platform/codepage.cpp includes) and
codepage_messages.cpp (the data messages of the main message table) into output-dir;
the build runs it. A file whose contents stay the same is left alone. Needs recode.

recode drops or mangles a character it cannot map without saying so ("ł" comes out of
UTF-8..KOI-8_CS2 as "B"), so every byte is decoded on its own and encoded back, and a
byte counts as holding a character only when it comes back unchanged.

A byte with no counterpart on the other side becomes the nearest plain character or a
space: a listed stand-in, else for a letter with marks the other side's only letter on
the same base (Ç becomes Č where there is Č but no Ç), else the plain base letter, else
the plain form of a compatibility character, else for box drawing "+", "-" or "|".
"""
import os
import subprocess
import sys
import unicodedata

# The editor's code page takes its letters from this character set.
LETTERS_CHARSET = 'KOI-8_CS2'

# Code pages by number, with the recode character set that holds their letters. The
# trailing "/" asks for no line-end conversion.
RECODE_PAGES = {0: ('Kamenický', 'KEYBCS2'),
                2: ('Latin 2', 'CP852/'),
                3: ('Windows EE', 'CP1250/'),
                4: ('Mac CE', 'MacCentralEurope')}

# KOI8 PgS is the editor's own layout but for five bytes, as the export sees them.
PGS_EXPORT_CHANGES = {0xA3: 0xDF, 0xD0: 0xC0, 0xD7: 0xD6, 0xF0: 0xE0, 0xF7: 0xF6}

# Stand-ins for characters the other side lacks, best first.
SUBSTITUTES = {
    '\u00a0': ' ', '\u00ad': '-', '¡': '!', '¿': '?', '¢': 'c', '£': 'L', '¥': 'Y', '¦': '|',
    '©': 'C', '®': 'R', '¬': '-', '¯': '-', '±': '+', '´': "'", '¨': '"', '¸': ',', '«': '<',
    '»': '>', '·': '∙.', '∙': '·.', '•': '·∙*', '°': '∘', '∘': '°o', 'µ': 'μu', 'μ': 'µu',
    'ß': 'β', 'β': 'ß', '×': 'x', '÷': '/', 'Ł': 'L', 'ł': 'l', 'Đ': 'D', 'đ': 'd',
    '‚': ',', '„': '"', '“': '"', '”': '"', '‘': "'", '’': "'", '‹': '<', '›': '>',
    '–': '-', '—': '-', '…': '.', '€': 'E', '‰': '%', '†': '+', '‡': '+',
    '≤': '<', '≥': '>', '≈': '~', '≡': '=', '≠': ' ',
}


def recode(request, data):
    """Runs recode with a fixed argument list; -f makes it go on past what it cannot map."""
    return subprocess.run(['recode', '-f', request], input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=False).stdout


def decode_byte(charset, byte):
    """The character byte holds in charset, or None when recode does not map it both ways."""
    text = recode(charset + '..UTF-8', bytes([byte])).decode('utf-8', errors='replace')
    if len(text) != 1 or text == '\ufffd':
        return None
    if recode('UTF-8..' + charset, text.encode('utf-8')) != bytes([byte]):
        return None
    return text


def editor_characters():
    """The editor's code page: 256 entries, a character or None."""
    chars = [chr(b) for b in range(0x80)] + [None] * 0x20 + [chr(b) for b in range(0xA0, 0xC0)]
    chars += [decode_byte(LETTERS_CHARSET, b) for b in range(0xC0, 0x100)]
    return chars


def foreign_characters(charset):
    """A foreign code page: ASCII below 0x80 and recode's characters above."""
    return [chr(b) for b in range(0x80)] + [decode_byte(charset, b) for b in range(0x80, 0x100)]


def box_drawing(ch):
    name = unicodedata.name(ch, '')
    if not name.startswith('BOX DRAWINGS'):
        return None
    horizontal = 'HORIZONTAL' in name
    vertical = 'VERTICAL' in name
    if horizontal and not vertical and 'AND' not in name:
        return '-'
    if vertical and not horizontal and 'AND' not in name:
        return '|'
    return '+'


def nearest(ch, target):
    """The byte of target (character -> byte) that stands in best for ch; a space at least."""
    if ch is None:
        return target[' ']
    if ch in target:
        return target[ch]
    # 1. A listed stand-in.
    for sub in SUBSTITUTES.get(ch, ''):
        if sub in target:
            return target[sub]
    # 2. A letter with marks: the only letter of target on the same base, else the base.
    decomposed = unicodedata.normalize('NFD', ch)
    base = decomposed[0]
    if len(decomposed) > 1 and base.isascii() and base.isalpha():
        kin = [c for c in target if c != base and unicodedata.normalize('NFD', c)[0] == base]
        return target[kin[0]] if len(kin) == 1 else target[base]
    # 3. A compatibility character (ª, ², ⁿ): its plain form when that is one character.
    plain = ''.join(c for c in unicodedata.normalize('NFKD', ch) if not unicodedata.combining(c))
    if len(plain) == 1 and plain in target:
        return target[plain]
    # 4. Box drawing becomes lines and corners.
    box = box_drawing(ch)
    if box:
        return target[box]
    return target[' ']


def byte_map(chars):
    return {c: b for b, c in enumerate(chars) if c is not None}


def export_table(editor, foreign):
    """Editor bytes 0xA0..0xFF into the foreign page."""
    target = byte_map(foreign)
    return bytes(nearest(editor[b], target) for b in range(0xA0, 0x100))


def import_table(editor, foreign):
    """Foreign bytes 0x80..0xFF into the editor's page."""
    target = byte_map(editor)
    return bytes(nearest(foreign[b], target) for b in range(0x80, 0x100))


def pgs_tables():
    """KOI8 PgS: the editor's layout but for the five moved bytes; 0x80..0x9F blank on import.
    A foreign byte that two editor bytes export to imports as the moved one, since the page
    holds that character there; a byte nothing exports to keeps its value."""
    export = [b if b not in PGS_EXPORT_CHANGES else PGS_EXPORT_CHANGES[b] for b in range(0xA0, 0x100)]
    moved_to = {f: b for b, f in PGS_EXPORT_CHANGES.items()}
    imports = [0x20] * 0x20 + [moved_to.get(f, f) for f in range(0xA0, 0x100)]
    return bytes(export), bytes(imports)


def swapped_case_tables():
    """E2 and PBX: no table of them is published; all that is known is that their letters
    lie at 0xE0..0xFF. The editor's layout with its two letter halves exchanged puts the
    lower-case letters there (upper case at 0xC0..0xDF), so every letter keeps its case
    both ways; the symbols keep their bytes and 0x80..0x9F imports as spaces."""
    def swap(b):
        return b ^ 0x20 if b >= 0xC0 else b
    export = [swap(b) for b in range(0xA0, 0x100)]
    imports = [0x20] * 0x20 + [swap(f) for f in range(0xA0, 0x100)]
    return bytes(export), bytes(imports)


def check_table(name, table, length):
    if len(table) != length or 0 in table:
        sys.exit(f'{name}: {len(table)} entries or a zero byte; a message cannot hold that')


def visible(ch):
    """A character as a comment shows it: ∅ for none, ␣ for a space."""
    return '∅' if ch is None else '␣' if ch == ' ' else ch


def c_string_literal(table, first, shown):
    """A table as C string literals of 16 escaped bytes, each line noting its editor
    characters (shown: a character or None per entry); the last line ends the statement."""
    lines = []
    for i in range(0, len(table), 16):
        part = table[i:i + 16]
        text = ''.join(f'\\x{b:02X}' for b in part)
        end = ';' if i + 16 >= len(table) else ''
        noted = ' '.join(visible(c) for c in shown[i:i + 16])
        lines.append(f'    "{text}"{end}  // 0x{first + i:02X}: {noted}')
    return lines


def letters_block(editor):
    lines = ['// begin generated letters: tools/codepages.py from recode ' + LETTERS_CHARSET,
             'const uint32_t kLetters[64] = {']
    for i in range(0xC0, 0x100, 8):
        row = ', '.join(f'0x{ord(editor[b]):04X}' if editor[b] else 'kNoCharacter'
                        for b in range(i, i + 8))
        shown = ' '.join(visible(editor[b]) for b in range(i, i + 8))
        lines.append(f'    {row},  // 0x{i:02X}: {shown}')
    lines += ['};', '// end generated letters']
    return '\n'.join(lines)


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path + '.tmp', 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(path + '.tmp', path)


def write_letters(path, editor):
    write_if_changed(path, letters_block(editor) + '\n')


def write_messages(path, editor, pages):
    """pages: code page -> (name, export table, import table); an empty table is none."""
    out = ['// Generated by tools/codepages.py from recode\'s character sets at build time. The data',
           '// messages of the main message table: the code-page tables, the default code page and the code',
           '// pages of the choice requester\'s buttons.',
           '#include "engine/codepage_messages.h"',
           '',
           'namespace {',
           '']
    entries = []
    for page in sorted(pages):
        name, export, imports = pages[page]
        for direction, table, first, number in (('Export to', export, 0xA0, 3001 + page),
                                                ('Import from', imports, 0x80, 3017 + page)):
            ident = f'k{direction.split()[0]}{page}'
            if not table:
                out.append(f'// {direction} {name}: no table, every byte keeps its value.')
                out.append(f'const char {ident}[] = "";')
            elif first == 0xA0:
                out.append(f'// {direction} {name}: the editor\'s bytes from 0xA0 on; noted, their characters.')
                out.append(f'const char {ident}[] =')
                out += c_string_literal(table, first, editor[0xA0:])
            else:
                out.append(f'// {direction} {name}: foreign bytes from 0x80 on; noted, what they become.')
                out.append(f'const char {ident}[] =')
                out += c_string_literal(table, first, [editor[b] for b in table])
            out.append('')
            entries.append((number, ident))
    out += ['}  // namespace',
            '',
            'const MessageData codepage_messages[] = {',
            '    // The buttons "Kameničtí|KOI8|KOI8 PgS|Latin2|PBX|E2|Win EE|Mac CE" of the code-page',
            '    // question: each button\'s code page plus 1.',
            '    {2159, "\\x01\\x02\\x08\\x03\\x07\\x06\\x04\\x05"},',
            '    // The catalog\'s own code page plus 1: KOI8, the editor\'s layout.',
            '    {3000, "\\x02"},']
    for number, ident in sorted(entries):
        out.append(f'    {{{number}, {ident}}},')
    out += ['    // Into the speller\'s code page: it uses the editor\'s layout.',
            '    {3040, ""},',
            '};',
            '',
            'const int codepage_message_count = sizeof codepage_messages / sizeof codepage_messages[0];',
            '']
    write_if_changed(path, '\n'.join(out))


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: codepages.py output-dir')
    out = sys.argv[1]
    # 1. The editor's code page, every letter checked both ways.
    editor = editor_characters()
    # 2. The foreign pages that recode knows, and their tables both ways.
    pages = {}
    for page, (name, charset) in RECODE_PAGES.items():
        foreign = foreign_characters(charset)
        export, imports = export_table(editor, foreign), import_table(editor, foreign)
        check_table(name, export, 96)
        check_table(name, imports, 128)
        pages[page] = (name, export, imports)
    # 3. KOI8 PgS, E2 and PBX from the editor's layout; KOI8 itself without tables.
    export, imports = pgs_tables()
    pages[7] = ('KOI8 PgS', export, imports)
    pages[1] = ('KOI8', b'', b'')
    export, imports = swapped_case_tables()
    pages[5] = ('E2', export, imports)
    pages[6] = ('PBX', export, imports)
    # 4. Write the letter table and the messages.
    write_letters(os.path.join(out, 'codepage_letters.inc'), editor)
    write_messages(os.path.join(out, 'codepage_messages.cpp'), editor, pages)


if __name__ == '__main__':
    main()
