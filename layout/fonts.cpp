// Document fonts: opening them with their width tables, sharing and counting, index
// fonts, and the zoomed and printer fonts.
#include <algorithm>
#include <cstring>

#include "layout/fonts.h"

#include "engine/structures.h"
#include "platform/diskfont.h"
#include "platform/graphics.h"
#include "platform/utility.h"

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

namespace {

// The format table's sizes: fonts up to 26 pixels are measured on a larger rendering.
struct Measuring {
    int upTo, enlarge, multiplier;
};
constexpr Measuring kMeasuring[] = {{6, 8, 1}, {13, 4, 2}, {26, 2, 4}};

int16_t Width16(int64_t w) { return int16_t(std::clamp<int64_t>(w, INT16_MIN, INT16_MAX)); }
uint16_t Unsigned16(int64_t v) { return uint16_t(std::clamp<int64_t>(v, 0, UINT16_MAX)); }

// A pixel height from a size and a factor, truncated, at least 1.
uint16_t ScaledHeight(uint16_t size, float factor)
{
    float h = float(size) * factor;
    return h >= 1.0f ? Unsigned16(int64_t(std::min(h, 65535.0f))) : 1;
}

// Entries 1..255 by the rule of the screen table: a proportional font's own advance
// (kerning plus spacing) of each character it has, the nominal width for the rest.
void FillWidths(int16_t table[256], const TextFont *tf)
{
    table[0] = 0;
    for (int c = 1; c < 256; c++)
        table[c] = (tf->flags & FPF_PROPORTIONAL) && c >= tf->loChar && c <= tf->hiChar
                       ? Width16(int64_t(tf->charKern[c]) + tf->charSpace[c])
                       : Width16(tf->xSize);
}

// From memory when it comes at exactly the height asked, else from disk.
TextFont *OpenExactly(const TextAttr *desc)
{
    TextFont *tf = OpenFont(desc);
    if (tf && tf->ySize == desc->ysize) return tf;
    CloseFont(tf);
    return OpenDiskFont(desc);
}

}  // namespace

TFont *OpenDocFont(Document *doc, TFont *font, int priv)
{
    // 1. The designed flag never survives into a description.
    font->desc.flags &= uint8_t(~FPF_DESIGNED);
    font->desc.name = font->name;

    // 2. Share an identical font, else open it from memory or from disk.
    TextFont *tf = nullptr;
    if (font->desc.ysize <= 320) {
        if (!priv)
            if (TFont *same = TFontAlreadyExist(doc, font)) return same;
        tf = OpenExactly(&font->desc);
    }

    // 3. Too large, or not to be had: the ROM font.
    if (!tf) {
        SetTFontName(font, "topaz.font");
        font->desc.ysize = 8;
        font->desc.style = 0;
        font->desc.flags = FPF_ROMFONT;
        if (!priv)
            if (TFont *same = TFontAlreadyExist(doc, font)) return same;
        tf = OpenFont(&font->desc);
    }

    // 4. The record from the screen font. The ROM font is always there; should even it
    //    fail, the record keeps the metrics of an 8 by 8 fixed font rather than none.
    font->screenFont = tf;
    font->useCount = 0;
    font->scaledFont = nullptr;
    font->desc.flags = uint8_t((tf ? tf->flags : uint8_t(FPF_ROMFONT)) & ~FPF_DESIGNED);
    font->screenHeight = tf ? tf->ySize : 8;
    font->screenBaseline = tf ? tf->baseline : 6;
    font->screenWidth = tf ? tf->xSize : 8;

    // 5. The screen width table.
    if (tf) {
        FillWidths(font->screenWidths, tf);
    } else {
        std::fill(std::begin(font->screenWidths), std::end(font->screenWidths), int16_t(8));
        font->screenWidths[0] = 0;
    }

    // 6. The measuring font: a larger rendering of a proportional font up to 26 pixels.
    const uint16_t size = font->desc.ysize;
    int multiplier = 8;
    TextFont *measure = nullptr;
    for (const Measuring &m : kMeasuring)
        if (size <= m.upTo) {
            TextAttr large = font->desc;
            large.flags &= uint8_t(~FPF_DESIGNED);
            large.ysize = uint16_t(size * m.enlarge);
            measure = OpenDiskFont(&large);
            multiplier = measure ? m.multiplier : 8;
            break;
        }
    if (measure && !(tf && (tf->flags & FPF_PROPORTIONAL))) {
        CloseFont(measure);
        measure = nullptr;
        multiplier = 8;
    }

    // 7. Format metrics.
    font->formatHeight = Unsigned16(8 * int64_t(size));
    font->formatBaseline = Unsigned16(int64_t(multiplier) * (measure ? measure->baseline : font->screenBaseline));
    font->formatCharWidth = Unsigned16(int64_t(multiplier) * (measure ? measure->xSize : font->screenWidth));

    // 8. The format width table, in format units.
    std::memcpy(font->formatWidths, font->screenWidths, sizeof font->formatWidths);
    if (measure) {
        FillWidths(font->formatWidths, measure);
        CloseFont(measure);
    }
    for (int c = 1; c < 256; c++) font->formatWidths[c] = Width16(int64_t(font->formatWidths[c]) * multiplier);

    // 9. This record was opened.
    return nullptr;
}

void CloseDocFont(TFont *font)
{
    if (!font) return;
    CloseScaledFont(font);
    if (font->savedFont) {   // printing was not ended: the printer font goes, the screen font comes back
        CloseFont(font->screenFont);
        font->screenFont = font->savedFont;
        font->savedFont = nullptr;
    }
    CloseFont(font->screenFont);
    font->screenFont = nullptr;
}

void CopySigFontData(const TFont *font, TFont *copy, int percent)
{
    if (percent < 25) percent = 25;
    if (percent > 100) percent = 100;
    copy->desc = font->desc;
    std::memcpy(copy->name, font->name, sizeof copy->name);
    copy->desc.name = copy->name;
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
    SetTFontName(f, reduced.name);
    OpenDocFont(doc, f, 1);
    // One that fell back to topaz may be in the list as topaz already: keep one record
    // of it, or every run measured would add another.
    if (TFont *same = IndexTFontAlreadyExist(doc, f)) {
        CloseDocFont(f);
        FreeStructure(KIND_TFONT, f);
        return same;
    }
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

void OpenScaledFont(Document *doc, TFont *font)
{
    if (!font) return;
    // 1. A scaled font of an earlier zoom goes.
    CloseScaledFont(font);
    // 2. The description at the zoomed height; a resolution of 0 scales nothing.
    TextAttr desc = font->desc;
    desc.name = font->name;
    desc.flags &= uint8_t(~FPF_DESIGNED);
    float factor = doc->display.vres ? float(doc->zoomVRes) / float(doc->display.vres) : 1.0f;
    desc.ysize = ScaledHeight(font->desc.ysize, factor);
    // 3. From memory at exactly that height, else from disk.
    TextFont *tf = OpenExactly(&desc);
    font->scaledFont = tf;
    font->scaledHeight = tf ? tf->ySize : 0;
    font->scaledBaseline = tf ? tf->baseline : 0;
    font->scaledWidth = tf ? tf->xSize : 0;
}

void CloseScaledFont(TFont *font)
{
    if (!font) return;
    CloseFont(font->scaledFont);
    font->scaledFont = nullptr;
}

void SetTFOrig(Document *doc)
{
    for (TFont *f = doc->firstFont; f; f = f->next) f->savedFont = nullptr;
    for (TFont *f = doc->indexFonts; f; f = f->next) f->savedFont = nullptr;
}

void OpenPrintFont(Document *doc, TFont *font, uint16_t xdpi, uint16_t ydpi)
{
    if (!font || font->savedFont) return;
    // 1. The printer against the screen, in single precision; a resolution of 0 scales
    //    nothing.
    float hres = float(doc->display.hres8) / 8.0f, vres = float(doc->display.vres);
    float fx = hres > 0 && xdpi ? float(xdpi) / hres : 1.0f;
    float fy = vres > 0 && ydpi ? float(ydpi) / vres : 1.0f;
    float m = std::max(fx, fy);

    // 2. The tagged description at the printer's height and aspect.
    const TagItem tags[] = {
        {TA_DeviceDPI, uint32_t(fx * 300 / m) << 16 | uint32_t(fy * 300 / m)},
        {TAG_DONE, 0},
    };
    TTextAttr desc{font->name, ScaledHeight(font->desc.ysize, fy), uint8_t(font->desc.style | FSF_TAGGED),
                   uint8_t(font->desc.flags & ~FPF_DESIGNED), tags};

    // 3. The screen font waits in the saved fields; the printer font takes its place.
    font->savedFont = font->screenFont;
    font->savedHeight = font->screenHeight;
    font->savedBaseline = font->screenBaseline;
    font->savedWidth = font->screenWidth;
    font->screenFont = OpenDiskFont(&desc);

    // 4. Widths from the printer font, or the screen's scaled when there is none.
    if (font->screenFont)
        FillWidths(font->screenWidths, font->screenFont);
    else
        for (int c = 1; c < 256; c++) font->screenWidths[c] = Width16(int64_t(double(font->screenWidths[c]) * fx));
}

void ClosePrintFont(TFont *font)
{
    // A font not replaced has no printer font to close.
    if (!font || !font->savedFont) return;
    CloseFont(font->screenFont);
    font->screenFont = font->savedFont;
    font->savedFont = nullptr;
    font->screenHeight = font->savedHeight;
    font->screenBaseline = font->savedBaseline;
    font->screenWidth = font->savedWidth;
    FillWidths(font->screenWidths, font->screenFont);
}

void CloseAllPrintFonts(Document *doc)
{
    for (TFont *f = doc->firstFont; f; f = f->next)
        if (f->savedFont) ClosePrintFont(f);
    for (TFont *f = doc->indexFonts; f; f = f->next)
        if (f->savedFont) ClosePrintFont(f);
}

void FlushFonts() { ExpungeFonts(); }
