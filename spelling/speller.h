// speller.h: the spelling engine's dictionary lookup, as hyphenation by dictionary
// uses it. The engine keeps one word at a time in static state: its letter codes,
// its divisions into prefixes, stem and ending, the endings found for it and the
// values of the last stem match.
#pragma once
#include <cstdint>

constexpr int SPELL_MAX_WORD = 30;
constexpr int SPELL_MAX_DIVISIONS = 14;
constexpr int SPELL_MAX_ENDING = 15;
constexpr uint16_t NO_BREAK_MASK = 0xFFFF;   // a stem without a break mask
constexpr uint16_t NO_ENDING = 0xFFFF;       // tabkon: no ending of that length

// Prefix flags of a division (odpojeno).
enum : uint8_t { DIV_SUPERLATIVE = 0x80, DIV_NEGATIVE = 0x40, DIV_VERBAL = 0x0F };

extern int isspell;            // the engine is initialised
extern uint8_t language;       // from the large dictionary: 1 Czech, 2 Slovak; 0 before any
extern uint8_t HyphenInfo;     // 1 when the large dictionary carries hyphenation information

// The current word.
extern uint8_t slovo[SPELL_MAX_WORD + 2];   // letter codes, then two zero codes
extern int lens;
// Its divisions: stem start, length of the rest, prefix flags.
extern uint8_t zackm[SPELL_MAX_DIVISIONS], delkm[SPELL_MAX_DIVISIONS], odpojeno[SPELL_MAX_DIVISIONS];
extern int numsplits;
// Endings of the word by length 1..15: flags (NO_ENDING when absent) and break mask.
extern uint16_t tabkon[SPELL_MAX_ENDING + 1], tabkond[SPELL_MAX_ENDING + 1];
// The last stem match: stem length, stem break mask, ending break mask, paradigm class.
extern int delkmn;
extern uint16_t kmen_del, konc_del;
extern int cvzoru;
// The section of the handy dictionary's stem part that the last handy search used.
extern int s_index;

// The letter code 1..48 of a character, 0 for a byte that is no letter.
uint8_t LetterCode(uint8_t c);
// Builds the division list of the current word (slovo, lens).
void ListSplits();
// Looks the reversed word up in the handy dictionary's endings: fills tabkon, tabkond.
void LookEndings();
// Adds the short-stem copies of the divisions whose rest less two or one letters is a
// known ending.
void AddShortStemSplits();
// Searches one dictionary's stems for division d's key and stops at the match after
// `skip` earlier ones: 1 with delkmn, kmen_del, konc_del and cvzoru set, else 0.
// large 0: the handy dictionary, leaving its section in s_index; large 1: section
// `section` of the large dictionary.
int LookStem(int d, int large, int section, int skip);
