// Chunks of known size, font numbers and the version-1 paragraph styles of the native file.
#include "files/nativeformat.h"

#include <algorithm>
#include <cstring>

#include "engine/codec.h"
#include "engine/stylecodec.h"
#include "engine/textstore.h"
#include "platform/iffparse.h"

namespace {

constexpr MUNIT kMinTextWidth = 10800;   // the narrowest text column

// The version-1 paragraph style as stored: eight tab stops of position and kind, no
// column lines or borders.
struct OldParaStyle {
    MUNIT firstIndent, leftIndent, rightIndent;
    struct { MUNIT pos; uint16_t kind; } tabs[8];
    uint32_t alignment, spacing;
    uint16_t spaceBefore, spaceAfter;
    int16_t hyphenate, fixedHeight;
    MUNIT lineHeight, leading;
    TextStyle run;
};

// Its fields in file order (engine/codec.h).
template <class IO, class R, class N> void OldParaStyleFields(IO &io, R &s, N &fontNumber)
{
    // One field list serves both ByteReader and ByteWriter, so moving or resizing a field changes
    // reading and writing together; the sum must stay OLD_PARASTYLE_BYTES.
    io.Pad(8);   // links
    io.F32(s.firstIndent);
    io.F32(s.leftIndent);
    io.F32(s.rightIndent);
    // Eight stops of 4 + 2 bytes take 48 bytes, from offset 20 to 68 of the image.
    for (auto &t : s.tabs) {
        io.F32(t.pos);
        io.F16(t.kind);
    }
    io.Pad(12);
    ParaSpacingFields(io, s);
    TextStyleFields(io, s.run, fontNumber);
    io.Pad(6);
}

}  // namespace

int ZapisPorci(IFFHandle *iff, int32_t type, int32_t id, int32_t size, const void *data)
{
    if (PushChunk(iff, type, id, size) != 0) return 0;
    // A short count fails just as an error code does: the size was already promised to PushChunk.
    if (data && size > 0 && WriteChunkBytes(iff, data, size) != size) return 0;
    return PopChunk(iff) == 0;
}

uint32_t PoradoveCisloFontu(const Document *doc, const TFont *font)
{
    uint32_t number = 0;
    // The third font in the list gives 2. The reader's FontOf looks a number up by the order of
    // the FONT chunks, so the numbers hold only while fonts are written in list order.
    for (const TFont *f = doc->firstFont; f; f = f->next, number++)
        if (f == font) return number;
    return 0;
}

void CopyOldNewParaStyle(ParaStyle *style, const uint8_t *image, uint32_t *fontNumber)
{
    OldParaStyle old{};
    uint32_t number = 0;
    ByteReader r(image, OLD_PARASTYLE_BYTES);
    OldParaStyleFields(r, old, number);
    // 1. A zeroed style takes the indents and the eight tab stops; no stop has a column line.
    *style = ParaStyle{};
    style->firstIndent = old.firstIndent;
    style->leftIndent = old.leftIndent;
    style->rightIndent = old.rightIndent;
    // All ten stops are visited though the image has eight: the last two keep position 0 from the
    // zeroed style, but still need -1, as 0 would not mean "no column line".
    for (int i = 0; i < 10; i++) {
        if (i < 8) style->tabs[i].tabPos = old.tabs[i].pos, style->tabs[i].tabKind = old.tabs[i].kind;
        style->tabs[i].lineWidth = -1;
    }
    // 2. Alignment, spacing (the switches become one line height), hyphenation and heights.
    style->alignment = old.alignment;
    style->spacing = old.spacing;
    style->spaceBefore = old.spaceBefore ? 1 : 0;
    style->spaceAfter = old.spaceAfter ? 1 : 0;
    // The cast keeps the bits: a stored -1 becomes 65535 here and -1 again in CopyNewOldParaStyle.
    style->hyphenate = uint16_t(old.hyphenate);
    style->fixedHeight = uint16_t(old.fixedHeight);
    style->lineHeight = old.lineHeight;
    style->leading = old.leading;
    // 3. The default run; no borders.
    style->defaultRun = old.run;
    for (int16_t &b : style->border) b = -1;
    // The number means nothing until the file's fonts are known, so the caller sets the run's font
    // from it, as ReadParaStyle does through FontOf.
    if (fontNumber) *fontNumber = number;
}

void CopyNewOldParaStyle(const ParaStyle *style, uint8_t *image, uint32_t fontNumber)
{
    OldParaStyle old{};
    old.firstIndent = style->firstIndent;
    old.leftIndent = style->leftIndent;
    old.rightIndent = style->rightIndent;
    for (int i = 0; i < 8; i++) old.tabs[i] = {style->tabs[i].tabPos, style->tabs[i].tabKind};
    old.alignment = style->alignment;
    old.spacing = style->spacing;
    old.spaceBefore = style->spaceBefore ? 1 : 0;
    old.spaceAfter = style->spaceAfter ? 1 : 0;
    old.hyphenate = int16_t(style->hyphenate);
    old.fixedHeight = int16_t(style->fixedHeight);
    old.lineHeight = style->lineHeight;
    old.leading = style->leading;
    old.run = style->defaultRun;
    // The copied run would otherwise still point at the neighbours of the style's own run.
    old.run.next = old.run.prev = nullptr;
    ByteWriter w;
    OldParaStyleFields(w, old, fontNumber);
    std::memcpy(image, w.bytes.data(), OLD_PARASTYLE_BYTES);
}

void FitIndents(const Document *doc, ParaStyle &s)
{
    const int64_t t = int64_t(doc->pageSize.width) - doc->layout.left - doc->layout.right;
    if (t < int64_t(s.firstIndent) + kMinTextWidth) s.firstIndent = MUNIT(std::max<int64_t>(0, t - kMinTextWidth));
    if (t < int64_t(s.leftIndent) + kMinTextWidth) s.leftIndent = MUNIT(std::max<int64_t>(0, t - kMinTextWidth));
    // The right indent comes last, measured against the deeper of the two indents already fitted.
    // With t = 48000, a first indent of 40000 drops to 37200; a right indent of 5000 then finds no
    // room left and becomes 0.
    const int64_t inner = std::max(s.firstIndent, s.leftIndent);
    if (t < inner + s.rightIndent + kMinTextWidth)
        s.rightIndent = MUNIT(std::max<int64_t>(0, t - inner - kMinTextWidth));
}

void CleanPiece(uint8_t *bytes, uint32_t n, bool endsChunk)
{
    for (uint32_t i = 0; i < n; i++) {
        uint8_t &b = bytes[i];
        if (b >= CH_SPACE || b == CH_TAB || SPECIALCHAR(b)) continue;
        // ReadText looks only at the last byte to see whether a paragraph ended, so an end further
        // in would stay hidden inside it: "ab", 10, "cd", 10 becomes "ab cd", 10.
        const bool end = (b == CH_LINEEND || b == CH_PAGEEND) && endsChunk && i + 1 == n;
        // Blanked, not removed, so the caller can still commit the same n bytes.
        if (!end) b = CH_SPACE;
    }
}

void PutFontChunk(ByteWriter &w, const TFont &font)
{
    w.U32(0);
    w.U16(font.desc.ysize);
    w.U8(font.desc.style);
    w.U8(font.desc.flags);
    w.Text(font.name, sizeof font.name);
}

void GetFontChunk(const uint8_t *bytes, TextAttr &desc, char *name)
{
    ByteReader r(bytes, FONT_CHUNK_BYTES);
    r.Skip(4);
    // A stored height of 0 becomes 4, and 1000 becomes 320.
    desc.ysize = uint16_t(std::clamp<uint32_t>(r.U16(), 4, 320));
    desc.style = uint8_t(r.U8());
    desc.flags = uint8_t(r.U8());
    r.Text(name, 32);
    // The description borrows the caller's buffer, which must outlive its use.
    desc.name = name;
}
