// exports.h: writing a document in other programs' formats under its drawer and name.
// Each writer returns 1 when the whole file was written, else 0 after its message; the
// file is put in place only when it was written whole, so a failure leaves an older file
// of that name as it was.
#pragma once
struct Document;
// Plain text in the export code page: soft breaks left out, fields as their texts, a line
// feed for each paragraph end.
int SaveDiskASCII(Document *doc);
// Rich Text Format; second is passed as 0 by the export command.
int SaveDiskRTF(Document *doc, int second);
// WordWorth (proWrite 0) or ProWrite (proWrite 1).
int SaveDiskWoWo(Document *doc, int proWrite);
// Text602 (4081), HTML (4083) or AmigaGuide (4085).
int SaveDiskExternal(Document *doc, int code);

// Appends the paragraph's text as plain text in the editor's code page: soft line breaks
// and hyphen breaks left out, fields replaced by the texts the document shows, and the end
// byte, if any, as a line feed.
struct Paragraph;
#include <cstdint>
#include <string>
void PlainParagraphText(Document *doc, Paragraph *para, std::string &out);
// The text a field byte (20..25) of the paragraph shows now.
std::string FieldText(Document *doc, Paragraph *para, uint8_t field);
