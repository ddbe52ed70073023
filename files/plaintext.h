// plaintext.h: reading a plain text file, in any of the Czech code pages, into a new
// document of the default paragraph style.
#pragma once

struct Document;

// Asks for the code page (when the preferences say so) and whether a line feed ends a
// paragraph or only a line, then reads the document's file. 1 when read (an empty file
// too), 0 after a message; with closeOnFailure the document is closed after an error
// that came once reading had begun (not when the file could not be opened or measured).
int LoadDiskASCII(Document *doc, int closeOnFailure);
