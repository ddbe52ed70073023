// Editing at the cursor, codes 1001 to 1051: cursor moves with the block they may
// extend, typing and overwriting, deletion, and paragraph and page breaks.
#include <algorithm>
#include <cstring>

#include "display/linedraw.h"
#include "display/view.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "engine/undo.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/selection.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "shell/dispatch.h"
#include "shell/requesters.h"
#include "spelling/glue.h"

namespace {

// Typed text of one record: a pass's merged keys, or an inserted string.
constexpr size_t MAX_INSERT_TEXT = 163;

// The merged string of the record in hand; the macro line reads it in the tail.
char typed[MAX_INSERT_TEXT + 1];

bool InRange(uint32_t code, uint32_t lo, uint32_t hi) { return code >= lo && code <= hi; }

bool IsBlank(uint8_t c) { return c == CH_SPACE || c == CH_TAB; }

bool SameRunFields(const TextStyle &a, const TextStyle &b)
{
    return a.font == b.font && a.softStyle == b.softStyle && a.position == b.position && a.colour == b.colour;
}

bool SamePos(const Location &a, const Location &b) { return a.block == b.block && a.offset == b.offset; }

void SetModified(Document *doc)
{
    doc->modified = 1;
    doc->untouched = 0;
}

// Reformats from the first line an edit at the cursor changed. A blank typed may part a
// word whose first piece now fits on the line before, so the line before is always taken
// then, whatever the bytes in front of the cursor say.
void FormatFromCursor(Document *doc, bool defer, bool blankTyped = false)
{
    Location from;
    if (!GetFirstFormatLine(doc, &from, blankTyped ? 1 : 0, 0)) return;
    FormatFlags f{1, 0, 1, 0, 1, 0, 1, 0, 0, uint16_t(defer), 0};
    FormatLines(doc, &from, f);
}

bool ParaStartLocation(Document *doc, Location &c, Paragraph *para, Page *hint)
{
    return BlockToLocation(doc, &c, para->firstBlock, para->firstOffset, para, hint) ||
           BlockToLocation(doc, &c, para->firstBlock, para->firstOffset, nullptr, nullptr);
}

// To the remembered column of the line c starts: the cursor's x plus 2 pixels.
void ToColumn(Document *doc, Location &c, int16_t x)
{
    Location at = c;
    if (CoordsToLocation(doc, &at, int16_t(x + 2), doc->view.cursorTop, 0, 1, 1)) c = at;
}

// The motion of a cursor code, from the cursor to c.
void Move(Document *doc, uint32_t code, Location &c)
{
    const Location cursor = doc->locs[LOC_CURSOR];
    switch (code) {
    case CMD_CURSOR_LEFT: GetPrevPos(doc, &c, 1, 1); break;
    case CMD_CURSOR_RIGHT: GetNextPos(doc, &c, 1, 1); break;
    case CMD_CURSOR_UP:
        GetPrevPos(doc, &c, 0, 0);
        if (c.line != doc->firstLine && GetPrevPos(doc, &c, 1, 1)) {
            GetPrevPos(doc, &c, 0, 0);
            ToColumn(doc, c, doc->view.cursorX);
        }
        break;
    case CMD_CURSOR_DOWN:
        GetNextPos(doc, &c, 0, 0);
        if (c.line != doc->lastLine && GetNextPos(doc, &c, 1, 1)) ToColumn(doc, c, doc->view.cursorX);
        break;
    case CMD_CURSOR_BOW: GetPrevWord(doc, &c, nullptr, nullptr, nullptr, 0, 0); break;
    case CMD_CURSOR_EOW: GetNextWord(doc, &c, nullptr, nullptr, nullptr, 0, 0, 0); break;
    case CMD_CURSOR_BOS: GetPrevWord(doc, &c, nullptr, nullptr, nullptr, 1, 0); break;
    case CMD_CURSOR_EOS: GetNextWord(doc, &c, nullptr, nullptr, nullptr, 1, 0, 0); break;
    case CMD_CURSOR_PAGEUP: {
        Page *pg = cursor.page;
        LineToLocation(doc, &c, pg->firstLine, pg->firstPara, pg);
        if (SamePos(c, cursor) && pg->prev) LineToLocation(doc, &c, pg->prev->firstLine, pg->prev->firstPara, pg->prev);
        break;
    }
    case CMD_CURSOR_PAGEDOWN: {
        Page *pg = cursor.page;
        if (pg->next) {
            LineToLocation(doc, &c, pg->next->firstLine, pg->next->firstPara, pg->next);
        } else {
            LineToLocation(doc, &c, pg->lastLine, pg->lastPara, pg);
            GetNextPos(doc, &c, 0, 0);
        }
        break;
    }
    case CMD_CURSOR_PREVPARA:
        ParaStartLocation(doc, c, cursor.para, PageOfParaStart(cursor.para, cursor.page));
        if (SamePos(c, cursor) && cursor.para->prev)
            ParaStartLocation(doc, c, cursor.para->prev, PageOfParaStart(cursor.para->prev, cursor.page));
        break;
    case CMD_CURSOR_NEXTPARA:
        if (cursor.para->next) {
            ParaStartLocation(doc, c, cursor.para->next, cursor.page);
            break;
        }
        [[fallthrough]];
    case CMD_CURSOR_EOF: {
        Paragraph *last = doc->lastPara;
        if (!BlockToLocation(doc, &c, last->lastBlock, last->lastOffset, last, cursor.page))
            BlockToLocation(doc, &c, last->lastBlock, last->lastOffset, nullptr, nullptr);
        break;
    }
    case CMD_CURSOR_BOL: GetPrevPos(doc, &c, 0, 0); break;
    case CMD_CURSOR_EOL: GetNextPos(doc, &c, 0, 0); break;
    case CMD_CURSOR_BOF: BlockToLocation(doc, &c, doc->firstBlock, 0, doc->firstPara, doc->firstPage); break;
    default: break;
    }
    c.link = nullptr;
}

// The line-start location of the cursor's line.
void SetLineStart(Document *doc)
{
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
}

// Masks for a cursor that came into a paragraph of another style.
void NoteParaStyleChange(DispatchState &st, const Paragraph *before, const Paragraph *now)
{
    if (before->style != now->style || before->named != now->named) {
        st.menuMask |= 0xb8;
        st.gadgetMask |= 0x0a;
    }
}

void CursorMove(DispatchState &st)
{
    Document *doc = st.doc;
    Location &cursor = doc->locs[LOC_CURSOR];
    const Location old = cursor;
    const uint16_t ctrl = IEQUALIFIER_CONTROL, shift = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;
    const bool backward = st.code % 2 == 0;

    bool extending = st.rec->Qualifier & (Prefs.general.CursorKeyScheme == 0 ? ctrl : shift);
    if (st.code == CMD_BLOCK_DROP) {
        // The block goes; the cursor stays where it was and is drawn there.
        extending = false;
        if (doc->blockMarked) {
            st.rec->Qualifier = 0;
            UnmarkBlock(doc, 0);
            cursor = old;
        }
    }

    Location to = cursor;
    Move(doc, st.code, to);
    if (!doc->blockMarked && !extending) {
        cursor = to;
        SetLineStart(doc);
        EraseCursor(doc);
        st.undoKind = UNDO_KEEP;
        if (!DrawLine(doc, &doc->locs[LOC_LINESTART], 0, nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 0)) {
            FormatFromCursor(doc, false);
            st.undoKind = UNDO_DROP;
        }
        st.showCursor = true;
        NoteParaStyleChange(st, old.para, cursor.para);
    } else if (doc->blockMarked && !extending) {
        UnmarkBlock(doc, backward);
        st.undoKind = UNDO_KEEP;
        st.showCursor = true;
        st.menuMask = st.gadgetMask = -1;
    } else {
        if (!doc->blockMarked) {
            // A block starts at the old cursor.
            EraseCursor(doc);
            doc->block.cursorHidden = 1;
            doc->block.anchor = old;
            doc->locs[LOC_BLOCKSTART] = doc->locs[LOC_BLOCKEND] = old;
            doc->block.movingEnd = 0;
            doc->blockMarked = 1;
            BlockMenuItems(doc, 1);
        }
        const Location startBefore = doc->locs[LOC_BLOCKSTART];
        ChangeBlockSelection(doc, &to);
        Location &start = doc->locs[LOC_BLOCKSTART];
        cursor = doc->block.movingEnd ? start : doc->locs[LOC_BLOCKEND];
        cursor.link = nullptr;
        SetLineStart(doc);
        if (!SamePos(start, startBefore) && start.run && start.run->next && start.run->next->start == start.index)
            start.run = start.run->next;
        if (startBefore.para && start.para) NoteParaStyleChange(st, startBefore.para, start.para);
        if (startBefore.run && start.run && startBefore.run != start.run) {
            st.menuMask |= 0x07;
            st.gadgetMask |= 0x30;
        }
        st.undoKind = UNDO_KEEP;
        st.showCursor = true;
    }
    if (cursor.page) doc->currentPage = cursor.page->number;
}

// Counts the words the string completes: a separator behind a non-separator.
int CompletedWords(const Location &cursor, const char *text, size_t length)
{
    bool separator = cursor.offset == 0 ? false : SEPARATOR(cursor.block->data[cursor.offset - 1]);
    int words = 0;
    for (size_t i = 0; i < length; i++) {
        const bool s = SEPARATOR(uint8_t(text[i]));
        if (s && !separator) words++;
        separator = s;
    }
    return words;
}

// Automatic correction and checking while typing over the words just completed;
// true when a word was replaced and the last merged record runs again as a cursor move.
bool CheckTypedWords(DispatchState &st, int words)
{
    Document *doc = st.doc;
    if (!words) return false;
    Location start = doc->locs[LOC_CURSOR], end = start;
    start.link = end.link = nullptr;
    for (int i = 0; i < words; i++) GetPrevWord(doc, &start, nullptr, nullptr, nullptr, 0, 0);
    if (SEPARATOR(ByteAt(&end))) GetNextPos(doc, &end, 1, 1);
    const bool atTextEnd = end.para == doc->lastPara && LastParaChar(&end);
    if (Prefs.AutoCorrectOn && CheckSpelling(doc, &start, atTextEnd ? nullptr : &end, 0, 1)) {
        CommandRecord *last = st.rec + (st.resumeAt - 1 - st.index);
        last->Command = CMD_CURSOR_RIGHT;
        st.rerun = true;
        return true;
    }
    if (Prefs.speller.checkWhileTyping && SpellerInit && Prefs.speller.markPen == 0)
        CheckSpelling(doc, &start, &end, 0, 0);
    return false;
}

bool WordsCounted() { return Prefs.AutoCorrectOn || (Prefs.speller.checkWhileTyping && SpellerInit); }

// The string of a typing record: its key, the keys of the typing records right
// behind it in the same document, or the inserted text.
size_t CollectTyping(DispatchState &st)
{
    if (st.code == CMD_INSERT_TEXT) {
        const char *text = st.rec->Text ? st.rec->Text : "";
        const size_t n = std::min(std::strlen(text), MAX_INSERT_TEXT);
        std::memcpy(typed, text, n);
        typed[n] = 0;
        return n;
    }
    auto key = [](const CommandRecord &r) { return char(r.Command == CMD_INSERT_TAB ? uint8_t(CH_TAB) : uint8_t(r.Code)); };
    size_t n = 0;
    typed[n++] = key(*st.rec);
    // Only records that follow without a gap merge, and a record that runs again
    // after a rewrite stands alone.
    if (st.macroFlag) {
        const CommandRecord *list = st.rec - st.index;
        for (int i = st.index + 1; i < st.count && n < PASS_COMMANDS; i++) {
            const CommandRecord &r = list[i];
            if (r.Target != TARGET_DOC || r.Doc != st.doc || !InRange(r.Command, CMD_TYPE_INSERT, 1022) ||
                (r.Class & IDCMP_MENUHELP))
                break;
            typed[n++] = key(r);
            st.resumeAt = i + 1;
        }
    }
    typed[n] = 0;
    return n;
}

bool RefuseBeyondPageLimit(DispatchState &st)
{
    if (st.doc->pageCount <= MAX_PAGES) return false;
    RefuseCommand(st, 2006);
    return true;
}

void Typing(DispatchState &st, bool blockDeleted)
{
    Document *doc = st.doc;
    // 1. The string.
    const size_t length = CollectTyping(st);
    st.macroText = typed;
    // 2. No more text beyond the page limit.
    if (RefuseBeyondPageLimit(st) || length == 0) return;
    Location &cursor = doc->locs[LOC_CURSOR];
    // 3. Words the string completes.
    const int words = WordsCounted() ? CompletedWords(cursor, typed, length) : 0;
    // 4., 5. The redraw decision; typing is not idle time.
    const bool defer = RedrawMayWait(st, length);
    doc->view.keyIdleTicks = 0;
    // 6. Undo.
    if (Prefs.general.UndoActive) {
        if (blockDeleted) {
            st.undoData += int32_t(length);
        } else {
            st.undoKind = UNDO_INSERTED;
            st.undoData = SaveUndoInfo(doc, UNDO_INSERTED, intptr_t(length), 0, 0);
        }
    }
    // 7. Insert, reformat.
    Location at = cursor;
    at.link = nullptr;
    if (!InsertInBlock(doc, &at, reinterpret_cast<const uint8_t *>(typed), uint32_t(length), 0, DOC_LOCATIONS,
                       nullptr, 0)) {
        BeepEditor();
        SetModified(doc);
        return;
    }
    FormatFromCursor(doc, defer, std::any_of(typed, typed + length, [](char c) { return IsBlank(uint8_t(c)); }));
    SetModified(doc);
    // 8. The completed words.
    if (!CheckTypedWords(st, words)) st.showCursor = true;
}

void Overwrite(DispatchState &st, bool blockDeleted)
{
    Document *doc = st.doc;
    Location &cursor = doc->locs[LOC_CURSOR];
    const char ch = char(st.code == CMD_TAB_OVERWRITE ? uint8_t(CH_TAB) : uint8_t(st.rec->Code));
    typed[0] = ch;
    typed[1] = 0;
    st.macroText = typed;
    // 1. A run starting under the cursor starts behind the replaced byte.
    if (TextStyle *next = cursor.run ? cursor.run->next : nullptr; next && next->start == cursor.index) {
        next->start++;
        const uint32_t end = next->next ? next->next->start : cursor.para->length;
        if (next->start >= end) RemoveTextStyle(doc, &cursor, next, 1);
    }
    // 2. A soft line end is stepped over; a paragraph end is never overwritten.
    if (ENDLINE(ByteAt(&cursor)) && !LastParaChar(&cursor)) GetNextPos(doc, &cursor, 1, 1);
    if (LastParaChar(&cursor)) return;
    // 3. Words and undo.
    const int words = WordsCounted() ? CompletedWords(cursor, typed, 1) : 0;
    const bool defer = RedrawMayWait(st, 1);
    doc->view.keyIdleTicks = 0;
    if (Prefs.general.UndoActive) {
        if (blockDeleted) {
            st.undoData += 1;
        } else {
            st.undoKind = UNDO_INSERTED;
            st.undoData = SaveUndoInfo(doc, UNDO_INSERTED, 1, 1, 0);
        }
    }
    // 4. The byte, the cursor one on, reformat.
    cursor.block->data[cursor.offset] = uint8_t(ch);
    cursor.para->changed = 1;
    GetNextPos(doc, &cursor, 1, 1);
    SetLineStart(doc);
    FormatFromCursor(doc, defer, IsBlank(uint8_t(ch)));
    SetModified(doc);
    if (!CheckTypedWords(st, words)) st.showCursor = true;
}

// The range of a deletion code, both ends included; false when nothing goes.
bool DeletionRange(Document *doc, uint32_t code, Location &start, Location &end)
{
    const Location cursor = doc->locs[LOC_CURSOR];
    start = end = cursor;
    switch (code) {
    case CMD_DELETE_CHAR:
        if (ENDLINE(ByteAt(&cursor)) && !LastParaChar(&cursor)) GetNextPos(doc, &end, 1, 1);
        break;
    case CMD_DELETE_BACK: {
        Location lineStart = cursor;
        GetPrevPos(doc, &lineStart, 0, 0);
        if (!GetPrevPos(doc, &start, 1, 1)) return false;
        if (SamePos(lineStart, cursor) && !LastParaChar(&start)) GetPrevPos(doc, &start, 1, 1);
        end = start;
        break;
    }
    case CMD_DELETE_EOW:
    case CMD_DELETE_EOS:
        GetNextWord(doc, &end, nullptr, nullptr, nullptr, code == CMD_DELETE_EOS, 0, 0);
        if (SamePos(end, cursor)) return false;
        GetPrevPos(doc, &end, 1, 1);
        break;
    case CMD_DELETE_BOW:
    case CMD_DELETE_BOS:
        GetPrevWord(doc, &start, nullptr, nullptr, nullptr, code == CMD_DELETE_BOS, 0);
        if (SamePos(start, cursor)) return false;
        GetPrevPos(doc, &end, 1, 1);
        break;
    case CMD_DELETE_LINE:
        GetPrevPos(doc, &start, 0, 0);
        GetNextPos(doc, &end, 0, 0);
        break;
    default: return false;   // 1041 to 1044 delete nothing
    }
    start.link = end.link = nullptr;
    return CompareBlockPos(start.block, start.offset, end.block, end.offset) <= 0;
}

void Deletion(DispatchState &st)
{
    Document *doc = st.doc;
    Location start, end;
    if (!DeletionRange(doc, st.code, start, end)) return;
    const bool defer = RedrawMayWait(st, 1);
    doc->view.keyIdleTicks = 0;
    // A single character other than a paragraph end keeps no undo data.
    const bool single = st.code == CMD_DELETE_CHAR || st.code == CMD_DELETE_BACK;
    if (Prefs.general.UndoActive && !(single && SamePos(start, end) && !LastParaChar(&start))) {
        st.undoKind = UNDO_DELETED;
        SaveUndoInfo(doc, UNDO_DELETED, reinterpret_cast<intptr_t>(&start), reinterpret_cast<intptr_t>(&end), 0);
    }
    // Text that went is a change even when reformatting then ran out of memory:
    // the start paragraph lost bytes or took in the ones after it.
    Paragraph *para = start.para, *next = para->next;
    const uint32_t length = para->length;
    if (DeleteDataLoc(doc, &start, &end, 1, 1, defer) || para->length != length || para->next != next)
        SetModified(doc);
    st.showCursor = true;
    st.dropStyle = true;
    NoteParaStyleChange(st, start.para, doc->locs[LOC_CURSOR].para);
}

void NewParagraph(DispatchState &st, bool blockDeleted)
{
    Document *doc = st.doc;
    // 1. No more pages beyond the limit.
    if (RefuseBeyondPageLimit(st)) return;
    // 2. Undo.
    if (Prefs.general.UndoActive) {
        if (blockDeleted) {
            st.undoData = -1;
        } else {
            st.undoKind = UNDO_INSERTED;
            st.undoData = SaveUndoInfo(doc, UNDO_INSERTED, -1, 0, 0);
        }
    }
    // 3. Split at the cursor.
    Location &cursor = doc->locs[LOC_CURSOR];
    Location at = cursor;
    at.link = nullptr;
    if (!SplitParagraph(doc, &at, cursor.page, st.code == CMD_INSERT_PAGEBREAK, 1, 1)) return;
    SetModified(doc);
    st.showCursor = true;
    // 4. An empty new paragraph takes its style's follow-on style.
    const NamedParaStyle *named = cursor.para->named;
    if (LastParaChar(&cursor) && named && named->contents.following && named->contents.following != named) {
        st.rec->Command = CMD_APPLY_STYLE;
        st.rec->Class = IDCMP_MENUPICK;
        st.rerun = true;
    }
}

// The edges of the text refuse moves and deletions beyond them.
bool RefusedAtEdge(DispatchState &st)
{
    Document *doc = st.doc;
    const Location &cursor = doc->locs[LOC_CURSOR];
    const uint32_t code = st.code;
    const bool atStart = cursor.para == doc->firstPara && cursor.index == 0;
    const bool atEnd = cursor.para == doc->lastPara && LastParaChar(&cursor);
    const bool backward = (InRange(code, CMD_CURSOR_LEFT, CMD_CURSOR_BOS) && code % 2 == 0) ||
                          code == CMD_DELETE_BACK || code == CMD_DELETE_BOW || code == CMD_DELETE_BOS;
    const bool forward = (InRange(code, CMD_CURSOR_RIGHT, CMD_CURSOR_EOS) && code % 2 == 1) ||
                         code == CMD_DELETE_CHAR || code == CMD_DELETE_EOW || code == CMD_DELETE_EOS;
    return (backward && atStart) || (forward && atEnd);
}

}  // namespace

bool RedrawMayWait(const DispatchState &st, size_t length)
{
    if (st.doc->awaitingRedraw) return true;
    if (length > 2 && st.code != CMD_INSERT_TEXT) return true;
    // Only an edit behind it in the same pass draws the lines soon; behind the
    // list's last record, or a tick, they would wait for six idle ticks.
    const CommandRecord *list = st.rec - st.index;
    if (st.resumeAt >= st.count || !list[st.resumeAt].Command) return false;
    return testdontdraw(list[st.resumeAt].Command);
}

bool DeleteMarkedBlock(DispatchState &st, bool deleteText)
{
    Document *doc = st.doc;
    if (Prefs.general.UndoActive && deleteText) {
        SaveUndoInfo(doc, UNDO_BLOCK, 0, 0, 0);
        st.undoKind = UNDO_BLOCK;
        st.undoData = 0;
    }
    Location start = doc->locs[LOC_BLOCKSTART], end = doc->locs[LOC_BLOCKEND];
    start.link = end.link = nullptr;
    UnmarkBlock(doc, 1);
    bool deleted = false;
    if (deleteText && start.block && end.block && GetPrevPos(doc, &end, 1, 1) &&
        CompareBlockPos(start.block, start.offset, end.block, end.offset) <= 0) {
        DeleteDataLoc(doc, &start, &end, 1, 1, doc->awaitingRedraw != nullptr);
        SetModified(doc);
        deleted = true;
    }
    st.showCursor = true;
    st.menuMask = st.gadgetMask = -1;
    return deleted;
}

bool ReplaceMarkedBlock(DispatchState &st) { return DeleteMarkedBlock(st, Prefs.general.QuickBlockDelete); }

void DispatchEditing(DispatchState &st)
{
    Document *doc = st.doc;
    Location &cursor = doc->locs[LOC_CURSOR];
    if (!cursor.block || !cursor.para) return;
    const TextStyle runBefore = cursor.run ? *cursor.run : TextStyle{};

    // Refusals at the text's edges change nothing, a marked block included for 1045.
    if (st.code == CMD_DELETE_LINE && cursor.para == doc->lastPara && LastParaLine(&cursor)) {
        BeepEditor();
        st.code = CMD_NOP;
        return;
    }
    if (!doc->blockMarked && RefusedAtEdge(st)) {
        BeepEditor();
        st.code = CMD_NOP;
        return;
    }

    bool blockDeleted = false;
    if (doc->blockMarked && st.code > 1019) {
        blockDeleted = ReplaceMarkedBlock(st);
        if (InRange(st.code, 1031, CMD_DELETE_LINE)) return;
    }
    // Overwriting a paragraph end inserts.
    if (InRange(st.code, CMD_TYPE_OVERWRITE, 1025) && LastParaChar(&cursor))
        st.code = st.rec->Command = st.code - (CMD_TYPE_OVERWRITE - CMD_TYPE_INSERT);

    const bool afterBlock = blockDeleted && st.undoKind == UNDO_BLOCK;
    if (InRange(st.code, CMD_BLOCK_DROP, CMD_CURSOR_EOS)) CursorMove(st);
    else if (InRange(st.code, CMD_TYPE_INSERT, 1022) || st.code == CMD_INSERT_TEXT) Typing(st, afterBlock);
    else if (InRange(st.code, CMD_TYPE_OVERWRITE, 1025)) Overwrite(st, afterBlock);
    else if (InRange(st.code, CMD_DELETE_CHAR, CMD_DELETE_LINE)) Deletion(st);
    else if (st.code == CMD_INSERT_PARAGRAPH || st.code == CMD_INSERT_PAGEBREAK) NewParagraph(st, afterBlock);

    // The character style at the cursor changed.
    const TextStyle *runNow = doc->locs[LOC_CURSOR].run;
    if (runNow && !SameRunFields(*runNow, runBefore)) {
        st.menuMask |= 0x07;
        st.gadgetMask |= 0x30;
    }
}
