// doctable.h: the open documents, dense from slot 0, each in a window of its own.
#pragma once
#include <cstdint>

struct Document;
struct Window;

constexpr int MAX_DOCS = 8;
extern Document *Docs[10];    // at most MAX_DOCS used; slot 9 stays null
extern int16_t NumDocs;       // open documents
extern int16_t OpenedDocs;    // documents created since start-up
extern int16_t ActiveDoc;     // slot of the active document, -1 for none
// Set by the script port's CLOSE FORCE (for one close) and QUIT FORCE: no save question.
extern int16_t ARexxCloseForce;
extern int16_t ARexxQuitForce;

// Makes a new document from the preferences in a numbered, cascaded window. Returns 1
// with it active (slot ActiveDoc), or 0 after a message, nothing of it kept.
int CreateDoc();
// Offers to save a modified document (ask: with Cancel), then takes it out of the table,
// closes its window, chooses the next active document and frees it. Returns 1 when it was
// closed, 0 when the user cancelled or saving failed (the document stays as it was).
int CloseDoc(Document *doc, int ask);
// The slot (0 to 7) of the document whose window this is, else -1.
int GetWinDocId(const Window *window);
