// List operations of the model: adding and removing records with their uses counted.
#include <algorithm>
#include <cstring>

#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/undo.h"
#include "engine/viewhooks.h"

// Links the document's records into their lists and takes them out again, counting the uses of
// fonts and paragraph styles. Runs and styles each hold a use of their font, and paragraphs hold a
// use of their style. Dropping the last use removes the record, so removing one paragraph can take
// its style with it and then that style's font. Fonts and styles enter their lists with a count of
// zero and stay there until a use has been taken and dropped.
void UseFont(TFont *font)
{
    if (font) font->useCount++;
}

void DropFont(Document *doc, TFont *font)
{
    // A font that was added but never used stays in the list: its count neither falls below zero
    // nor triggers a removal.
    if (!font || font->useCount == 0) return;
    if (--font->useCount == 0) RemoveTFont(doc, font);
}

void UseParaStyle(ParaStyle *style)
{
    if (style) style->useCount++;
}

void DropParaStyle(Document *doc, ParaStyle *style)
{
    if (!style || style->useCount == 0) return;
    if (--style->useCount == 0) RemoveParaStyle(doc, style);
}

MemoryBlock *AddNewMemoryBlock(Document *doc, MemoryBlock *after, uint32_t size)
{
    auto *b = static_cast<MemoryBlock *>(InitStructure(KIND_MEMORYBLOCK, nullptr));
    if (!b) return nullptr;
    b->data = AllocData(size);
    // The block is not linked yet, so a failed allocation leaves the document's list as it was.
    if (!b->data) {
        FreeStructure(KIND_MEMORYBLOCK, b);
        return nullptr;
    }
    b->size = size;
    b->free = size;
    LinkAfter(doc->firstBlock, doc->lastBlock, after, b);
    return b;
}

MemoryBlock *RemoveMemoryBlock(Document *doc, MemoryBlock *block)
{
    Unlink(doc->firstBlock, doc->lastBlock, block);
    // Runs before the frees below, while the block's address still belongs to this block.
    ForgetEditMark(doc, block);
    FreeData(block->data, block->size);
    return static_cast<MemoryBlock *>(FreeStructure(KIND_MEMORYBLOCK, block));
}

Paragraph *AddNewParagraph(Document *doc, Paragraph *after, ParaStyle *style, int skip, NamedParaStyle *named)
{
    // The new paragraph takes its text position and line from `after`, so it cannot be added to an
    // empty list.
    if (!after || !style) return nullptr;
    auto *p = static_cast<Paragraph *>(InitStructure(KIND_PARAGRAPH, nullptr));
    if (!p) return nullptr;
    auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, &style->defaultRun));
    if (!run) {
        FreeStructure(KIND_PARAGRAPH, p);
        return nullptr;
    }
    // The run is the paragraph's whole list, so both links are cleared, whatever the default run
    // held.
    run->next = run->prev = nullptr;
    run->start = 0;
    UseFont(run->font);
    p->firstRun = p->lastRun = run;

    LinkAfter(doc->firstPara, doc->lastPara, after, p);
    // Counted on removal as well, so the number rises with each change to the paragraph list.
    doc->fmt.paragraphEdits++;
    MemoryBlock *b = after->lastBlock;
    uint32_t off = after->lastOffset;
    // The position is stepped on in local copies, which leaves the end of `after` where it is.
    // Without skip, the new paragraph starts exactly at that end.
    if (skip) IncrementPosMB(b, off);
    // First and last position are the same: the paragraph starts out empty.
    p->firstBlock = p->lastBlock = b;
    p->firstOffset = p->lastOffset = off;
    p->style = style;
    UseParaStyle(style);
    p->named = named;
    LineNode *line = after->lastLine;
    if (skip && line) NextPosLN(line);
    p->firstLine = p->lastLine = line;
    return p;
}

Paragraph *RemoveParagraph(Document *doc, Paragraph *para, int freeRuns)
{
    // With freeRuns zero the runs are neither freed nor their font uses dropped. Otherwise each
    // call hands back the run to remove next; fix is 0, so locations that name these runs are not
    // moved.
    if (freeRuns)
        for (TextStyle *r = para->firstRun; r;) r = RemoveTextStyleP(doc, para, r, nullptr, 0);
    ForgetUndoParagraph(doc, para);
    Unlink(doc->firstPara, doc->lastPara, para);
    doc->fmt.paragraphEdits++;
    // Needs para->style, so it comes before the paragraph itself is freed.
    DropParaStyle(doc, para->style);
    return static_cast<Paragraph *>(FreeStructure(KIND_PARAGRAPH, para));
}

int AddNewLineNode(Document *doc, LineNode *after)
{
    if (!after) return 0;
    auto *n = static_cast<LineNode *>(InitStructure(KIND_LINENODE, after));
    if (!n) return 0;
    LinkAfter(doc->firstLine, doc->lastLine, after, n);
    // The node is set up from `after`, whose measurements do not hold for the new line.
    n->measuredWidth = -1;
    n->stretchSpaces = 0;
    return 1;
}

int SetTFontName(TFont *font, const char *name)
{
    const size_t n = strnlen(name, sizeof font->name);
    const size_t kept = std::min(n, sizeof font->name - 1);
    // memmove, because the name passed in may be the font's own buffer.
    std::memmove(font->name, name, kept);
    font->name[kept] = 0;
    // The descriptor must name this record's buffer: after the copy in AddNewTFont it still points
    // at the caller's text.
    font->desc.name = font->name;
    // 1 when the whole name was kept, 0 when it was cut to leave room for the zero.
    return n == kept;
}

TFont *AddNewTFont(Document *doc, TFont *after, const TextAttr *desc)
{
    auto *f = static_cast<TFont *>(InitStructure(KIND_TFONT, nullptr));
    if (!f) return nullptr;
    f->desc = *desc;
    SetTFontName(f, desc->name ? desc->name : "");
    // When the hook finds a font already there, the new record is freed unlinked and `after` plays
    // no part. The caller gets the font found, with no use added for it.
    if (TFont *same = viewHooks.openDocFont(doc, f, 0)) {
        FreeStructure(KIND_TFONT, f);
        return same;
    }
    LinkAfter(doc->firstFont, doc->lastFont, after, f);
    f->useCount = 0;
    return f;
}

TFont *RemoveTFont(Document *doc, TFont *font)
{
    if (!font || font->useCount != 0) return nullptr;
    Unlink(doc->firstFont, doc->lastFont, font);
    viewHooks.closeDocFont(font);
    auto *next = static_cast<TFont *>(FreeStructure(KIND_TFONT, font));
    if (!doc->indexSettings.shiftOnly && doc->indexFonts) {
        viewHooks.markUnusedIndexFonts(doc);
        TFont **link = &doc->indexFonts;
        // link is the address of the pointer that leads to the current font. With uses 1, 0, 1 it
        // moves on to the first font's next field, and freeing the second font writes the third
        // one there; the head needs no special case.
        while (TFont *ix = *link) {
            if (ix->useCount == 0) {
                viewHooks.closeDocFont(ix);
                *link = static_cast<TFont *>(FreeStructure(KIND_TFONT, ix));
            } else {
                link = &ix->next;
            }
        }
    }
    return next;
}

ParaStyle *AddNewParaStyle(Document *doc, ParaStyle *style)
{
    // When an equal style is found it is returned and `style` stays unlinked, still the caller's
    // to free. Null means that `style` itself was added.
    for (ParaStyle *s = doc->firstStyle; s; s = s->next)
        if (s != style && EqualParaStyles(s, style)) return s;
    AddNewParaStyleNoCheck(doc, style);
    return nullptr;
}

void AddNewParaStyleNoCheck(Document *doc, ParaStyle *style)
{
    LinkTail(doc->firstStyle, doc->lastStyle, style);
    style->useCount = 0;
    // The style's own use of the font, given back in RemoveParaStyle.
    UseFont(style->defaultRun.font);
}

ParaStyle *RemoveParaStyle(Document *doc, ParaStyle *style)
{
    Unlink(doc->firstStyle, doc->lastStyle, style);
    // Noted first, as the style is gone by the time its font use is dropped.
    TFont *font = style->defaultRun.font;
    auto *next = static_cast<ParaStyle *>(FreeStructure(KIND_PARASTYLE, style));
    DropFont(doc, font);
    return next;
}

NamedParaStyle *AddNewNamedParaStyle(Document *doc, NamedParaStyle *named)
{
    if (!named) return nullptr;
    LinkTail(doc->firstNamed, doc->lastNamed, named);
    UseFont(named->style.defaultRun.font);
    return named;
}

NamedParaStyle *RemoveNamedParaStyle(Document *doc, NamedParaStyle *named)
{
    Unlink(doc->firstNamed, doc->lastNamed, named);
    TFont *font = named->style.defaultRun.font;
    auto *next = static_cast<NamedParaStyle *>(FreeStructure(KIND_NAMEDPARASTYLE, named));
    DropFont(doc, font);
    return next;
}

void AddNewTextStyle(Document *doc, Location *loc, TextStyle *run, int fix)
{
    Paragraph *p = loc->para;
    LinkAfter(p->firstRun, p->lastRun, loc->run, run);
    run->start = loc->index;
    UseFont(run->font);
    MemoryBlock *block = loc->block;
    uint32_t offset = loc->offset;
    loc->run = run;
    // Moves the document's locations at this very position to the new run; locations elsewhere
    // keep theirs.
    if (fix)
        for (Location &l : doc->locs)
            if (l.block == block && l.offset == offset) l.run = run;
}

Paragraph *AddNewTextStyleTS(Paragraph *para, TextStyle *run)
{
    LinkTail(para->firstRun, para->lastRun, run);
    // With 12 characters in the paragraph the run starts at index 12, so it covers what is
    // appended next.
    run->start = para->length;
    UseFont(run->font);
    return para;
}

TextStyle *RemoveTextStyleP(Document *doc, Paragraph *para, TextStyle *run, Location *chain, int fix)
{
    if (!run) return nullptr;
    // Locations on the run fall back to the one before it, which is null for the first run. The
    // chain is walked as well, since its locations need not be among doc->locs.
    if (fix) {
        for (Location &l : doc->locs)
            if (l.run == run) l.run = run->prev;
        for (Location *l = chain; l; l = l->link)
            if (l->run == run) l->run = run->prev;
    }
    Unlink(para->firstRun, para->lastRun, run);
    TFont *font = run->font;
    auto *next = static_cast<TextStyle *>(FreeStructure(KIND_TEXTSTYLE, run));
    DropFont(doc, font);
    return next;
}

TextStyle *RemoveTextStyle(Document *doc, Location *loc, TextStyle *run, int fix)
{
    // loc gives the paragraph and is also the head of the chain to be corrected.
    return RemoveTextStyleP(doc, loc->para, run, loc, fix);
}
