#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs.h"
#include "platform/codepage.h"
#include "platform/standin.h"
#include "spelling/glue.h"
#include "spelling/hyphen.h"
#include "spelling/speller.h"

namespace {

// Saves and restores the engine state and the preferences the tests change; starts
// each test with the trie chosen, no engine, the minimum of 2 and no calls recorded.
class Hyphenation : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs_ = Prefs.speller;
        language_ = language;
        hyphenInfo_ = HyphenInfo;
        isspell_ = isspell;
        spellerInit_ = SpellerInit;
        language = 0;
        HyphenInfo = 0;
        isspell = 0;
        SpellerInit = 0;
        Prefs.speller.hyphenByDictionary = 0;
        Prefs.speller.hyphenMinChars = 2;
        StartRecordingCalls();
    }
    void TearDown() override
    {
        Prefs.speller = prefs_;
        language = language_;
        HyphenInfo = hyphenInfo_;
        isspell = isspell_;
        SpellerInit = spellerInit_;
        StopRecordingCalls();
    }
    SpellerPrefs prefs_;
    uint8_t language_, hyphenInfo_;
    int isspell_, spellerInit_;
};

std::string ReadAll(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CodePage(const char *utf8) { return Utf8ToCodePage(utf8); }

const uint8_t *Bytes(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.c_str()); }

// The word in UTF-8 with '-' at every break the table allows.
std::string Marked(const std::string &word, const uint8_t *table)
{
    std::string out;
    for (size_t k = 0; k < word.size(); k++) {
        if (table[k]) out += '-';
        out += word[k];
    }
    return CodePageToUtf8(out.c_str());
}

std::string Hyphenated(const char *utf8, int mode = 0)
{
    std::string word = CodePage(utf8);
    uint8_t table[64];
    std::memset(table, 0xEE, sizeof table);   // HyphWord must clear what it owns
    HyphWord(Bytes(word), table, mode);
    EXPECT_EQ(table[HYPH_TABLE_SIZE - 1] | table[0], 0) << utf8;
    return Marked(word, table);
}

bool AnyCall(const std::string &name)
{
    const std::vector<std::string> &calls = RecordedCalls();
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

struct MarkCase {
    const char *word;
    const char *expected;
};

// Expected breaks by the patterns of hyphen-cs, worked out from the patterns that match:
// "počítač": .po3č4 breaks po-č and forbids č-í, í1t breaks í-t, a1 loses to a2č; "ahoj":
// .a2 forbids a-h, o1j loses to 2j.; upper case takes the same codes as lower case.
const MarkCase kPatternWords[] = {
    {"počítač", "po-čí-tač"},
    {"POČÍTAČ", "PO-ČÍ-TAČ"},
    {"ČESKO", "ČES-KO"},
    {"mateřština", "ma-teř-šti-na"},
    {"republika", "re-pub-li-ka"},
    {"nejkrásnější", "nej-krás-něj-ší"},
    {"prostřednictvím", "pro-střed-nic-tvím"},
    {"dobrodružství", "dob-ro-druž-ství"},
    {"Žluťoučký", "Žlu-ťouč-ký"},
    {"ŽLUŤOUČKÝ", "ŽLU-ŤOUČ-KÝ"},
    {"zmrzlina", "zmrz-li-na"},
    {"spadnout", "spad-nout"},
    {"ahoj", "ahoj"},
    {"kolo", "ko-lo"},
    // The limits: 3 letters only by dictionary, 30 letters at most.
    {"aby", "aby"},
    {"kolokolokolokolokolokolokoloko", "ko-lo-ko-lo-ko-lo-ko-lo-ko-lo-ko-lo-ko-lo-ko"},
    {"kolokolokolokolokolokolokolokol", "kolokolokolokolokolokolokolokol"},
    {"ko", "ko"},
};

TEST_F(Hyphenation, PatternsBreakCzechWords) {
    for (const MarkCase &c : kPatternWords) EXPECT_EQ(Hyphenated(c.word), c.expected) << c.word;
}

// Expected breaks by the rule list (worked through rule by rule): "kolo" by "120.10";
// "pouze": "11ou" takes the pair before "110.0" can divide it, then "120.10"; "česko" by
// "130.s.k0", which marks both sides of the s; "sestra" by "2301.120"; "vlna" by
// "32^12.10", which upper case cannot match (the classes hold lower-case letters only);
// "aorta" by "110.0" and "2201.10"; "bioplyn" by "110.0" and "130.120", since the
// prefix rules align on the first letter and the word's range starts at the second.
const MarkCase kRuleWords[] = {
    {"kolo", "ko-lo"},       {"pouze", "pou-ze"}, {"česko", "če-s-ko"}, {"ČESKO", "ČESKO"},
    {"sestra", "ses-tra"},   {"vlna", "vl-na"},   {"VLNA", "VLNA"},      {"aorta", "a-or-ta"},
    {"bioplyn", "bi-o-plyn"}, {"boa", "boa"},
};

TEST_F(Hyphenation, CzechRulesWithTheCzechDictionary) {
    language = 1;
    for (const MarkCase &c : kRuleWords) EXPECT_EQ(Hyphenated(c.word), c.expected) << c.word;
}

TEST_F(Hyphenation, PrefixRulesApplyToRangesFromTheFirstLetter) {
    std::string word = CodePage("bioplyn");
    uint8_t table[HYPH_TABLE_SIZE] = {};
    RuleHyphenate(table, Bytes(word), 0, int16_t(word.size() - 1));
    EXPECT_EQ(Marked(word, table), "bio-plyn");
}

// A stretch with widths of 10 a character; returns what HyphDocWord chose.
int32_t Stretch(const char *utf8, int32_t maxWidth)
{
    std::string text = CodePage(utf8);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back('#');   // the byte after the stretch, which becomes 0
    std::vector<int32_t> widths;
    for (size_t k = 0; k < text.size(); k++) widths.push_back(int32_t(10 * (k + 1)));
    int32_t k = HyphDocWord(maxWidth, int32_t(text.size() - 1), bytes.data(), widths.data());
    EXPECT_EQ(bytes[text.size()], 0) << utf8;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), text) << "words restored: " << utf8;
    return k;
}

TEST_F(Hyphenation, LineBreakerGetsTheLastBreakThatFits) {
    // "po-čí-tač": characters 0..k-1 stay on the line and must fit.
    EXPECT_EQ(Stretch("počítač", 1000), 4);
    EXPECT_EQ(Stretch("počítač", 40), 4);
    EXPECT_EQ(Stretch("počítač", 39), 2);
    EXPECT_EQ(Stretch("počítač", 19), 0);
    // Two words: the break may fall in either; "ahoj" has none of its own.
    EXPECT_EQ(Stretch("ahoj kolo", 1000), 7);
    EXPECT_EQ(Stretch("ahoj", 1000), 0);
}

TEST_F(Hyphenation, HyphenOfTheTextBreaksEvenInsideTheMinimum) {
    EXPECT_EQ(Stretch("ahoj-ahoj", 1000), 5);
    EXPECT_EQ(Stretch("ahoj-ahoj", 49), 0);
    Prefs.speller.hyphenMinChars = 3;
    EXPECT_EQ(Stretch("x-ahoj", 1000), 2);
    EXPECT_EQ(Stretch("ahoj-x", 1000), 5);
}

TEST_F(Hyphenation, MinimumCharactersOnEitherSide) {
    // "a-or-ta" by the rules: breaks before characters 1 and 3 of 5.
    language = 1;
    struct ZoneCase { uint16_t minimum; int32_t maxWidth; int32_t expected; };
    const ZoneCase cases[] = {
        {0, 1000, 3}, {0, 20, 1}, {1, 1000, 3}, {1, 20, 1}, {2, 1000, 3}, {2, 20, 0}, {3, 1000, 0},
    };
    for (const ZoneCase &c : cases) {
        Prefs.speller.hyphenMinChars = c.minimum;
        EXPECT_EQ(Stretch("aorta", c.maxWidth), c.expected) << "minimum " << c.minimum << " width " << c.maxWidth;
    }
    // With 2, a 4-letter word divides only in the middle; with 3 not at all.
    Prefs.speller.hyphenMinChars = 2;
    EXPECT_EQ(Stretch("kolo", 1000), 2);
    Prefs.speller.hyphenMinChars = 3;
    EXPECT_EQ(Stretch("kolo", 1000), 0);
}

TEST_F(Hyphenation, StretchLongerThanTheLineBreakerCollectsIsRefused) {
    std::string text(HYPH_MAX_STRETCH + 1, 'a');
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    std::vector<int32_t> widths(text.size(), 0);
    EXPECT_EQ(HyphDocWord(1000, int32_t(text.size() - 1), bytes.data(), widths.data()), 0);
}

TEST_F(Hyphenation, DictionaryAskedOnlyWhenTheEngineCarriesBreaks) {
    Prefs.speller.hyphenByDictionary = 1;
    SpellerInit = 1;
    isspell = 1;
    // Without hyphenation information the word goes to the patterns straight away.
    EXPECT_EQ(Stretch("počítač", 1000), 4);
    EXPECT_FALSE(AnyCall("ListSplits"));
    // With it the dictionaries are asked first; they find nothing, so the patterns decide.
    HyphenInfo = 1;
    EXPECT_EQ(Stretch("počítač", 1000), 4);
    EXPECT_TRUE(AnyCall("ListSplits"));
}

TEST_F(Hyphenation, DictionaryReportsNoBreaksForNow) {
    isspell = 1;
    std::string word = CodePage("počítač");
    uint8_t table[HYPH_TABLE_SIZE] = {};
    EXPECT_EQ(HyphByDictionary(Bytes(word), table), 0);
    EXPECT_EQ(std::count(table, table + HYPH_TABLE_SIZE, 0), HYPH_TABLE_SIZE);
    EXPECT_TRUE(AnyCall("ListSplits"));
    // Dictionary mode without an initialised engine gives no breaks at all.
    isspell = 0;
    EXPECT_EQ(Hyphenated("počítač", 1), "počítač");
}

// One division of the current word as the engine would leave it after a stem match.
struct Division {
    uint8_t flags, stemStart;
    int stemLength;
    uint16_t stemMask, endingMask;
    int wordClass;
};

std::string MorphBreaks(const char *utf8, const Division &d)
{
    std::string word = CodePage(utf8);
    odpojeno[0] = d.flags;
    zackm[0] = d.stemStart;
    delkmn = d.stemLength;
    kmen_del = d.stemMask;
    konc_del = d.endingMask;
    cvzoru = d.wordClass;
    uint8_t table[HYPH_TABLE_SIZE] = {};
    MarkMorphBreaks(Bytes(word), 0, table);
    return Marked(word, table);
}

TEST_F(Hyphenation, DictionaryDivisionsMarkPrefixesEndingsAndStems) {
    language = 1;
    // nej + krásn + ější with the ending's break ěj-ší: the prefix break, the ending's, and
    // the rules between (first p + 2 = 5, last e + 1 = 9) add krás-n by "2201.10".
    EXPECT_EQ(MorphBreaks("nejkrásnější", {DIV_SUPERLATIVE, 3, 5, NO_BREAK_MASK, 0x0004, 5}), "nej-krás-něj-ší");
    // ne + o + bratn + ý: "o" after "ne" stays joined; the rules over 5..8 add brat-ný.
    EXPECT_EQ(MorphBreaks("neobratný", {uint8_t(DIV_NEGATIVE | 3), 3, 5, NO_BREAK_MASK, 0, 5}), "ne-obrat-ný");
    // od + stav + ec with the stem's mask: bit 0 is not used after a prefix, bit 2 is
    // sta-v; class 1 leaves the rest to the mask alone.
    EXPECT_EQ(MorphBreaks("odstavec", {4, 2, 4, 0x0005, 0, 1}), "od-sta-vec");
    // s + padn + out: a one-letter prefix is no break of its own.
    EXPECT_EQ(MorphBreaks("spadnout", {10, 1, 4, 0x0000, 0, 1}), "spadnout");
}

// The trie generator, run on small pattern files in a private directory.
class TrieGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/hyphtrie-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the pattern file and runs the generator; returns its exit status, with
    // what it wrote to stderr in errors_.
    int Generate(const std::string &patterns)
    {
        std::ofstream(dir_ + "/patterns.dic", std::ios::binary) << patterns;
        std::string in = dir_ + "/patterns.dic", out = Output(), err = dir_ + "/errors";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char *argv[] = {const_cast<char *>(QVE_HYPHTRIE), in.data(), out.data(), nullptr};
        pid_t pid;
        int status = -1;
        if (posix_spawn(&pid, QVE_HYPHTRIE, &actions, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        errors_ = ReadAll(err.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return dir_ + "/trie.cpp"; }
    // The numbers of the generated table that follows name, in order.
    std::vector<int> TableNumbers(const char *name) const
    {
        std::string text = ReadAll(Output().c_str());
        std::vector<int> numbers;
        size_t at = text.find('{', text.find(name));
        for (size_t end = text.find("};", at); at < end; at++)
            if (std::isdigit(uint8_t(text[at]))) {
                char *past;
                numbers.push_back(int(std::strtol(text.c_str() + at, &past, 10)));
                at = size_t(past - text.c_str());
            }
        return numbers;
    }
    // Reads the generated cells and digit records.
    void ReadTrie()
    {
        cells_ = TableNumbers("HyphenationPatternTrie[]");
        records_ = TableNumbers("HyphenationPatternValues[]");
    }
    // The cell of the node reached from the root by the codes, or -1; what the checks say,
    // walked here from the numbers the generator wrote.
    int Walk(std::initializer_list<int> codes) const
    {
        int node = 0;
        for (int code : codes) {
            size_t child = size_t(cells_[3 * size_t(node)] + code);
            if (3 * child + 1 >= cells_.size() || cells_[3 * child + 1] != node) return -1;
            node = int(child);
        }
        return node;
    }
    // The node's digit record, the gap after its rightmost letter last.
    std::vector<int> Record(int node) const
    {
        auto first = records_.begin() + cells_[3 * size_t(node) + 2] * TRIE_DIGITS;
        return std::vector<int>(first, first + TRIE_DIGITS);
    }
    // A record with these digits at its end.
    static std::vector<int> Digits(std::initializer_list<int> last)
    {
        std::vector<int> r(TRIE_DIGITS - last.size(), 0);
        r.insert(r.end(), last);
        return r;
    }
    std::string dir_, errors_;
    std::vector<int> cells_, records_;
};

TEST_F(TrieGenerator, LaysOutNodesChecksAndDigits) {
    // Reversed: b3 is node b below the root; a1b is a below b; .c2 is ^ below c.
    // Codes: a 3, c 16, b 21, ^ 32.
    ASSERT_EQ(Generate("UTF-8\na1b\n.c2\nb3\n"), 0) << errors_;
    ReadTrie();
    ASSERT_EQ(cells_.size() % 3, 0u);
    ASSERT_EQ(records_.size() % TRIE_DIGITS, 0u);
    EXPECT_EQ(Record(0), Digits({})) << "record 0 holds no digits";
    struct NodeCase { std::initializer_list<int> path; std::vector<int> digits; };
    const NodeCase nodes[] = {
        {{21}, Digits({3})},           // b3: 3 after b
        {{21, 3}, Digits({1, 0})},     // a1b: 1 between a and b, 0 after b
        {{16}, Digits({})},            // c ends no pattern
        {{16, 32}, Digits({2})},       // .c2: 2 after c
    };
    for (const NodeCase &c : nodes) {
        int node = Walk(c.path);
        ASSERT_GE(node, 0) << "path of " << c.path.size() << " starting " << *c.path.begin();
        EXPECT_EQ(Record(node), c.digits) << "path of " << c.path.size() << " starting " << *c.path.begin();
    }
    // Letters that no pattern has there, and the code of a byte without a letter.
    for (std::initializer_list<int> path : {std::initializer_list<int>{3}, {21, 16}, {16, 3}, {21, 3, 3}, {0}})
        EXPECT_EQ(Walk(path), -1) << "path starting " << *path.begin();
    // Every cell that a base and a code reach lies in the table, leaves included.
    for (size_t cell = 0; cell < cells_.size(); cell += 3)
        EXPECT_LT(3 * size_t(cells_[cell] + PATTERN_CODES) + 2, cells_.size()) << "cell " << cell / 3;
    // The character set on the first line is honoured: "ž1" in ISO-8859-2 is the byte 0xBE.
    ASSERT_EQ(Generate("ISO8859-2\n\xBE" "1\n"), 0) << errors_;
    ReadTrie();
    ASSERT_GE(Walk({26}), 0);
    EXPECT_EQ(Record(Walk({26})), Digits({1}));
}

TEST_F(TrieGenerator, RefusesWhatTheTrieCannotHold) {
    struct BadCase { const char *patterns, *message; };
    const BadCase cases[] = {
        {"UTF-8\nab1c\na.b\n", ":3: a word mark '.' inside a pattern"},
        {"UTF-8\n\xC5\x82" "1a\n", ":2: a letter that has no pattern code"},
        {"UTF-8\na1b\nNEXTLEVEL\n", ":3: \"NEXTLEVEL\" is of a kind the trie cannot hold"},
        {"UTF-8\na1b2c3d4e5f6g7h8i\n", ":2: a pattern of more than 8 letters"},
        {"NO-SUCH-CHARSET\na1b\n", "unknown character set"},
        {"UTF-8\n% only a comment\n", "no patterns"},
    };
    for (const BadCase &c : cases) {
        EXPECT_EQ(Generate(c.patterns), 1) << c.patterns;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
        EXPECT_FALSE(std::filesystem::exists(Output())) << c.patterns;
    }
}

// The trie against a plain Liang matcher over the hunspell-cs word list.

std::string Iso88592ToUtf8(const std::string &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "ISO-8859-2");
    if (cd == iconv_t(-1)) return {};
    std::string out(bytes.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size(), outLeft = out.size();
    char *to = out.data();
    size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1)) return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Both cases of a letter as one: the accented upper case lies 0x20 above the lower.
uint8_t Fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c >= 0xE0 ? uint8_t(c - 0x20) : c; }

// Up to 8 letters packed into a number, the first in the lowest byte.
uint64_t Key(const char *letters, size_t n)
{
    uint64_t key = 0;
    for (size_t i = n; i-- > 0;) key = key << 8 | uint8_t(letters[i]);
    return key;
}

struct LiangPatterns {
    std::unordered_map<uint64_t, std::vector<int>> digits;   // letters ('.' the marks) to gap digits
    size_t longest = 0;
};

LiangPatterns ReadPatterns(const char *path)
{
    LiangPatterns p;
    std::string raw = ReadAll(path);
    size_t eol = raw.find('\n');
    if (eol == std::string::npos) return p;
    std::string charset = raw.substr(0, eol);
    std::string text = charset.rfind("UTF-8", 0) == 0 ? raw.substr(eol + 1) : Iso88592ToUtf8(raw.substr(eol + 1));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '%' || line.find("HYPHENMIN") != std::string::npos) continue;
        std::string bytes = Utf8ToCodePage(line);
        std::string letters;
        std::vector<int> d(1, 0);
        for (char c : bytes) {
            if (c >= '0' && c <= '9') {
                d.back() = c - '0';
            } else {
                letters += char(Fold(uint8_t(c)));
                d.push_back(0);
            }
        }
        if (letters.size() > 8) return {};   // more than the key holds: the test fails on the count
        p.digits[Key(letters.data(), letters.size())] = d;
        p.longest = std::max(p.longest, letters.size());
    }
    return p;
}

// Breaks of positions 1..len-1 by the textbook method: every substring of ".word."
// looked up, the largest digit of each gap kept, odd digits break.
std::vector<uint8_t> LiangBreaks(const LiangPatterns &p, const std::string &word)
{
    std::string dotted = ".";
    for (char c : word) dotted += c == '.' ? ' ' : char(Fold(uint8_t(c)));   // a full stop of the word is no mark
    dotted += '.';
    std::vector<int> gap(dotted.size() + 1, 0);
    for (size_t i = 0; i < dotted.size(); i++)
        for (size_t n = 1; n <= p.longest && i + n <= dotted.size(); n++) {
            auto hit = p.digits.find(Key(dotted.data() + i, n));
            if (hit == p.digits.end()) continue;
            for (size_t j = 0; j < hit->second.size(); j++) gap[i + j] = std::max(gap[i + j], hit->second[j]);
        }
    std::vector<uint8_t> breaks(word.size() + 1, 0);
    for (size_t k = 1; k < word.size(); k++) breaks[k] = gap[k + 1] % 2;   // gap before letter k
    return breaks;
}

TEST(HyphenationTrie, LookupsStayInTheTableAndCodeZeroFindsNothing) {
    // A walk adds any code, 0 for a byte without a letter included, to any node's base;
    // the cell of code 0 must never pass for a child.
    for (int cell = 0; cell < HyphenationPatternTrieSize; cell++) {
        const HyphTrieCell &c = HyphenationPatternTrie[cell];
        ASSERT_LT(c.base + PATTERN_CODES, HyphenationPatternTrieSize) << "cell " << cell;
        EXPECT_NE(HyphenationPatternTrie[c.base].check, cell) << "cell " << cell;
    }
}

TEST(HyphenationTrie, MatchesThePatternsOverTheCzechWordList) {
    LiangPatterns patterns = ReadPatterns(QVE_HYPHEN_PATTERNS);
    ASSERT_EQ(int(patterns.digits.size()), HyphenationPatternCount) << QVE_HYPHEN_PATTERNS;
    std::istringstream lines(ReadAll(QVE_CZECH_WORDS));
    std::string line;
    std::getline(lines, line);   // the word count
    int compared = 0, differing = 0;
    while (std::getline(lines, line)) {
        int unmapped = 0;
        std::string word = Utf8ToCodePage(line.substr(0, line.find('/')), &unmapped);
        if (unmapped || word.size() < 2 || word.size() > size_t(HYPH_MAX_WORD)) continue;
        uint8_t table[HYPH_TABLE_SIZE] = {};
        hyphword1(table, Bytes(word), 1, int(word.size() - 1));
        std::vector<uint8_t> expected = LiangBreaks(patterns, word);
        compared++;
        if (!std::equal(expected.begin(), expected.end() - 1, table)) {
            if (++differing <= 10)
                ADD_FAILURE() << CodePageToUtf8(word.c_str()) << ": trie " << Marked(word, table) << ", patterns "
                              << Marked(word, expected.data());
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(compared, 200000);
}

}  // namespace
