// fonts.h: document fonts, shared and counted, with their width tables; the zoomed
// and printer fonts they open.
#pragma once
#include "engine/records.h"

int IdenticalTFont(const TFont *a, const TFont *b);
TFont *TFontAlreadyExist(Document *doc, const TFont *font);
TFont *IndexTFontAlreadyExist(Document *doc, const TFont *font);
// Opens the font the filled record describes and fills its metrics and both width
// tables. Returns an identical font the document already has (unless priv), or null
// when this record was opened. A font that cannot be opened becomes topaz 8.
TFont *OpenDocFont(Document *doc, TFont *font, int priv);
// Closes the fonts the record has open (screen, zoomed and a printer font in place of
// the screen font) and clears their handles; a null font is ignored.
void CloseDocFont(TFont *font);
void CopySigFontData(const TFont *font, TFont *copy, int percent);
TFont *OpenIndexFont(Document *doc, TFont *font);
void CloseAllIndexFonts(Document *doc);
void MarkUnusedIndexFonts(Document *doc);
TFont *GetStyleFont(Document *doc, const TextStyle *run);

// The font at the document's zoom: reopened at size x zoomed / plain vertical resolution.
void OpenScaledFont(Document *doc, TFont *font);
void CloseScaledFont(TFont *font);

// Printer fonts for graphic printing: SetTFOrig marks every font as not replaced;
// OpenPrintFont puts the font opened at the printer's resolution in place of the screen
// font and takes its widths; ClosePrintFont puts the screen font back.
void SetTFOrig(Document *doc);
void OpenPrintFont(Document *doc, TFont *font, uint16_t xdpi, uint16_t ydpi);
void ClosePrintFont(TFont *font);
void CloseAllPrintFonts(Document *doc);

// Lets the system drop the fonts no one has open; after a zoom change and around printing.
void FlushFonts();
