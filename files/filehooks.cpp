/*
 * Passes messages and questions on through one global table, which starts zeroed, so unset hooks
 * are skipped.
 */
#include "files/filehooks.h"

FileHooks fileHooks;

void FileMessage(Document *doc, const char *body)
{
    if (fileHooks.information) fileHooks.information(doc, body);
}

int FileQuestion(Document *doc, const char *title, const char *body, const char *buttons)
{
    return fileHooks.question ? fileHooks.question(doc, title, body, buttons) : 0;
}
