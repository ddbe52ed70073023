// Stand-in until the spelling engine exists: the engine never starts, a word gets no
// divisions and no stem matches, so hyphenation by dictionary finds no breaks. The
// calls that begin a lookup are recorded.
#include "spelling/speller.h"

#include "platform/standin.h"

int isspell;
uint8_t language;
uint8_t HyphenInfo;

uint8_t slovo[SPELL_MAX_WORD + 2];
int lens;
uint8_t zackm[SPELL_MAX_DIVISIONS], delkm[SPELL_MAX_DIVISIONS], odpojeno[SPELL_MAX_DIVISIONS];
int numsplits;
uint16_t tabkon[SPELL_MAX_ENDING + 1], tabkond[SPELL_MAX_ENDING + 1];
int delkmn;
uint16_t kmen_del, konc_del;
int cvzoru;
int s_index;

uint8_t LetterCode(uint8_t) { return 0; }

void ListSplits()
{
    RecordCall("ListSplits");
    numsplits = 0;
}

void LookEndings()
{
    RecordCall("LookEndings");
    for (uint16_t &flags : tabkon) flags = NO_ENDING;
}

void AddShortStemSplits() { RecordCall("AddShortStemSplits"); }

int LookStem(int, int, int, int) { return 0; }
