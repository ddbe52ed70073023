// Writing a native document: the settings blocks, fonts and styles, then the body, header
// and footer paragraphs as runs of text between their format chunks.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/stylecodec.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/nativeformat.h"
#include "platform/iffparse.h"

namespace {

// Saving runs from SaveDiskDoc through one open IFF stream, in which WriteDocument lays down a
// FORM of type QVED. Each chunk inside it is first built in memory and then handed to Chunk. All
// steps share one Save, whose ok flag drops at the first failure and turns later Chunk calls into
// no-ops. Fonts and styles go out before the text, because paragraphs and runs refer to them by
// number instead of by pointer. The old-format flag changes only the INFO number and the style
// images; the text is written alike in both.
constexpr int32_t ID_QVED = MAKE_ID('Q', 'V', 'E', 'D');

// The state of one save. The document is only read through it, and iff must be opened before the
// first Chunk and closed by whoever opened it.
struct Save {
    IFFHandle *iff;
    const Document *doc;
    bool ok = true;
};

void Chunk(Save &s, int32_t id, const std::vector<uint8_t> &bytes)
{
    // ZapisPorci answers nonzero on success, while PushChunk and PopChunk answer 0, hence the
    // opposite tests.
    if (s.ok) s.ok = ZapisPorci(s.iff, ID_QVED, id, int32_t(bytes.size()), bytes.data()) != 0;
}
void Chunk(Save &s, int32_t id, const ByteWriter &w) { Chunk(s, id, w.bytes); }

// Counts from 1, so the third item gives 3. A null item, or one that is not in the list, gives 0,
// which leaves 0 free to mean none.
template <class T> uint32_t Position(const T *first, const T *item)
{
    uint32_t n = 1;
    for (const T *t = first; t; t = t->next, n++)
        if (t == item) return n;
    return 0;
}

void WriteProperties(Save &s)
{
    const Document *doc = s.doc;
    using Image = void (*)(ByteWriter &, const Document *);
    // The table's order is the order of the chunks in the file. The lambdas capture nothing, which
    // is what lets them convert to plain function pointers.
    static const std::pair<int32_t, Image> blocks[] = {
        {MAKE_ID('P', 'A', 'G', 'E'), [](ByteWriter &w, const Document *d) { PutPageSize(w, d->pageSize); }},
        {MAKE_ID('L', 'A', 'Y', ' '), [](ByteWriter &w, const Document *d) { PutPageLayout(w, d->layout); }},
        {MAKE_ID('I', 'T', 'E', 'M'), [](ByteWriter &w, const Document *d) { PutItemFormats(w, d->items); }},
        {MAKE_ID('T', 'A', 'B', ' '), [](ByteWriter &w, const Document *d) { PutTabSettings(w, d->tabs); }},
        {MAKE_ID('D', 'I', 'S', 'P'), [](ByteWriter &w, const Document *d) { PutDisplaySettings(w, d->display); }},
        {MAKE_ID('P', 'R', 'E', 'F'), [](ByteWriter &w, const Document *d) { PutViewOptions(w, d->viewOptions); }},
        {MAKE_ID('P', 'A', 'L', 'E'),
         [](ByteWriter &w, const Document *d) {
             // All eight colours share one chunk, back to back.
             for (int i = 0; i < 8; i++) PutColorEntry(w, d->palette[i]);
         }},
        {MAKE_ID('I', 'N', 'D', 'X'), [](ByteWriter &w, const Document *d) { PutIndexSettings(w, d->indexSettings); }},
        {MAKE_ID('N', 'U', 'M', 'F'), [](ByteWriter &w, const Document *d) { PutNumberFormat(w, d->numberFormat); }},
        // The text is written as it is held, in the editor's own code page.
        {MAKE_ID('C', 'P', 'G', ' '), [](ByteWriter &w, const Document *) { w.U32(CODEPAGE_KOI8); }},
    };
    for (const auto &[id, image] : blocks) {
        ByteWriter w;
        image(w, doc);
        Chunk(s, id, w);
    }
}

void WriteStyles(Save &s, int oldFormat)
{
    const Document *doc = s.doc;
    for (const TFont *f = doc->firstFont; f; f = f->next) {
        ByteWriter w;
        PutFontChunk(w, *f);
        Chunk(s, MAKE_ID('F', 'O', 'N', 'T'), w);
    }
    for (const ParaStyle *p = doc->firstStyle; p; p = p->next) {
        ByteWriter w;
        const uint32_t font = PoradoveCisloFontu(doc, p->defaultRun.font);
        if (oldFormat) {
            // The room must exist first: CopyNewOldParaStyle writes through a raw pointer and
            // cannot make the writer grow.
            w.Zeros(OLD_PARASTYLE_BYTES);
            CopyNewOldParaStyle(p, w.bytes.data(), font);
        } else {
            PutParaStyle(w, *p, font);
        }
        Chunk(s, MAKE_ID('P', 'S', 'T', 'L'), w);
    }
    for (const NamedParaStyle *n = doc->firstNamed; n; n = n->next) {
        ByteWriter w;
        const uint32_t font = PoradoveCisloFontu(doc, n->style.defaultRun.font);
        if (oldFormat) {
            w.Zeros(8);
            w.Text(n->name, sizeof n->name);
            w.Zeros(OLD_PARASTYLE_BYTES);
            // The style image starts at 40, behind the 8 zero bytes and a name field of 32; a
            // change to either must change this number too. The pointer is taken after the last
            // Zeros, since growing the vector may move its bytes.
            CopyNewOldParaStyle(&n->style, w.bytes.data() + 40, font);
            for (uint16_t v : {n->takesFormat, n->takesChars, n->takesTabs, n->contents.level, n->contents.listRole})
                w.U16(v);
        } else {
            // The links are turned into list numbers in a copy, so saving leaves the document's
            // own style untouched.
            NamedParaStyle image = *n;
            image.contents.followingNumber = Position(doc->firstNamed, n->contents.following);
            NumberFormat &f = image.contents.format;
            // A restart of 1 or more is replaced by the place of restartStyle: if that is the
            // second named style, 2 is written. Values below 1 are kept as they are.
            if (f.restart >= 1) f.restart = int32_t(Position(doc->firstNamed, f.restartStyle));
            PutNamedParaStyle(w, image, font);
        }
        Chunk(s, MAKE_ID('N', 'P', 'S', 'T'), w);
    }
}

// The paragraphs of one text: their style and named style where they change, then their
// bytes without the formatter's soft breaks, a run's format between its bytes and the last.
void WriteParagraphs(Save &s, const Paragraph *first)
{
    const Document *doc = s.doc;
    const ParaStyle *style = nullptr;
    const NamedParaStyle *named = nullptr;
    std::vector<uint8_t> text;
    for (const Paragraph *p = first; p && s.ok; p = p->next) {
        if (p == first || p->style != style) {
            ByteWriter w;
            w.U32(Position(doc->firstStyle, p->style));
            Chunk(s, MAKE_ID('P', 'A', 'R', 'A'), w);
        }
        // Each text states its named style at its start, even when it is none (0), provided the
        // document has named styles at all. After that only a change is written.
        if ((p == first && doc->firstNamed) || (p != first && p->named != named)) {
            ByteWriter w;
            w.U32(Position(doc->firstNamed, p->named));
            Chunk(s, MAKE_ID('P', 'A', 'R', 'N'), w);
        }
        style = p->style;
        named = p->named;
        const TextStyle *run = p->firstRun;
        MemoryBlock *b = p->firstBlock;
        uint32_t off = p->firstOffset;
        text.clear();
        // Flushes the bytes gathered so far, even if there are none, then writes the format of
        // run. It sees run by reference, so run must already have moved on to the new format.
        auto runChunk = [&] {
            Chunk(s, MAKE_ID('T', 'E', 'X', 'T'), text);
            text.clear();
            ByteWriter w;
            w.U32(PoradoveCisloFontu(doc, run->font));
            w.U16(run->softStyle);
            w.U16(run->position);
            w.U16(run->colour);
            Chunk(s, MAKE_ID('T', 'S', 'T', 'L'), w);
        };
        // A first run unlike the style's own follows an empty text, or it would be lost.
        if (run && p->style && !EqualTextStyles(run, &p->style->defaultRun)) runChunk();
        // Stretch by stretch: each lies in one block and one run; soft breaks are left out.
        for (uint32_t i = 0; i < p->length && s.ok;) {
            // Run starts count from the paragraph's beginning with soft breaks included, as i
            // does. Of several runs starting at or before i only the last is written, so a run
            // without bytes leaves no chunk.
            if (run && run->next && run->next->start <= i) {
                while (run->next && run->next->start <= i) run = run->next;
                runChunk();
            }
            while (off >= UsedBytes(b) && b->next) b = b->next, off = 0;
            // The stretch ends at the nearest limit: with 100 bytes left in the block, 60 in the
            // paragraph and the next run 20 ahead, n is 20.
            uint32_t n = std::min(UsedBytes(b) - off, p->length - i);
            if (run && run->next) n = std::min(n, run->next->start - i);
            if (n == 0) break;   // a chain shorter than the paragraph says
            const uint8_t *d = b->data + off;
            // The paragraph's last byte is its end mark and stays out of the search, or a closing
            // CH_LINEEND would be dropped as a soft break. For a, b, CH_LINEEND, c, d, CH_LINEEND,
            // body is 5 and the text becomes a, b, c, d, CH_LINEEND.
            const uint32_t body = i + n == p->length ? n - 1 : n;
            uint32_t from = 0;
            for (uint32_t k = 0; k < body; k++)
                if (d[k] == CH_LINEEND || d[k] == CH_HYPHENBREAK) {
                    text.insert(text.end(), d + from, d + k);
                    from = k + 1;
                }
            text.insert(text.end(), d + from, d + n);
            i += n;
            off += n;
        }
        // The bytes behind the last format change are still waiting here.
        Chunk(s, MAKE_ID('T', 'E', 'X', 'T'), text);
    }
}

// Where each text is while one of the sets is being edited in the document's lists.
const Paragraph *TextOf(const Document *doc, int which)
{
    const bool in = doc->editingHF && doc->editingHeader == (which == 1);
    if (which == 0) {
        if (!doc->editingHF) return doc->firstPara;
        // Editing a header or footer swaps its paragraphs with the body's. With the footer being
        // edited, the body is found in doc->footer, the footer in doc->firstPara, and the header
        // in its usual place.
        return (doc->editingHeader ? doc->header : doc->footer).firstPara;
    }
    if (doc->editingHF && in) return doc->firstPara;
    return (which == 1 ? doc->header : doc->footer).firstPara;
}

void WriteDocument(Save &s, int oldFormat)
{
    const Document *doc = s.doc;
    // The size is not known yet; the matching PopChunk settles it once the contents are written.
    s.ok = PushChunk(s.iff, ID_QVED, ID_FORM, IFFSIZE_UNKNOWN) == 0;
    ByteWriter info;
    info.U16(oldFormat ? 1 : 2);
    info.U16(1);
    Chunk(s, MAKE_ID('I', 'N', 'F', 'O'), info);
    WriteProperties(s);
    WriteStyles(s, oldFormat);
    WriteParagraphs(s, TextOf(doc, 0));
    for (int which : {1, 2}) {
        const HeaderFooterSet &set = which == 1 ? doc->header : doc->footer;
        if (!set.exists || !s.ok) continue;
        ByteWriter w;
        w.U16(set.switchedOn);
        // This chunk marks whose paragraphs follow; the body comes first and has no such mark. A
        // set that exists but is switched off is saved as well, with its flag.
        Chunk(s, which == 1 ? MAKE_ID('H', 'E', 'A', 'D') : MAKE_ID('F', 'O', 'O', 'T'), w);
        WriteParagraphs(s, TextOf(doc, which));
    }
    if (s.ok) s.ok = PopChunk(s.iff) == 0;
}

}  // namespace

// Returns 1 when saved, else 0. Only a failure after the stream has opened gets its message here;
// the earlier exits just return.
int SaveDiskDoc(Document *doc, int named, int oldFormat)
{
    // 1. The target: a new name must not be a folder, nor replace a file unasked.
    char path[DOC_PATH_BYTES];
    if (!DocumentPath(doc, path)) return 0;
    if (named && !CanWriteToFile(doc, path, 1, 1)) return 0;
    if (Prefs.file.BackupOn) MakeBackup(doc);
    // 2. The stream and the chunks; the old file stays until the whole image is written.
    Save s{nullptr, doc};
    if (!OteviraniIFF(doc, &s.iff, 1, 1, 0)) return 0;
    WriteDocument(s, oldFormat);
    const bool placed = ZaviraniIFF(s.iff, 1, 1) != 0;
    if (!s.ok || !placed) {
        FileMessage(doc, GS(2108));
        return 0;
    }
    // 3. Its icon.
    if (Prefs.file.SaveIcons) AddIconToText(doc, path, 1);
    return 1;
}
