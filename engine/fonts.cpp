// Document fonts: sharing, counting and index fonts. Opening stands in with a
// fixed-width face until system fonts are opened through the font layer.
#include "engine/fonts.h"

#include <cstring>

#include "engine/structures.h"
#include "platform/utility.h"

// Matches, opens and releases font records, with a document's normal fonts and its reduced index
// fonts on two separate lists. GetStyleFont hands the font of a superscript or subscript run to
// OpenIndexFont, which scales a copy, looks for it on the index list and otherwise opens and links
// a new record. Fonts count as identical when name, ignoring case, and height agree; style and
// flags are not compared.
int IdenticalTFont(const TFont *a, const TFont *b)
{
    return Stricmp(a->name, b->name) == 0 && a->desc.ysize == b->desc.ysize;
}

TFont *TFontAlreadyExist(Document *doc, const TFont *font)
{
    for (TFont *f = doc->firstFont; f; f = f->next)
        if (f != font && IdenticalTFont(f, font)) return f;
    return nullptr;
}

TFont *IndexTFontAlreadyExist(Document *doc, const TFont *font)
{
    for (TFont *f = doc->indexFonts; f; f = f->next)
        if (f != font && IdenticalTFont(f, font)) return f;
    return nullptr;
}

void SetTFontName(TFont *font, const char *name)
{
    size_t n = strnlen(name, sizeof font->name - 1);
    std::memcpy(font->name, name, n);
    font->name[n] = 0;
    font->desc.name = font->name;
}

namespace {

// Metrics of the stand-in face: a fixed-width font as high as asked.
void FillStandInMetrics(TFont *font)
{
    // Height 12 gives width 9 and baseline 10, and format values of 72 and 80, eight times the
    // screen ones. Height 0 counts as 8; height 1 would round to width 0, so the width is held at
    // 1.
    uint16_t h = font->desc.ysize ? font->desc.ysize : 8;
    uint16_t w = uint16_t(h * 3 / 4 > 0 ? h * 3 / 4 : 1);
    font->screenHeight = h;
    font->screenBaseline = uint16_t(h > 1 ? h - 2 : 0);
    font->screenWidth = w;
    font->screenWidths[0] = 0;
    font->formatWidths[0] = 0;
    for (int c = 1; c < 256; c++) {
        font->screenWidths[c] = int16_t(w);
        font->formatWidths[c] = int16_t(w * 8);
    }
    font->formatCharWidth = uint16_t(w * 8);
    font->formatHeight = uint16_t(8 * h);
    font->formatBaseline = uint16_t(8 * font->screenBaseline);
}

}  // namespace

TFont *OpenDocFont(Document *doc, TFont *font, int priv)
{
    // 1. The designed flag never survives into a description.
    font->desc.flags &= uint8_t(~FPF_DESIGNED);
    font->desc.name = font->name;
    // 2-3. Sizes above 320 fall back to topaz 8; an identical font is shared.
    if (font->desc.ysize > 320) {
        SetTFontName(font, "topaz.font");
        font->desc.ysize = 8;
        font->desc.style = 0;
        font->desc.flags = FPF_ROMFONT;
    }
    // On a match the passed record stays unfilled, so the caller must go on with the returned one.
    if (!priv)
        if (TFont *same = TFontAlreadyExist(doc, font)) return same;
    // 4-8. Fill the record from the opened face.
    font->useCount = 0;
    font->scaledFont = nullptr;
    font->screenFont = nullptr;
    FillStandInMetrics(font);
    return nullptr;
}

void CloseDocFont(TFont *font)
{
    if (font) font->screenFont = nullptr;
}

void CopySigFontData(const TFont *font, TFont *copy, int percent)
{
    if (percent < 25) percent = 25;
    if (percent > 100) percent = 100;
    copy->desc = font->desc;
    std::memcpy(copy->name, font->name, sizeof copy->name);
    // The copied description still points at the source's name buffer, so it is redirected to the
    // copy's own.
    copy->desc.name = copy->name;
    // Division rounds down: height 12 at 60 percent gives 7. Results below 2 become 2.
    int size = font->desc.ysize * percent / 100;
    copy->desc.ysize = uint16_t(size < 2 ? 2 : size);
}

TFont *OpenIndexFont(Document *doc, TFont *font)
{
    if (doc->indexSettings.shiftOnly) return font;
    TFont reduced{};
    CopySigFontData(font, &reduced, doc->indexSettings.percent);
    if (TFont *same = IndexTFontAlreadyExist(doc, &reduced)) return same;
    auto *f = static_cast<TFont *>(InitStructure(KIND_TFONT, nullptr));
    if (!f) return font;
    f->desc = reduced.desc;
    // The description just copied points into the local record, so its name must be repointed
    // before this function returns.
    SetTFontName(f, reduced.name);
    // With priv set, a match among the normal fonts cannot be returned in place of filling f.
    OpenDocFont(doc, f, 1);
    f->prev = nullptr;
    f->next = doc->indexFonts;
    doc->indexFonts = f;
    return f;
}

void CloseAllIndexFonts(Document *doc)
{
    for (TFont *f = doc->indexFonts; f;) {
        CloseDocFont(f);
        f = static_cast<TFont *>(FreeStructure(KIND_TFONT, f));
    }
    doc->indexFonts = nullptr;
}

void MarkUnusedIndexFonts(Document *doc)
{
    if (doc->indexSettings.shiftOnly || !doc->indexFonts) return;
    // Counts serve as marks here: all are cleared, then each index font that some document font
    // reduces to gets 1. Those left at 0 are unused.
    for (TFont *f = doc->indexFonts; f; f = f->next) f->useCount = 0;
    for (TFont *f = doc->firstFont; f; f = f->next) {
        TFont reduced{};
        CopySigFontData(f, &reduced, doc->indexSettings.percent);
        if (TFont *ix = IndexTFontAlreadyExist(doc, &reduced)) ix->useCount = 1;
    }
}

TFont *GetStyleFont(Document *doc, const TextStyle *run)
{
    if (!doc->indexSettings.shiftOnly && (run->position == POS_SUPERSCRIPT || run->position == POS_SUBSCRIPT))
        return OpenIndexFont(doc, run->font);
    return run->font;
}
