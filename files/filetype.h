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

// The RTF reader's entry (defined with the reader): reads the document's file into it; 1
// when read, else 0 after its message, and with closeOnFailure the document is closed.
int LoadDiskRTF(Document *doc, int closeOnFailure);

// Reads a Text602 (4080), HTML (4082) or AmigaGuide (4084) file through Fmtconv and the
// RTF reader: 1 when the document was read, else 0 after a message. The document keeps
// its own drawer and name, unless the RTF reader closed it after a failure.
int LoadDiskExternal(Document *doc, int closeOnFailure, int loadCode);
