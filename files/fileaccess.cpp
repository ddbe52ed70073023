// File and IFF access: bounded reads, document paths, IFF streams on files and clipboard
// units, and the writing side's checks, backup and icon.
#include "files/fileaccess.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/records.h"
#include "files/filehooks.h"
#include "platform/clipboard.h"
#include "platform/dos.h"
#include "platform/icon.h"
#include "platform/iffparse.h"
#include "platform/intuition.h"

void MyPPCCurrentTime(uint32_t *seconds, uint32_t *micros) { CurrentTime(seconds, micros); }

int32_t MyPPCRead(FileHandle *file, void *buffer, int32_t length)
{
    if (length >= SHARED_BLOCK_BYTES) return -1;
    return Read(file, buffer, length);
}

int32_t MyPPCReadChunkBytes(IFFHandle *iff, void *buffer, int32_t length)
{
    if (length >= SHARED_BLOCK_BYTES) return -1;
    return ReadChunkBytes(iff, buffer, length);
}

int MyPPCAddPart(char *path, const char *name, uint32_t size) { return AddPart(path, name, size) != 0; }

int DocumentPath(Document *doc, char *path)
{
    // Both fields are fixed buffers: copy only up to their terminators or ends.
    const size_t drawer = strnlen(doc->directory, sizeof doc->directory);
    std::memcpy(path, doc->directory, drawer);
    path[drawer] = '\0';
    const std::string name(doc->fileName, strnlen(doc->fileName, sizeof doc->fileName));
    if (MyPPCAddPart(path, name.c_str(), DOC_PATH_BYTES)) return 1;
    FileMessage(doc, GS(100));
    return 0;
}

int OteviraniIFF(Document *doc, IFFHandle **iffOut, int onFile, int forWriting, int privateUnit)
{
    // 1. The handle, at once in the caller's hands.
    IFFHandle *iff = AllocIFF();
    *iffOut = iff;
    bool ok = iff != nullptr, told = false;
    // 2. On a file: the document's path, written as a new file or read as an old one.
    if (ok && onFile) {
        char path[DOC_PATH_BYTES];
        told = !DocumentPath(doc, path);
        BPTR file = told ? nullptr : Open(path, forWriting ? MODE_NEWFILE : MODE_OLDFILE);
        ok = file != nullptr;
        if (ok) {
            iff->iff_Stream = file->fd;
            InitIFFasDOS(iff);
        }
    }
    // 3. On the clipboard: the shared unit or the document's private one.
    if (ok && !onFile) {
        ClipboardHandle *clip = OpenClipboard(privateUnit ? doc->undo.unit : PRIMARY_CLIP);
        ok = clip != nullptr;
        if (ok) {
            iff->iff_Stream = intptr_t(clip);
            InitIFFasClip(iff);
        }
    }
    // 4. The IFF context.
    ok = ok && OpenIFF(iff, forWriting ? IFFF_WRITE : IFFF_READ) == 0;
    if (ok) return 1;
    // 5. The message (none for the undo unit, none twice), and nothing kept.
    if (!privateUnit && !told) FileMessage(doc, GS(2101));
    if (iff && iff->iff_Stream == -1) iff->iff_Stream = 0;
    ZaviraniIFF(iff, onFile, 0);
    *iffOut = nullptr;   // released: the caller must not close it again
    return 0;
}

int ZaviraniIFF(IFFHandle *iff, int onFile, int closeContext)
{
    if (!iff) return 1;
    const bool complete = iff->complete;
    if (closeContext) CloseIFF(iff);
    int result = 1;
    if (iff->iff_Stream) {
        if (onFile) {
            // A new file goes in place only with the whole image written.
            BPTR file = DescriptorFile(int(iff->iff_Stream));
            if (file && file->mode == MODE_NEWFILE && !complete) {
                DiscardFile(file);
                result = 0;
            } else if (file) {
                result = Close(file) ? 1 : 0;
            }
        } else {
            CloseClipboard(reinterpret_cast<ClipboardHandle *>(iff->iff_Stream));
        }
    }
    FreeIFF(iff);
    return result;
}

int32_t GetOpenFileSize(FileHandle *file)
{
    BPTR lock = DupLockFromFH(file);
    if (!lock) return -1;
    FileInfoBlock fib;
    const int32_t size = Examine(lock, &fib) ? fib.fib_Size : -1;
    UnLock(lock);
    return size;
}

int CanWriteToFile(Document *doc, const char *path, int ask, int refuseDirectories)
{
    // 1. Nothing there: go ahead.
    BPTR lock = Lock(path, SHARED_LOCK);
    if (!lock) return 1;
    // 2. A folder is no place for a text.
    FileInfoBlock fib{ST_FILE, 0};
    const bool examined = Examine(lock, &fib) != 0;
    UnLock(lock);
    if (examined && refuseDirectories && fib.fib_DirEntryType > 0) {
        FileMessage(doc, GS(101));
        return 0;
    }
    // 3. An existing file is replaced when the user agrees.
    if (!ask) return 1;
    return FileQuestion(doc, nullptr, GS(102), GS(103)) == 1;
}

int MakeBackup(Document *doc)
{
    // 1. The document's path and the backup's, both bounded.
    char path[DOC_PATH_BYTES], backup[DOC_PATH_BYTES];
    if (!DocumentPath(doc, path)) return 0;
    const size_t n = std::strlen(path);
    if (n + sizeof ".bak" > sizeof backup) {
        FileMessage(doc, GS(100));
        return 0;
    }
    std::memcpy(backup, path, n);
    std::memcpy(backup + n, ".bak", sizeof ".bak");
    // 2. The older backup goes; its failure does not matter.
    DeleteFile(backup);
    // 3. The backup is a second name of the file, so the file stays where it is until a
    //    save replaces it; where names cannot be shared, a copy.
    if (MakeLink(backup, path)) return 1;
    if (errno == ENOENT || errno == EILSEQ) return 0;
    std::vector<uint8_t> bytes;
    return ReadWholeFile(HostPath(path), bytes) && ReplaceFile(HostPathToWrite(backup), bytes);
}

void AddIconToText(Document *doc, const char *path, int isDocument)
{
    char target[DOC_PATH_BYTES];
    if (path && path[0]) {
        if (std::strlen(path) >= sizeof target) return;
        std::strcpy(target, path);
    } else if (!doc || !DocumentPath(doc, target)) {
        return;
    }
    DiskObject *icon = GetDiskObject(isDocument ? "PROGDIR:Icons/DocumentIcon" : "PROGDIR:Icons/PreferencesIcon");
    if (!icon) icon = GetDefDiskObject(WBPROJECT);
    if (icon) PutDiskObject(target, icon);
    FreeDiskObject(icon);
}
