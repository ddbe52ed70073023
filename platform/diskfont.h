// diskfont.h: opening fonts by name at any pixel height, and at a device's resolution.
// Linux: a name finds its faces through the font map "PROGDIR:QVEData/Fonts.map"
// (fontmap.h) and then through fontconfig on the name without ".font"; "topaz.font"
// opens at every height, from the built-in font when nothing else serves.
#pragma once
#include "platform/graphics.h"
#include "platform/utility.h"

// The resolution of the device a font is opened for: x dpi in the upper 16 bits, y dpi in
// the lower; a glyph's width then scales by x / y against its height. Both must be set.
enum : uint32_t { TA_DeviceDPI = TAG_USER | 1 };

// A font name is a name, never a path: not empty, at most 255 bytes, no control bytes,
// no '/', ':' or "..". Names that come from documents pass through here.
bool ValidFontName(const char *name);

// Opens the font at exactly the height asked for: from memory when it is there, else from
// its face. Null when the name is refused (one line on standard error says so), no face
// serves it, or the height is 0 or above kMaxFontHeight.
TextFont *OpenDiskFont(const TextAttr *attr);
// The same with the tags of a description whose style has FSF_TAGGED (TA_DeviceDPI).
TextFont *OpenDiskFont(const TTextAttr *attr);
