// The RTF reader is not here yet: the call is recorded and fails, reading nothing.
#include <string>

#include "engine/records.h"
#include "files/filetype.h"
#include "platform/standin.h"

int LoadDiskRTF(Document *doc, int closeOnFailure)
{
    RecordCall("LoadDiskRTF " + std::string(doc->directory) + "/" + std::string(doc->fileName) + " " +
               std::to_string(closeOnFailure));
    return 0;
}
