#include <string>

#include "engine/records.h"
#include "files/filetype.h"
#include "platform/standin.h"

// The native, WordWorth and ProWrite readers are not here yet: each call is recorded and
// fails, reading nothing.
int LoadDiskDoc(Document *doc, int closeOnFailure)
{
    RecordCall("LoadDiskDoc " + std::string(doc->fileName) + " " + std::to_string(closeOnFailure));
    return 0;
}

int LoadDiskWoWo(Document *doc, int closeOnFailure, int proWrite)
{
    RecordCall("LoadDiskWoWo " + std::string(doc->fileName) + " " + std::to_string(closeOnFailure) + " " +
               std::to_string(proWrite));
    return 0;
}
