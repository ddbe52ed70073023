// pagedialogs.h: the page and view dialogs' one-line text requester.
#pragma once
#include <string>

struct Document;

// The one-line text requester over the document's window, titled title, starting with
// initial; activate puts the cursor in the field, fileButton offers the file requester.
// Returns the text entered (valid until the next call), or null when cancelled or without
// a document.
const char *GetFileString(Document *doc, const char *title, const char *initial, int activate, int fileButton);

// Test switch: the answers the next requesters give in turn; null queues a cancel.
void QueueFileStringAnswer(const char *text);
