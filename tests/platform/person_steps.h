// person_steps.h: what a person does while a window waits, one step a wait, for tests that
// drive modal windows through the host's injected events.
#pragma once
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/intuition.h"

using PersonStep = std::function<void(Window *)>;
inline std::vector<PersonStep> personSteps;
inline size_t personNext = 0;
inline std::string personSnapshot;   // the next wait writes the screen there first

inline void PersonSteps(std::vector<PersonStep> steps)
{
    personSteps = std::move(steps);
    personNext = 0;
}
// The next wait's picture, when QVE_SNAPSHOTS names a folder.
inline void PersonSnapshot(const char *name)
{
    if (const char *dir = std::getenv("QVE_SNAPSHOTS")) personSnapshot = std::string(dir) + "/" + name;
}

inline void ClickWindow(Window *w, int32_t x, int32_t y)
{
    HostQueueButton(w->WScreen->host, 1, true, w->LeftEdge + x, w->TopEdge + y);
    HostQueueButton(w->WScreen->host, 1, false, w->LeftEdge + x, w->TopEdge + y);
}
inline void TapKey(Window *w, uint32_t usage, bool shift = false)
{
    if (shift) HostQueueKey(w->WScreen->host, 225, true);
    HostQueueKey(w->WScreen->host, usage, true);
    HostQueueKey(w->WScreen->host, usage, false);
    if (shift) HostQueueKey(w->WScreen->host, 225, false);
}
// The centre of a gadget.
inline void ClickGadget(Window *w, Gadget *g)
{
    int32_t l, t, gw, gh;
    GadgetBox(g, w, &l, &t, &gw, &gh);
    ClickWindow(w, l + gw / 2, t + gh / 2);
}

// A wait: the picture asked for, the next step, and when the step gave the window no
// message (or none is left) the close gadget, so that a missed step ends the window.
inline void PersonWaits(Window *w)
{
    if (!personSnapshot.empty()) {
        ShowScreen(w->WScreen);
        HostWritePNG(w->WScreen->host, personSnapshot.c_str());
        personSnapshot.clear();
    }
    if (personNext < personSteps.size()) personSteps[personNext++](w);
    PumpIntuition();
    if (IsMsgPortEmpty(w->UserPort)) {
        ClickWindow(w, 3, 3);
        PumpIntuition();
    }
}
