// The text store: position steps, insertion and deletion in the block chain.
//
// Every edit renumbers the bytes of the blocks it touches as one stretch: a
// block's old start in that stretch is kept in the block, so any position in a
// touched block becomes one number, moves as the edit moved its byte, and is
// found again in the blocks as they are afterwards. Positions in untouched
// blocks never move, so an edit costs what its blocks cost, not the chain.
#include "engine/textstore.h"

#include "engine/viewhooks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/messages.h"
#include "engine/structures.h"
#include "engine/styles.h"
#include "platform/exec.h"

int no_separator_separator;

int SEPARATOR(uint8_t c)
{
    if (no_separator_separator) return 0;
    if (c == CH_HARDSPACE) return 1;
    return c < 127 && !std::isalnum(c);
}

uint8_t *IncrementPosAcross(MemoryBlock *&block, uint32_t &offset)
{
    MemoryBlock *b = block;
    uint32_t o = offset + 1;
    while (b && o >= UsedBytes(b)) {
        b = b->next;
        o = 0;
    }
    if (!b) return nullptr;
    block = b;
    offset = o;
    return &b->data[o];
}

uint8_t *DecrementPosAcross(MemoryBlock *&block, uint32_t &offset)
{
    if (offset > 0) {
        offset--;
        return &block->data[offset];
    }
    MemoryBlock *b = block->prev;
    while (b && UsedBytes(b) == 0) b = b->prev;
    if (!b) return nullptr;
    block = b;
    offset = UsedBytes(b) - 1;
    return &b->data[offset];
}

int NewBlockOffsetAdd(MemoryBlock *&block, uint32_t &offset, uint32_t n)
{
    MemoryBlock *b = block;
    uint64_t o = uint64_t(offset) + n;
    while (b && o >= UsedBytes(b)) {
        o -= UsedBytes(b);
        b = b->next;
    }
    if (!b) return 0;
    block = b;
    offset = uint32_t(o);
    return 1;
}

int CompareBlockPos(const MemoryBlock *a, uint32_t ao, const MemoryBlock *b, uint32_t bo)
{
    if (!a || !b) return 0;
    if (a == b) return ao < bo ? -1 : ao > bo ? 1 : 0;
    for (const MemoryBlock *x = a->next; x; x = x->next)
        if (x == b) return -1;
    return 1;
}

int CompareLinePos(const LineNode *a, const LineNode *b)
{
    if (!a || !b || a == b) return 0;
    for (const LineNode *x = a->next; x; x = x->next)
        if (x == b) return -1;
    return 1;
}

int BlockPosBetween(const MemoryBlock *b, uint32_t o, const MemoryBlock *sb, uint32_t so, const MemoryBlock *eb,
                    uint32_t eo)
{
    return CompareBlockPos(sb, so, b, o) <= 0 && CompareBlockPos(b, o, eb, eo) <= 0;
}

uint32_t CountNumLines(const LineNode *first, const LineNode *line)
{
    uint32_t n = 1;
    for (const LineNode *x = first; x && x != line; x = x->next) n++;
    return n;
}

int NextPosLN(LineNode *&line)
{
    if (!line) return 0;
    line = line->next;
    return line != nullptr;
}

int PrevPosLN(LineNode *&line)
{
    if (!line) return 0;
    line = line->prev;
    return line != nullptr;
}

int FirstParaChar(const Location *loc) { return loc->index == 0; }
int LastParaChar(const Location *loc) { return loc->index + 1 == loc->para->length; }
int FirstParaLine(const Location *loc) { return loc->line == loc->para->firstLine; }
int LastParaLine(const Location *loc) { return loc->line == loc->para->lastLine; }
int FirstPageLine(const Location *loc) { return loc->line == loc->page->firstLine; }
int LastPageLine(const Location *loc) { return loc->line == loc->page->lastLine; }

void ClearBlockChanges(MemoryBlock *first)
{
    for (MemoryBlock *b = first; b; b = b->next) {
        b->shift = 0;
        b->freeAfterDelete = 0;
        b->changed = 0;
    }
}

namespace {

// The edit in progress.
struct Span {
    MemoryBlock *block;
    uint32_t start, used;
};
uint32_t edit_serial;
uint32_t old_total;               // bytes of the touched blocks before the edit
std::vector<Span> new_spans;      // the touched blocks afterwards, empty ones left out
MemoryBlock *after_range;         // the first block after the touched ones

// Starts an edit: the previous edit's marks go, the new edit gets its number.
void BeginEdit(Document *doc)
{
    if (doc->editMarkCount < 0) {
        ClearBlockChanges(doc->firstBlock);
    } else {
        for (int i = 0; i < doc->editMarkCount; i++) {
            MemoryBlock *b = doc->editMarks[i];
            b->shift = b->freeAfterDelete = 0;
            b->changed = 0;
        }
    }
    doc->editMarkCount = 0;
    edit_serial++;
    old_total = 0;
    new_spans.clear();
}

bool Touched(const MemoryBlock *b) { return b && b->editSerial == edit_serial; }

void MarkChanged(Document *doc, MemoryBlock *b)
{
    b->editSerial = edit_serial;
    b->changed = 1;
    if (doc->editMarkCount >= 0 && doc->editMarkCount < EDIT_MARKS)
        doc->editMarks[doc->editMarkCount++] = b;
    else
        doc->editMarkCount = -1;
}

// Takes a block into the edit before its bytes change; blocks are taken in chain order.
void Touch(Document *doc, MemoryBlock *b)
{
    if (Touched(b)) return;
    MarkChanged(doc, b);
    b->editStart = old_total;
    old_total += UsedBytes(b);
}

// Records where the touched blocks lie now, from the first touched one.
void EndEdit(MemoryBlock *first)
{
    uint32_t start = 0;
    MemoryBlock *b = first;
    for (; Touched(b); b = b->next) {
        if (UsedBytes(b) == 0) continue;
        new_spans.push_back({b, start, UsedBytes(b)});
        start += UsedBytes(b);
    }
    after_range = b;
}

// The position of byte g of the edited stretch as the blocks are now.
void PlaceInNewBlocks(uint32_t g, MemoryBlock *&block, uint32_t &offset)
{
    auto it = std::upper_bound(new_spans.begin(), new_spans.end(), g,
                               [](uint32_t v, const Span &s) { return v < s.start; });
    if (it != new_spans.begin()) {
        const Span &s = *(it - 1);
        if (g - s.start < s.used) {
            block = s.block;
            offset = g - s.start;
            return;
        }
    }
    uint32_t total = new_spans.empty() ? 0 : new_spans.back().start + new_spans.back().used;
    block = after_range;
    offset = g - total;
}

// Moves a position of a touched block through the edit: move(g) gives its new number.
template <class Move> void Remap(MemoryBlock *&block, uint32_t &offset, Move move)
{
    if (!Touched(block)) return;
    PlaceInNewBlocks(move(block->editStart + offset), block, offset);
}

void Remap(MemoryBlock *&block, uint32_t &offset)
{
    Remap(block, offset, [](uint32_t g) { return g; });
}

// The position corrections of a paragraph and of those after it, as far as the
// edit's blocks reach.
template <class Move> void RemapParagraphs(Paragraph *from, Move move)
{
    for (Paragraph *q = from; q && Touched(q->firstBlock); q = q->next) {
        Remap(q->firstBlock, q->firstOffset, move);
        Remap(q->lastBlock, q->lastOffset, move);
    }
}

// Writes the n bytes of src into blocks created after `after`, each new block
// passing bytes on keeping exactly BLOCK_SPARE free. false: memory ran out and
// the blocks made are gone again.
bool SpillIntoNewBlocks(Document *doc, MemoryBlock *after, const uint8_t *src, uint32_t n, uint32_t size)
{
    uint32_t per = size - BLOCK_SPARE;
    uint32_t blocks = (n + per - 1) / per;
    MemoryBlock *made[64];
    std::vector<MemoryBlock *> many;
    MemoryBlock **list = made;
    if (blocks > 64) {
        many.resize(blocks);
        list = many.data();
    }
    MemoryBlock *prev = after;
    for (uint32_t i = 0; i < blocks; i++) {
        list[i] = AddNewMemoryBlock(doc, prev, size);
        if (!list[i]) {
            while (i > 0) RemoveMemoryBlock(doc, list[--i]);
            return false;
        }
        prev = list[i];
    }
    for (uint32_t i = 0; i < blocks; i++) {
        uint32_t take = std::min(per, n);
        std::memcpy(list[i]->data, src, take);
        list[i]->free = size - take;
        src += take;
        n -= take;
    }
    return true;
}

// A location whose run no longer covers its byte takes the run in force
// there; a run that ends right in front of it may stay (the style typed text
// continues with).
void KeepRunInForce(Location &l)
{
    TextStyle *r = l.run;
    if (r && r->start != RUN_REMOVED && r->start <= l.index && (!r->next || r->next->start >= l.index)) return;
    r = l.para->firstRun;
    while (r && r->next && r->next->start <= l.index) r = r->next;
    l.run = r;
}

void RemapLocations(Document *doc, int nlocs, Location *chain, int chainTieAfter,
                    void (*fix)(Location &loc, int tieAfter, void *ctx), void *ctx)
{
    for (int i = 0; i < nlocs && i < DOC_LOCATIONS; i++)
        if (doc->locs[i].block) fix(doc->locs[i], i == LOC_CURSOR, ctx);
    for (Location *l = chain; l; l = l->link)
        if (l->block) fix(*l, chainTieAfter, ctx);
}

}  // namespace

int LocationKept(const Document *doc, int nlocs, const Location *chain, const Location *loc)
{
    if (loc >= doc->locs && loc < doc->locs + std::min<int>(nlocs, DOC_LOCATIONS)) return 1;
    for (const Location *l = chain; l; l = l->link)
        if (l == loc) return 1;
    return 0;
}

void TakeIntoParagraph(MemoryBlock *block, Paragraph *para, uint32_t n)
{
    if (para->length == 0) {
        para->firstBlock = block;
        para->firstOffset = UsedBytes(block);
    }
    block->free -= n;
    para->length += n;
    para->lastBlock = block;
    para->lastOffset = UsedBytes(block) - 1;
}

void ForgetEditMark(Document *doc, MemoryBlock *block)
{
    for (int i = 0; i < doc->editMarkCount; i++)
        if (doc->editMarks[i] == block) {
            doc->editMarks[i] = doc->editMarks[--doc->editMarkCount];
            return;
        }
}

int NewBlockOffsetSub(Document *doc, MemoryBlock *&block, uint32_t &offset, uint32_t n)
{
    (void)doc;
    if (Touched(block)) {
        // A position of the edit: its number in the stretch, moved back, placed anew.
        uint32_t g = block->editStart + offset;
        if (g >= n) {
            PlaceInNewBlocks(g - n, block, offset);
            return 1;
        }
        n -= g;
        PlaceInNewBlocks(0, block, offset);
    }
    while (n > 0) {
        if (!DecrementPosMB(block, offset)) return 0;
        n--;
    }
    return 1;
}

int InsertInBlock(Document *doc, Location *loc, const uint8_t *bytes, uint32_t count, int raw, int nlocs,
                  Location *chain, int tie)
{
    // 1. Nothing to insert is done at once.
    if (count == 0) return 1;
    MemoryBlock *b = loc->block;
    const uint32_t off = loc->offset, used = UsedBytes(b), index = loc->index;
    Paragraph *para = loc->para;
    TextStyle *run = loc->run;
    BeginEdit(doc);

    // 2-4. Place the bytes: in the block when they fit with room to spare;
    // otherwise the block keeps all but BLOCK_SPARE of what it must hold and the
    // rest goes in front of the next block when it has room, else into new
    // blocks, so no insertion pushes bytes along the chain.
    if (count + BLOCK_MINFREE <= b->free) {
        Touch(doc, b);
        std::memmove(b->data + off + count, b->data + off, used - off);
        std::memcpy(b->data + off, bytes, count);
        b->free -= count;
        b->shift = count;
    } else {
        const uint32_t keep = b->size - BLOCK_SPARE;
        const uint32_t from = std::min(off, keep);   // b's bytes from here on are rewritten
        const uint32_t work = used - from + count;
        uint8_t *buf = AllocData(work);
        if (!buf) return 0;
        // The bytes of the block from `from` on, with the new bytes in place.
        std::memcpy(buf, b->data + from, off - from);
        std::memcpy(buf + (off - from), bytes, count);
        std::memcpy(buf + (off - from) + count, b->data + off, used - off);
        const uint32_t stay = keep - from;            // of buf, what the block keeps
        const uint32_t rest = work - stay;
        MemoryBlock *next = b->next;
        bool intoNext = next && rest + BLOCK_MINFREE <= next->free;
        if (!intoNext && !SpillIntoNewBlocks(doc, b, buf + stay, rest, b->size)) {
            FreeData(buf, work);
            return 0;
        }
        Touch(doc, b);
        if (intoNext) {
            Touch(doc, next);
            std::memmove(next->data + rest, next->data, UsedBytes(next));
            std::memcpy(next->data, buf + stay, rest);
            next->free -= rest;
            next->shift = rest;
        } else {
            // New blocks: no position of the old text lies in them.
            for (MemoryBlock *n = b->next; n != next; n = n->next) {
                MarkChanged(doc, n);
                n->shift = UsedBytes(n);
            }
        }
        std::memcpy(b->data + from, buf, stay);
        b->shift = count;
        b->free = BLOCK_SPARE;
        FreeData(buf, work);
    }
    EndEdit(b);

    // 5-7. Every position in the touched blocks moves with its byte; a position
    // at the insertion point goes behind the new bytes when it counts as after it.
    struct Ctx {
        uint32_t at, count, index;
        Paragraph *para;
    } ctx{b->editStart + off, count, index, para};
    auto moveAfter = [&](uint32_t g) { return g >= ctx.at ? g + count : g; };
    auto moveBefore = [&](uint32_t g) { return g > ctx.at ? g + count : g; };
    Remap(para->firstBlock, para->firstOffset, moveBefore);
    Remap(para->lastBlock, para->lastOffset, moveAfter);
    RemapParagraphs(para->next, moveAfter);
    // Bytes in front of the insertion point may have moved into the next block.
    for (Paragraph *q = para->prev; q && Touched(q->lastBlock); q = q->prev) {
        Remap(q->firstBlock, q->firstOffset);
        Remap(q->lastBlock, q->lastOffset);
    }
    if (!raw) {
        for (TextStyle *r = run ? run->next : nullptr; r; r = r->next)
            if (r->start != RUN_REMOVED) r->start += count;
        para->length += count;
    }
    RemapLocations(doc, nlocs, chain, !tie,
                   [](Location &l, int after, void *c) {
                       Ctx &x = *static_cast<Ctx *>(c);
                       Remap(l.block, l.offset, [&](uint32_t g) {
                           return g > x.at || (g == x.at && after) ? g + x.count : g;
                       });
                       if (l.para != x.para) return;
                       if (l.index > x.index || (l.index == x.index && after)) l.index += x.count;
                       // The runs behind the inserting one moved on: a location whose
                       // run no longer reaches its byte takes the one in force there.
                       KeepRunInForce(l);
                   },
                   &ctx);
    // 8. The paragraph's text changed.
    if (!raw) para->changed = 1;
    return 1;
}

int DeleteInBlock(Document *doc, Location *loc, uint32_t count, int nlocs, Location *chain, int hard)
{
    // 1. The last byte to go must exist, in front of the paragraph's end: the
    // end itself stays, and what lies behind it is another paragraph's.
    if (count == 0 || uint64_t(loc->index) + count >= loc->para->length) return 0;
    MemoryBlock *eb = loc->block;
    uint32_t eo = loc->offset;
    if (!NewBlockOffsetAdd(eb, eo, count - 1)) return 0;
    MemoryBlock *b = loc->block;
    const uint32_t off = loc->offset, index = loc->index;
    Paragraph *para = loc->para;
    TextStyle *run0 = loc->run;
    // The caller's location is corrected like the others even when it is
    // neither a document location nor in the chain: it rides at the chain's head.
    Location *const callerLink = loc->link;
    const bool riding = !LocationKept(doc, nlocs, chain, loc);
    if (riding) {
        loc->link = chain;
        chain = loc;
    }
    BeginEdit(doc);

    // 2. Remove the bytes block by block; line ends stay as bytes 10 at the
    // deletion point unless the deletion is hard.
    uint32_t left = count, kept = 0;
    MemoryBlock *lastCut = b;   // the last block that lost bytes
    for (MemoryBlock *x = b; left > 0; x = x->next) {
        Touch(doc, x);
        lastCut = x;
        uint32_t xo = x == b ? off : 0, used = UsedBytes(x);
        uint32_t n = std::min(left, used - xo);
        uint32_t k = 0;
        if (!hard)
            for (uint32_t i = 0; i < n; i++) k += ENDLINE(x->data[xo + i]);
        std::memmove(x->data + xo + k, x->data + xo + n, used - xo - n);
        std::memset(x->data + xo, CH_LINEEND, k);
        x->free += n - k;
        x->shift = n - k;
        kept += k;
        left -= n;
    }
    for (MemoryBlock *x = b; Touched(x); x = x->next) x->freeAfterDelete = x->free;
    const uint32_t h = count - kept;

    // 3. Refill the blocks that lost bytes and have more than BLOCK_REFILL free
    // from the front of the blocks that follow. The blocks that give are not
    // refilled in turn, so the refill ends at the edit's neighbours instead of
    // running down the chain: the last block that gave may keep more free
    // space, unless it and the block after it fit in one with the spare.
    MemoryBlock *gave = nullptr;
    for (MemoryBlock *x = b;; x = x->next) {
        if (UsedBytes(x) > 0 && x->free > BLOCK_REFILL) {
            uint32_t need = x->free - BLOCK_SPARE;
            for (MemoryBlock *y = x->next; y && need > 0; y = y->next) {
                Touch(doc, y);
                uint32_t t = std::min(need, UsedBytes(y));
                std::memcpy(x->data + UsedBytes(x), y->data, t);
                std::memmove(y->data, y->data + t, UsedBytes(y) - t);
                x->free -= t;
                y->free += t;
                need -= t;
                gave = y;
            }
        }
        if (x == lastCut) break;
    }
    if (gave && UsedBytes(gave) > 0 && gave->free > BLOCK_REFILL && gave->next &&
        UsedBytes(gave) + UsedBytes(gave->next) + BLOCK_SPARE <= gave->size) {
        MemoryBlock *y = gave->next;
        Touch(doc, y);
        std::memcpy(gave->data + UsedBytes(gave), y->data, UsedBytes(y));
        gave->free -= UsedBytes(y);
        y->free = y->size;
    }
    EndEdit(b);

    // 4-5. Positions inside the deleted stretch go to the deletion point; those
    // after it move back by what really went.
    struct Ctx {
        uint32_t at, end, h, index, count;
        Paragraph *para;
        TextStyle *run0, *gone;
    } ctx{b->editStart + off, b->editStart + off + count, h, index, count, para, run0, nullptr};
    auto move = [&](uint32_t g) { return g < ctx.at ? g : g < ctx.end ? ctx.at : g - ctx.h; };
    para->length -= h;
    Remap(para->firstBlock, para->firstOffset, move);
    Remap(para->lastBlock, para->lastOffset, move);
    RemapParagraphs(para->next, move);

    // 6. Runs that start inside the stretch: one followed by another that also
    // starts there vanishes, the last of them starts at the deletion point;
    // runs after it start h bytes earlier.
    const uint32_t si = index, ei = index + count;
    for (TextStyle *r = run0; r; r = r->next) {
        if (r->start == RUN_REMOVED) continue;
        if (r->start >= si && r->start < ei) {
            TextStyle *nx = r->next;
            if (nx && nx->start != RUN_REMOVED && nx->start >= si && nx->start < ei) {
                r->start = RUN_REMOVED;
                ctx.gone = r;
                RemapLocations(doc, nlocs, chain, 0,
                               [](Location &l, int, void *c) {
                                   Ctx &x = *static_cast<Ctx *>(c);
                                   if (l.run == x.gone) l.run = x.run0;
                               },
                               &ctx);
            } else {
                r->start = si;
            }
        } else if (r->start >= ei) {
            r->start -= h;
        }
    }

    // 7. Locations, document and chain.
    RemapLocations(doc, nlocs, chain, 0,
                   [](Location &l, int, void *c) {
                       Ctx &x = *static_cast<Ctx *>(c);
                       Remap(l.block, l.offset, [&](uint32_t g) {
                           return g < x.at ? g : g < x.end ? x.at : g - x.h;
                       });
                       if (l.para == x.para) {
                           if (l.index >= x.index + x.count) l.index -= x.h;
                           else if (l.index > x.index) l.index = x.index;
                       }
                   },
                   &ctx);
    CheckTextStyleList(doc, para, para->firstRun, 1, chain);

    // 8. Emptied blocks go; the paragraph's text changed.
    for (MemoryBlock *x = b; Touched(x);) {
        MemoryBlock *next = x->next;
        if (UsedBytes(x) == 0) RemoveMemoryBlock(doc, x);
        x = next;
    }
    para->changed = 1;
    if (riding) loc->link = callerLink;
    return 1;
}

int CheckFreeMemory(uint32_t bytes)
{
    uint64_t total = AvailMem(MEMF_PUBLIC), largest = AvailMem(MEMF_PUBLIC | MEMF_LARGEST);
    if (total > uint64_t(bytes) + 64000 && (total > 256000 || largest > 96000)) return 1;
    viewHooks.alertMessage(GS(51), nullptr);
    return 0;
}
