// fontface.h: what stands behind the font calls: faces loaded once and shared, fonts
// made of them at a pixel height, their glyphs, and the fonts in memory.
// FreeType sets scalable faces to any height itself. A face of bitmaps only, and the
// built-in font, are scaled here from their nearest strike, as the system scales
// bitmap fonts; widths scale by the aspect (x against y) the font was asked with.
#pragma once
#include <cstdint>

#include "platform/fontmap.h"
#include "platform/graphics.h"

// A font of the face at the height with square pixels (aspect 1:1) or another aspect;
// not yet in memory, with no accessors. Null when the face cannot be loaded or set.
TextFont *MakeFont(const FaceRef &face, const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY);

// The fonts in memory. FindFont: that name (case-blind), height and aspect exactly.
// FindNearestFont: that name with square pixels, nearest in height.
TextFont *FindFont(const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY);
TextFont *FindNearestFont(const char *name, uint16_t height);
// Makes the font from the first of the name's faces that serves, with the flag given
// (FPF_DISKFONT or FPF_ROMFONT), and takes it into memory; null when none serves.
TextFont *LoadFont(const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY, uint8_t flag);
// "topaz.font" 8 with square pixels, made on first need; never null.
TextFont *RomFont();
void ExpungeUnusedFonts();

const FontGlyph *GlyphOf(TextFont *font, uint8_t byte);
