// Reading the clipboard is not built yet: the call is recorded and fails, reading nothing.
#include <string>

#include "files/clipboard.h"
#include "platform/standin.h"

int ClipToText(Document *, int32_t *paragraphs, int privateUnit)
{
    RecordCall("ClipToText " + std::to_string(privateUnit));
    *paragraphs = 0;
    return 0;
}
