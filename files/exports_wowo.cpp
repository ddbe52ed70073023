// The WordWorth and ProWrite exports: an IFF form of the chunks those programs read, a
// font table, the page setup, then for each paragraph its format, tab stops, text and
// runs. WordWorth lengths are 1/72000 inch from the page edges, ProWrite's 1/720 inch.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "files/codepages.h"
#include "files/exports.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "platform/iffparse.h"

namespace {

// Big-endian chunk contents.
struct Bytes {
    std::vector<uint8_t> b;
    // Keeps only the low 8 bits; a caller whose value may be larger must cap it first.
    void U8(uint32_t v) { b.push_back(uint8_t(v)); }
    void U16(uint32_t v) { U8(v >> 8); U8(v); }
    void U32(uint32_t v) { U16(v >> 16); U16(v); }
    // Takes the total size to reach, not a number of bytes to add: it pads with zeros up to that
    // offset and never shortens the data.
    void Fill(size_t size) { b.resize(std::max(b.size(), size)); }
};

// 21600 units make an inch, so 21600 gives 72000. The product is formed in 64 bits and the result
// capped, so a huge length cannot wrap to a small one.
uint32_t MUNITtoWW(uint64_t v) { return uint32_t(std::min<uint64_t>(v * 72000 / 21600, 0xFFFFFFFFu)); }
// 21600 / 30 = 720 for an inch; results beyond 16 bits stay at 0xFFFF.
uint16_t MUNITtoPW(uint64_t v) { return uint16_t(std::min<uint64_t>(v / 30, 0xFFFF)); }

struct Writer {
    Document *doc;
    IFFHandle *iff;
    bool pw;
    int codePage;
    // Once a chunk fails this stays false and Chunk does nothing more, so callers can write a
    // series of chunks and test the outcome once at the end.
    bool ok = true;
    void Chunk(const char *id, const Bytes &data)
    {
        if (!ok) return;
        const int32_t size = int32_t(data.b.size());
        ok = PushChunk(iff, 0, MAKE_ID(id[0], id[1], id[2], id[3]), size) == 0 &&
             WriteChunkBytes(iff, data.b.data(), size) == size && PopChunk(iff) == 0;
    }
    uint32_t Length(MUNIT v) const { return pw ? MUNITtoPW(v) : MUNITtoWW(v); }
    void Len(Bytes &d, MUNIT v) const { pw ? d.U16(MUNITtoPW(v)) : d.U32(MUNITtoWW(v)); }
    // The number is the font's place in the document's list, counted from 0 in the order in which
    // Fonts writes the table; the two must keep counting alike.
    int FontNumber(const TFont *font) const
    {
        int n = 0;
        for (const TFont *f = doc->firstFont; f; f = f->next, n++) {
            if (f == font) return n;
        }
        return 0;
    }
};

void Fonts(Writer &w)
{
    int n = 0;
    // At most 63 fonts go out, numbered 0 to 62.
    for (const TFont *f = w.doc->firstFont; f && n < 63; f = f->next, n++) {
        // The name field may be full with no terminator, so its length is bounded by the field.
        std::string name(f->name, strnlen(f->name, sizeof f->name));
        // "topaz.font" goes out as "topaz"; a name that is nothing but ".font" is kept, so the
        // result is never emptied here.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".font") == 0) name.resize(name.size() - 5);
        Bytes d;
        d.U8(uint32_t(n));
        d.U8(0);
        d.U16(f->desc.ysize);
        for (const char c : name) d.U8(uint8_t(c));
        d.U8(0);
        w.Chunk(w.pw ? "FONT" : "WFNT", d);
    }
}

void PageSetup(Writer &w)
{
    const Document *doc = w.doc;
    const PageLayout &l = doc->layout;
    if (!w.pw) {
        Bytes d;
        d.U32(0);
        for (MUNIT v : {doc->pageSize.width, doc->pageSize.height, l.left, l.right, l.top, l.bottom, l.headerDist,
                        l.footerDist})
            d.U32(MUNITtoWW(v));
        // The zero long and eight lengths take 36 bytes, so this flag sits at offset 36 and the
        // fill brings the next group to offset 40.
        d.U8(doc->viewOptions.showCodes);
        d.Fill(40);
        d.U8(l.mirrored);
        d.U8(0);
        d.U8(0);
        d.U8(doc->measure == 1);
        d.Fill(54);
        w.Chunk("WDOC", d);
        return;
    }
    // The first page number and its kind, in ProWrite's order of the kinds.
    static const uint8_t kPageKind[] = {0, 2, 1, 4, 3};
    Bytes doc8;
    doc8.U16(uint32_t(std::clamp<int32_t>(doc->items.firstPage, 0, 0xFFFF)));
    // A style above 4 has no entry in the table and is written as style 0.
    doc8.U8(kPageKind[doc->items.pageStyle <= 4 ? doc->items.pageStyle : 0]);
    doc8.Fill(8);
    w.Chunk("DOC ", doc8);
    // The page as it stands upright; the landscape bit turns it.
    Bytes pset;
    pset.U8(0);
    pset.U8(doc->pageSize.landscape ? 2 : 0);
    pset.U16(0);
    const bool turned = doc->pageSize.landscape;
    pset.U16(MUNITtoPW(turned ? doc->pageSize.height : doc->pageSize.width));
    pset.U16(0);
    pset.U16(MUNITtoPW(turned ? doc->pageSize.width : doc->pageSize.height));
    pset.Fill(14);
    w.Chunk("PSET", pset);
    Bytes sect;
    sect.Fill(8);
    // The order here is top, bottom, left, right, while WDOC takes left and right first.
    for (MUNIT v : {l.top, l.bottom, l.left, l.right}) sect.U16(MUNITtoPW(v));
    sect.Fill(120);
    w.Chunk("SECT", sect);
}

// Writes two chunks, the paragraph format and then its tab stops. Paragraph_ calls it just before
// writing the text they apply to.
void Format(Writer &w, const ParaStyle *s)
{
    const PageLayout &l = w.doc->layout;
    const TextStyle &run = s->defaultRun;
    const uint8_t align = s->alignment == ALIGN_CENTRE ? 1 : s->alignment == ALIGN_RIGHT ? 2
                          : s->alignment == ALIGN_JUSTIFY ? 3 : 0;
    // Gives 0, 8 or 16; a larger spacing value is held at 2 so that it stays within these steps.
    const uint8_t spacing = uint8_t(std::min<uint32_t>(s->spacing, 2) * 8);
    const uint32_t points = std::min<uint32_t>(s->lineHeight / MUNIT_POINT, 255);
    Bytes d;
    if (!w.pw) {
        // Indents are kept from the margin but WordWorth wants them from the page edge, so the
        // margin is added: 10800 with a margin of 21600 gives 108000, an inch and a half. The cast
        // widens the sum to 64 bits before it can wrap.
        d.U32(MUNITtoWW(uint64_t(s->firstIndent) + l.left));
        d.U32(MUNITtoWW(uint64_t(s->leftIndent) + l.left));
        d.U32(MUNITtoWW(uint64_t(s->rightIndent) + l.right));
        d.U32(MUNITtoWW(w.doc->tabs.distance));
        // This byte holds either points or line spacing; the next one, 3 or 0, tells the reader
        // which.
        d.U8(s->fixedHeight ? points : spacing);
        d.U8(s->fixedHeight ? 3 : 0);
        d.U8(align);
        d.U8(s->spaceBefore != 0);
        d.U8(s->spaceAfter != 0);
        d.U8(uint32_t(w.FontNumber(run.font)));
        d.U8(run.softStyle & 7);
        d.U8(run.position);
        d.Fill(27);
        // The sense is reversed: 1 at offset 27 means no hyphenation.
        d.U8(s->hyphenate ? 0 : 1);
        d.Fill(36);
        w.Chunk("WPAR", d);
    } else {
        // Unlike the WordWorth branch, these stay relative to the margins, which SECT carries.
        d.U16(MUNITtoPW(s->firstIndent));
        d.U16(MUNITtoPW(s->leftIndent));
        d.U16(MUNITtoPW(s->rightIndent));
        d.U8(spacing);
        d.U8(align);
        d.U8(uint32_t(w.FontNumber(run.font)));
        d.U8(run.softStyle & 7);
        d.U8(run.position);
        d.U8(0);
        // Zero means the height is not fixed, so a fixed height under one point is raised to 1 to
        // remain fixed.
        d.U8(s->fixedHeight ? std::max<uint32_t>(points, 1) : 0);
        // Two flags share the byte: 1 for space before, 0x10 for space after, 0x11 for both. The
        // amounts themselves are not written.
        d.U8((s->spaceBefore ? 1 : 0) | (s->spaceAfter ? 0x10 : 0));
        d.Fill(16);
        w.Chunk("PARA", d);
    }
    Bytes tabs;
    for (const TabStop &t : s->tabs) {
        // Only kinds 1 to 4 have entries in the tables below; skipping the rest keeps the lookups
        // in range.
        if (t.tabKind < 1 || t.tabKind > 4) continue;
        if (!w.pw) {
            static const uint8_t kWW[] = {0, 1, 2, 3, 4};
            tabs.U32(MUNITtoWW(uint64_t(t.tabPos) + l.left));
            tabs.U8(kWW[t.tabKind]);
            tabs.U8(0);
        } else {
            // Entry 0 is never read, because of the check above; kinds 1, 2, 3, 4 become 0, 2, 1,
            // 3.
            static const uint8_t kPW[] = {0, 0, 2, 1, 3};
            tabs.U16(MUNITtoPW(t.tabPos));
            tabs.U8(kPW[t.tabKind]);
            tabs.U8(0);
        }
    }
    // Goes out for a paragraph without tab stops as well, as an empty chunk.
    w.Chunk(w.pw ? "TABS" : "WTAB", tabs);
}

// The paragraph's text in the export code page, the date, time and page fields as the
// bytes the readers turn back into them, and its runs by index in that text.
void Paragraph_(Writer &w, Paragraph *para)
{
    std::string text;
    Bytes runs;
    const TextStyle *run = para->firstRun;
    MemoryBlock *block = para->firstBlock;
    uint32_t offset = para->firstOffset;
    bool pageEnd = false;
    // The last byte is left out of the text; after a full walk block and offset rest on it for the
    // page end test below.
    for (uint32_t i = 0; i + 1 < para->length && block; i++) {
        while (run && run->start <= i) {
            // When several runs have been reached by this position only the last is written: of
            // two runs starting at 3, the first covers nothing.
            if (!run->next || run->next->start > i) {
                if (!w.pw) {
                    // The index is the place in the text written so far, not i: after one dropped
                    // soft break, a run starting at 5 is written as 4, and a longer number field
                    // moves it the other way.
                    runs.U32(uint32_t(text.size()));
                    runs.U8(uint32_t(w.FontNumber(run->font)));
                    runs.U8(run->softStyle & 7);
                    runs.U8(run->position);
                    // Appends five zeros to the seven bytes above, making each record 12 bytes;
                    // the ProWrite record below comes to 8.
                    runs.Fill(runs.b.size() + 5);
                } else if (text.size() <= 0xFFFF) {
                    runs.U16(uint32_t(text.size()));
                    runs.U8(uint32_t(w.FontNumber(run->font)));
                    runs.U8(run->softStyle & 7);
                    runs.U8(run->position);
                    runs.Fill(runs.b.size() + 3);
                }
            }
            run = run->next;
        }
        const uint8_t c = block->data[offset];
        std::string piece;
        switch (c) {
        case CH_LINEEND: case CH_HYPHENBREAK: break;   // soft breaks
        case CH_FIELD_PAGE: piece = "\x01"; break;
        case CH_FIELD_DATE: piece = "\x02"; break;
        case CH_FIELD_TIME: piece = "\x03"; break;
        case CH_FIELD_PAGECOUNT: piece = "\x04"; break;
        case CH_FIELD_NUMBER: case CH_FIELD_HIERNUMBER: piece = FieldText(w.doc, para, c); break;
        default: piece = char(c);
        }
        // The field bytes 1 to 4 bypass the conversion. It works in place and keeps the length, so
        // run indexes taken from the text size stay right.
        if (piece.size() && uint8_t(piece[0]) >= 0x20)
            PrevodMeziKody(reinterpret_cast<uint8_t *>(piece.data()), int32_t(piece.size()), w.codePage, 0, 0);
        text += piece;
        if (!IncrementPosMB(block, offset)) break;
    }
    if (block) pageEnd = block->data[offset] == CH_PAGEEND;
    Format(w, para->style);
    Bytes t;
    t.b.assign(text.begin(), text.end());
    w.Chunk(w.pw ? "TEXT" : "WTXT", t);
    w.Chunk(w.pw ? "FSCC" : "WFSC", runs);
    // A page end becomes an empty chunk after the paragraph's own chunks.
    if (pageEnd) w.Chunk(w.pw ? "PAGE" : "WPAG", Bytes());
}

}  // namespace

int SaveDiskWoWo(Document *doc, int proWrite)
{
    const int codePage = SelectCodePage(doc, 0);
    viewHooks.changePointer(doc->win.window, doc, GS(proWrite ? 2150 : 2118), 1, 1);
    IFFHandle *iff = nullptr;
    int result = 0;
    // On failure the call has given its message and released the handle, so nothing is closed
    // here.
    if (OteviraniIFF(doc, &iff, 1, 1, 0)) {
        Writer w{doc, iff, proWrite != 0, codePage};
        // The form's size is not known until all paragraphs are out, so it is left open and
        // settled by the closing PopChunk.
        w.ok = PushChunk(iff, proWrite ? MAKE_ID('W', 'O', 'R', 'D') : MAKE_ID('W', 'O', 'W', 'O'), ID_FORM,
                         IFFSIZE_UNKNOWN) == 0;
        if (!proWrite) {
            Bytes version;
            version.U32(1);
            version.U32(0);
            w.Chunk("WVRN", version);
        }
        Fonts(w);
        PageSetup(w);
        for (Paragraph *p = doc->firstPara; p && w.ok; p = p->next) Paragraph_(w, p);
        // After a failure the form stays unclosed, which makes ZaviraniIFF discard the new file.
        // That call stands first in the condition below so that the handle is released even when
        // ok is false.
        if (w.ok) w.ok = PopChunk(iff) == 0;
        // The file is put in place only when the form was closed complete.
        result = ZaviraniIFF(iff, 1, 1) && w.ok;
        if (!result) FileMessage(doc, GS(2104));
    }
    viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
    return result;
}

int SaveDiskExternal(Document *doc, int code)
{
    // Fmtconv converts only towards RTF: there is nothing that writes these formats, so
    // the export is refused rather than reported done.
    (void)code;
    // The same message RunConverter gives for a load code it does not handle.
    FileMessage(doc, GS(2157));
    return 0;
}
