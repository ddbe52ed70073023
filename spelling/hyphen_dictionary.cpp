// Hyphenation through the dictionaries: the word is divided into prefixes, stem and
// ending by the spelling engine, and every stem that matches contributes the breaks
// stored with it and its ending; the rest of the stem is left to rules or patterns.
#include <cstring>

#include "spelling/hyphen.h"
#include "spelling/speller.h"

namespace {

// One-letter verbal prefixes (s, v, z) never stand alone before a break.
bool OneLetterPrefix(int verbal) { return verbal == 10 || verbal == 12 || verbal == 14; }

}  // namespace

void MarkMorphBreaks(const uint8_t *word, int division, uint8_t *table)
{
    int length = int(std::strlen(reinterpret_cast<const char *>(word)));
    if (length > HYPH_MAX_WORD || division < 0 || division >= SPELL_MAX_DIVISIONS) return;
    const uint8_t flags = odpojeno[division];
    const int verbal = flags & DIV_VERBAL;
    const bool prefixed = flags != 0;
    const bool oneLetter = OneLetterPrefix(verbal);
    // Positions past the word's end are not marked.
    uint8_t local[HYPH_TABLE_SIZE] = {};
    auto set = [&](int at) {
        if (at >= 0 && at <= length) local[at] = 1;
    };
    auto isSet = [&](int at) { return at >= 0 && at <= length && local[at]; };

    // 1. A clear table, the stem's prefixes not yet passed.
    int p = 0;
    // 2. "nej" before the stem, then "ne".
    if (flags & DIV_SUPERLATIVE) {
        set(3);
        p = 3;
    }
    if (flags & DIV_NEGATIVE) {
        set(p + 2);
        p += 2;
    }
    // 3. A verbal prefix ends at the stem start; o and u after ne or nej stay joined.
    if (verbal) {
        p = zackm[division];
        bool joined = (flags & (DIV_SUPERLATIVE | DIV_NEGATIVE)) && (verbal == 3 || verbal == 11);
        if (!oneLetter && !joined) set(p);
    }
    // 4. The ending's own breaks.
    for (int i = 0; i < 16; i++)
        if (konc_del & (1u << i)) set(p + delkmn + i);
    // 5. Rules or patterns stop short of the stem/ending boundary e.
    int e = p + delkmn;
    int last = isSet(e) ? e - 1 : !isSet(e + 1) ? e + 1 : e;
    if (last > length - 1) last = length - 1;
    // 6. Where they start: past the prefixes, or for a stem with breaks of its own only
    //    just before the boundary.
    int first;
    bool byRules = true;
    if (kmen_del == NO_BREAK_MASK) {
        first = prefixed && !oneLetter ? p + 2 : p + 1;
    } else {
        for (int i = prefixed ? 1 : 0; i < 16; i++)
            if (kmen_del & (1u << i)) set(p + 1 + i);
        if (cvzoru == 0 || cvzoru == 1) {
            byRules = false;
            first = 0;
        } else {
            first = e < 2 ? 0 : isSet(e - 2) ? e - 1 : e - 2;
            if (first <= p + 1 && prefixed && !oneLetter) first = p + 2;
        }
    }
    // 7. The stretch between by the method of the dictionary's language.
    if (byRules && first <= last) {
        if (language == 1)
            RuleHyphenate(local, word, int16_t(first), int16_t(last));
        else
            hyphword1(local, word, first, last);
    }
    // 8. Into the word's table.
    for (int k = 0; k <= length; k++) table[k] |= local[k];
}

int HyphByDictionary(const uint8_t *word, uint8_t *table)
{
    // 1. The divisions after the negative, superlative and verbal prefixes.
    ListSplits();
    // 2. The endings the word may have.
    LookEndings();
    // 3. Short stems of two and one letters where the rest is an ending.
    AddShortStemSplits();
    int divisions = numsplits < SPELL_MAX_DIVISIONS ? numsplits : SPELL_MAX_DIVISIONS;
    int section[SPELL_MAX_DIVISIONS] = {};
    int matched = 0;
    // 4. Every matching stem of the handy dictionary, division by division.
    for (int d = 0; d < divisions; d++) {
        for (int skip = 0; LookStem(d, 0, 0, skip); skip++) {
            MarkMorphBreaks(word, d, table);
            matched = 1;
        }
        section[d] = s_index;
    }
    // 5. Then those of the large dictionary's parallel sections.
    for (int d = 0; d < divisions; d++)
        for (int skip = 0; LookStem(d, 1, section[d], skip); skip++) {
            MarkMorphBreaks(word, d, table);
            matched = 1;
        }
    return matched;
}
