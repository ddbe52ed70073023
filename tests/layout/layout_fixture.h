// A document laid out by hand as the formatter leaves one: paragraphs with their
// soft line breaks, one line node per line, pages with their first and last
// lines, and the y values of every line. Navigation and measuring are tested on
// it without the formatter; the expected location of every byte is kept.
//
// Text notation: '\n' ends a paragraph, '\f' ends one with a page break, '|' is
// a soft line break (10), '^' a soft break at a hyphenation point (13). The
// document's own final paragraph end closes the last paragraph.
#pragma once
#include <string>
#include <vector>

#include "engine/structures.h"
#include "engine/textstore.h"
#include "layout/fonts.h"
#include "layout/linemeasure.h"
#include "tests/engine/engine_fixture.h"

struct LayoutShape {
    MUNIT lineHeight = 3000;
    uint32_t linesPerPage = 1000;   // a new page after this many lines
    MUNIT usableWidth = 0;          // 0: the width between the margins
};

struct LayoutTest : EngineTest {
    std::vector<Location> expect;   // the complete location of every byte (run left to RunAt)
    std::vector<LineNode *> lines;

    void SetUp() override
    {
        EngineTest::SetUp();
        // Predictable widths: every byte 80 format units (10 pixels at 100 %).
        SetWidths(doc->firstFont, 80);
        doc->indexSettings.shiftOnly = 1;
    }

    static void SetWidths(TFont *font, int16_t all)
    {
        for (int c = 1; c < 256; c++) font->formatWidths[c] = font->screenWidths[c] = all;
        font->formatWidths[0] = font->screenWidths[0] = 0;
    }

    // The expected location of byte pos of the whole text.
    Location Expect(long pos) const
    {
        Location l = expect.at(size_t(pos));
        l.run = RunAt(l.para, l.index);
        return l;
    }

    // Builds the document from the notation with the lines laid out by the
    // formatter's vertical rules.
    void Build(const std::string &notation, const LayoutShape &shape = {})
    {
        // 1. The bytes go in front of the final paragraph end.
        std::string bytes;
        std::vector<bool> paraEnd;
        for (char ch : notation) {
            switch (ch) {
            case '\n': bytes += char(CH_LINEEND); paraEnd.push_back(true); break;
            case '\f': bytes += char(CH_PAGEEND); paraEnd.push_back(true); break;
            case '|': bytes += char(CH_LINEEND); paraEnd.push_back(false); break;
            case '^': bytes += char(CH_HYPHENBREAK); paraEnd.push_back(false); break;
            default: bytes += ch; paraEnd.push_back(false);
            }
        }
        bytes += char(CH_LINEEND);
        paraEnd.push_back(true);
        Location at = doc->locs[LOC_CURSOR];
        ASSERT_EQ(InsertInBlock(doc, &at, reinterpret_cast<const uint8_t *>(bytes.data()),
                                uint32_t(bytes.size() - 1), 0, DOC_LOCATIONS, nullptr, 0),
                  1);
        ASSERT_EQ(ChainText(doc), bytes);

        // 2. Paragraphs end at their end bytes; every line end closes a line node.
        const MUNIT usable =
            shape.usableWidth ? shape.usableWidth : doc->pageSize.width - doc->layout.left - doc->layout.right;
        Paragraph *p = doc->firstPara;
        LineNode *line = doc->firstLine;
        auto shapeLine = [&](LineNode *n) {
            n->leftOffset = 0;
            n->usableWidth = usable;
            n->height = shape.lineHeight;
            n->baseline = shape.lineHeight * 3 / 4;
            n->measuredWidth = -1;
            n->stretchSpaces = 0;
        };
        shapeLine(line);
        lines = {line};
        p->firstLine = line;
        p->lineCount = 0;
        MemoryBlock *b = doc->firstBlock;
        uint32_t o = 0, start = 0;
        for (size_t i = 0; i < bytes.size(); i++) {
            const uint8_t c = uint8_t(bytes[i]);
            if (ENDLINE(c)) {
                p->lineCount++;
                p->lastLine = line;
            }
            if (paraEnd[i]) {
                p->lastBlock = b;
                p->lastOffset = o;
                p->length = uint32_t(i) - start + 1;
                start = uint32_t(i) + 1;
            }
            if (i + 1 == bytes.size()) break;
            if (ENDLINE(c)) {
                ASSERT_EQ(AddNewLineNode(doc, line), 1);
                line = line->next;
                shapeLine(line);
                lines.push_back(line);
            }
            if (paraEnd[i]) {
                p = AddNewParagraph(doc, p, p->style, 1, nullptr);
                ASSERT_NE(p, nullptr);
                p->firstLine = line;
                p->lineCount = 0;
            }
            ASSERT_NE(IncrementPosMB(b, o), nullptr);
        }
        LayOut(shape);
    }

    // Pages and y values by the formatter's rules: a paragraph's first line lies
    // its space above below the paragraph's top, a following line the extra
    // leading below the line before; a line that starts a page lies at the top
    // margin plus its space above.
    void LayOut(const LayoutShape &shape)
    {
        const MUNIT pitch = doc->pageSize.height, topMargin = doc->layout.top;
        Page *page = doc->firstPage;
        *page = Page{};
        page->number = 1;
        doc->pageCount = 1;
        uint32_t onPage = 0;
        bool breakPending = false;
        int64_t prevTop = 0;         // continuous y of the previous line's top
        MUNIT prevHeight = 0, prevBelow = 0;
        std::vector<int32_t> lineY, paraY;
        std::vector<Page *> linePage;
        for (Paragraph *p = doc->firstPara; p; p = p->next) {
            int j = 0;
            for (LineNode *l = p->firstLine;; l = l->next, j++) {
                const bool first = l == p->firstLine;
                const bool newPage = (onPage == shape.linesPerPage || (first && breakPending)) && l != doc->firstLine;
                if (newPage) {
                    auto *next = static_cast<Page *>(InitStructure(KIND_PAGE, nullptr));
                    ASSERT_NE(next, nullptr);
                    next->number = page->number + 1;
                    LinkTail(doc->firstPage, doc->lastPage, next);
                    doc->pageCount++;
                    page = next;
                    onPage = 0;
                }
                breakPending = false;
                const int64_t pageStart = int64_t(pitch) * (page->number - 1);
                int64_t y;   // continuous top of the line
                if (first) {
                    if (newPage || l == doc->firstLine) p->top = MUNIT(pageStart + topMargin);
                    else p->top = MUNIT(prevTop + prevHeight + prevBelow);
                    y = int64_t(p->top) + GetFirstLineHeight(p->style, l, 1, 0);
                } else {
                    y = newPage ? pageStart + topMargin + p->style->leading : prevTop + prevHeight + p->style->leading;
                }
                if (!page->firstLine) {
                    page->firstLine = l;
                    page->firstPara = p;
                    page->firstLineY = MUNIT(y - pageStart);
                }
                page->lastLine = l;
                page->lastPara = p;
                page->lastLineY = MUNIT(y - pageStart);
                onPage++;
                lineY.push_back(int32_t(y - pageStart));
                paraY.push_back(int32_t(y - p->top));
                linePage.push_back(page);
                prevTop = y;
                prevHeight = l->height;
                prevBelow = GetLastLineHeight(p->style, l, l == p->lastLine, 0);
                if (l == p->lastLine) break;
            }
            MemoryBlock *b = p->lastBlock;
            breakPending = b->data[p->lastOffset] == CH_PAGEEND;
            page->forcedBreak = breakPending;
        }

        // The expected location of every byte.
        expect.clear();
        size_t li = 0;
        Paragraph *p = doc->firstPara;
        uint32_t index = 0;
        for (MemoryBlock *b = doc->firstBlock; b; b = b->next)
            for (uint32_t o = 0; o < UsedBytes(b); o++) {
                Location l{};
                l.block = b;
                l.offset = o;
                l.para = p;
                l.index = index;
                l.line = lines[li];
                l.page = linePage[li];
                l.lineY = lineY[li];
                l.paraY = paraY[li];
                expect.push_back(l);
                if (ENDLINE(b->data[o])) li++;
                if (++index == p->length) {
                    p = p->next;
                    index = 0;
                }
            }
        for (Location &l : doc->locs) l = Location{};
        doc->locs[LOC_CURSOR] = doc->locs[LOC_LINESTART] = doc->locs[LOC_FIRSTVISIBLE] = Expect(0);
    }

    // A run from index on in the paragraph, a copy of the run in force there
    // changed by fn; returns it.
    template <class Fn> TextStyle *AddRun(Paragraph *p, uint32_t index, Fn fn)
    {
        TextStyle *in = RunAt(p, index);
        auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, in));
        LinkAfter(p->firstRun, p->lastRun, in, run);
        run->start = index;
        fn(*run);
        UseFont(run->font);
        return run;
    }

    // A second document font with its own widths, in the document's font list.
    TFont *AddTestFont(int16_t width)
    {
        auto *f = static_cast<TFont *>(InitStructure(KIND_TFONT, doc->firstFont));
        LinkTail(doc->firstFont, doc->lastFont, f);
        f->screenFont = f->scaledFont = f->savedFont = nullptr;
        f->useCount = 0;
        SetTFontName(f, "Test.font");
        SetWidths(f, width);
        return f;
    }

    Paragraph *Para(int n) const
    {
        Paragraph *p = doc->firstPara;
        while (n-- > 0 && p) p = p->next;
        return p;
    }
};

// Whether two locations agree in every field a move keeps in step.
inline ::testing::AssertionResult SameLocation(const Location &got, const Location &want)
{
    if (got.block == want.block && got.offset == want.offset && got.para == want.para && got.page == want.page &&
        got.run == want.run && got.line == want.line && got.lineY == want.lineY && got.paraY == want.paraY &&
        got.index == want.index)
        return ::testing::AssertionSuccess();
    auto show = [](const Location &l) {
        return "offset " + std::to_string(l.offset) + " index " + std::to_string(l.index) + " lineY " +
               std::to_string(l.lineY) + " paraY " + std::to_string(l.paraY) +
               (l.page ? " page " + std::to_string(l.page->number) : " no page");
    };
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want)
                                         << (got.block != want.block ? " (block differs)" : "")
                                         << (got.para != want.para ? " (paragraph differs)" : "")
                                         << (got.line != want.line ? " (line differs)" : "")
                                         << (got.run != want.run ? " (run differs)" : "");
}
