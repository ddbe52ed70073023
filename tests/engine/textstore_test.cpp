// The fill rules of the block chain and the position rules of insertion,
// deletion, splitting and deleting between locations.
#include "engine_fixture.h"
#include "layout/paragraphs.h"

namespace {

const uint8_t *Bytes(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }

using TextStore = EngineTest;

TEST_F(TextStore, InsertsInPlaceWhileFourBytesStaySpare)
{
    MemoryBlock *b = doc->firstBlock;
    const uint32_t count = b->free - BLOCK_MINFREE;   // exactly count + 4 free
    std::string text(count, 'a');
    ASSERT_EQ(InsertInBlock(doc, &doc->locs[LOC_CURSOR], Bytes(text), count, 0, DOC_LOCATIONS, nullptr, 0), 1);
    EXPECT_EQ(doc->firstBlock, doc->lastBlock);
    EXPECT_EQ(b->free, BLOCK_MINFREE);
    // One byte more than fits: the block ends with the spare and passes the rest on.
    ASSERT_EQ(InsertInBlock(doc, &doc->locs[LOC_CURSOR], Bytes("xy"), 2, 0, DOC_LOCATIONS, nullptr, 0), 1);
    ASSERT_NE(b->next, nullptr);
    EXPECT_EQ(b->free, BLOCK_SPARE);
    EXPECT_EQ(ChainText(doc), text + "xy\n");
    EXPECT_EQ(GlobalPos(doc, doc->locs[LOC_CURSOR].block, doc->locs[LOC_CURSOR].offset), long(count + 2));
    EXPECT_EQ(doc->locs[LOC_CURSOR].index, count + 2);
}

TEST_F(TextStore, LargeInsertionFillsNewBlocksOfTheSameSize)
{
    AppendText(doc, std::string(1000, 'a'));
    std::string big;
    for (int i = 0; i < 10000; i++) big += char('a' + i % 26);
    Location at = LocationAt(doc, 500);
    ASSERT_EQ(InsertInBlock(doc, &at, Bytes(big), uint32_t(big.size()), 0, DOC_LOCATIONS, nullptr, 0), 1);
    EXPECT_EQ(ChainText(doc), std::string(500, 'a') + big + std::string(500, 'a') + "\n");
    int blocks = 0;
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next, blocks++) {
        EXPECT_EQ(b->size, BLOCK_SIZE);
        if (b->next) {
            EXPECT_EQ(b->free, BLOCK_SPARE) << "block " << blocks;
        }
    }
    EXPECT_GE(blocks, 3);
    EXPECT_EQ(doc->firstPara->length, 11001u);
    EXPECT_EQ(GlobalPos(doc, doc->firstPara->lastBlock, doc->firstPara->lastOffset), 11000);
}

TEST_F(TextStore, CursorGoesBehindTypedTextWhileTheBookmarkStaysInFront)
{
    AppendText(doc, "abcdef");
    doc->locs[LOC_CURSOR] = LocationAt(doc, 3);
    doc->locs[LOC_BOOKMARK] = LocationAt(doc, 3);
    Location tied = LocationAt(doc, 3);
    ASSERT_EQ(InsertInBlock(doc, &doc->locs[LOC_CURSOR], Bytes("XY"), 2, 0, DOC_LOCATIONS, &tied, 1), 1);
    Location untied = LocationAt(doc, 5);
    ASSERT_EQ(InsertInBlock(doc, &doc->locs[LOC_CURSOR], Bytes("Z"), 1, 0, DOC_LOCATIONS, &untied, 0), 1);
    EXPECT_EQ(ChainText(doc), "abcXYZdef\n");
    EXPECT_EQ(doc->locs[LOC_CURSOR].index, 6u);
    EXPECT_EQ(doc->locs[LOC_BOOKMARK].index, 3u);
    EXPECT_EQ(tied.index, 3u);
    EXPECT_EQ(untied.index, 6u);   // at the cursor when "Z" went in, so behind it
}

TEST_F(TextStore, InsertionWithoutMemoryChangesNothing)
{
    AppendText(doc, std::string(3800, 'a'));
    const std::string before = ChainText(doc);
    Location at = LocationAt(doc, 10);
    for (long nth = 1; nth <= 3; nth++) {
        SetAllocFailure(nth);
        std::string big(9000, 'b');
        int ok = InsertInBlock(doc, &at, Bytes(big), uint32_t(big.size()), 0, DOC_LOCATIONS, nullptr, 0);
        SetAllocFailure(0);
        if (ok) break;   // the failure came too late to matter
        EXPECT_EQ(ChainText(doc), before) << "failing allocation " << nth;
        EXPECT_EQ(doc->firstBlock, doc->lastBlock) << "failing allocation " << nth;
        EXPECT_EQ(doc->firstPara->length, 3801u);
    }
}

TEST_F(TextStore, DeletionKeepsSoftLineBreaksAsBytes10)
{
    AppendText(doc, std::string("one\ntwo\rthree"));
    Location at = LocationAt(doc, 2);
    DeleteInBlock(doc, &at, 8, DOC_LOCATIONS, nullptr, 0);   // "e\ntwo\rth"
    EXPECT_EQ(ChainText(doc), "on\n\nree\n");
    EXPECT_EQ(doc->firstPara->length, 14u - 6u);
    Location hard = LocationAt(doc, 2);
    DeleteInBlock(doc, &hard, 2, DOC_LOCATIONS, nullptr, 1);
    EXPECT_EQ(ChainText(doc), "onree\n");
}

TEST_F(TextStore, DeletionRefillsBlocksAndFreesEmptiedOnes)
{
    std::string text;
    for (int i = 0; i < 20000; i++) text += char('a' + i % 26);
    AppendText(doc, text);
    std::vector<std::pair<const MemoryBlock *, uint32_t>> before;
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next) before.push_back({b, b->free});
    Location at = LocationAt(doc, 100);
    DeleteInBlock(doc, &at, 9000, DOC_LOCATIONS, nullptr, 0);
    EXPECT_EQ(ChainText(doc), text.substr(0, 100) + text.substr(9100) + "\n");
    // The refill ends with the edit's neighbours: only the last block that gave
    // may keep more free, and the blocks behind it are as they were.
    const MemoryBlock *gave = nullptr;
    for (MemoryBlock *b = doc->firstBlock; b && b->next; b = b->next)
        if (b->free > BLOCK_REFILL) {
            EXPECT_EQ(gave, nullptr) << "a second block with " << b->free << " free";
            gave = b;
        }
    ASSERT_NE(gave, nullptr);
    size_t i = 0;
    while (i < before.size() && before[i].first != gave) i++;
    for (const MemoryBlock *b = gave->next; b; b = b->next) {
        ASSERT_LT(++i, before.size());
        EXPECT_EQ(b, before[i].first);
        EXPECT_EQ(b->free, before[i].second);
    }
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next) EXPECT_GT(UsedBytes(b), 0u);
    EXPECT_EQ(GlobalPos(doc, doc->firstPara->lastBlock, doc->firstPara->lastOffset), long(text.size()) - 9000);
}

// A block left nearly empty by giving its bytes takes the next block's bytes
// when both fit in one with the spare, so the chain does not fray.
TEST_F(TextStore, DeletionMergesTheBlockThatGaveWithAShortNext)
{
    std::string text;
    for (int i = 0; i < 8176; i++) text += char('a' + i % 26);
    AppendText(doc, text);
    ASSERT_EQ(UsedBytes(doc->lastBlock), 501u);
    ASSERT_EQ(doc->firstBlock->next->next, doc->lastBlock);
    Location at = LocationAt(doc, 100);
    DeleteInBlock(doc, &at, 3600, DOC_LOCATIONS, nullptr, 0);
    EXPECT_EQ(ChainText(doc), text.substr(0, 100) + text.substr(3700) + "\n");
    ASSERT_EQ(doc->firstBlock->next, doc->lastBlock);
    EXPECT_EQ(doc->firstBlock->free, BLOCK_SPARE);
    EXPECT_EQ(GlobalPos(doc, doc->firstPara->lastBlock, doc->firstPara->lastOffset), long(text.size()) - 3600);
}

TEST_F(TextStore, SplitAtAParagraphStartLeavesAnEmptyParagraph)
{
    for (int pageBreak = 0; pageBreak <= 1; pageBreak++) {
        AppendText(doc, "text");
        Location at = LocationAt(doc, GlobalPos(doc, doc->lastPara->firstBlock, doc->lastPara->firstOffset));
        ASSERT_EQ(SplitParagraph(doc, &at, nullptr, pageBreak, 0, 0), 1);
        Paragraph *empty = doc->lastPara->prev;
        EXPECT_EQ(empty->length, 1u);
        EXPECT_EQ(empty->lastBlock->data[empty->lastOffset], pageBreak ? CH_PAGEEND : CH_LINEEND);
        EXPECT_EQ(doc->lastPara->length, 4u * (pageBreak + 1) + 1);
        EXPECT_EQ(doc->lastPara->firstRun->start, 0u);
    }
}

TEST_F(TextStore, DeletingBetweenLocations)
{
    AppendText(doc, "first");
    Location split = LocationAt(doc, 5);
    ASSERT_EQ(SplitParagraph(doc, &split, nullptr, 0, 0, 0), 1);   // "first\n" "\n"
    Location end = LocationAt(doc, 6);
    ASSERT_EQ(InsertInBlock(doc, &end, Bytes("second"), 6, 0, DOC_LOCATIONS, nullptr, 0), 1);
    ASSERT_EQ(ChainText(doc), "first\nsecond\n");
    // The final paragraph end cannot go.
    Location s = LocationAt(doc, 8), e = LocationAt(doc, 12);
    EXPECT_EQ(DeleteDataLoc(doc, &s, &e, 0, 0, 0), 0);
    EXPECT_EQ(ChainText(doc), "first\nsecond\n");
    // An end on a paragraph end joins the next paragraph.
    s = LocationAt(doc, 3);
    e = LocationAt(doc, 5);
    EXPECT_EQ(DeleteDataLoc(doc, &s, &e, 0, 0, 0), 1);
    EXPECT_EQ(doc->firstPara, doc->lastPara);
    EXPECT_EQ(ChainText(doc), "fir\nsecond\n");   // the old end stays as a soft break
    EXPECT_EQ(doc->firstPara->length, 11u);
}

TEST_F(TextStore, AnchoredFramesProtectTheirParagraphsOutsideHeaders)
{
    AppendText(doc, "one");
    Location split = LocationAt(doc, 3);
    ASSERT_EQ(SplitParagraph(doc, &split, nullptr, 0, 0, 0), 1);
    Location more = LocationAt(doc, 4);
    ASSERT_EQ(InsertInBlock(doc, &more, Bytes("two"), 3, 0, DOC_LOCATIONS, nullptr, 0), 1);
    auto *frame = static_cast<Frame *>(InitStructure(KIND_FRAME, nullptr));
    frame->anchor = doc->lastPara;
    doc->firstPage->firstFrame = doc->firstPage->lastFrame = frame;
    EXPECT_EQ(TestParaRelFrames(doc, doc->lastPara), 1);
    Location s = LocationAt(doc, 1), e = LocationAt(doc, 5);
    EXPECT_EQ(DeleteDataLoc(doc, &s, &e, 0, 0, 0), 0);
    EXPECT_EQ(ChainText(doc), "one\ntwo\n");
    EXPECT_EQ(RecordedCalls().back(), "BeepEditor");
    doc->editingHF = 1;   // inside a header or footer no frame is anchored
    EXPECT_EQ(DeleteDataLoc(doc, &s, &e, 0, 0, 0), 1);
    doc->editingHF = 0;
    EXPECT_EQ(ChainText(doc), "o\no\n");
}

TEST(CharacterClasses, Separators)
{
    struct Case { uint8_t c; int sep; };
    const Case cases[] = {{' ', 1}, {'\t', 1}, {',', 1}, {160, 1}, {'a', 0}, {'Z', 0}, {'7', 0}, {0xC1, 0}, {0xE8, 0}};
    for (const Case &k : cases) EXPECT_EQ(SEPARATOR(k.c), k.sep) << int(k.c);
    no_separator_separator = 1;
    for (const Case &k : cases) EXPECT_EQ(SEPARATOR(k.c), 0) << int(k.c);
    no_separator_separator = 0;
}

TEST(FreeMemoryGuard, NeedsRoomAboveTheRequest)
{
    struct Case { int64_t total, largest; uint32_t need; int ok; };
    const Case cases[] = {
        {300000, 10000, 0, 1},   // plenty in all
        {200000, 100000, 0, 1},  // little in all, but a large block
        {200000, 90000, 0, 0},   // little in all, no large block
        {100000, 100000, 40000, 0},  // not n + 64000
    };
    for (const Case &k : cases) {
        SetTestFreeMemory(k.total, k.largest);
        StartRecordingCalls();
        EXPECT_EQ(CheckFreeMemory(k.need), k.ok) << k.total << " " << k.largest;
        EXPECT_EQ(RecordedCalls().size(), k.ok ? 0u : 1u);
    }
    SetTestFreeMemory(-1, -1);
}

}  // namespace

namespace {

TEST_F(TextStore, LocationsKeepARunThatCoversTheirByteAfterAnInsertion)
{
    AppendText(doc, "aaabbb");
    Location at = LocationAt(doc, 3);
    auto *b = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
    b->colour = 5;
    AddNewTextStyle(doc, &at, b, 1);
    TextStyle *a = doc->firstPara->firstRun;
    // A location left at the end of run a (as after a deletion) types in a's style; the
    // bookmark on the same byte, in run b, stays in front of the new text.
    doc->locs[LOC_BOOKMARK] = LocationAt(doc, 3);
    ASSERT_EQ(doc->locs[LOC_BOOKMARK].run, b);
    Location typing = LocationAt(doc, 3);
    typing.run = a;
    ASSERT_EQ(InsertInBlock(doc, &typing, Bytes("xy"), 2, 0, DOC_LOCATIONS, nullptr, 0), 1);
    EXPECT_EQ(b->start, 5u);
    EXPECT_EQ(doc->locs[LOC_BOOKMARK].index, 3u);
    EXPECT_EQ(doc->locs[LOC_BOOKMARK].run, a);   // the byte there is now an "x" of run a
}

}  // namespace

namespace {

int LineNodes(const Document *doc)
{
    int n = 0;
    for (const LineNode *l = doc->firstLine; l; l = l->next) n++;
    return n;
}

int ParagraphLines(const Document *doc)
{
    int n = 0;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) n += int(p->lineCount);
    return n;
}

// A split that runs out of memory at any point leaves text, lines and locations
// as they were, whether the new byte fits in its block or spills into a new one.
TEST_F(TextStore, SplitWithoutMemoryAtAnyPointChangesNothing)
{
    struct Case { uint32_t fill; long at; };
    const Case cases[] = {{40, 20}, {BLOCK_SIZE - 1 - BLOCK_MINFREE, 3000}};
    for (const Case &c : cases) {
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        AppendText(doc, std::string(c.fill, 'a'));
        doc->locs[LOC_CURSOR] = LocationAt(doc, c.at);
        doc->locs[LOC_BOOKMARK] = LocationAt(doc, c.at + 1);
        const std::string before = ChainText(doc);
        bool split = false;
        for (long nth = 1; nth < 40 && !split; nth++) {
            Location at = LocationAt(doc, c.at);
            SetAllocFailure(nth, true);
            split = SplitParagraph(doc, &at, nullptr, 0, 0, 0) == 1;
            SetAllocFailure(0);
            if (split) break;
            EXPECT_EQ(ChainText(doc), before) << "fill " << c.fill << ", failing from allocation " << nth;
            EXPECT_EQ(doc->firstPara, doc->lastPara) << nth;
            EXPECT_EQ(doc->firstPara->length, c.fill + 1) << nth;
            EXPECT_EQ(LineNodes(doc), ParagraphLines(doc)) << "a line node of no paragraph, " << nth;
            for (int i : {LOC_CURSOR, LOC_BOOKMARK}) {
                const Location &l = doc->locs[i];
                EXPECT_EQ(GlobalPos(doc, l.block, l.offset), c.at + (i == LOC_BOOKMARK)) << i << ", " << nth;
                EXPECT_EQ(long(l.index), c.at + (i == LOC_BOOKMARK)) << i << ", " << nth;
            }
        }
        ASSERT_TRUE(split) << "fill " << c.fill;
        EXPECT_EQ(ChainText(doc), before.substr(0, c.at) + "\n" + before.substr(c.at));
        EXPECT_EQ(doc->lastPara->length, c.fill - c.at + 1);
        EXPECT_EQ(LineNodes(doc), ParagraphLines(doc));
    }
}

}  // namespace

namespace {

// A location the caller holds outside the document's seven and the chain is
// corrected all the same: never past its block's end nor in a freed block.
TEST_F(TextStore, TheCallersOwnLocationIsAlwaysCorrected)
{
    std::string text;
    for (int i = 0; i < 10000; i++) text += char('a' + i % 26);
    AppendText(doc, text);
    const uint32_t first = UsedBytes(doc->firstBlock), second = UsedBytes(doc->firstBlock->next);
    struct Case { const char *what; long at; uint32_t count; };
    const Case cases[] = {
        {"the first block's last 100 bytes", long(first) - 100, 100},
        {"the whole second block", long(first), second},
    };
    for (const Case &c : cases) {
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        AppendText(doc, text);
        Location at = LocationAt(doc, c.at);
        DeleteInBlock(doc, &at, c.count, DOC_LOCATIONS, nullptr, 0);
        ASSERT_EQ(ChainText(doc), text.substr(0, c.at) + text.substr(c.at + c.count) + "\n") << c.what;
        EXPECT_EQ(GlobalPos(doc, at.block, at.offset), c.at) << c.what;
        EXPECT_EQ(at.index, uint32_t(c.at)) << c.what;
        EXPECT_EQ(at.link, nullptr) << c.what;
    }

    // A split whose new end byte goes into a new block.
    CloseDocObjects(doc);
    doc = InitDocObjects();
    ASSERT_NE(doc, nullptr);
    AppendText(doc, text.substr(0, BLOCK_SIZE - 1 - BLOCK_MINFREE));
    ASSERT_EQ(doc->firstBlock->free, BLOCK_MINFREE);
    Location at = LocationAt(doc, 4000);
    ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(GlobalPos(doc, at.block, at.offset), 4000);
    ASSERT_GE(GlobalPos(doc, at.block, at.offset), 0);
    EXPECT_EQ(ByteAt(&at), CH_LINEEND);
    EXPECT_EQ(at.para, doc->firstPara);
    EXPECT_EQ(at.index, 4000u);
}

}  // namespace

namespace {

// A deletion stays in front of its paragraph's end: one that would take the end
// or reach into the next paragraph is refused and changes nothing.
TEST_F(TextStore, DeletionReachingTheParagraphEndIsRefused)
{
    AppendText(doc, "abc");
    Location split = LocationAt(doc, 3);
    ASSERT_EQ(SplitParagraph(doc, &split, nullptr, 1, 0, 0), 1);   // "abc" ends with a page break
    Location more = LocationAt(doc, 4);
    ASSERT_EQ(InsertInBlock(doc, &more, Bytes("def"), 3, 0, DOC_LOCATIONS, nullptr, 0), 1);
    const std::string before = ChainText(doc);
    ASSERT_EQ(before, "abc\fdef\n");
    struct Case { long at; uint32_t count; int hard; int deleted; };
    const Case cases[] = {
        {1, 3, 0, 0}, {1, 3, 1, 0},   // the end byte itself
        {2, 4, 0, 0},                 // on into the next paragraph
        {0, 0xFFFFFFFFu, 1, 0},       // far past the text
        {1, 2, 1, 1},                 // up to the end: allowed
    };
    for (const Case &c : cases) {
        Location at = LocationAt(doc, c.at);
        EXPECT_EQ(DeleteInBlock(doc, &at, c.count, DOC_LOCATIONS, nullptr, c.hard), c.deleted)
            << c.at << "+" << c.count;
        if (c.deleted) continue;
        EXPECT_EQ(ChainText(doc), before) << c.at << "+" << c.count;
        EXPECT_EQ(doc->firstPara->length, 4u) << c.at << "+" << c.count;
        EXPECT_EQ(doc->lastPara->length, 4u) << c.at << "+" << c.count;
    }
    EXPECT_EQ(ChainText(doc), "a\fdef\n");
    EXPECT_EQ(doc->firstPara->length, 2u);
}

}  // namespace
