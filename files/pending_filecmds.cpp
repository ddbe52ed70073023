// The clipboard writer does not exist yet: nothing is written, and the caller hears so.
#include "files/pending_filecmds.h"
#include "platform/standin.h"

int BlockToClip(Document *, int privateUnit)
{
    RecordCall("BlockToClip " + std::to_string(privateUnit));
    return 0;
}
