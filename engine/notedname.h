// notedname.h: a document's drawer and file name, noted before work that may change them
// (a file requester, a save under another name, a read through a temporary file) and given
// back when that work is undone or only borrowed them.
#pragma once
#include <cstring>

#include "engine/records.h"

struct NotedName {
    char directory[sizeof Document::directory];
    char fileName[sizeof Document::fileName];
};

inline NotedName NoteName(const Document *doc)
{
    NotedName n;
    std::memcpy(n.directory, doc->directory, sizeof n.directory);
    std::memcpy(n.fileName, doc->fileName, sizeof n.fileName);
    return n;
}

inline void RestoreName(Document *doc, const NotedName &n)
{
    std::memcpy(doc->directory, n.directory, sizeof n.directory);
    std::memcpy(doc->fileName, n.fileName, sizeof n.fileName);
}
