// The undo step's unit slots and data.
#include "engine/undo.h"

#include "engine/viewhooks.h"

#include <cstring>


namespace {

// One flag a unit 200..207, 1 while free; eight suffice for eight documents.
int unit_free[8] = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint16_t FIRST_UNDO_UNIT = 200;

}  // namespace

void InitUndoInfo(Document *doc)
{
    UndoInfo &u = doc->undo;
    u.kind = 0;
    u.unit = 0;
    for (int i = 0; i < 8; i++)
        if (unit_free[i]) {
            unit_free[i] = 0;
            u.unit = uint16_t(FIRST_UNDO_UNIT + i);
            break;
        }
    std::memset(&u.position, 0, sizeof u.position);
}

void FreeUndoData(Document *doc)
{
    UndoInfo &u = doc->undo;
    bool holdsText = u.kind == 10 || u.kind == 12 || ((u.kind == 30 || u.kind == 31) && u.blockFlag);
    if (holdsText && u.unit) viewHooks.writeEmptyClip(u.unit);
    u.kind = 0;
    std::memset(&u.position, 0, sizeof u.position);
}

void FreeUndoInfo(Document *doc)
{
    FreeUndoData(doc);
    UndoInfo &u = doc->undo;
    if (u.unit >= FIRST_UNDO_UNIT && u.unit < FIRST_UNDO_UNIT + 8) unit_free[u.unit - FIRST_UNDO_UNIT] = 1;
    u.unit = 0;
    u.kind = 0;
}
