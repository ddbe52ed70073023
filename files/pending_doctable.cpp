// The native writer does not exist yet: nothing is saved.
#include <string>

#include "engine/records.h"
#include "files/fileaccess.h"
#include "platform/standin.h"

int SaveDiskDoc(Document *doc, int named, int oldFormat)
{
    RecordCall("SaveDiskDoc " + std::string(doc->fileName) + " " + std::to_string(named) + " " +
               std::to_string(oldFormat));
    return 0;
}
