// Hyphenation by the Czech rule list: prefixes, suffixes and consonant and vowel
// groups, tried in order at each position of the word; the first rule that matches
// sets or clears its breaks and the search goes on behind it.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "spelling/hyphen.h"

namespace {

// A rule: its alignment index a, the number n of symbols from the aligned symbol to the
// end, and its symbols with their marks ('.' a break before the next symbol, '|' none).
// Symbols: a letter, '^' or '$' matches that byte, '?' any byte, '0' a vowel, '1' a
// consonant, '2' a syllabic consonant.
const char *const kRuleTexts[] = {
    "15^bio.??", "15^bez.??", "16^be.ze.??", "16^me.zi.??", "16^mi.mo.??", "17^mís.to.??", "17^pro.ti.??",
    "17^spo.lu.??", "14^prů.1", "15^pře.0?", "15^při.0?", "15^ro.ze.1", "14^roz.?", "14^vy.??", "14^vý.??",
    "14^zá.??", "16^a.g.ro.??", "17^as.t.ro.??", "18^aus.tro.??", "18^bi.b.li.o.??", "17^do.b.ro.??",
    "16^e.kvi.??", "19^e.lek.t.ro.??", "17^hy.d.ro.??", "17^ia.t.ro.??", "17^in.fra.??", "17^in.tro.??",
    "18^kon.tra.??", "17^li.tho.??", "17^ma.k.ro.??", "17^me.t.ro.??", "17^mez.zo.??", "17^mi.k.ro.??",
    "19^mon.stre.??", "15^neo.??", "17^ni.t.ro.??", "17^os.t.ro.??", "17^ost.no.??", "16^pl.no.??",
    "16^pr.vo.??", "18^pro.sto.??", "17^sa.p.ro.??", "19^spek.t.ro.??", "16^vi.ce.??", "44^nej.neo.0",
    "45^nej.neo.11", "44^nej.neo.1", "43^nej.ne.0", "44^nej.ne.11", "43^nej.ne.1", "42^nej.10",
    "42^nej.12", "32^12.10", "33^12.ch0", "15?.nost$", "16?.nos.tí$", "16?.nos.ti$", "17?.nost.mi$",
    "15?.nout$", "2301.l0$", "330ch.l0$", "2311.l0$", "130.221", "150.12.ch0", "33012.ch0", "140.12.10",
    "32012.10", "2301.120", "2401.ch20", "2301.12$", "2401.ch2$", "2202.20", "130.ch0", "120.10",
    "130j.20", "130.120", "140.ch20", "130.12$", "140.ch2$", "130.s.k0", "2201.10", "320ch.10",
    "2301.ch0", "131.sk0", "141.št0$", "161.štěj.ší", "13c.tv0", "141.stv0", "140.stv0", "320st.n0",
    "320st.k0", "330st.ce$", "221č.n0", "320nt.n0", "11ou", "11au", "11eu", "11oi", "11ai", "11ei",
    "110.0",
};
constexpr int RULE_COUNT = int(sizeof kRuleTexts / sizeof kRuleTexts[0]);
static_assert(RULE_COUNT == 101);

const char *const kVowels = "aáäeéěiíoóöôuúůüyýĺŕ";
const char *const kConsonants = "bcčdďfghjklľmnňpqrřsštťvwxzž";
const char *const kSyllabic = "lĺľrřŕ";

struct Rule {
    int align;              // a: the aligned symbol, counted from 0
    int tail;               // n: symbols from the aligned one to the end
    std::string body;       // symbols and marks, in the editor's code page
    std::string symbols;    // the symbols alone
};

struct RuleSet {
    std::vector<Rule> rules;
    std::array<bool, 256> vowel{}, consonant{}, syllabic{};
};

std::array<bool, 256> ByteClass(const char *utf8)
{
    std::array<bool, 256> in{};
    for (unsigned char c : Utf8ToCodePage(utf8)) in[c] = true;
    return in;
}

// The rules and the letter classes in the editor's code page, converted once.
const RuleSet &Rules()
{
    static const RuleSet set = [] {
        RuleSet s;
        s.vowel = ByteClass(kVowels);
        s.consonant = ByteClass(kConsonants);
        s.syllabic = ByteClass(kSyllabic);
        for (const char *text : kRuleTexts) {
            Rule r;
            r.align = text[0] - '0';
            r.tail = text[1] - '0';
            r.body = Utf8ToCodePage(text + 2);
            for (char c : r.body)
                if (c != '.' && c != '|') r.symbols += c;
            s.rules.push_back(r);
        }
        return s;
    }();
    return set;
}

bool SymbolMatches(const RuleSet &set, uint8_t symbol, uint8_t c)
{
    switch (symbol) {
    case '?': return true;
    case '0': return set.vowel[c];
    case '1': return set.consonant[c];
    case '2': return set.syllabic[c];
    default: return symbol == c;
    }
}

// Whether the rule matches with its aligned symbol at wrapped position i.
bool RuleMatches(const RuleSet &set, const Rule &r, const uint8_t *wrapped, int wrappedLength, int i)
{
    int first = i - r.align;
    if (first < 0 || first + int(r.symbols.size()) > wrappedLength) return false;
    for (size_t j = 0; j < r.symbols.size(); j++)
        if (!SymbolMatches(set, uint8_t(r.symbols[j]), wrapped[first + j])) return false;
    return true;
}

}  // namespace

void RuleHyphenate(uint8_t *table, const uint8_t *word, int16_t from, int16_t to)
{
    const RuleSet &set = Rules();
    int length = int(std::strlen(reinterpret_cast<const char *>(word)));
    if (length > HYPH_MAX_WORD || from < 0) return;
    // 1. "^" + word + "$".
    uint8_t wrapped[HYPH_MAX_WORD + 2];
    wrapped[0] = '^';
    std::memcpy(wrapped + 1, word, size_t(length));
    wrapped[length + 1] = '$';
    int wrappedLength = length + 2;
    // 2. At each alignment position the first matching rule applies its marks from the
    //    aligned symbol on (the one mark just before it included), and the search goes on
    //    behind its last symbol.
    for (int i = from + 1; i <= to + 1;) {
        const Rule *hit = nullptr;
        for (const Rule &r : set.rules)
            if (RuleMatches(set, r, wrapped, wrappedLength, i)) {
                hit = &r;
                break;
            }
        if (!hit) {
            i++;
            continue;
        }
        int at = i - 1;   // the aligned symbol's position in the word
        for (size_t c = size_t(hit->align); c < hit->body.size(); c++) {
            char mark = hit->body[c];
            if (mark == '.' || mark == '|') {
                if (at >= 0 && at <= length) table[at] = mark == '.';
            } else {
                at++;
            }
        }
        i += hit->tail;
    }
}
