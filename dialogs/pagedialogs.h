// pagedialogs.h: the one-line text requester.
#pragma once
#include <string>

struct Document;

// The one-line text requester over the document's window, titled title, starting with
// initial; activate puts the cursor in the field, fileButton offers the file requester.
// Returns the text entered (valid until the next call), or null when cancelled or without
// a document.
const char *GetFileString(Document *doc, const char *title, const char *initial, int activate, int fileButton);

// Test switch: while on, no window opens and the requester gives the answers queued in
// turn (null queues a cancel), cancelling when none is queued.
void SetFileStringScripted(bool on);
void QueueFileStringAnswer(const char *text);
