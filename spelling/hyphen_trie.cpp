// Hyphenation by Liang's patterns: the word, wrapped as "^^" + word + "$", is matched
// against the pattern trie with every position as the right end of a pattern; the
// largest digit found for a gap decides, and an odd one allows a break there.
#include <array>
#include <cstring>

#include "platform/codepage.h"
#include "spelling/hyphen.h"

namespace {

// The wrapped word: two start marks, at most 30 letters, the end mark.
constexpr int WRAPPED_MAX = HYPH_MAX_WORD + 3;

uint8_t wrapped[WRAPPED_MAX];   // pattern codes
// Gap j lies between wrapped positions j and j + 1 and is kept in gapSlots[j + TRIE_DIGITS]:
// a digit record ending at any gap from 0 on then lies inside the array.
uint8_t gapSlots[TRIE_DIGITS + WRAPPED_MAX + 1];
int wrappedLength;

// Byte to pattern code, built once from the letter list.
const std::array<uint8_t, 256> &PatternCodes()
{
    static const std::array<uint8_t, 256> codes = [] {
        std::array<uint8_t, 256> t{};
        for (int k = 1; k <= PATTERN_CODES; k++) {
            if (k == PATTERN_END_MARK || k == PATTERN_START_MARK) continue;   // marks, not bytes
            int byte = UnicodeToCodePage(kPatternLetters[k - 1]);
            if (byte < 0) continue;
            t[byte] = uint8_t(k);
            // The other case: ASCII 32 lower, the accented letters 0x20 apart.
            if (byte >= 'a' && byte <= 'z') t[byte - 32] = uint8_t(k);
            if (byte >= 0xC0) t[byte ^ 0x20] = uint8_t(k);
        }
        return t;
    }();
    return codes;
}

// The child of node for the pattern letter code, or -1. Code 0 (no letter) finds none:
// no node has a child of code 0, so the cell at the base belongs to another parent.
inline int FindTrieChild(int node, uint8_t code)
{
    const HyphTrieCell *trie = HyphenationPatternTrie;
    int child = trie[node].base + code;
    return trie[child].check == node ? child : -1;
}

// Merges the digit record into the gaps up to gap p, each gap keeping the larger digit;
// the record is merged whole, its zeros changing nothing.
inline void MergePatternValues(int values, int p)
{
    // All 16 bytes at once: one vector maximum where the machine has one.
    typedef uint8_t Digits __attribute__((vector_size(TRIE_DIGITS)));
    Digits digits, gaps;
    std::memcpy(&digits, HyphenationPatternValues[values], sizeof digits);
    std::memcpy(&gaps, gapSlots + p + 1, sizeof gaps);
    gaps = digits > gaps ? digits : gaps;
    std::memcpy(gapSlots + p + 1, &gaps, sizeof gaps);
}

// Walks the trie from the pattern letter at wrapped position p leftwards.
inline void MatchPatternsAt(int p)
{
    int node = 0;
    for (int at = p; at >= 0; at--) {
        // 1. The letter at this position among the node's children.
        node = FindTrieChild(node, wrapped[at]);
        if (node < 0) return;
        // 2. A pattern ends here: merge its digits; then go on with the node's children.
        if (int values = HyphenationPatternTrie[node].values) MergePatternValues(values, p);
    }
}

// Computes the gap values of the word for the right ends from + 1 onwards.
void PatternHyphenate(const uint8_t *word, int length, int from, int to)
{
    // 1. "^^" + word + "$" in pattern codes, and no digits yet.
    const std::array<uint8_t, 256> &codes = PatternCodes();
    wrapped[0] = wrapped[1] = PATTERN_START_MARK;
    for (int i = 0; i < length; i++) wrapped[i + 2] = codes[word[i]];
    wrapped[length + 2] = PATTERN_END_MARK;
    wrappedLength = length + 3;
    std::memset(gapSlots, 0, sizeof gapSlots);
    // 2. Every position up to the end mark serves as the right end of a match.
    for (int p = from + 1; p < wrappedLength && p <= to + 10; p++) MatchPatternsAt(p);
}

}  // namespace

uint8_t PatternLetterCode(uint8_t byte) { return PatternCodes()[byte]; }

void PatternBreaks(uint8_t *table, const uint8_t *word, int length, int from, int to)
{
    if (length > HYPH_MAX_WORD || from < 0) return;
    PatternHyphenate(word, length, from, to);
    // Entry k: the gap between letters k - 1 and k, which is gap k + 1 of the wrapped word.
    for (int k = from; k <= to && k <= length; k++)
        if (gapSlots[k + 1 + TRIE_DIGITS] & 1) table[k] = 1;
}

void hyphword1(uint8_t *table, const uint8_t *word, int from, int to)
{
    PatternBreaks(table, word, int(std::strlen(reinterpret_cast<const char *>(word))), from, to);
}
