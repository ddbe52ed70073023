// Stand-ins until the requesters exist: each call is only recorded.
#include "shell/requesters.h"

#include <string>

#include "engine/records.h"
#include "engine/standin.h"

void ChangePointer(Window *, void *, const char *title, int busy, int block)
{
    RecordCall("ChangePointer " + std::string(title ? title : "-") + " " + std::to_string(busy) + " " +
               std::to_string(block));
}

void BlockAllWindows(int on) { RecordCall("BlockAllWindows " + std::to_string(on)); }

void Information2(Document *doc, const char *body)
{
    RecordCall("Information2 " + (doc ? std::to_string(doc->win.number) : std::string("-")) + " " + body);
}

void AlertMessage(const char *line1, const char *line2)
{
    RecordCall("AlertMessage " + std::string(line1) + (line2 ? " / " + std::string(line2) : std::string()));
}

void BeepEditor() { RecordCall("BeepEditor"); }
