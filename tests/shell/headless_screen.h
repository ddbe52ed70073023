// A screen of the headless host for the tests that need windows.
#pragma once
#include "platform/host/host.h"
#include "platform/intuition.h"

// Null when the host or the screen could not be had.
inline struct Screen *OpenHeadlessScreen(int16_t width, int16_t height, const char *name)
{
    if (!HostSelect(HOST_HEADLESS)) return nullptr;
    NewScreen ns{};
    ns.Width = width;
    ns.Height = height;
    ns.Depth = 3;
    ns.PubName = name;
    return OpenScreen(&ns, nullptr);
}
