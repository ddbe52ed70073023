// Stand-ins until the menus exist: each call is only recorded.
#include <cstdio>
#include <string>

#include "shell/menus.h"

#include "engine/records.h"
#include "platform/standin.h"

void RedrawMenus(Document *doc, int32_t mask)
{
    char text[48];
    std::snprintf(text, sizeof text, "RedrawMenus %u 0x%X", doc ? unsigned(doc->win.number) : 0u, unsigned(mask));
    RecordCall(text);
}

void SetMacroMenu() { RecordCall("SetMacroMenu"); }

void RedrawGadgets(Document *doc, int32_t mask)
{
    char text[48];
    std::snprintf(text, sizeof text, "RedrawGadgets %u 0x%X", doc ? unsigned(doc->win.number) : 0u, unsigned(mask));
    RecordCall(text);
}
