// hyphen.h: where words of the editor's text may be divided at a line end.
// A break table has one byte per character position: entry k non-zero means the
// text may be divided before character k (characters 0..k-1 stay on the line).
// Every table handed to HyphWord has at least 31 entries from the word's start.
// The engine keeps its buffers in statics: one word at a time, main task only.
#pragma once
#include <cstdint>

// Words outside these lengths get no breaks; rules and patterns need 4 letters.
constexpr int HYPH_MIN_WORD = 3;
constexpr int HYPH_MAX_WORD = 30;
constexpr int HYPH_TABLE_SIZE = HYPH_MAX_WORD + 1;
// The longest stretch HyphDocWord takes: the line breaker collects at most 65 letters.
constexpr int HYPH_MAX_STRETCH = 65;

// Hyphenates characters 0..last of a stretch of the line. text must be writable with
// room for one byte after the last character, which becomes 0; widths[k] is the width
// the line would have if it ended after character k. Returns the last allowed break
// that fits maxWidth (characters 0..k-1 stay on the line), or 0 for none; also 0 for a
// stretch of more than HYPH_MAX_STRETCH characters.
int32_t HyphDocWord(int32_t maxWidth, int32_t last, uint8_t *text, const int32_t *widths);

// Hyphenates one zero-terminated word after converting a copy of it into the
// speller's code page. mode 0: rules or patterns only; non-zero: dictionary first.
void QVEHyphWord(const uint8_t *word, uint8_t *table, int mode);
// Fills the break table of one word in the speller's code page (entries 0..30 are
// always cleared first).
void HyphWord(const uint8_t *word, uint8_t *table, int mode);

// Pattern hyphenation of word positions from..to: sets entry k when the pattern value
// of the gap before letter k is odd. Words longer than HYPH_MAX_WORD are left alone.
void hyphword1(uint8_t *table, const uint8_t *word, int from, int to);
// hyphword1 for a word of the given length.
void PatternBreaks(uint8_t *table, const uint8_t *word, int length, int from, int to);
// Rule-list hyphenation of word positions from..to: sets or clears entries as the
// matching rules say.
void RuleHyphenate(uint8_t *table, const uint8_t *word, int16_t from, int16_t to);
// Marks the breaks of dictionary division `division` of the current word from the
// values the last stem match left in the spelling engine.
void MarkMorphBreaks(const uint8_t *word, int division, uint8_t *table);
// The dictionary step of HyphWord: 1 when some division matched a stem (its breaks
// are then in table), else 0. The engine must hold the word's letter codes.
int HyphByDictionary(const uint8_t *word, uint8_t *table);

// Pattern letter codes 1..51, by frequency: code k is the letter kPatternLetters[k - 1].
// Both cases of a letter share its code; every other byte has code 0.
inline constexpr char32_t kPatternLetters[] = U"oeanitrsvkldmpucáhjzbyíčýžúšéť$^ľfgöďňäóxĺwŕqôüřěů?";
constexpr int PATTERN_CODES = 51;
constexpr uint8_t PATTERN_END_MARK = 31;     // $ after the word's last letter
constexpr uint8_t PATTERN_START_MARK = 32;   // ^ before the word's first letter
// The pattern code of a byte of the editor's code page.
uint8_t PatternLetterCode(uint8_t byte);

// The pattern trie, generated at build time (tools/hyphtrie.cpp). Patterns are stored
// reversed, walked from a pattern's last letter towards its first, as a double array:
// a node is a cell, the root is cell 0, and the child of node s for letter code c is
// cell t = s's base + c when t's check is s (a leaf's base is 0). Every cell a base and a
// code 0..PATTERN_CODES reach lies in the table, so a walk needs no bounds test; cells
// that are no node have the check TRIE_NO_PARENT. A node that ends a pattern names its
// record of digits in HyphenationPatternValues: the last byte for the gap after the
// node's rightmost letter, each byte before it one gap further left, 0 beyond the
// pattern (so a record merges whole). Record 0 is all 0: the node ends no pattern.
struct alignas(8) HyphTrieCell {   // 8 bytes: a cell's address is a shift of its number
    uint16_t base;     // the cell of letter code 0 below this node
    uint16_t check;    // the parent node's cell
    uint16_t values;   // the digit record
};
constexpr uint16_t TRIE_NO_PARENT = 0xFFFF;
constexpr int TRIE_DIGITS = 16;
extern const HyphTrieCell HyphenationPatternTrie[];
extern const int HyphenationPatternTrieSize;   // cells
extern const uint8_t HyphenationPatternValues[][TRIE_DIGITS];
extern const int HyphenationPatternCount;
