// filetype.h: which reader opens a file. The answer is a load code, the command code of
// its reader: 4004 native document, 4005 plain text, 4006 RTF, 4007 WordWorth, 4008
// ProWrite, 4080 Text602, 4082 HTML, 4084 AmigaGuide; 0 means do not load.
#pragma once
struct Document;
constexpr int LOAD_NATIVE = 4004, LOAD_ASCII = 4005, LOAD_RTF = 4006, LOAD_WORDWORTH = 4007,
              LOAD_PROWRITE = 4008, LOAD_TEXT602 = 4080, LOAD_HTML = 4082, LOAD_AMIGAGUIDE = 4084;
// 1 for the bytes a text file holds: 32..126, tab, line feed, form feed, carriage return
// and 160..255; 0 for other control bytes, 127 and 128..159.
int myisprint(unsigned char byte);
// The load code for the file named by the document's drawer and name, judged by its
// first 12 bytes and its name; 0 when it cannot be opened (said nowhere), when its kind
// is refused (said on the main window), or when the user declines to read an unknown
// file as plain text.
int GetFileType(Document *doc);

// Reads a Text602 (4080), HTML (4082) or AmigaGuide (4084) file through Fmtconv and the
// RTF reader: 1 when the document was read, else 0 after a message. The document keeps
// its own drawer and name, unless the RTF reader closed it after a failure.
int LoadDiskExternal(Document *doc, int closeOnFailure, int loadCode);

// The native reader's and the WordWorth (proWrite 0) and ProWrite (1) reader's entries,
// defined with each reader: 1 when read, else 0 after a message, and with closeOnFailure
// the document is closed.
int LoadDiskDoc(Document *doc, int closeOnFailure);
int LoadDiskWoWo(Document *doc, int closeOnFailure, int proWrite);

// Runs the reader of a load code with close on failure; 0 for a code no reader has.
int ReadByLoadCode(Document *doc, int loadCode);

// The import driver around a reader, for the open (4004), new-document (4001, the default
// template), recent-document (4095..4098) and import commands (4005..4009, 4080, 4082,
// 4084), with the target document chosen and its drawer and name set by the command:
// IMPORT_ABANDONED when the file is missing or refused (the document is untouched; the
// command closes a document it made, or gives a reused one its name back);
// IMPORT_FAILED when the reader failed (it showed its message and, as readers do with
// close on failure, may have closed the document: the command must not use it);
// IMPORT_READ when the document was read, reformatted, and its palette became the
// screen's. For 4001 untitledName is the name the document takes back (it has no file).
enum { IMPORT_ABANDONED = 0, IMPORT_READ = 1, IMPORT_FAILED = 2 };
int ImportDocument(Document *doc, int command, const char *untitledName);
