// Hyphenation speed on the Czech word list of hunspell-cs: every word of 4 to 30
// letters hyphenated one at a time, as the line breaker hands words over, by our
// pattern trie and, when the build found it, by libhyphen on the same patterns
// (closed under substrings, as libhyphen needs them). Each pass times the whole
// list; the best pass of each counts. Before timing, the breaks of both are
// compared on every word. Lines printed:
//   hyphen ours words_per_s=<n> words=<n>
//   hyphen libhyphen2 words_per_s=<n> words=<n>   (the file's hyphen minima)
//   hyphen libhyphen3 words_per_s=<n> words=<n>   (minima of 1, as compared)
//   hyphen agreement reference=<call> words=<n> breaks=<n> disagreements=<n>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <iconv.h>

#include "platform/codepage.h"
#include "spelling/hyphen.h"

#ifdef QVE_LIBHYPHEN_PATTERNS
#include <hyphen.h>
#endif

namespace {

struct WordList {
    std::vector<std::string> ours;        // the editor's code page, as written
    std::vector<std::string> reference;   // lower case in ISO-8859-2, the patterns' own set
};

// Lower case in the editor's code page: ASCII 32 below, accented letters 0x20 below.
char Lower(char c)
{
    auto b = uint8_t(c);
    return char(b >= 'A' && b <= 'Z' ? b + 32 : b >= 0xE0 ? b - 0x20 : b);
}

// The ISO-8859-2 byte of every lower-case letter of the code page, 0 for none.
std::array<char, 256> Iso88592Letters()
{
    std::array<char, 256> iso{};
    iconv_t cd = iconv_open("ISO-8859-2", "UTF-8");
    if (cd == iconv_t(-1)) return iso;
    for (int byte = 'a'; byte < 256; byte++) {
        const char letter[2] = {char(byte), 0};
        std::string utf8 = CodePageToUtf8(letter);
        char *in = utf8.data(), *to = &iso[size_t(byte)];
        size_t inLeft = utf8.size(), outLeft = 1;
        if (iconv(cd, &in, &inLeft, &to, &outLeft) == size_t(-1)) iso[size_t(byte)] = 0;
    }
    iconv_close(cd);
    return iso;
}

// The stems of the hunspell word list that are letters only and have 4 to 30 of them.
const WordList &Words()
{
    static const WordList list = [] {
        WordList w;
        const std::array<char, 256> isoLetters = Iso88592Letters();
        std::ifstream in(QVE_CZECH_WORDS);
        std::string line;
        std::getline(in, line);   // the word count
        while (std::getline(in, line)) {
            int unmapped = 0;
            std::string word = Utf8ToCodePage(line.substr(0, line.find('/')), &unmapped);
            if (unmapped || word.size() < 4 || word.size() > size_t(HYPH_MAX_WORD)) continue;
            if (!std::all_of(word.begin(), word.end(), [](char c) { return PatternLetterCode(uint8_t(c)) != 0; }))
                continue;
            std::string iso = word;
            for (char &c : iso) c = isoLetters[uint8_t(Lower(c))];
            if (iso.find('\0') != std::string::npos) continue;
            w.ours.push_back(word);
            w.reference.push_back(iso);
        }
        return w;
    }();
    return list;
}

// Times passes over the list with hyphenate(word) and reports the best.
template <class Hyphenate>
void TimePasses(benchmark::State &state, const char *name, const std::vector<std::string> &words, Hyphenate hyphenate)
{
    double best = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const std::string &w : words) hyphenate(w);
        auto t1 = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        best = std::max(best, double(words.size()) / seconds);
    }
    state.counters["words_per_s"] = best;
    std::printf("hyphen %s words_per_s=%.0f words=%zu\n", name, best, words.size());
}

void BM_Ours(benchmark::State &state)
{
    uint8_t table[HYPH_TABLE_SIZE];
    TimePasses(state, "ours", Words().ours, [&](const std::string &w) {
        QVEHyphWord(reinterpret_cast<const uint8_t *>(w.c_str()), table, 0);
        benchmark::DoNotOptimize(table);
    });
}

#ifdef QVE_LIBHYPHEN_PATTERNS

HyphenDict *Reference()
{
    static HyphenDict *dict = hnj_hyphen_load(QVE_LIBHYPHEN_PATTERNS);
    return dict;
}

// libhyphen's two calls that take both levels of its loaded patterns (its oldest call
// takes only the first, which holds none of these): with the file's hyphen minima, and
// with minima of 1, which leave every gap to the patterns. Both want somewhere to put
// replacements, which these patterns never make.
void ReferenceHyphens2(const std::string &word, char *hyphens)
{
    char **rep = nullptr;
    int *pos = nullptr, *cut = nullptr;
    hnj_hyphen_hyphenate2(Reference(), word.c_str(), int(word.size()), hyphens, nullptr, &rep, &pos, &cut);
}

void ReferenceHyphens3(const std::string &word, char *hyphens)
{
    char **rep = nullptr;
    int *pos = nullptr, *cut = nullptr;
    hnj_hyphen_hyphenate3(Reference(), word.c_str(), int(word.size()), hyphens, nullptr, &rep, &pos, &cut, 1, 1, 1, 1);
}

// Counts the words whose breaks differ from what reference(word, hyphens) gives;
// libhyphen's hyphens[i] odd is a break after letter i, our entry i + 1. Prints the
// first few differences and the number of breaks the reference found.
template <class Reference>
long Disagreements(const char *name, Reference reference)
{
    const WordList &w = Words();
    long differing = 0, breaks = 0;
    char hyphens[HYPH_MAX_WORD + 5];
    uint8_t table[HYPH_TABLE_SIZE];
    for (size_t i = 0; i < w.ours.size(); i++) {
        const std::string &word = w.ours[i];
        QVEHyphWord(reinterpret_cast<const uint8_t *>(word.c_str()), table, 0);
        reference(w.reference[i], hyphens);
        bool same = true;
        for (size_t k = 1; k < word.size(); k++) {
            bool theirs = (hyphens[k - 1] - '0') % 2 == 1;
            same &= (table[k] != 0) == theirs;
            breaks += theirs;
        }
        if (!same && ++differing <= 10) {
            std::string marked;
            for (size_t k = 0; k < word.size(); k++) marked += std::string(table[k] ? "-" : "") + word[k];
            std::printf("hyphen differs from %s: %s ours %s theirs %.*s\n", name, CodePageToUtf8(word.c_str()).c_str(),
                        CodePageToUtf8(marked.c_str()).c_str(), int(word.size()), hyphens);
        }
    }
    std::printf("hyphen agreement reference=%s words=%zu breaks=%ld disagreements=%ld\n", name, w.ours.size(), breaks,
                differing);
    return differing;
}

// Only the call with minima of 1 is compared: with the file's minima libhyphen leaves
// out the breaks after a word's first letter and before its last, which ours makes.
void BM_Agreement(benchmark::State &state)
{
    long differing = 0;
    for (auto _ : state) differing = Disagreements("libhyphen3", ReferenceHyphens3);
    state.counters["disagreements"] = double(differing);
}

void BM_Libhyphen2(benchmark::State &state)
{
    char hyphens[HYPH_MAX_WORD + 5];
    TimePasses(state, "libhyphen2", Words().reference, [&](const std::string &w) {
        ReferenceHyphens2(w, hyphens);
        benchmark::DoNotOptimize(hyphens);
    });
}

void BM_Libhyphen3(benchmark::State &state)
{
    char hyphens[HYPH_MAX_WORD + 5];
    TimePasses(state, "libhyphen3", Words().reference, [&](const std::string &w) {
        ReferenceHyphens3(w, hyphens);
        benchmark::DoNotOptimize(hyphens);
    });
}

#endif

}  // namespace

#ifdef QVE_LIBHYPHEN_PATTERNS
BENCHMARK(BM_Agreement)->Iterations(1);
#endif
BENCHMARK(BM_Ours)->UseManualTime()->Iterations(20);
#ifdef QVE_LIBHYPHEN_PATTERNS
BENCHMARK(BM_Libhyphen2)->UseManualTime()->Iterations(20);
BENCHMARK(BM_Libhyphen3)->UseManualTime()->Iterations(20);
#endif

BENCHMARK_MAIN();
