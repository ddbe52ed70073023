// The commands that insert at the cursor: pasting the clipboard, and the fields
// and spaces that run again as a typed key.
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "engine/undo.h"
#include "files/clipboard.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "platform/intuition.h"
#include "shell/dispatch.h"
#include "shell/requesters.h"
#include "shell/specialchars.h"

namespace {

// The location of a paragraph's byte, or false when the paragraph holds no such byte.
bool ParaByte(Document *doc, Location &loc, Paragraph *para, uint32_t index, Page *hint)
{
    if (index >= para->length) return false;
    MemoryBlock *block = para->firstBlock;
    uint32_t offset = para->firstOffset;
    if (!NewBlockOffsetAdd(block, offset, index)) return false;
    return BlockToLocation(doc, &loc, block, offset, para, hint) ||
           BlockToLocation(doc, &loc, block, offset, nullptr, nullptr);
}

// The byte that an insert command types, 0 for other codes.
uint8_t InsertedByte(uint32_t code)
{
    switch (code) {
    case CMD_INSERT_PAGENUMBER: return CH_FIELD_PAGE;
    case CMD_INSERT_PAGECOUNT: return CH_FIELD_PAGECOUNT;
    case CMD_INSERT_DATE: return CH_FIELD_DATE;
    case CMD_INSERT_TIME: return CH_FIELD_TIME;
    case CMD_INSERT_SPACE: return CH_SPACE;
    case CMD_INSERT_HARDSPACE: return CH_HARDSPACE;
    case CMD_INSERT_NUMBER: return CH_FIELD_NUMBER;
    case CMD_INSERT_HIERNUMBER: return CH_FIELD_HIERNUMBER;
    default: return 0;
    }
}

void Paste(DispatchState &st)
{
    Document *doc = st.doc;
    if (!doc) return;
    if (doc->objectsSelected) {
        st.code = CMD_NOP;
        return;
    }
    // The page limit is checked before the block goes, so a refused paste loses nothing.
    if (doc->pageCount > MAX_PAGES) {
        RefuseCommand(st, 2006);
        return;
    }
    ChangePointer(doc->win.window, doc, nullptr, 1, 1);
    const bool blockDeleted = doc->blockMarked && ReplaceMarkedBlock(st);
    st.showCursor = true;
    st.menuMask = st.gadgetMask = -1;

    // The paste begins at the cursor; its paragraph keeps the bytes in front of it.
    Location &cursor = doc->locs[LOC_CURSOR];
    Paragraph *para = cursor.para;
    const uint32_t index = cursor.index;
    Page *page = cursor.page;
    int32_t paragraphs = 0;
    if (!ClipToText(doc, &paragraphs, 0)) {
        RefuseCommand(st, 120);
        ChangePointer(doc->win.window, doc, nullptr, 0, 0);
        return;
    }
    // The pasted text runs from where the cursor was to the block-end location.
    doc->locs[LOC_BLOCKEND] = cursor;
    doc->locs[LOC_BLOCKEND].link = nullptr;
    Location start;
    if (ParaByte(doc, start, para, index, page)) cursor = start;
    cursor.link = nullptr;
    doc->locs[LOC_LINESTART] = cursor;
    GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    Location from;
    if (GetFirstFormatLine(doc, &from, 0, 0)) {
        FormatFlags f{1, 0, 1, 0, 1, uint32_t(paragraphs > 0 ? paragraphs : 0), 0, 0, 1, 0, 0};
        FormatLines(doc, &from, f);
    }
    doc->modified = 1;
    doc->untouched = 0;
    if (Prefs.general.UndoActive) {
        st.undoKind = UNDO_PASTE;
        st.undoData = SaveUndoInfo(doc, UNDO_PASTE, reinterpret_cast<intptr_t>(&cursor),
                                   reinterpret_cast<intptr_t>(&doc->locs[LOC_BLOCKEND]), blockDeleted);
    }
    doc->locs[LOC_BLOCKEND] = Location{};
    ChangePointer(doc->win.window, doc, nullptr, 0, 0);
}

}  // namespace

bool DispatchInsertCommand(DispatchState &st)
{
    if (st.code == CMD_PASTE) {
        Paste(st);
        return true;
    }
    // The characters picked in the special-character window go in as typed text.
    if (st.code == CMD_INSERT_ASCII) {
        const char *text = st.doc ? InsertLetterProc(st.doc) : nullptr;
        if (text) {
            st.rec->Command = CMD_INSERT_TEXT;
            st.rec->Text = text;
            st.rerun = true;
        }
        return true;
    }
    const uint8_t byte = InsertedByte(st.code);
    if (!byte) return false;
    Document *doc = st.doc;
    if (!doc) return true;
    // Typed where the user types: overwriting in overwrite mode, except at a paragraph end.
    const bool overwrite = !doc->viewOptions.insertMode && !LastParaChar(&doc->locs[LOC_CURSOR]);
    st.rec->Command = overwrite ? CMD_TYPE_OVERWRITE : CMD_TYPE_INSERT;
    st.rec->Code = byte;
    st.rec->Class = IDCMP_VANILLAKEY;
    st.rerun = true;
    return true;
}
