// The typed allocator: every model record comes zero-filled from one pool.
#include "engine/structures.h"

#include <cstring>

#include "platform/exec.h"

PoolHeader *MainPool;

const uint32_t structure_size[STRUCTURE_KINDS] = {
    0,   4,    34,  30,   4,    12,  1114, 22,  232, 40, 30, 62,  46, 292,   2820, 14, 38, 106, 82, 12,
    90,  72,   668, 16,   18,   2064, 58,  8, 11170, 5506, 116, 224, 336, 220, 102, 30, 310, 4,  546, 0,
};

namespace {

// InitStructure raises a kind's count and FreeStructure lowers it; areas from AllocData are not
// counted.
uint32_t live[STRUCTURE_KINDS];

// In memory the records hold native pointers, so they are larger than their
// stored images; kinds without a record of their own keep the table's size.
uint32_t NativeSize(uint32_t kind)
{
    switch (kind) {
    case KIND_MEMORYBLOCK: return sizeof(MemoryBlock);
    case KIND_TFONT: return sizeof(TFont);
    case KIND_TEXTSTYLE: return sizeof(TextStyle);
    case KIND_PARASTYLE: return sizeof(ParaStyle);
    case KIND_LOCATION: return sizeof(Location);
    case KIND_LINENODE: return sizeof(LineNode);
    case KIND_PARAGRAPH: return sizeof(Paragraph);
    case KIND_PAGE: return sizeof(Page);
    case KIND_HEADERFOOTER: return sizeof(HeaderFooterSet);
    case KIND_DOCUMENT: return sizeof(Document);
    case KIND_FRAME: return sizeof(Frame);
    case KIND_NAMEDPARASTYLE: return sizeof(NamedParaStyle);
    case KIND_FRAMETEXTINFO: return sizeof(FrameTextInfo);
    // A kind outside the table, or one whose entry is 0, yields 0, and InitStructure then returns
    // null.
    default: return kind < STRUCTURE_KINDS ? structure_size[kind] : 0;
    }
}

}  // namespace

bool OpenModelPool()
{
    // MEMF_CLEAR is what makes new records zero-filled. A repeated call keeps the existing pool
    // and its records.
    if (!MainPool) MainPool = CreatePool(MEMF_PUBLIC | MEMF_CLEAR, 64000, 32000);
    return MainPool != nullptr;
}

void CloseModelPool()
{
    DeletePool(MainPool);
    MainPool = nullptr;
    // Deleting the pool frees all its records at once, so the counts restart from zero.
    std::memset(live, 0, sizeof live);
}

uint32_t StructureLiveCount(uint32_t kind) { return kind < STRUCTURE_KINDS ? live[kind] : 0; }

uint32_t StructureLiveTotal()
{
    uint32_t n = 0;
    for (uint32_t c : live) n += c;
    return n;
}

void *InitStructure(uint32_t kind, const void *templ)
{
    uint32_t size = NativeSize(kind);
    if (size == 0 || !MainPool) return nullptr;
    void *rec = AllocPooled(MainPool, size);
    if (!rec) return nullptr;
    // Copies the full native size, so the template must be a whole record of the same kind.
    if (templ) std::memcpy(rec, templ, size);
    live[kind]++;
    return rec;
}

void *FreeStructure(uint32_t kind, void *record)
{
    if (!record) return nullptr;
    void *next;
    // The link is read before the memory goes back, and must be the record's first member.
    // Neighbours still point here unless the caller unlinked it.
    std::memcpy(&next, record, sizeof next);
    // The pool needs the allocated size again, so kind must match the one given to InitStructure.
    FreePooled(MainPool, record, NativeSize(kind));
    live[kind]--;
    return next;
}

uint8_t *AllocData(uint32_t size) { return static_cast<uint8_t *>(AllocPooled(MainPool, size)); }

// Size must equal the one passed to AllocData.
void FreeData(uint8_t *data, uint32_t size) { FreePooled(MainPool, data, size); }
