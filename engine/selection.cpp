// Block marking is not built yet: unmarking clears the mark and is recorded.
#include "engine/selection.h"

#include "engine/records.h"
#include "engine/standin.h"

void UnmarkBlock(Document *doc, int)
{
    doc->blockMarked = 0;
    RecordCall("UnmarkBlock");
}
