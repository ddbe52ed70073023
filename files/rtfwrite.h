// rtfwrite.h: writing a document as Rich Text Format, through a 16383-byte output buffer.
#pragma once
#include <cstdint>

#include "engine/settings.h"
#include "files/rtf.h"   // Prepocti_velikost_fontu
#include "platform/dos.h"

struct Document;
struct ParaStyle;
struct NamedParaStyle;
struct TextStyle;
struct TFont;

constexpr int32_t RTF_BUFFER_BYTES = 16383;

// Appends text to buffer (RTF_BUFFER_BYTES, used bytes in used), writing the buffer to the
// file first when text, contents and a margin of 54 bytes would not fit; a text too long
// for an empty buffer goes to the file directly. An empty text flushes the buffer. 0 when
// the file did not take a write, else 1.
int Zapis(BPTR file, char *buffer, int32_t &used, const char *text);
// MUNIT to twips: value x 1440 / 21600 up to 518400, else 0.
uint32_t Prepocti_MUNITtoTWIPS(uint32_t value);
// The control words of a run's font ("\f" 1-based position in the document's fonts, "\fs"
// half points) and of its style ("\plain", the soft styles and the vertical position).
int Uloz_zmenu_fontu(Document *doc, BPTR file, char *buffer, int32_t &used, const TFont *font);
int Uloz_zmenu_stylu(BPTR file, char *buffer, int32_t &used, const TextStyle *run);
// A paragraph format's borders ("\brdrt"... with kind, width and distance).
int Zapis_ramovani(BPTR file, char *buffer, int32_t &used, const ParaStyle *style);
// A paragraph's whole format (named: its named style, or null), or, with entry set, the
// style-sheet entry of named with only the parts the style takes. 0, or 2113 when a
// write failed.
int Zapis_formatu_odstavce(Document *doc, BPTR file, char *buffer, int32_t &used, const ParaStyle *style,
                           const NamedParaStyle *named, int entry);
