// fileaccess.h: what the writers do around a file they wrote.
#pragma once

struct Document;

// Writes a Workbench icon beside path (or, without one, beside the document's file): the
// document icon when isDocument is set, else the preferences icon. Reports nothing.
void AddIconToText(Document *doc, const char *path, int isDocument);
