// Stand-ins until the toolbar and the file requester exist.
// The window opens without gadgets; the requester chooses nothing.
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

int QVTFileRequester(Document *, const char *title, const char *positive, const char *, int save, int, uint32_t)
{
    RecordCall("QVTFileRequester " + std::string(title) + " " + positive + " " + std::to_string(save));
    return 0;
}
