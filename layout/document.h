// document.h: the document record's construction, the header and footer text
// sets, and the release of everything a document owns.
#pragma once
#include "engine/records.h"

// A new document built from Prefs, or null when memory ran out (nothing kept).
Document *InitDocObjects();
// Creates the empty header (1) or footer (0) text; 1, or 0 when memory ran out.
int InitHeader(Document *doc, int header);
// Swaps the document's current text with the set's.
void ExchangeMems(Document *doc, HeaderFooterSet *set);
// Switches editing between the body and the header or footer; 1 when done or
// already there, 0 when the text could not be created.
int ExchangeDocHeader(Document *doc, int toBody, int header, int unmark);
void CloseDocObjects(Document *doc);
// The document's palette becomes the screen's first 8 colours, every later entry free.
void NewDocumentPalette(Document *doc);
