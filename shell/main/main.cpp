// QVEditor: start-up. The screen, windows and the event loop are not there yet;
// for now the program builds its document model from the settings and says
// what it cannot do.
#include <cstdio>

#include "engine/document.h"
#include "engine/messages.h"
#include "engine/structures.h"
#include "platform/codepage.h"
#include "shell/prefs.h"

int main()
{
    if (!OpenModelPool()) {
        std::fputs("RI Deradu: not enough memory to start.\n", stderr);
        return 20;
    }
    Default(0);
    SetupEditorLocale();
    Document *doc = InitDocObjects();
    if (!doc) {
        std::fputs("RI Deradu: not enough memory for a document.\n", stderr);
        CloseModelPool();
        return 20;
    }
    std::printf("RI Deradu: a new document \"%s\" of one page, %u x %u MUNIT, in the font %s %u.\n",
                CodePageToUtf8(doc->fileName).c_str(), doc->pageSize.width, doc->pageSize.height,
                CodePageToUtf8(doc->firstFont->name).c_str(), unsigned(doc->firstFont->desc.ysize));
    std::puts("The screen, document windows, editing, files, printing and spelling are not available yet.");
    CloseDocObjects(doc);
    FreeLocale();
    CloseModelPool();
    return 0;
}
