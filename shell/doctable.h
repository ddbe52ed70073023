// doctable.h: the open documents, dense from slot 0.
#pragma once
#include <cstdint>

struct Document;

constexpr int MAX_DOCS = 8;
extern Document *Docs[10];    // at most MAX_DOCS used; slot 9 stays null
extern int16_t NumDocs;       // open documents
extern int16_t OpenedDocs;    // documents created since start-up
extern int16_t ActiveDoc;     // slot of the active document, -1 for none
