// A document of the default settings in a fresh model pool, and ways to read it back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "layout/document.h"
#include "platform/exec.h"
#include "platform/standin.h"

struct EngineTest : ::testing::Test {
    Document *doc = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(OpenModelPool());
        Prefs = PrefsDefaults;
        std::strcpy(Prefs.DefaultFont.name, GS(16));   // start-up fills the name from its message
        SetTestFreeMemory(64 << 20, 64 << 20);
        StartRecordingCalls();
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        if (doc) CloseDocObjects(doc);
        EXPECT_EQ(StructureLiveTotal(), 0u) << "records left after closing";
        SetAllocFailure(0);
        SetTestFreeMemory(-1, -1);
        CloseModelPool();
        StopRecordingCalls();
    }
};

// The whole text as it stands in the block chain.
inline std::string ChainText(const Document *doc)
{
    std::string s;
    for (const MemoryBlock *b = doc->firstBlock; b; b = b->next)
        s.append(reinterpret_cast<const char *>(b->data), UsedBytes(b));
    return s;
}

// The byte number of a position in the whole text, -1 when the block is not in the chain.
inline long GlobalPos(const Document *doc, const MemoryBlock *block, uint32_t offset)
{
    long base = 0;
    for (const MemoryBlock *b = doc->firstBlock; b; b = b->next) {
        if (b == block) return offset < UsedBytes(b) ? base + offset : -1;
        base += UsedBytes(b);
    }
    return -1;
}

// The run in force at an index of a paragraph.
inline TextStyle *RunAt(const Paragraph *p, uint32_t index)
{
    TextStyle *r = p->firstRun;
    while (r && r->next && r->next->start <= index) r = r->next;
    return r;
}

// A location on byte pos of the whole text, filled the way the engine fills one.
inline Location LocationAt(Document *doc, long pos)
{
    Location l{};
    long base = 0;
    for (Paragraph *p = doc->firstPara; p; p = p->next) {
        if (pos < base + long(p->length)) {
            l.para = p;
            l.index = uint32_t(pos - base);
            break;
        }
        base += p->length;
    }
    l.block = doc->firstBlock;
    l.offset = 0;
    NewBlockOffsetAdd(l.block, l.offset, uint32_t(pos));
    l.run = RunAt(l.para, l.index);
    l.line = l.para->firstLine;
    l.page = doc->firstPage;
    return l;
}

// Appends text at the end of the document, in front of its final paragraph end.
inline void AppendText(Document *doc, const std::string &text)
{
    Location at = LocationAt(doc, long(ChainText(doc).size()) - 1);
    ASSERT_EQ(InsertInBlock(doc, &at, reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), 0,
                            DOC_LOCATIONS, nullptr, 0),
              1);
}

// A new run from index on in the paragraph, copied from the run there and changed by set
// before it joins the list (where an equal neighbour would absorb it).
template <class Set> TextStyle *AddRunAt(Document *doc, Paragraph *p, uint32_t index, Set set)
{
    long base = 0;
    for (Paragraph *q = doc->firstPara; q != p; q = q->next) base += q->length;
    Location at = LocationAt(doc, base + index);
    auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
    set(run);
    AddNewTextStyle(doc, &at, run, 1);
    return run;
}
