// viewhooks.h: what the engine asks of whoever shows the document. The program fills
// the table at start-up; while an entry is null (tests, a document without a window)
// the engine does its own work and shows nothing.
#pragma once

struct Document;

struct ViewHooks {
    // The view rebuilt after reformatting: scrolled to the cursor's line, rulers,
    // background and every visible line drawn again.
    void (*redrawAfterFormat)(Document *doc, int makeVisible);
};
extern ViewHooks viewHooks;
