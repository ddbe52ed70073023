// fileaccess.h: how the readers and writers reach files, clipboard units and the clock.
// Every read is bounded by the 32768-byte block the system shares with the host side, so
// readers work in pieces. Writing a document's file never truncates it: the new file is
// put in place only when its stream closes complete (platform/dos.h), so a failed save
// leaves the old file as it was.
#pragma once
#include <cstdint>

struct Document;
struct FileHandle;
struct IFFHandle;

// A single read must stay below this many bytes.
constexpr int32_t SHARED_BLOCK_BYTES = 32768;
// A document's path: its drawer and name joined.
constexpr uint32_t DOC_PATH_BYTES = 674;

// The system time: seconds since 1 January 1978 and microseconds.
void MyPPCCurrentTime(uint32_t *seconds, uint32_t *micros);
// Reads up to length bytes: the count, 0 at the end, -1 on an error or for a length of
// 32768 or more. The buffer receives only the bytes read.
int32_t MyPPCRead(FileHandle *file, void *buffer, int32_t length);
// The same for the current chunk of an IFF stream: the count or an IFFERR_ code.
int32_t MyPPCReadChunkBytes(IFFHandle *iff, void *buffer, int32_t length);
// Appends name to the path in a buffer of size bytes; non-zero when it fit, else the
// path is unchanged.
int MyPPCAddPart(char *path, const char *name, uint32_t size);
// The document's drawer and name joined into path (DOC_PATH_BYTES); 0, after message
// 100, when they do not fit.
int DocumentPath(Document *doc, char *path);

// Opens an IFF stream on the document's file or on a clipboard unit (unit 0, or with
// privateUnit the document's undo unit) for writing or reading; the handle goes to *iff
// at once. 1 when open; else 0 after message 2101 (none for the private unit), with
// everything released and *iff null.
int OteviraniIFF(Document *doc, IFFHandle **iff, int onFile, int forWriting, int privateUnit);
// Closes what OteviraniIFF opened (the IFF context only with closeContext). A file
// written is put in place only when its outermost group was closed; 0 when that failed
// (the old file is then kept), else 1.
int ZaviraniIFF(IFFHandle *iff, int onFile, int closeContext);
// The size of an open file, or -1.
int32_t GetOpenFileSize(FileHandle *file);
// 1 to go ahead with writing path, 0 not to: a folder is refused with message 101 when
// refuseDirectories is set; an existing file is replaced only when the user agrees to
// message 102 (when ask is set).
int CanWriteToFile(Document *doc, const char *path, int ask, int refuseDirectories);
// Keeps the document's file as its path + ".bak", replacing an older backup; the file
// itself stays. Non-zero when done; 0 when the file is missing, and after message 100
// when the backup's name does not fit.
int MakeBackup(Document *doc);
// Writes a Workbench icon beside path (or, without one, beside the document's file): the
// document icon when isDocument is set, else the preferences icon; the default project
// icon when the template is missing. Reports nothing.
void AddIconToText(Document *doc, const char *path, int isDocument);
// Saves the document in the native format under its directory and name (named: the name
// was chosen just now; oldFormat: the format of version 1). Returns 1, or 0 after a message.
int SaveDiskDoc(Document *doc, int named, int oldFormat);
