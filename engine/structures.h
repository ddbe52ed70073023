// structures.h: the typed allocator of the document model and its list operations.
#pragma once
#include <cstdint>

#include "engine/records.h"

struct PoolHeader;

// The one pool of the model, made at start-up and deleted as a whole at shut-down.
extern PoolHeader *MainPool;
bool OpenModelPool();
void CloseModelPool();

// Sizes of the records' stored images, indexed by kind (0 for kinds without a record).
extern const uint32_t structure_size[STRUCTURE_KINDS];
// Live records of each kind, for the checks that a closed document returned everything.
uint32_t StructureLiveCount(uint32_t kind);
uint32_t StructureLiveTotal();

// A zero-filled record of the kind, with template's bytes copied in when given
// (links included: callers relink); null when the pool cannot supply it.
void *InitStructure(uint32_t kind, const void *templ);
// Frees the record and returns its next link; a null record frees nothing.
void *FreeStructure(uint32_t kind, void *record);

// Data areas of text blocks come from the same pool by byte count.
uint8_t *AllocData(uint32_t size);
void FreeData(uint8_t *data, uint32_t size);

MemoryBlock *AddNewMemoryBlock(Document *doc, MemoryBlock *after, uint32_t size);
MemoryBlock *RemoveMemoryBlock(Document *doc, MemoryBlock *block);
Paragraph *AddNewParagraph(Document *doc, Paragraph *after, ParaStyle *style, int skip, NamedParaStyle *named);
Paragraph *RemoveParagraph(Document *doc, Paragraph *para, int freeRuns);
int AddNewLineNode(Document *doc, LineNode *after);
TFont *AddNewTFont(Document *doc, TFont *after, const TextAttr *desc);
TFont *RemoveTFont(Document *doc, TFont *font);
ParaStyle *AddNewParaStyle(Document *doc, ParaStyle *style);
void AddNewParaStyleNoCheck(Document *doc, ParaStyle *style);
ParaStyle *RemoveParaStyle(Document *doc, ParaStyle *style);
NamedParaStyle *AddNewNamedParaStyle(Document *doc, NamedParaStyle *named);
NamedParaStyle *RemoveNamedParaStyle(Document *doc, NamedParaStyle *named);
void AddNewTextStyle(Document *doc, Location *loc, TextStyle *run, int fix);
Paragraph *AddNewTextStyleTS(Paragraph *para, TextStyle *run);
TextStyle *RemoveTextStyleP(Document *doc, Paragraph *para, TextStyle *run, Location *chain, int fix);
TextStyle *RemoveTextStyle(Document *doc, Location *loc, TextStyle *run, int fix);

// Font uses: a count that drops to zero removes the font at once.
// Copies a font name into a record's 32-byte name buffer and points the description
// at it; a longer name is cut to the 31 bytes the buffer holds. Returns 1, or 0 when
// the name was cut.
int SetTFontName(TFont *font, const char *name);
void UseFont(TFont *font);
void DropFont(Document *doc, TFont *font);
// Paragraph-style uses, likewise.
void UseParaStyle(ParaStyle *style);
void DropParaStyle(Document *doc, ParaStyle *style);

// Doubly linked lists whose records begin with next and previous links.
template <class T> void LinkAfter(T *&first, T *&last, T *after, T *item)
{
    item->prev = after;
    item->next = after ? after->next : first;
    if (after) after->next = item; else first = item;
    if (item->next) item->next->prev = item; else last = item;
}
template <class T> void LinkTail(T *&first, T *&last, T *item) { LinkAfter(first, last, last, item); }
template <class T> void Unlink(T *&first, T *&last, T *item)
{
    if (item->prev) item->prev->next = item->next; else first = item->next;
    if (item->next) item->next->prev = item->prev; else last = item->prev;
}
