// The undo step's unit slots and data.
#include "engine/undo.h"

#include "engine/prefs.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "platform/intuition.h"
#include "platform/standin.h"

#include <cstring>
#include <string>


namespace {

// One flag a unit 200..207, 1 while free; eight suffice for eight documents.
int unit_free[8] = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint16_t FIRST_UNDO_UNIT = 200;

// A place of the step is its paragraph and the byte's index in it: blocks are split and
// freed by later edits, a paragraph lives until it is removed, and then the place goes
// with it (see ForgetUndoParagraph). A place whose index lies outside its paragraph is
// no place.
bool IsPlace(const Location &loc) { return loc.para && loc.block && loc.index < loc.para->length; }

// Records loc as a place of the step; to's link is kept, as the range start's first field
// holds the typed count.
void RecordPlace(Location &to, const Location &from)
{
    Location *const link = to.link;
    to = from;
    to.link = link;
    if (!IsPlace(from)) to.para = nullptr, to.block = nullptr, to.index = 0;
}

bool SamePlace(const Location &a, const Location &b)
{
    const bool pa = IsPlace(a), pb = IsPlace(b);
    return pa == pb && (!pa || (a.para == b.para && a.index == b.index));
}

// The place as a full location now; 0 when the text being edited does not hold it. The
// location is looked for from the text's first paragraph, so a body's place is not taken
// while a header or footer stands in the lists.
int PlaceToLocation(Document *doc, const Location &at, Location *out)
{
    if (!IsPlace(at)) return 0;
    MemoryBlock *b = at.para->firstBlock;
    uint32_t o = at.para->firstOffset;
    if (at.index && !NewBlockOffsetAdd(b, o, at.index)) return 0;
    Location loc{};
    if (!viewHooks.blockToLocation(doc, &loc, b, o, nullptr)) return 0;
    *out = loc;
    return 1;
}

bool HoldsText(const UndoInfo &u)
{
    return u.kind == 10 || u.kind == 12 || ((u.kind == 30 || u.kind == 31) && u.blockFlag);
}

// The step's count of typed bytes lives in the range start's first field.
int32_t &Count(UndoInfo &u) { return *reinterpret_cast<int32_t *>(&u.rangeStart); }

void ClearPosition(Document *doc)
{
    std::memset(&doc->undo.position, 0, sizeof doc->undo.position);
}

// The marked block into the unit. A unit that cannot be written holds an older clip: the
// step is dropped rather than left to insert that.
void WriteBlock(Document *doc)
{
    if (viewHooks.blockToClip(doc, 1)) return;
    viewHooks.beepEditor();
    doc->undo.kind = 0;
    doc->undo.writeFailed = 1;
}

// Whether the current step (kind b) survives an edit of the given kind.
bool KeepsStep(const Document *doc, const UndoInfo &u, int kind)
{
    const int b = u.kind;
    const bool blockHeld = HoldsText(u);
    if (blockHeld) return kind == 10 || kind == 12 || kind == 30 || kind == 31;
    switch (b) {
    case 11:
        if (Count(const_cast<UndoInfo &>(u)) == -1) return kind == 11;
        return kind == 11 || (kind == 12 && !CursorLeaveUndoPos(const_cast<Document *>(doc))) ||
               ((kind == 30 || kind == 31) && !doc->blockMarked);
    case 13: return u.blockFlag;
    case 30: case 31: return kind == 11 || ((kind == 30 || kind == 31) && !doc->blockMarked);
    default: return false;
    }
}

}  // namespace

void InitUndoInfo(Document *doc)
{
    UndoInfo &u = doc->undo;
    u.kind = 0;
    u.unit = 0;
    for (int i = 0; i < 8; i++)
        if (unit_free[i]) {
            unit_free[i] = 0;
            u.unit = uint16_t(FIRST_UNDO_UNIT + i);
            break;
        }
    std::memset(&u.position, 0, sizeof u.position);
    u.writeFailed = 0;
}

void FreeUndoData(Document *doc)
{
    UndoInfo &u = doc->undo;
    if (HoldsText(u) && u.unit) viewHooks.writeEmptyClip(u.unit);
    u.kind = 0;
    ClearPosition(doc);
}

void FreeUndoInfo(Document *doc)
{
    FreeUndoData(doc);
    UndoInfo &u = doc->undo;
    if (u.unit >= FIRST_UNDO_UNIT && u.unit < FIRST_UNDO_UNIT + 8) unit_free[u.unit - FIRST_UNDO_UNIT] = 1;
    u.unit = 0;
    u.kind = 0;
}

int CursorLeaveUndoPos(Document *doc)
{
    return !SamePlace(doc->locs[LOC_CURSOR], doc->undo.position);
}

int32_t SaveUndoInfo(Document *doc, int kind, intptr_t first, intptr_t second, int flag)
{
    // Kinds 10 and 13 pass locations: only the count of kind 11 says anything to a recorder.
    if (kind == 10 || kind == 13) RecordCall("SaveUndoInfo " + std::to_string(kind) + " range " + std::to_string(flag));
    else
        RecordCall("SaveUndoInfo " + std::to_string(kind) + " " + std::to_string(first) + " " +
                   std::to_string(second) + " " + std::to_string(flag));
    if (kind == 1 || !Prefs.general.UndoActive) return 0;
    UndoInfo &u = doc->undo;
    // 1. The current step goes unless this edit continues it.
    const bool left = u.kind == 11 && CursorLeaveUndoPos(doc);
    if (u.kind && !KeepsStep(doc, u, kind)) FreeUndoData(doc);
    // 2. What the edit needs saved.
    switch (kind) {
    case 11: {
        int32_t count = int32_t(first);
        if (left && count != -1) count = int32_t(uint32_t(count) | 0x80000000u);
        return count;
    }
    case 13: {
        RecordPlace(u.rangeStart, *reinterpret_cast<const Location *>(first));
        RecordPlace(u.rangeEnd, *reinterpret_cast<const Location *>(second));
        u.blockFlag = uint16_t(flag);
        return 0;
    }
    case 30:
        u.savedStyle = *doc->locs[doc->blockMarked ? LOC_BLOCKSTART : LOC_CURSOR].para->style;
        u.savedNamed = doc->locs[doc->blockMarked ? LOC_BLOCKSTART : LOC_CURSOR].para->named;
        [[fallthrough]];
    case 31:
        if (doc->blockMarked) WriteBlock(doc);
        return 0;
    case 12:
        WriteBlock(doc);
        return 0;
    case 10:
        if (doc->blockMarked) {
            WriteBlock(doc);
            return 0;
        } else {
            // The range made the block for the write: its end byte goes too, so it is
            // saved too (the block's end stands after its last byte).
            Location &bs = doc->locs[LOC_BLOCKSTART], &be = doc->locs[LOC_BLOCKEND];
            const Location oldStart = bs, oldEnd = be;
            const Location *s = reinterpret_cast<const Location *>(first);
            const Location *e = reinterpret_cast<const Location *>(second);
            MemoryBlock *b = e->block;
            uint32_t o = e->offset;
            Location after{};
            bool ok = IncrementPosMB(b, o) && viewHooks.blockToLocation(doc, &after, b, o, e);
            if (ok) {
                bs = *s;
                bs.link = nullptr;
                be = after;
                doc->blockMarked = 1;
                WriteBlock(doc);
                doc->blockMarked = 0;
                bs = oldStart;
                be = oldEnd;
            } else {
                viewHooks.beepEditor();
                u.kind = 0;
                u.writeFailed = 1;
            }
            return 0;
        }
    default: return 0;
    }
}

void UpdateUndoInfo(Document *doc, int kind, int32_t data)
{
    RecordCall("UpdateUndoInfo " + std::to_string(kind) + " " + std::to_string(data));
    if (kind == 1 || !Prefs.general.UndoActive) return;
    UndoInfo &u = doc->undo;
    const int before = u.kind;
    // 1.
    bool store = true;
    if (kind == 0) {
        if (u.kind) FreeUndoData(doc);
    } else if (kind == 10) Count(u) = 0;
    else if (kind == 12) Count(u) = data;
    // 2. Typing.
    if (kind == 11) {
        if (data != -1 && (uint32_t(data) & 0x80000000u)) {
            u.kind = 0;
            data = int32_t(uint32_t(data) & 0x7FFFFFFFu);
        }
        if (u.kind == 11 || u.kind == 12) {
            if (data == -1) {
                Count(u) = -1;
                u.kind = 11;
            } else if (Count(u) == -1) Count(u) = data;
            else Count(u) += data;
            store = false;
        } else Count(u) = data;
    }
    // 3.
    if (kind == 30 || kind == 31) {
        u.blockFlag = doc->blockMarked;
        if (doc->blockMarked) {
            RecordPlace(u.rangeStart, doc->locs[LOC_BLOCKSTART]);
            RecordPlace(u.rangeEnd, doc->locs[LOC_BLOCKEND]);
        }
    }
    // 4. A unit write that failed before the edit leaves nothing to undo.
    if (u.writeFailed) {
        u.writeFailed = 0;
        if (kind == 10 || kind == 12 || kind == 30 || kind == 31) store = false, u.kind = 0;
    }
    if (store) u.kind = uint16_t(kind);
    if (u.kind) {
        RecordPlace(u.position, doc->locs[LOC_CURSOR]);
        u.position.link = nullptr;
    } else ClearPosition(doc);
    // 5. The Undo item of the editing menu is there only while there is a step to undo.
    if (!before != !u.kind && doc->win.window) {
        const uint32_t undoItem = FULLMENUNUM(1, 0, NOSUB);
        u.kind ? OnMenu(doc->win.window, undoItem) : OffMenu(doc->win.window, undoItem);
    }
}

namespace {

// Deletes the n typed bytes before the cursor, stepping over soft line ends, never past
// the paragraph's first byte.
void DeleteTyped(Document *doc, int32_t count)
{
    Location &cursor = doc->locs[LOC_CURSOR];
    if (count == -1) {
        if (cursor.index != 0 || !cursor.para->prev) return;
        MemoryBlock *b = cursor.block;
        uint32_t o = cursor.offset;
        Location end{};
        if (!DecrementPosMB(b, o) || !viewHooks.blockToLocation(doc, &end, b, o, nullptr)) return;
        viewHooks.deleteDataLoc(doc, &end, &end, 1, 1, 0);
        return;
    }
    if (count <= 0 || cursor.index == 0) return;
    MemoryBlock *b = cursor.block, *lb = cursor.block;
    uint32_t o = cursor.offset, lo = cursor.offset, index = cursor.index;
    int32_t typed = 0;
    while (typed < count && index > 0 && DecrementPosMB(b, o)) {
        index--;
        if (!ENDLINE(b->data[o])) typed++;
        lb = b, lo = o;
    }
    MemoryBlock *eb = cursor.block;
    uint32_t eo = cursor.offset;
    Location start{}, end{};
    if (!DecrementPosMB(eb, eo)) return;
    if (!viewHooks.blockToLocation(doc, &start, lb, lo, nullptr) ||
        !viewHooks.blockToLocation(doc, &end, eb, eo, nullptr))
        return;
    viewHooks.deleteDataLoc(doc, &start, &end, 1, 1, 0);
}

// The unit's clip at the cursor, reformatted from the line before.
void InsertUnit(Document *doc)
{
    int32_t paragraphs = 0;
    if (!viewHooks.clipToText(doc, &paragraphs, 1)) viewHooks.beepEditor();
    viewHooks.rebuildCursor(doc);
    viewHooks.reformatFromLineBefore(doc, &doc->locs[LOC_CURSOR], 0);
    viewHooks.rebuildCursor(doc);
}

// Deletes from start up to the byte before end.
void DeleteRange(Document *doc, const Location &from, const Location &to)
{
    Location start{}, end{};
    if (!PlaceToLocation(doc, from, &start) || !PlaceToLocation(doc, to, &end)) return;
    if (CompareBlockPos(start.block, start.offset, end.block, end.offset) >= 0) return;
    MemoryBlock *b = end.block;
    uint32_t o = end.offset;
    if (!DecrementPosMB(b, o) || !viewHooks.blockToLocation(doc, &end, b, o, nullptr)) return;
    doc->locs[LOC_CURSOR] = start;
    doc->locs[LOC_CURSOR].link = nullptr;
    viewHooks.deleteDataLoc(doc, &start, &end, 1, 1, 0);
    viewHooks.rebuildCursor(doc);
}

}  // namespace

void ForgetUndoParagraph(Document *doc, const Paragraph *para)
{
    UndoInfo &u = doc->undo;
    for (Location *at : {&u.position, &u.rangeStart, &u.rangeEnd})
        if (at->para == para) at->para = nullptr, at->block = nullptr, at->index = 0;
}

void DoUndoOperation(Document *doc)
{
    RecordCall("DoUndoOperation");
    UndoInfo &u = doc->undo;
    if (!u.kind || !Prefs.general.UndoActive) return;
    viewHooks.changePointer(doc->win.window, doc, nullptr, 1, 0);
    // 1. The cursor back at the step's place, found again in the text as it is now.
    const Location &at = ((u.kind == 30 || u.kind == 31) && u.blockFlag) ? u.rangeStart : u.position;
    Location cursor{};
    if (!PlaceToLocation(doc, at, &cursor)) {
        viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
        return;
    }
    if (doc->blockMarked) viewHooks.unmarkBlock(doc, 1);
    viewHooks.eraseCursor(doc);
    doc->locs[LOC_CURSOR] = cursor;
    viewHooks.rebuildCursor(doc);
    int kind = u.kind;
    // 2. Typing.
    if (kind == 11 || kind == 12) {
        DeleteTyped(doc, Count(u));
        kind = kind == 12 ? 10 : 0;
    }
    // 3. A paste.
    if (kind == 13) {
        DeleteRange(doc, u.rangeStart, u.rangeEnd);
        kind = u.blockFlag ? 10 : 0;
    }
    // 4. Deleted text back.
    if (kind == 10) InsertUnit(doc);
    // 5. Formats over a block: its text as it was.
    if ((kind == 30 || kind == 31) && u.blockFlag) {
        DeleteRange(doc, u.rangeStart, u.rangeEnd);
        InsertUnit(doc);
    }
    // 6. The paragraph's format back, all but its characters; a named style deleted since
    // is not given back.
    if (kind == 30) {
        Paragraph *para = doc->locs[LOC_CURSOR].para;
        ModifyParagraph(doc, para, &u.savedStyle, 0x2FFF);
        para->named = nullptr;
        for (NamedParaStyle *n = doc->firstNamed; n; n = n->next)
            if (n == u.savedNamed) para->named = n;
        Location first{};
        if (viewHooks.blockToLocation(doc, &first, para->firstBlock, para->firstOffset, nullptr))
            viewHooks.reformatFromLineBefore(doc, &first, 0);
    }
    viewHooks.rebuildCursor(doc);
    viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
}
