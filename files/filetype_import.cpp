// The import driver, and reading the files Fmtconv converts: the converter writes RTF to
// a private temporary file, which the RTF reader then reads under the document's borrowed
// name.
#include <cstdio>
#include <cstring>
#include <string>

#include "display/view.h"
#include "engine/messages.h"
#include "engine/notedname.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/viewhooks.h"
#include "files/converter.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/filetype.h"
#include "files/plaintext.h"
#include "files/rtf.h"

namespace {

struct ExternalRead {
    Document *doc;
    int closeOnFailure;
};

// Reads the converted file as the document's own, then gives the document its name back.
int ReadConverted(const char *rtfPath, void *data)
{
    ExternalRead *read = static_cast<ExternalRead *>(data);
    Document *doc = read->doc;
    const NotedName before = NoteName(doc);

    // The temporary file's drawer and name in place of the document's; both fit, as the
    // temporary folder is ours and its names short, but a long one is refused, not cut.
    const char *slash = std::strrchr(rtfPath, '/');
    const size_t drawer = slash ? size_t(slash - rtfPath) : 0;
    const char *file = slash ? slash + 1 : rtfPath;
    if (drawer >= sizeof doc->directory || std::strlen(file) >= sizeof doc->fileName) {
        FileMessage(doc, GS(100));
        return 0;
    }
    std::snprintf(doc->directory, sizeof doc->directory, "%.*s", int(drawer), rtfPath);
    std::snprintf(doc->fileName, sizeof doc->fileName, "%s", file);

    const int result = LoadDiskRTF(doc, read->closeOnFailure);
    // A reader that failed with close on failure has closed the document: it is gone.
    if (result || !read->closeOnFailure) RestoreName(doc, before);
    return result;
}

}  // namespace

int LoadDiskExternal(Document *doc, int closeOnFailure, int loadCode)
{
    // 1. The input's path; the busy pointer while Fmtconv runs.
    char input[DOC_PATH_BYTES];
    if (!DocumentPath(doc, input)) return 0;
    Window *window = doc->win.window;
    viewHooks.changePointer(window, doc, GS(2154), 1, 1);

    // 2.-3. Convert (another load code is refused before anything runs), and 4. read
    // the result; the converter's file is removed whatever happened.
    ExternalRead read = {doc, closeOnFailure};
    int result = 0;
    const int message = RunConverter(loadCode, input, ReadConverted, &read, &result);
    viewHooks.changePointer(window, doc, nullptr, 0, 0);
    if (message) {
        FileMessage(doc, GS(uint32_t(message)));
        return 0;
    }
    return result;
}

int ReadByLoadCode(Document *doc, int loadCode)
{
    switch (loadCode) {
    case LOAD_NATIVE: return LoadDiskDoc(doc, 1);
    case LOAD_ASCII: return LoadDiskASCII(doc, 1);
    case LOAD_RTF: return LoadDiskRTF(doc, 1);
    case LOAD_WORDWORTH: return LoadDiskWoWo(doc, 1, 0);
    case LOAD_PROWRITE: return LoadDiskWoWo(doc, 1, 1);
    case LOAD_TEXT602: case LOAD_HTML: case LOAD_AMIGAGUIDE: return LoadDiskExternal(doc, 1, loadCode);
    default: return 0;
    }
}

int ImportDocument(Document *doc, int command, const char *untitledName)
{
    // 2. The native, new-document and recent-document commands read what the file is;
    // the version-1 import is a native read.
    int code = command == 4009 ? LOAD_NATIVE : command;
    if (command == 4001 || command == LOAD_NATIVE || (command >= 4095 && command <= 4098)) {
        code = GetFileType(doc);
        if (!code) return IMPORT_ABANDONED;
    }
    // 3.-4. The reader; after a failure it has spoken, and may have closed the document.
    if (!ReadByLoadCode(doc, code)) return IMPORT_FAILED;
    // 5. A new document read from the template has no file of its own.
    if (command == 4001 && untitledName) {
        std::snprintf(doc->fileName, sizeof doc->fileName, "%s", untitledName);
        doc->saved = 0;
    }
    // 6. Laid out whole, and its colours on the screen.
    ReformatDoc(doc, 1, 1, 1);
    std::memcpy(Prefs.ScreenPalette, doc->palette, sizeof Prefs.ScreenPalette);
    return IMPORT_READ;
}
