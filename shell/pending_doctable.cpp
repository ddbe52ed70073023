// Stand-in until the toolbar exists: the window opens without gadgets.
#include <string>

#include "engine/records.h"
#include "platform/standin.h"
#include "shell/menus.h"
#include "shell/requesters.h"

// No gadgets yet: the list and its blocks stay null.
int InitDocGList(Document *doc, int32_t width, int32_t height)
{
    RecordCall("InitDocGList " + std::to_string(doc->win.number) + " " + std::to_string(width) + " " +
               std::to_string(height));
    return 1;
}

uint32_t DocGadgetCommandAt(Document *, int32_t, int32_t) { return 0; }
