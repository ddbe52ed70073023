// The hyphenation entry points: a stretch of a line from the line breaker, and single
// words by dictionary, by the Czech rules or by the pattern trie.
#include <cctype>
#include <cstring>

#include "spelling/hyphen.h"

#include "engine/messages.h"
#include "engine/prefs.h"
#include "spelling/glue.h"
#include "spelling/speller.h"

namespace {

// A word of the stretch: letters by the C library and the editor's accented letters.
bool IsWordByte(uint8_t c) { return std::isalpha(c) || c >= 192; }

// Into the speller's code page: the table of message 3040 covers the bytes from 0xA0;
// a table shorter than that range translates nothing (the built-in one is empty).
void ToSpellerCodePage(uint8_t *bytes, size_t length)
{
    constexpr int base = 0xA0;
    const char *table = GS(3040);
    if (strnlen(table, 256 - base) < size_t(256 - base)) return;
    for (size_t i = 0; i < length; i++)
        if (bytes[i] >= base) bytes[i] = uint8_t(table[bytes[i] - base]);
}

// HyphWord for a word whose length the caller has measured.
void HyphWordOfLength(const uint8_t *word, size_t length, uint8_t *table, int mode)
{
    // 1. No breaks yet.
    std::memset(table, 0, HYPH_TABLE_SIZE);
    // 2. The dictionaries need the engine.
    if (mode && !isspell) return;
    // 3. Words of 3 to 30 characters only.
    if (length < size_t(HYPH_MIN_WORD) || length > size_t(HYPH_MAX_WORD)) return;
    // 4. The engine's letter codes of the word.
    for (size_t i = 0; i < length; i++) slovo[i] = LetterCode(word[i]);
    slovo[length] = slovo[length + 1] = 0;
    lens = int(length);
    // 5. The dictionaries first when asked; what they divide stays so.
    if (mode && HyphByDictionary(word, table)) return;
    // 6. Otherwise the rules (Czech dictionaries) or the patterns, for 4 letters or more.
    if (length >= 4) {
        if (language == 1)
            RuleHyphenate(table, word, 1, int16_t(length - 1));
        else
            PatternBreaks(table, word, int(length), 1, int(length - 1));
    }
}

}  // namespace

void HyphWord(const uint8_t *word, uint8_t *table, int mode)
{
    HyphWordOfLength(word, std::strlen(reinterpret_cast<const char *>(word)), table, mode);
}

void QVEHyphWord(const uint8_t *word, uint8_t *table, int mode)
{
    size_t length = std::strlen(reinterpret_cast<const char *>(word));
    if (length > size_t(HYPH_MAX_WORD)) {   // gets no breaks; no copy is cut short
        std::memset(table, 0, HYPH_TABLE_SIZE);
        return;
    }
    uint8_t copy[HYPH_MAX_WORD + 1];
    std::memcpy(copy, word, length + 1);
    ToSpellerCodePage(copy, length);
    HyphWordOfLength(copy, length, table, mode);
}

int32_t HyphDocWord(int32_t maxWidth, int32_t last, uint8_t *text, const int32_t *widths)
{
    static uint8_t table[HYPH_MAX_STRETCH + HYPH_TABLE_SIZE];
    if (last < 0 || last >= HYPH_MAX_STRETCH) return 0;
    // 1. A clear table over the stretch and the 31 entries a word may clear beyond it.
    std::memset(table, 0, size_t(last) + 1 + HYPH_TABLE_SIZE);
    text[last + 1] = 0;
    // 2. Every word of the stretch, by dictionary when the engine can.
    int mode = Prefs.speller.hyphenByDictionary && SpellerInit && HyphenInfo == 1 ? 1 : 0;
    for (int32_t start = 0; start <= last;) {
        if (!IsWordByte(text[start])) {
            start++;
            continue;
        }
        int32_t end = start;
        while (end <= last && IsWordByte(text[end])) end++;
        uint8_t kept = text[end];
        text[end] = 0;
        QVEHyphWord(text + start, table + start, mode);
        text[end] = kept;
        start = end;
    }
    // 3. At least m characters stay on either side of a break.
    int32_t m = Prefs.speller.hyphenMinChars;
    for (int32_t k = 0; k < m && k <= last; k++) table[k] = 0;
    for (int32_t k = last; k >= last - m + 2 && k >= 0; k--) table[k] = 0;
    // 4. The last break that fits; right after a hyphen of the text's own always may.
    for (int32_t k = last; k >= 1; k--)
        if ((table[k] || text[k - 1] == '-') && widths[k - 1] <= maxWidth) return k;
    return 0;
}
