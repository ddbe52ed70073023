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

uint8_t wrapped[WRAPPED_MAX];        // pattern codes
uint8_t gapValue[WRAPPED_MAX + 1];   // gap j lies between wrapped positions j and j + 1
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

// Offset just past a node's letter byte, sibling offset and values.
int SkipNodeHeader(int offset, int depth)
{
    const uint8_t *trie = HyphenationPatternTrie;
    int at = offset + 1 + (depth <= 2 ? 2 : 0);
    if (trie[offset] & TRIE_HAS_VALUES) at += 1 + trie[at];
    return at;
}

// The node after the one at offset in its list of siblings (or the list's closing byte).
int NextTrieNode(int offset, int depth)
{
    const uint8_t *trie = HyphenationPatternTrie;
    // 1. Near the root the node says where its next sibling is.
    if (depth <= 2) return trie[offset + 1] | (trie[offset + 2] << 8);
    // 2. Deeper, walk over the node's subtree: down into every child, up at each close.
    int at = SkipNodeHeader(offset, depth);
    int level = depth + 1;
    while (level > depth) {
        if (trie[at] == TRIE_CLOSE) {
            at++;
            level--;
        } else {
            at = SkipNodeHeader(at, level);
            level++;
        }
    }
    return at;
}

// The node of code in the list of siblings at offset, or -1. The lists are ascending,
// so any byte not below the code (the closing byte included) ends the search.
int FindTrieChild(int offset, uint8_t code, int depth)
{
    const uint8_t *trie = HyphenationPatternTrie;
    while ((trie[offset] & 0x7F) < code) offset = NextTrieNode(offset, depth);
    return (trie[offset] & 0x7F) == code ? offset : -1;
}

// Merges the values at offset (count, value bytes) into the gaps left of position p,
// each gap keeping the larger digit; returns the offset after the values.
int MergePatternValues(int offset, int p)
{
    const uint8_t *trie = HyphenationPatternTrie;
    int count = trie[offset];
    for (int i = 0; i < count; i++) {
        uint8_t v = trie[offset + 1 + i];
        int gap = p - 2 * i;
        uint8_t low = v & 0x0F, high = v >> 4;
        if (gap >= 0 && low > gapValue[gap]) gapValue[gap] = low;
        if (gap >= 1 && high > gapValue[gap - 1]) gapValue[gap - 1] = high;
    }
    return offset + 1 + count;
}

// Walks the trie from the pattern letter at wrapped position p leftwards.
void MatchPatternsAt(int p)
{
    int offset = 0;
    for (int depth = 1, at = p; at >= 0; depth++, at--) {
        // 1. The letter at this position among the current list.
        offset = FindTrieChild(offset, wrapped[at], depth);
        if (offset < 0) return;
        // 2. A pattern ends here: merge its digits; then go on with the node's children.
        int next = offset + 1 + (depth <= 2 ? 2 : 0);
        if (HyphenationPatternTrie[offset] & TRIE_HAS_VALUES) next = MergePatternValues(next, p);
        offset = next;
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
    std::memset(gapValue, 0, sizeof gapValue);
    // 2. Every position up to the end mark serves as the right end of a match.
    for (int p = from + 1; p < wrappedLength && p <= to + 10; p++) MatchPatternsAt(p);
}

}  // namespace

uint8_t PatternLetterCode(uint8_t byte) { return PatternCodes()[byte]; }

void hyphword1(uint8_t *table, const uint8_t *word, int from, int to)
{
    int length = int(std::strlen(reinterpret_cast<const char *>(word)));
    if (length > HYPH_MAX_WORD || from < 0) return;
    PatternHyphenate(word, length, from, to);
    // Entry k: the gap between letters k - 1 and k, which is gap k + 1 of the wrapped word.
    for (int k = from; k <= to && k <= length; k++)
        if (gapValue[k + 1] & 1) table[k] = 1;
}
