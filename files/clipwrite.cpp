// Writing clips: a marked block as the reduced native form and its plain text, and the
// empty catalogue that clears a unit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/stylecodec.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "files/clipboard.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/nativeformat.h"
#include "layout/fields.h"
#include "platform/clipboard.h"
#include "platform/iffparse.h"

namespace {

constexpr int32_t ID_CLIP = MAKE_ID('C', 'L', 'I', 'P'), ID_QVED = MAKE_ID('Q', 'V', 'E', 'D'),
                  ID_FTXT = MAKE_ID('F', 'T', 'X', 'T');
constexpr uint32_t PLAIN_BUFFER = 16384;

struct ClipWrite {
    IFFHandle *iff = nullptr;
    Document *doc = nullptr;
    bool ok = true;
    std::vector<const TFont *> fonts;        // the block's fonts, in the document's order
    std::vector<const ParaStyle *> styles;   // the styles of its paragraphs after the first
};

void Chunk(ClipWrite &c, int32_t type, int32_t id, const std::vector<uint8_t> &bytes)
{
    if (c.ok) c.ok = ZapisPorci(c.iff, type, id, int32_t(bytes.size()), bytes.data()) != 0;
}

template <class T> uint32_t NumberIn(const std::vector<const T *> &list, const T *item)
{
    const auto at = std::find(list.begin(), list.end(), item);
    return at == list.end() ? 1 : uint32_t(at - list.begin()) + 1;
}

// The block's paragraphs from the start's to the end's, each with the range of indexes
// the block covers in it.
template <class Fn> void EachParagraph(const Location &s, const Location &e, Fn fn)
{
    for (Paragraph *p = s.para; p; p = p->next) {
        const uint32_t from = p == s.para ? s.index : 0, to = p == e.para ? e.index : p->length;
        fn(p, from, to);
        if (p == e.para) break;
    }
}

// The fonts of every run the block touches and the styles of its paragraphs after the first.
void CollectFormats(ClipWrite &c, const Location &s, const Location &e)
{
    std::vector<const TFont *> used;
    std::vector<const ParaStyle *> styles;
    EachParagraph(s, e, [&](Paragraph *p, uint32_t, uint32_t to) {
        const TextStyle *in = p == s.para ? s.run : p->firstRun;
        for (const TextStyle *r = in; r && (r == in || r->start < to); r = r->next) used.push_back(r->font);
        if (p != s.para) styles.push_back(p->style);
    });
    for (const TFont *f = c.doc->firstFont; f; f = f->next)
        if (std::find(used.begin(), used.end(), f) != used.end()) c.fonts.push_back(f);
    for (const ParaStyle *st = c.doc->firstStyle; st; st = st->next)
        if (std::find(styles.begin(), styles.end(), st) != styles.end()) c.styles.push_back(st);
}

std::vector<uint8_t> RunImage(const ClipWrite &c, const TextStyle *run)
{
    ByteWriter w;
    w.U32(NumberIn(c.fonts, static_cast<const TFont *>(run->font)));
    w.U16(run->softStyle);
    w.U16(run->position);
    w.U16(run->colour);
    return w.bytes;
}

void WriteNative(ClipWrite &c, const Location &s, const Location &e)
{
    Document *doc = c.doc;
    c.ok = PushChunk(c.iff, ID_QVED, ID_FORM, IFFSIZE_UNKNOWN) == 0;
    Chunk(c, ID_QVED, MAKE_ID('I', 'N', 'F', 'O'), {0, 2, 0, 1});
    CollectFormats(c, s, e);
    for (const TFont *f : c.fonts) {
        ByteWriter w;
        PutFontChunk(w, *f);
        Chunk(c, ID_QVED, MAKE_ID('F', 'O', 'N', 'T'), w.bytes);
    }
    for (const ParaStyle *st : c.styles) {
        ByteWriter w;
        PutParaStyle(w, *st, NumberIn(c.fonts, static_cast<const TFont *>(st->defaultRun.font)));
        Chunk(c, ID_QVED, MAKE_ID('P', 'S', 'T', 'L'), w.bytes);
    }
    const ParaStyle *style = nullptr;
    const NamedParaStyle *named = nullptr;
    std::vector<uint8_t> text;
    EachParagraph(s, e, [&](Paragraph *p, uint32_t from, uint32_t to) {
        const bool first = p == s.para, tail = !first && p == e.para && to == 0;
        const TextStyle *run = first ? s.run : p->firstRun;
        if (first) {
            Chunk(c, ID_QVED, MAKE_ID('T', 'S', 'T', 'L'), RunImage(c, run));
        } else {
            if (p->style != style || tail || p == s.para->next) {
                ByteWriter w;
                w.U32(NumberIn(c.styles, static_cast<const ParaStyle *>(p->style)));
                Chunk(c, ID_QVED, MAKE_ID('P', 'A', 'R', 'A'), w.bytes);
            }
            if (doc->firstNamed && (p->named != named || tail)) {
                ByteWriter w;
                w.U32(ClipNamedSerial(p->named));
                Chunk(c, ID_QVED, MAKE_ID('P', 'A', 'R', 'N'), w.bytes);
                named = p->named;
            }
        }
        style = p->style;
        // The bytes by index: soft breaks left out, a TSTL at every later run's start; the
        // end byte only when the paragraph lies wholly in the block.
        text.clear();
        MemoryBlock *b = p->firstBlock;
        uint32_t off = p->firstOffset;
        NewBlockOffsetAdd(b, off, from);
        for (uint32_t i = from; i < to && c.ok; i++) {
            if (run->next && run->next->start <= i) {
                while (run->next && run->next->start <= i) run = run->next;
                Chunk(c, ID_QVED, MAKE_ID('T', 'E', 'X', 'T'), text);
                text.clear();
                Chunk(c, ID_QVED, MAKE_ID('T', 'S', 'T', 'L'), RunImage(c, run));
            }
            const uint8_t ch = b->data[off];
            if (i + 1 == p->length || (ch != CH_LINEEND && ch != CH_HYPHENBREAK)) text.push_back(ch);
            IncrementPosMB(b, off);
        }
        Chunk(c, ID_QVED, MAKE_ID('T', 'E', 'X', 'T'), text);
    });
    if (c.ok) c.ok = PopChunk(c.iff) == 0;
}

// The block as other programs read it: fields as their texts, a line feed for each end.
void WritePlain(ClipWrite &c, const Location &s, const Location &e)
{
    Document *doc = c.doc;
    const int codePage = uint8_t(GS(3000)[0]) - 1;
    c.ok = c.ok && PushChunk(c.iff, ID_FTXT, ID_FORM, IFFSIZE_UNKNOWN) == 0 &&
           PushChunk(c.iff, ID_FTXT, MAKE_ID('C', 'H', 'R', 'S'), IFFSIZE_UNKNOWN) == 0;
    std::vector<uint8_t> buffer;
    auto flush = [&] {
        PrevodMeziKody(buffer.data(), int32_t(buffer.size()), codePage, 0, 2);
        if (c.ok && !buffer.empty())
            c.ok = WriteChunkBytes(c.iff, buffer.data(), int32_t(buffer.size())) == int32_t(buffer.size());
        buffer.clear();
    };
    EachParagraph(s, e, [&](Paragraph *p, uint32_t from, uint32_t to) {
        MemoryBlock *b = p->firstBlock;
        uint32_t off = p->firstOffset;
        NewBlockOffsetAdd(b, off, from);
        for (uint32_t i = from; i < to; i++, IncrementPosMB(b, off)) {
            const uint8_t ch = b->data[off];
            const char *field = nullptr;
            switch (ch) {
            case CH_FIELD_NUMBER: field = ComplexParaNumbering(doc, p, 1); break;
            case CH_FIELD_HIERNUMBER: field = ComplexParaNumbering(doc, p, 0); break;
            case CH_FIELD_DATE: field = ConvertTimeDate(doc, 0); break;
            case CH_FIELD_TIME: field = ConvertTimeDate(doc, 1); break;
            case CH_FIELD_PAGE: field = ConvertPageNumber(doc, 0); break;
            case CH_FIELD_PAGECOUNT: field = ConvertPageNumber(doc, 1); break;
            default: break;
            }
            if (field) buffer.insert(buffer.end(), field, field + std::strlen(field));
            else if (i + 1 == p->length) buffer.push_back(CH_LINEEND);
            else if (ch != CH_LINEEND && ch != CH_HYPHENBREAK) buffer.push_back(ch);
            if (buffer.size() + 100 > PLAIN_BUFFER - 1) flush();
        }
        flush();
    });
    if (c.ok) c.ok = PopChunk(c.iff) == 0 && PopChunk(c.iff) == 0;
}

}  // namespace

int BlockToClip(Document *doc, int privateUnit)
{
    // 1. Nothing marked, nothing to write.
    if (!doc->blockMarked) return 1;
    // 2. The unit.
    ClipWrite c;
    c.doc = doc;
    if (!OteviraniIFF(doc, &c.iff, 0, 1, privateUnit)) return 0;
    if (!privateUnit) viewHooks.changePointer(doc->win.window, doc, GS(2123), 1, 1);
    // 3 to 9. The catalogue of the native form and, for the desktop, the plain text.
    const Location &s = doc->locs[LOC_BLOCKSTART], &e = doc->locs[LOC_BLOCKEND];
    c.ok = PushChunk(c.iff, ID_CLIP, ID_CAT, IFFSIZE_UNKNOWN) == 0;
    if (c.ok) WriteNative(c, s, e);
    if (c.ok && !privateUnit) WritePlain(c, s, e);
    if (c.ok) c.ok = PopChunk(c.iff) == 0;
    const bool placed = ZaviraniIFF(c.iff, 0, 1) != 0;
    if (!privateUnit) {
        if (!c.ok || !placed) FileMessage(doc, GS(2112));
        viewHooks.changePointer(doc->win.window, doc, doc->fileName, 0, 0);
    }
    return c.ok && placed;
}

void WriteEmptyClip(uint16_t unit)
{
    // A CAT of type CLIP holding nothing; a unit that cannot be written keeps its clip,
    // and nobody is told, as for every write of the private units.
    ClipboardHandle *clip = OpenClipboard(unit);
    IFFHandle *iff = AllocIFF();
    if (clip && iff) {
        iff->iff_Stream = intptr_t(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_WRITE) == 0) {
            if (PushChunk(iff, ID_CLIP, ID_CAT, IFFSIZE_UNKNOWN) == 0) PopChunk(iff);
            CloseIFF(iff);
        }
    }
    FreeIFF(iff);
    CloseClipboard(clip);
}
