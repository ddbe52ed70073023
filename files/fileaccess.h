// fileaccess.h: what the writers do around a file they wrote.
#pragma once

struct Document;

// Writes a Workbench icon beside path (or, without one, beside the document's file): the
// document icon when isDocument is set, else the preferences icon. Reports nothing.
void AddIconToText(Document *doc, const char *path, int isDocument);
// Saves the document in the native format under its directory and name (named: the name
// was chosen just now; oldFormat: the format of version 1). Returns 1, or 0 after a message.
int SaveDiskDoc(Document *doc, int named, int oldFormat);
