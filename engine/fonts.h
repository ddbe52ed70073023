// fonts.h: document fonts, shared and counted, with their width tables.
#pragma once
#include "engine/records.h"

int IdenticalTFont(const TFont *a, const TFont *b);
TFont *TFontAlreadyExist(Document *doc, const TFont *font);
TFont *IndexTFontAlreadyExist(Document *doc, const TFont *font);
// Opens the font the filled record describes. Returns an identical font the
// document already has (unless priv), or null when this record was opened.
TFont *OpenDocFont(Document *doc, TFont *font, int priv);
void CloseDocFont(TFont *font);
void CopySigFontData(const TFont *font, TFont *copy, int percent);
TFont *OpenIndexFont(Document *doc, TFont *font);
void CloseAllIndexFonts(Document *doc);
void MarkUnusedIndexFonts(Document *doc);
TFont *GetStyleFont(Document *doc, const TextStyle *run);
// Copies a font name into a record's 32-byte name buffer (at most 31 bytes) and
// points the description at it.
void SetTFontName(TFont *font, const char *name);
