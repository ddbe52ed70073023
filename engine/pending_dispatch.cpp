// The undo step is not built yet: its calls are recorded and nothing is saved.
#include <string>

#include "engine/records.h"
#include "engine/undo.h"
#include "platform/standin.h"

int32_t SaveUndoInfo(Document *, int kind, intptr_t first, intptr_t second, int flag)
{
    // Kinds 10 and 13 pass locations: only the count of kind 11 says anything here.
    if (kind == 10 || kind == 13) RecordCall("SaveUndoInfo " + std::to_string(kind) + " range " + std::to_string(flag));
    else
        RecordCall("SaveUndoInfo " + std::to_string(kind) + " " + std::to_string(first) + " " +
                   std::to_string(second) + " " + std::to_string(flag));
    return 0;
}

void UpdateUndoInfo(Document *, int kind, int32_t data)
{
    RecordCall("UpdateUndoInfo " + std::to_string(kind) + " " + std::to_string(data));
}
