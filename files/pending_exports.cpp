#include <string>

#include "engine/records.h"
#include "files/filetype.h"
#include "platform/standin.h"

// The WordWorth and ProWrite readers are not here yet: each call is recorded and fails,
// reading nothing.

int LoadDiskWoWo(Document *doc, int closeOnFailure, int proWrite)
{
    RecordCall("LoadDiskWoWo " + std::string(doc->fileName) + " " + std::to_string(closeOnFailure) + " " +
               std::to_string(proWrite));
    return 0;
}
