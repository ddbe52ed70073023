#include "shell/pubscreen.h"

#include <cstring>

#include "platform/intuition.h"

char QVTPubScreenName[PUBSCREEN_NAME_BYTES] = "QVEDITOR.1";

struct Screen *OpenProgramScreen(const NewScreen &asked, char *name, bool pal)
{
    const size_t length = std::strlen(name);
    if (length == 0) return nullptr;
    char &digit = name[length - 1];
    NewScreen ns = asked;
    bool fallback = false;
    for (;;) {
        ns.PubName = name;
        int32_t error = 0;
        if (struct Screen *s = OpenScreen(&ns, &error)) return s;
        // 1. The name is another copy's: the next digit, while there is one.
        if (error == OSERR_PUBNOTUNIQUE) {
            if (digit < '0' || digit >= '9') return nullptr;
            digit++;
            continue;
        }
        // 2. The mode cannot be had: once more in the one that always can.
        if (fallback) return nullptr;
        fallback = true;
        ns.Width = 640;
        ns.Height = pal ? 256 : 200;
        ns.Depth = 2;
        ns.DisplayID = HIRES_KEY;
        ns.Overscan = OSCAN_TEXT;
    }
}
