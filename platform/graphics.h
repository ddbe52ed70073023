// graphics.h: fonts: descriptions, opened fonts, their metrics and glyphs.
// Linux: a font is a FreeType face (or the built-in font) set to a pixel height; how a
// name finds its face is told in diskfont.h. Advances and glyphs are per byte of the
// editor's code page, through the code page's Unicode table. Glyphs are rendered
// monochrome so that pens and complementing stay exact.
#pragma once
#include <cstdint>
#include <string>

struct TagItem;

// The description of a system font: name, height, style and flags.
struct TextAttr {
    char *name;
    uint16_t ysize;
    uint8_t style;
    uint8_t flags;
};

// A description with a tag list, marked by FSF_TAGGED in its style.
struct TTextAttr {
    char *name;
    uint16_t ysize;
    uint8_t style;
    uint8_t flags;
    const TagItem *tags;
};

enum : uint8_t {
    FPF_ROMFONT = 1, FPF_DISKFONT = 2, FPF_PROPORTIONAL = 0x20, FPF_DESIGNED = 0x40,
};
enum : uint8_t { FSF_UNDERLINED = 1, FSF_BOLD = 2, FSF_ITALIC = 4, FSF_TAGGED = 0x80 };

// The largest pixel height a font is set to; taller ones are refused.
constexpr uint16_t kMaxFontHeight = 8192;

struct FontInstance;   // the face behind a font, its sizing and its glyphs

// An opened font. Every font of one name, height and aspect is one record, shared by
// all who opened it.
struct TextFont {
    std::string name;            // as asked for, in the code page
    uint16_t ySize;              // rows of a line; always the height asked for
    uint16_t xSize;              // nominal width: the advance of a fixed-width font, the
                                 // mean advance of the printable ASCII of a proportional one
    uint16_t baseline;           // row of the baseline, the top row being 0
    uint8_t style;               // 0: soft styles are made when drawing
    uint8_t flags;               // FPF_*: rom or disk, proportional, designed at this size
    uint8_t loChar, hiChar;      // the lowest and highest byte with a glyph (lo > hi: none)
    int16_t charSpace[256];      // by byte: the advance is charKern + charSpace;
    int16_t charKern[256];       // bytes without a glyph advance by xSize
    uint32_t accessors;          // opens not yet closed
    FontInstance *instance;      // the font layer's own
};

// Opens a font already in memory: the one of that name (case-blind) and height, else
// the one of that name nearest in height. "topaz.font" 8 is always in memory (the ROM
// font). Null when no font of the name is in memory.
TextFont *OpenFont(const TextAttr *attr);
// Gives back one open; a null font is ignored. A font no one has open stays in memory
// until the fonts are expunged.
void CloseFont(TextFont *font);
// Frees the fonts no one has open and the faces only they used, and forgets which faces
// names found. Linux: what a failed allocation of all memory makes the system do.
void ExpungeFonts();

// A glyph as drawing uses it: one byte a pixel, 1 set and 0 clear, row by row.
struct FontGlyph {
    int16_t left;                // columns from the pen position to the first column
    int16_t top;                 // rows from the font's top row to the first row
    uint16_t width, height;
    const uint8_t *pixels;       // width x height
};
// The glyph of a byte, rendered once and kept with the font; null when the font has no
// glyph for it.
const FontGlyph *FontGlyphOf(TextFont *font, uint8_t byte);

// The drawing calls: bitmaps, raster ports, regions, area fills, colour maps and text.
#include "platform/graphics_draw.h"
