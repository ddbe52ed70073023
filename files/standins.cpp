// The clipboard and the icons are not written yet: their entry points record the call.
#include <string>

#include "files/clipboard.h"
#include "files/fileaccess.h"
#include "platform/standin.h"

void WriteEmptyClip(uint16_t unit) { RecordCall("WriteEmptyClip " + std::to_string(unit)); }

void AddIconToText(Document *, const char *path, int isDocument)
{
    RecordCall("AddIconToText " + std::string(path ? path : "-") + " " + std::to_string(isDocument));
}
