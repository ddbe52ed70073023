// headless_screen.h: a 640 x 256 screen of eight pens on the headless host, with no input
// left waiting and the test clock's ticks, as the toolkit's and dialogs' tests use it.
#pragma once
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/timer.h"

// Null when the host cannot be chosen or the screen not opened. font null: topaz 8.
inline Screen *OpenHeadlessScreen(const TextAttr *font, const char *pubName)
{
    if (!HostSelect(HOST_HEADLESS)) return nullptr;
    HostEvent e;
    while (HostTakeEvent(&e)) {}
    SetTestTicks(true);
    NewScreen ns{};
    ns.Width = 640;
    ns.Height = 256;
    ns.Depth = 3;
    ns.PubName = pubName;
    ns.Font = font;
    return OpenScreen(&ns, nullptr);
}
