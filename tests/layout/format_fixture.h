// Documents formatted by the formatter, and what formatting decided written out
// as text, so that an edit's incremental reformatting compares with formatting
// the same text afresh.
#pragma once
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/styles.h"
#include "layout/format.h"
#include "layout/linebreak.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/units.h"
#include "tests/engine/engine_fixture.h"

inline FormatFlags Typing()
{
    FormatFlags f{};
    f.drawAsYouGo = 1;
    f.breakLines = 1;
    f.previousMayChange = 1;
    f.tidyRuns = 1;
    return f;
}

// Everything formatting decides, written out so two states compare as text.
inline std::string Layout(Document *doc)
{
    std::ostringstream o;
    std::vector<const LineNode *> lines;
    for (const LineNode *l = doc->firstLine; l; l = l->next) lines.push_back(l);
    std::vector<const Paragraph *> paras;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) paras.push_back(p);
    auto numberIn = [](const auto &list, const void *item) {
        for (size_t i = 0; i < list.size(); i++)
            if (list[i] == item) return long(i);
        return -1L;
    };
    auto lineNo = [&](const LineNode *l) { return numberIn(lines, l); };
    auto paraNo = [&](const Paragraph *p) { return numberIn(paras, p); };
    o << "text " << ChainText(doc).size() << "\n";
    for (const LineNode *l : lines)
        o << "line " << l->leftOffset << " " << l->height << " " << l->usableWidth << " " << l->baseline << " "
          << l->measuredWidth << " " << l->stretchSpaces << "\n";
    for (const Paragraph *p : paras)
        o << "para " << p->length << " lines " << p->lineCount << " " << lineNo(p->firstLine) << "-"
          << lineNo(p->lastLine) << " top " << p->top / 10 << "\n";
    for (const Page *pg = doc->firstPage; pg; pg = pg->next)
        o << "page " << pg->number << " lines " << lineNo(pg->firstLine) << "-" << lineNo(pg->lastLine) << " paras "
          << paraNo(pg->firstPara) << "-" << paraNo(pg->lastPara) << " y " << pg->firstLineY << "-" << pg->lastLineY
          << " forced " << pg->forcedBreak << "\n";
    o << "pages " << doc->pageCount << "\n";
    return o.str();
}

// The first line where two layouts differ, both versions; empty when equal.
inline std::string LayoutDifference(const std::string &got, const std::string &want)
{
    if (got == want) return "";
    std::istringstream a(got), b(want);
    std::string la, lb;
    int n = 0;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) n++;
    return "layout line " + std::to_string(n) + ": " + la + " | fresh: " + lb;
}

// The pages from the first to last, line by line: the line's shape, its paragraph's top
// on the paragraph's first line, and the page's own record.
inline std::string PagesUpTo(const Document *doc, uint32_t last)
{
    std::ostringstream o;
    long para = 0;
    const Paragraph *p = doc->firstPara;
    for (const Page *pg = doc->firstPage; pg && pg->number <= last; pg = pg->next) {
        o << "page " << pg->number << " y " << pg->firstLineY << "-" << pg->lastLineY << " forced "
          << pg->forcedBreak << "\n";
        for (const LineNode *l = pg->firstLine; l; l = l->next) {
            while (p && p->firstLine != l && p->next && p->next->firstLine == l) {
                p = p->next;
                para++;
            }
            if (p && p->firstLine == l) o << " para " << para << " top " << p->top << " lines " << p->lineCount << "\n";
            o << " line " << l->leftOffset << " " << l->height << " " << l->usableWidth << " " << l->baseline << "\n";
            if (l == pg->lastLine) break;
        }
    }
    return o.str();
}

// The lists agree with each other: every paragraph's nodes follow one another
// and number its line count, and every page names a first and a last line in
// text order and their paragraphs, the pages together covering every line once.
inline ::testing::AssertionResult LinesAndPagesHold(const Document *doc)
{
    std::vector<const LineNode *> lines;
    for (const LineNode *l = doc->firstLine; l; l = l->next) {
        if (l->prev != (lines.empty() ? nullptr : lines.back())) return ::testing::AssertionFailure() << "bad link";
        lines.push_back(l);
    }
    if (lines.empty() || lines.back() != doc->lastLine) return ::testing::AssertionFailure() << "no last line";
    auto at = [&](const LineNode *l) {
        for (size_t i = 0; i < lines.size(); i++)
            if (lines[i] == l) return long(i);
        return -1L;
    };
    long next = 0;
    std::vector<const Paragraph *> paraOf;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) {
        const long a = at(p->firstLine), b = at(p->lastLine);
        if (a != next || b < a || uint32_t(b - a + 1) != p->lineCount)
            return ::testing::AssertionFailure() << "paragraph at line " << next << " holds lines " << a << "-" << b
                                                 << " with a count of " << p->lineCount;
        paraOf.resize(size_t(b + 1), p);
        next = b + 1;
    }
    if (next != long(lines.size())) return ::testing::AssertionFailure() << "lines outside every paragraph";
    next = 0;
    uint32_t number = 0;
    for (const Page *pg = doc->firstPage; pg; pg = pg->next) {
        const long a = at(pg->firstLine), b = at(pg->lastLine);
        if (pg->number != ++number || a != next || b < a)
            return ::testing::AssertionFailure() << "page " << pg->number << " holds lines " << a << "-" << b
                                                 << ", expected from " << next;
        if (pg->firstPara != paraOf[size_t(a)] || pg->lastPara != paraOf[size_t(b)])
            return ::testing::AssertionFailure() << "page " << pg->number << " names other paragraphs than its lines'";
        next = b + 1;
    }
    if (next != long(lines.size()) || number != doc->pageCount)
        return ::testing::AssertionFailure() << "the pages end at line " << next << " of " << lines.size();
    return ::testing::AssertionSuccess();
}

struct Formatting : EngineTest {
    std::mt19937 rng{99};
    long failFrom = 0;         // the allocation from which an edit's allocations fail
    uint64_t countFrom = 0;    // the allocations made before the failing part began
    long Rand(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }

    void FormatAll() { ASSERT_EQ(FormatWholeText(doc), 1); }
    std::string Words(long n)
    {
        static const char *words[] = {"a", "slovo", "dlouhé", "text", "odstavec", "the", "formatting", "x", "i"};
        std::string s;
        for (long i = 0; i < n; i++) {
            s += words[Rand(0, 8)];
            s += Rand(0, 15) == 0 ? "\t" : " ";
        }
        return s;
    }
    // Types text at the cursor without reformatting.
    void Type(const std::string &t)
    {
        Location &c = doc->locs[LOC_CURSOR];
        ASSERT_EQ(InsertInBlock(doc, &c, reinterpret_cast<const uint8_t *>(t.data()), uint32_t(t.size()), 0,
                                DOC_LOCATIONS, nullptr, 0),
                  1);
    }
    // Types text at the cursor and reformats as typing does.
    void TypeAndReformat(const std::string &t)
    {
        Location from;
        ASSERT_EQ(GetFirstFormatLine(doc, &from, 0, 0), 1);
        ASSERT_EQ(InsertInBlock(doc, &doc->locs[LOC_CURSOR], reinterpret_cast<const uint8_t *>(t.data()),
                                uint32_t(t.size()), 0, DOC_LOCATIONS, &from, 1),
                  1);
        ASSERT_EQ(FormatLines(doc, &from, Typing()), 1);
    }
    // Paragraphs of mixed length, formatted whole.
    void Build(int paragraphs)
    {
        for (int i = 0; i < paragraphs; i++) {
            Type(Words(Rand(1, 80)));
            ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, Rand(0, 12) == 0, 0, 1), 1);
        }
        FormatAll();
    }
    // A complete location on byte pos of the whole text.
    Location At(long pos)
    {
        Location raw = LocationAt(doc, pos), l;
        EXPECT_EQ(BlockToLocation(doc, &l, raw.block, raw.offset, nullptr, nullptr), 1);
        return l;
    }
    long TextSize() const { return long(ChainText(doc).size()); }
    // The cursor on a random byte.
    void PlaceCursor() { doc->locs[LOC_CURSOR] = At(Rand(0, TextSize() - 1)); }
    // The block from byte from to byte to (the byte at its end keeps its style).
    void MarkBlock(long from, long to)
    {
        doc->locs[LOC_BLOCKSTART] = At(from);
        doc->locs[LOC_BLOCKEND] = At(to);
        doc->blockMarked = 1;
    }
    void CheckLineEnds()
    {
        for (Paragraph *p = doc->firstPara; p; p = p->next) {
            uint32_t ends = 0;
            Location l = LocationAt(doc, GlobalPos(doc, p->firstBlock, p->firstOffset));
            for (uint32_t i = 0; i < p->length; i++) {
                ends += ENDLINE(ByteAt(&l));
                IncrementPosMB(l.block, l.offset);
            }
            ASSERT_EQ(ends, p->lineCount) << "a paragraph holds one line end per line";
        }
    }
    // Whether the out-of-memory alert was shown since the calls were cleared.
    static bool Alerted()
    {
        for (const std::string &c : RecordedCalls())
            if (c.rfind("AlertMessage", 0) == 0) return true;
        return false;
    }
    // What the last edit's reformatting left equals formatting the text afresh.
    void ExpectAsAfresh(const std::string &what)
    {
        ASSERT_TRUE(LinesAndPagesHold(doc)) << what;
        const std::string incremental = Layout(doc);
        FormatAll();
        const std::string d = LayoutDifference(incremental, Layout(doc));
        ASSERT_EQ(d, "") << what;
        ASSERT_NO_FATAL_FAILURE(CheckLineEnds()) << what;
    }
};
