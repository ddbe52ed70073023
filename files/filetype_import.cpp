// Reading the files Fmtconv converts: the converter writes RTF to a private temporary
// file, which the RTF reader then reads under the document's borrowed name.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/messages.h"
#include "engine/records.h"
#include "engine/viewhooks.h"
#include "files/converter.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/filetype.h"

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
    char directory[sizeof doc->directory], name[sizeof doc->fileName];
    std::memcpy(directory, doc->directory, sizeof directory);
    std::memcpy(name, doc->fileName, sizeof name);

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
    if (result || !read->closeOnFailure) {
        std::memcpy(doc->directory, directory, sizeof directory);
        std::memcpy(doc->fileName, name, sizeof name);
    }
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
