// Building a document from the preferences, the header and footer text sets,
// and closing with every record returned.
#include <algorithm>
#include <cstring>

#include "engine/messages.h"
#include "platform/locale.h"
#include "tests/engine/engine_fixture.h"

namespace {

using DocumentTest = EngineTest;

// Compares raw bytes, so pointers, offsets and coordinates all have to match. It suits locations
// copied as a whole, and a location pointing at an equal but different record counts as changed.
bool SameLocation(const Location &a, const Location &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The palette starts as the screen's first 8 colours and ends there, so that
// picture colours find free entries behind them.
TEST_F(DocumentTest, NewDocumentPaletteIsTheScreensFirstColoursEnded)
{
    struct Case { int screenEnd; int used; };
    // screenEnd is the index of the first entry with pen -1. A screen of 3 colours gives 3, while
    // one of 20 is cut at 8.
    const Case cases[] = {{8, 8}, {3, 3}, {20, 8}};
    for (const Case &c : cases) {
        for (int i = 0; i < PALETTE_ENTRIES; i++)
            Prefs.ScreenPalette[i] = {int16_t(i < c.screenEnd ? i : -1), int16_t(i % 16), 2, int16_t(15 - i % 16)};
        // The palette is taken from Prefs when a document is built, so the document made before
        // the change has to be replaced.
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        for (int i = 0; i < c.used; i++) {
            const ColorEntry &e = doc->palette[i];
            EXPECT_EQ(e.pen, i) << c.screenEnd << ": entry " << i;
            EXPECT_EQ(e.red, i % 16) << c.screenEnd << ": entry " << i;
            EXPECT_EQ(e.blue, 15 - i % 16) << c.screenEnd << ": entry " << i;
        }
        // The entries past the end carry colours in Prefs too, so pen -1 is checked up to the last
        // entry and not just at the first one behind the used ones.
        for (int i = c.used; i < PALETTE_ENTRIES; i++)
            EXPECT_EQ(doc->palette[i].pen, -1) << c.screenEnd << ": entry " << i;
    }
    // With the built-in screen colours: grey, black, white, blue first.
    std::copy(std::begin(PrefsDefaults.ScreenPalette), std::end(PrefsDefaults.ScreenPalette), Prefs.ScreenPalette);
    CloseDocObjects(doc);
    doc = InitDocObjects();
    ASSERT_NE(doc, nullptr);
    const ColorEntry blue = doc->palette[3];
    EXPECT_EQ(blue.pen, 3);
    EXPECT_EQ(blue.red, 2);
    EXPECT_EQ(blue.green, 8);
    EXPECT_EQ(blue.blue, 14);
    EXPECT_EQ(doc->palette[1].pen, 1);
    EXPECT_EQ(doc->palette[1].red + doc->palette[1].green + doc->palette[1].blue, 0);
    EXPECT_EQ(doc->palette[8].pen, -1);
}

TEST_F(DocumentTest, NewDocumentHasExactlyItsRecords)
{
    struct Count { uint32_t kind, n; };
    const Count counts[] = {{KIND_DOCUMENT, 1}, {KIND_MEMORYBLOCK, 1}, {KIND_TFONT, 1}, {KIND_TEXTSTYLE, 1},
                            {KIND_PARASTYLE, 1}, {KIND_LINENODE, 1}, {KIND_PARAGRAPH, 1}, {KIND_PAGE, 1}};
    // One record of each of these eight kinds and a total of 8 together prove that no record of
    // another kind is made.
    for (const Count &c : counts) EXPECT_EQ(StructureLiveCount(c.kind), c.n) << "kind " << c.kind;
    EXPECT_EQ(StructureLiveTotal(), 8u);

    MemoryBlock *b = doc->firstBlock;
    EXPECT_EQ(b, doc->lastBlock);
    EXPECT_EQ(b->size, 4096u);
    // One byte of the block is taken, the line end that closes the empty paragraph: 4096 - 1 =
    // 4095.
    EXPECT_EQ(b->free, 4095u);
    EXPECT_EQ(b->data[0], CH_LINEEND);
    Paragraph *p = doc->firstPara;
    EXPECT_EQ(p, doc->lastPara);
    EXPECT_EQ(p->length, 1u);
    EXPECT_EQ(p->lineCount, 1u);
    EXPECT_EQ(p->firstRun, p->lastRun);
    EXPECT_EQ(p->style, doc->firstStyle);
    EXPECT_EQ(doc->firstStyle, doc->lastStyle);
    EXPECT_EQ(doc->firstStyle->useCount, 1u);
    EXPECT_EQ(doc->firstFont, doc->lastFont);
    // Two holders count here: the paragraph's run and the default run of the paragraph style. The
    // next two checks name them.
    EXPECT_EQ(doc->firstFont->useCount, 2u);
    EXPECT_EQ(p->firstRun->font, doc->firstFont);
    EXPECT_EQ(doc->firstStyle->defaultRun.font, doc->firstFont);
    EXPECT_EQ(doc->firstPage, doc->lastPage);
    EXPECT_EQ(doc->firstPage->number, 1u);
    EXPECT_EQ(doc->pageCount, 1u);
    EXPECT_STREQ(doc->fileName, GS(13));
    EXPECT_EQ(doc->zoom, 100);
    EXPECT_EQ(doc->untouched, 1);

    const Location &c = doc->locs[LOC_CURSOR];
    EXPECT_EQ(c.block, b);
    EXPECT_EQ(c.para, p);
    EXPECT_EQ(c.run, p->firstRun);
    EXPECT_EQ(c.line, doc->firstLine);
    EXPECT_EQ(c.page, doc->firstPage);
    EXPECT_EQ(c.lineY, int32_t(Prefs.pageLayout.top));   // no space above in the default style
    // A new document shows its only line, so these three places equal the cursor byte for byte.
    // The places not set yet are known by their null block.
    for (int i : {LOC_LINESTART, LOC_FIRSTVISIBLE, LOC_LASTVISIBLE}) EXPECT_TRUE(SameLocation(doc->locs[i], c)) << i;
    for (int i : {LOC_BOOKMARK, LOC_BLOCKSTART, LOC_BLOCKEND}) EXPECT_EQ(doc->locs[i].block, nullptr) << i;
    // The line: indent, width between the margins and indents, height of the font.
    const LineNode *l = doc->firstLine;
    const ParaStyle *s = doc->firstStyle;
    EXPECT_EQ(l->leftOffset, s->firstIndent);
    EXPECT_EQ(l->usableWidth, Prefs.pageSize.width - Prefs.pageLayout.left - Prefs.pageLayout.right -
                                  s->firstIndent - s->rightIndent);
    // Layout units are 21600 to the inch, so a pixel at 72 to the inch is 21600 / 72 = 300 units.
    // The baseline lies one such pixel above the foot of the line.
    EXPECT_EQ(l->height, doc->firstFont->screenHeight * 300u);   // 72 pixels per inch
    EXPECT_EQ(l->baseline, l->height - 300u);
}

TEST_F(DocumentTest, HeaderTextOfItsOwnCountsUsesOfTheDocumentsStyleAndFont)
{
    // The second argument chooses between the body (1) and a header or footer set (0), and the
    // third picks the header (1) or the footer (0).
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    EXPECT_EQ(doc->editingHF, 1);
    EXPECT_EQ(doc->editingHeader, 1);
    EXPECT_EQ(doc->header.exists, 1);
    EXPECT_EQ(ChainText(doc), "\n");
    // The header's paragraph adds one use of the style, 1 to 2, and its run one use of the font, 2
    // to 3. The style's default run is shared and not counted again.
    EXPECT_EQ(doc->firstStyle->useCount, 2u);
    EXPECT_EQ(doc->firstFont->useCount, 3u);
    // The header's text band lies between its distance and the top margin.
    EXPECT_EQ(doc->layout.top, Prefs.pageLayout.headerDist);
    // The bottom value is a distance from the lower page edge, so page height less the top margin
    // ends the band where the body begins.
    EXPECT_EQ(doc->layout.bottom, Prefs.pageSize.height - Prefs.pageLayout.top);
    EXPECT_EQ(doc->firstPara->top, Prefs.pageLayout.headerDist);
    EXPECT_EQ(StructureLiveCount(KIND_MEMORYBLOCK), 2u);
}

TEST_F(DocumentTest, SwitchingThroughHeaderAndFooterRestoresTheBody)
{
    AppendText(doc, "body text");
    // The records are remembered by address: coming back has to bring in the same body records, as
    // equal copies would leave the saved locations pointing elsewhere.
    const MemoryBlock *blocks = doc->firstBlock;
    const Paragraph *paras = doc->firstPara;
    const Page *pages = doc->firstPage;
    const LineNode *lines = doc->firstLine;
    Location locs[DOC_LOCATIONS];
    std::memcpy(locs, doc->locs, sizeof locs);
    const PageLayout layout = doc->layout;
    const uint32_t pageCount = doc->pageCount;

    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);   // already there: nothing changes
    EXPECT_EQ(doc->editingHeader, 1);
    AppendText(doc, "header");
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 0, 0), 1);
    EXPECT_EQ(doc->editingHeader, 0);
    EXPECT_EQ(ChainText(doc), "\n");
    EXPECT_EQ(doc->layout.top, Prefs.pageSize.height - Prefs.pageLayout.bottom);   // the footer's band
    ASSERT_EQ(ExchangeDocHeader(doc, 1, 0, 0), 1);

    EXPECT_EQ(doc->editingHF, 0);
    EXPECT_EQ(doc->firstBlock, blocks);
    EXPECT_EQ(doc->firstPara, paras);
    EXPECT_EQ(doc->firstPage, pages);
    EXPECT_EQ(doc->firstLine, lines);
    for (int i = 0; i < DOC_LOCATIONS; i++) EXPECT_TRUE(SameLocation(doc->locs[i], locs[i])) << i;
    EXPECT_EQ(std::memcmp(&doc->layout, &layout, sizeof layout), 0);
    EXPECT_EQ(doc->pageCount, pageCount);
    EXPECT_EQ(ChainText(doc), "body text\n");
    // The header typed earlier was kept while the footer and then the body were in, so a second
    // visit finds its text.
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    EXPECT_EQ(ChainText(doc), "header\n");
    ASSERT_EQ(ExchangeDocHeader(doc, 1, 1, 0), 1);
    EXPECT_EQ(doc->editingHF, 0);
    EXPECT_EQ(doc->editingHeader, 0);   // back from the header, no set is edited
}

TEST_F(DocumentTest, ClosingReturnsEveryRecordOfHeadersFramesAndSparePages)
{
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 0, 0), 1);   // left in the footer: closing swaps back itself
    // With the footer in, the document's own page fields hold the footer's page and the header's
    // page sits in its set. One frame goes on each.
    for (Page *pg : {doc->header.firstPage, doc->firstPage}) {
        auto *f = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
        pg->firstFrame = pg->lastFrame = f;
    }
    auto *spare = static_cast<Page *>(InitStructure(KIND_PAGE, nullptr));
    auto *onSpare = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
    spare->firstFrame = spare->lastFrame = onSpare;
    // Waiting pages hang on a list of their own, outside the page chain, and so does the pending
    // style. Closing has to reach both, and the frame on the waiting page.
    doc->pagesWaiting = spare;
    auto *pending = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, nullptr));
    doc->pending = pending;
    EXPECT_GT(StructureLiveTotal(), 12u);
    CloseDocObjects(doc);
    doc = nullptr;
    EXPECT_EQ(StructureLiveTotal(), 0u);
}

TEST_F(DocumentTest, ConstructionWithoutMemoryLeavesNothing)
{
    // The fixture's own document is alive, so a failed construction must return to this count and
    // not to zero.
    const uint32_t before = StructureLiveTotal();
    int failures = 0;
    for (long nth = 1; nth <= 14; nth++) {
        SetAllocFailure(nth);
        Document *d = InitDocObjects();
        SetAllocFailure(0);
        if (d) {
            // Once nth lies beyond the allocations that construction makes, it succeeds, and the
            // document has to be closed or it would raise the count for the next round.
            CloseDocObjects(d);
        } else {
            failures++;
            EXPECT_EQ(StructureLiveTotal(), before) << "failing allocation " << nth;
        }
    }
    EXPECT_GE(failures, 9);   // the record, the data area and the seven text records
}

TEST_F(DocumentTest, SettingsFollowTheLocale)
{
    // Without a locale, or with an ISO one, the measure is 1, otherwise 2. The major ruler step is
    // then a centimetre, 21600 / 2.54 = 8504 rounded, or an inch.
    EXPECT_EQ(doc->measure, Country && Country->MeasuringSystem != MS_ISO ? 2u : 1u);
    EXPECT_EQ(doc->rulerMajor, doc->measure == 1 ? 8504 : 21600);
    // A measure set in the preferences overrules the locale. The minor step is an eighth of an
    // inch, 21600 / 8 = 2700.
    Prefs.display.measure = 2;
    Document *inches = InitDocObjects();
    ASSERT_NE(inches, nullptr);
    EXPECT_EQ(inches->measure, 2u);
    EXPECT_EQ(inches->rulerMajor, 21600);
    EXPECT_EQ(inches->rulerMinor, 2700);
    EXPECT_STREQ(inches->softHyphen, "-");
    CloseDocObjects(inches);
}

}  // namespace
