// textstore.h: the text bytes in their chain of memory blocks, the position
// steps every walker of the text uses, and the editing primitives that keep
// every position of the model valid.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Blocks keep at least this many free bytes; a block that passes bytes on keeps
// exactly BLOCK_SPARE free; a deletion refills blocks above BLOCK_REFILL free.
constexpr uint32_t BLOCK_MINFREE = 4, BLOCK_SPARE = 258, BLOCK_REFILL = 512;
constexpr uint32_t BLOCK_SIZE = 4096, BLOCK_LOAD_USED = 3838;

// Character classes.
// Inline: every walker of the text asks these once a byte.
inline int ENDLINE(uint8_t c) { return c == CH_LINEEND || c == CH_HYPHENBREAK || c == CH_PAGEEND; }
inline int SPECIALCHAR(uint8_t c) { return c >= CH_FIELD_NUMBER && c <= CH_FIELD_PAGECOUNT; }
int SEPARATOR(uint8_t c);
extern int no_separator_separator;   // set while contents lists are generated

// Position steps: the byte now at the position, or null (position unchanged).
// The step inside a block is inline; crossing into another block is not.
uint8_t *IncrementPosAcross(MemoryBlock *&block, uint32_t &offset);
uint8_t *DecrementPosAcross(MemoryBlock *&block, uint32_t &offset);
inline uint8_t *IncrementPosMB(MemoryBlock *&block, uint32_t &offset)
{
    if (block && offset + 1 < UsedBytes(block)) return &block->data[++offset];
    return IncrementPosAcross(block, offset);
}
inline uint8_t *DecrementPosMB(MemoryBlock *&block, uint32_t &offset)
{
    if (offset > 0) return &block->data[--offset];
    return DecrementPosAcross(block, offset);
}
// n bytes forward; 0 when the chain ends first (position unchanged).
int NewBlockOffsetAdd(MemoryBlock *&block, uint32_t &offset, uint32_t n);
// Moves a position taken before the current edit back by n bytes, expressed in
// the chain as it is now; 0 when the chain's start is reached first.
int NewBlockOffsetSub(Document *doc, MemoryBlock *&block, uint32_t &offset, uint32_t n);
int CompareBlockPos(const MemoryBlock *a, uint32_t ao, const MemoryBlock *b, uint32_t bo);
int CompareLinePos(const LineNode *a, const LineNode *b);
int BlockPosBetween(const MemoryBlock *b, uint32_t o, const MemoryBlock *sb, uint32_t so, const MemoryBlock *eb,
                    uint32_t eo);
uint32_t CountNumLines(const LineNode *first, const LineNode *line);
int NextPosLN(LineNode *&line);
int PrevPosLN(LineNode *&line);
int FirstParaChar(const Location *loc);
int LastParaChar(const Location *loc);
int FirstParaLine(const Location *loc);
int LastParaLine(const Location *loc);
int FirstPageLine(const Location *loc);
int LastPageLine(const Location *loc);
void ClearBlockChanges(MemoryBlock *first);
// A block about to be freed leaves the document's list of edit marks.
void ForgetEditMark(Document *doc, MemoryBlock *block);
// n bytes just written at the start of the block's free room join the paragraph being
// read in, as its last bytes (its first ones too when it held none).
void TakeIntoParagraph(MemoryBlock *block, Paragraph *para, uint32_t n);

inline uint8_t ByteAt(const Location *loc) { return loc->block->data[loc->offset]; }

// Inserts count bytes in front of the location's byte; 1, or 0 when memory ran
// out (the text then unchanged). tie: chain locations at the insertion point
// stay in front of the new bytes.
int InsertInBlock(Document *doc, Location *loc, const uint8_t *bytes, uint32_t count, int raw, int nlocs,
                  Location *chain, int tie);
// 1 when an edit corrects the location anyway: one of the first nlocs document
// locations, or in the chain.
int LocationKept(const Document *doc, int nlocs, const Location *chain, const Location *loc);

// Deletes count bytes from the location's byte on, in front of its paragraph's
// end. Without hard, the line-end bytes among them stay as bytes 10. The
// location itself is always corrected. 1, or 0 when nothing went: no bytes, or
// a stretch that would reach the paragraph's end or beyond (refused).
int DeleteInBlock(Document *doc, Location *loc, uint32_t count, int nlocs, Location *chain, int hard);

// 1 when an operation may go on; else the low-memory alert and 0.
int CheckFreeMemory(uint32_t bytes);
