// Writes the documents the program drawer ships, with the editor's own native writer:
//
//     template DRAWER
//
// DRAWER is the laid-out program drawer: its fonts describe the document's default font,
// and the default template (message 18) is written into it as a document of the default
// preferences.
#include <cstdio>
#include <cstring>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "layout/document.h"
#include "platform/dos.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: template DRAWER\n");
        return 2;
    }
    SetProgramDrawer(argv[1]);
    fileHooks.information = [](Document *, const char *body) { std::fprintf(stderr, "template: %s\n", body); };
    if (!OpenModelPool()) return 1;
    Prefs = PrefsDefaults;
    std::strcpy(Prefs.DefaultFont.name, GS(16));   // as start-up fills it
    Prefs.file.SaveIcons = 0;
    Prefs.file.BackupOn = 0;
    Document *doc = InitDocObjects();
    if (!doc) return 1;
    std::snprintf(doc->directory, sizeof doc->directory, "%s", argv[1]);
    std::snprintf(doc->fileName, sizeof doc->fileName, "%s", GS(18));
    const int saved = SaveDiskDoc(doc, 0, 0);
    CloseDocObjects(doc);
    CloseModelPool();
    return saved ? 0 : 1;
}
