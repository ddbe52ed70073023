// Writes the hyphenation pattern trie of the editor from a file of Liang's patterns.
//
//     hyphtrie PATTERNS OUTPUT.cpp
//
// PATTERNS is a hyphenation pattern file as Debian's hyphen packages ship them: its
// first line names the character set (UTF-8 or one iconv knows, such as ISO8859-2),
// then one pattern a line, like "a1o2" or ".di3o". The patterns are turned into the
// pattern letter codes of spelling/hyphen.h and stored reversed, in the trie layout
// described there, as the constant tables of a C++ source file.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <iconv.h>

#include "spelling/hyphen.h"

namespace {

constexpr int MAX_PATTERN_LETTERS = 8;   // the marks ^ and $ count as letters
static_assert(MAX_PATTERN_LETTERS + 1 <= TRIE_DIGITS, "a digit record holds every gap of a pattern");

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string &message) { throw Failure{message}; }

struct Node {
    bool hasValues = false;
    std::vector<uint8_t> digits;   // gap digits, the gap after the rightmost letter first
    std::map<uint8_t, std::unique_ptr<Node>> children;   // the next letter to the left
};

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path + ": " + std::strerror(errno));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ToUtf8(const std::string &bytes, const std::string &charset)
{
    if (charset == "UTF-8" || charset == "utf-8") return bytes;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == iconv_t(-1)) Fail("unknown character set \"" + charset + "\"");
    std::string out(bytes.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    char *to = out.data();
    size_t outLeft = out.size();
    size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1)) Fail("the text is not valid " + charset);
    out.resize(out.size() - outLeft);
    return out;
}

std::u32string DecodeUtf8(const std::string &s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) Fail("malformed UTF-8");
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; k++) {
            auto cont = uint8_t(s[i + size_t(k)]);
            if ((cont & 0xC0) != 0x80) Fail("malformed UTF-8");
            code = (code << 6) | (cont & 0x3F);
        }
        out += code;
        i += size_t(extra) + 1;
    }
    return out;
}

uint8_t CodeOf(char32_t letter)
{
    for (int k = 1; k <= PATTERN_CODES; k++)
        if (k != PATTERN_END_MARK && k != PATTERN_START_MARK && kPatternLetters[k - 1] == letter) return uint8_t(k);
    return 0;
}

// Adds one pattern, such as ".di3o", to the trie.
void AddPattern(Node &root, const std::u32string &text)
{
    // 1. Letters in pattern codes, with the digit of each gap (0 where none is written).
    std::vector<uint8_t> letters;
    std::vector<uint8_t> digits(1, 0);
    for (size_t i = 0; i < text.size(); i++) {
        char32_t c = text[i];
        if (c >= U'0' && c <= U'9') {
            digits.back() = uint8_t(c - U'0');
            continue;
        }
        uint8_t code;
        if (c == U'.') {
            if (i == 0)
                code = PATTERN_START_MARK;
            else if (i + 1 == text.size())
                code = PATTERN_END_MARK;
            else
                Fail("a word mark '.' inside a pattern");
        } else if (!(code = CodeOf(c))) {
            Fail("a letter that has no pattern code");
        }
        letters.push_back(code);
        digits.push_back(0);
    }
    if (letters.empty()) Fail("a pattern without letters");
    if (letters.size() > size_t(MAX_PATTERN_LETTERS)) Fail("a pattern of more than 8 letters");
    // 2. Walk in from the last letter, making the nodes that are missing.
    Node *node = &root;
    for (size_t i = letters.size(); i-- > 0;) {
        std::unique_ptr<Node> &child = node->children[letters[i]];
        if (!child) child = std::make_unique<Node>();
        node = child.get();
    }
    // 3. The digits from the right; a pattern met twice keeps the larger digit of each gap.
    std::vector<uint8_t> fromRight(digits.rbegin(), digits.rend());
    while (!fromRight.empty() && fromRight.back() == 0) fromRight.pop_back();
    if (fromRight.empty()) return;   // all digits 0: nothing to merge
    if (node->digits.size() < fromRight.size()) node->digits.resize(fromRight.size(), 0);
    for (size_t j = 0; j < fromRight.size(); j++)
        if (fromRight[j] > node->digits[j]) node->digits[j] = fromRight[j];
    node->hasValues = true;
}

// The trie as the double array of spelling/hyphen.h, with the digit records beside it.
struct FlatTrie {
    std::vector<HyphTrieCell> cells;
    using Record = std::array<uint8_t, TRIE_DIGITS>;
    std::vector<Record> records{Record{}};   // 0: none
    std::map<Record, uint16_t> recordOf;
};

// The record of a node's digits, shared by every node with the same ones; 0 when the
// node ends no pattern.
uint16_t AddValues(const Node &node, FlatTrie &flat)
{
    if (!node.hasValues) return 0;
    // The digits end at the record's last byte, the gap after the rightmost letter.
    FlatTrie::Record record{};
    std::copy(node.digits.begin(), node.digits.end(), record.rbegin());
    if (flat.records.size() > 0xFFFF) Fail("the digit records outgrow their 16-bit numbers");
    auto [at, added] = flat.recordOf.try_emplace(record, uint16_t(flat.records.size()));
    if (added) flat.records.push_back(record);
    return at->second;
}

// Places the nodes breadth first: each node's children go to the first base at which
// every cell base + code is free, so lookups near the root stay close together.
FlatTrie Flatten(const Node &root)
{
    FlatTrie flat;
    constexpr HyphTrieCell empty{0, TRIE_NO_PARENT, 0};
    flat.cells.assign(1, HyphTrieCell{0, TRIE_NO_PARENT, AddValues(root, flat)});
    std::vector<std::pair<const Node *, size_t>> queue{{&root, 0}};
    size_t firstFree = 2;   // no child lands in cell 0 (the root) or 1 (below every base)
    for (size_t next = 0; next < queue.size(); next++) {
        const auto [node, cell] = queue[next];
        if (node->children.empty()) continue;
        // 1. The lowest base that fits all the children.
        const int lowest = node->children.begin()->first;
        size_t base = firstFree > size_t(lowest) ? firstFree - size_t(lowest) : 1;
        for (;; base++) {
            bool fits = true;
            for (const auto &[code, child] : node->children) {
                size_t t = base + code;
                if (t < flat.cells.size() && flat.cells[t].check != TRIE_NO_PARENT) {
                    fits = false;
                    break;
                }
            }
            if (fits) break;
        }
        // 2. The children into their cells, which every letter code past the base must reach.
        if (base + PATTERN_CODES >= TRIE_NO_PARENT) Fail("the trie outgrows its 16-bit cells");
        if (flat.cells.size() < base + PATTERN_CODES + 1) flat.cells.resize(base + PATTERN_CODES + 1, empty);
        flat.cells[cell].base = uint16_t(base);
        for (const auto &[code, child] : node->children) {
            size_t t = base + code;
            flat.cells[t] = HyphTrieCell{0, uint16_t(cell), AddValues(*child, flat)};
            queue.push_back({child.get(), t});
        }
        while (firstFree < flat.cells.size() && flat.cells[firstFree].check != TRIE_NO_PARENT) firstFree++;
    }
    // 3. Room for every code past the last base, leaves (base 0) included.
    if (flat.cells.size() < size_t(PATTERN_CODES) + 1) flat.cells.resize(PATTERN_CODES + 1, empty);
    return flat;
}

std::string Source(const FlatTrie &flat, int patterns, const std::string &from)
{
    std::ostringstream s;
    s << "// Generated by tools/hyphtrie from " << from << ": rebuild rather than edit.\n"
      << "#include \"spelling/hyphen.h\"\n\n"
      << "const int HyphenationPatternCount = " << patterns << ";\n"
      << "const int HyphenationPatternTrieSize = " << flat.cells.size() << ";\n"
      << "const HyphTrieCell HyphenationPatternTrie[] = {";
    for (size_t i = 0; i < flat.cells.size(); i++) {
        const HyphTrieCell &c = flat.cells[i];
        s << (i % 6 ? " " : "\n    ") << "{" << c.base << ", " << c.check << ", " << c.values << "},";
    }
    s << "\n};\n"
      << "const uint8_t HyphenationPatternValues[][TRIE_DIGITS] = {";
    for (const FlatTrie::Record &record : flat.records) {
        s << "\n    {";
        for (uint8_t digit : record) s << int(digit) << ",";
        s << "},";
    }
    s << "\n};\n";
    return s.str();
}

// Replaces the output only once the whole text is written.
void WriteAtomically(const std::string &path, const std::string &text)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        Fail("cannot rename " + temporary + ": " + std::strerror(errno));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: hyphtrie PATTERNS OUTPUT.cpp\n";
        return 2;
    }
    const std::string input = argv[1];
    int lineNumber = 0;
    try {
        // 1. The character set on the first line, then the text as UTF-8.
        std::string raw = ReadFile(input);
        size_t eol = raw.find('\n');
        std::string charset = raw.substr(0, eol);
        while (!charset.empty() && (charset.back() == '\r' || charset.back() == ' ')) charset.pop_back();
        std::istringstream lines(ToUtf8(eol == std::string::npos ? "" : raw.substr(eol + 1), charset));
        lineNumber = 1;
        // 2. Every pattern into the trie; comments and the minimum settings are skipped,
        //    since the editor keeps its own minimum.
        Node root;
        int patterns = 0;
        for (std::string line; std::getline(lines, line);) {
            lineNumber++;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
            size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '%') continue;
            line = line.substr(start);
            if (line.find("HYPHENMIN") != std::string::npos) continue;
            if (line == "NEXTLEVEL" || line == "NOHYPHEN" || line.find_first_of("/= \t") != std::string::npos)
                Fail("\"" + line + "\" is of a kind the trie cannot hold");
            AddPattern(root, DecodeUtf8(line));
            patterns++;
        }
        lineNumber = 0;
        if (!patterns) Fail("no patterns");
        // 3. The trie as a double array, and the source file around it.
        FlatTrie flat = Flatten(root);
        WriteAtomically(argv[2], Source(flat, patterns, input));
        std::cout << "hyphtrie: " << patterns << " patterns, " << flat.cells.size() << " cells, "
                  << flat.records.size() << " digit records\n";
        return 0;
    } catch (const Failure &f) {
        std::cerr << "hyphtrie: " << input;
        if (lineNumber) std::cerr << ":" << lineNumber;
        std::cerr << ": " << f.message << "\n";
        return 1;
    }
}
