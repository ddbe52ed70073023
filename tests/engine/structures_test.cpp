// The typed allocator and list operations.
#include "engine_fixture.h"

namespace {

using Structures = EngineTest;

// Reading the record as raw bytes covers its padding and links too, so a constructor that set only
// the named fields would not be enough.
TEST_F(Structures, RecordsComeZeroFilledOrAsACopyOfTheTemplate)
{
    auto *p = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, nullptr));
    ASSERT_NE(p, nullptr);
    const auto *bytes = reinterpret_cast<const uint8_t *>(p);
    for (size_t i = 0; i < sizeof *p; i++) ASSERT_EQ(bytes[i], 0) << i;
    p->leftIndent = 1234;
    p->tabs[9].lineWidth = -1;
    // A self-link gives the template a non-null pointer, so the comparison below shows that links
    // are copied as they stand and that the copy is not joined to a list.
    p->next = p;
    auto *q = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, p));
    EXPECT_EQ(std::memcmp(p, q, sizeof *p), 0);   // links included
    FreeStructure(KIND_PARASTYLE, q);
    FreeStructure(KIND_PARASTYLE, p);
    EXPECT_EQ(FreeStructure(KIND_PARASTYLE, nullptr), nullptr);
    EXPECT_EQ(InitStructure(0, nullptr), nullptr);   // kinds without a record
}

TEST_F(Structures, FreeingAListVisitsEachElementOnce)
{
    LineNode *first = nullptr, *last = nullptr;
    for (int i = 0; i < 5; i++) {
        auto *n = static_cast<LineNode *>(InitStructure(KIND_LINENODE, nullptr));
        LinkTail(first, last, n);
    }
    const uint32_t live = StructureLiveCount(KIND_LINENODE);
    int visits = 0;
    // FreeStructure returns the successor of the record it frees, so the loop never reads a freed
    // node. The null after the fifth node ends it.
    for (LineNode *n = first; n; visits++) n = static_cast<LineNode *>(FreeStructure(KIND_LINENODE, n));
    EXPECT_EQ(visits, 5);
    EXPECT_EQ(StructureLiveCount(KIND_LINENODE), live - 5);
}

TEST_F(Structures, RemovingRunsMovesTheParagraphsFirstRun)
{
    AppendText(doc, "abcdef");
    Paragraph *p = doc->firstPara;
    Location at = LocationAt(doc, 3);
    auto *second = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
    AddNewTextStyle(doc, &at, second, 1);
    ASSERT_EQ(p->firstRun->next, second);
    EXPECT_EQ(second->start, 3u);
    // Three uses: the run split off at 3, the run before it, and the style's default run.
    EXPECT_EQ(doc->firstFont->useCount, 3u);
    RemoveTextStyleP(doc, p, p->firstRun, nullptr, 0);
    EXPECT_EQ(p->firstRun, second);
    EXPECT_EQ(second->prev, nullptr);
    RemoveTextStyleP(doc, p, second, nullptr, 0);
    EXPECT_EQ(p->firstRun, nullptr);
    EXPECT_EQ(p->lastRun, nullptr);
    EXPECT_EQ(doc->firstFont->useCount, 1u);   // the style's default run still holds it
}

TEST_F(Structures, ParagraphsAndLineNodesLinkAfterTheirNeighbour)
{
    Paragraph *p = AddNewParagraph(doc, doc->firstPara, doc->firstStyle, 0, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(doc->lastPara, p);
    // The new paragraph begins in the block where its neighbour ends, since no text block is added
    // for it.
    EXPECT_EQ(p->firstBlock, doc->firstPara->lastBlock);
    EXPECT_EQ(p->style->useCount, 2u);
    EXPECT_EQ(p->firstRun->start, 0u);
    // Without a neighbour to link after, nothing is made and the result is null.
    EXPECT_EQ(AddNewParagraph(doc, nullptr, doc->firstStyle, 0, nullptr), nullptr);
    RemoveParagraph(doc, p, 1);
    EXPECT_EQ(doc->firstStyle->useCount, 1u);
    EXPECT_EQ(AddNewLineNode(doc, nullptr), 0);
    ASSERT_EQ(AddNewLineNode(doc, doc->firstLine), 1);
    EXPECT_EQ(doc->lastLine->measuredWidth, -1);
    EXPECT_EQ(doc->lastLine->height, doc->firstLine->height);
}

TEST_F(Structures, AFailedBlockLeavesNothing)
{
    const uint32_t live = StructureLiveTotal();
    // The header is the first allocation and succeeds, so it must be given back when the second
    // fails. The unchanged live total shows that.
    SetAllocFailure(2);   // the data area after the header
    EXPECT_EQ(AddNewMemoryBlock(doc, doc->lastBlock, 4096), nullptr);
    SetAllocFailure(0);
    EXPECT_EQ(StructureLiveTotal(), live);
    EXPECT_EQ(doc->firstBlock, doc->lastBlock);
}

}  // namespace
