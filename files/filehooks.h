// filehooks.h: what the readers and writers ask of the requesters above them. The program
// fills the table at start-up; while an entry is null (tests that do not watch) a
// message shows nowhere and a question is answered with its rightmost button (0).
#pragma once

struct Document;

struct FileHooks {
    // An information requester over the document's window (over the main window for null).
    void (*information)(Document *doc, const char *body);
    // A question over the document's window titled title (null: the usual title): 1, 2,
    // ... for the buttons from the left, 0 for the rightmost.
    int (*question)(Document *doc, const char *title, const char *body, const char *buttons);
    // Closes a document a reader could not finish (null: the caller keeps it).
    void (*closeDocument)(Document *doc);
};
extern FileHooks fileHooks;

void FileMessage(Document *doc, const char *body);
int FileQuestion(Document *doc, const char *title, const char *body, const char *buttons);
