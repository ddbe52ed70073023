// host_screen.h: the screen record the two hosts share, and what each host provides to
// the public calls of host.h. Private to platform/host/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/keymap.h"

struct SDL_Window;
struct SDL_Surface;

struct HostScreen {
    std::string title;              // code-page bytes
    int32_t openWidth, openHeight;  // as opened; frames may change the size later
    int32_t width = 0, height = 0;  // the last frame
    std::vector<uint8_t> pens;      // width x height, rows packed
    uint16_t colours[256] = {};
    int numColours = 0;
    uint32_t flashes = 0;
    // What the window shows no longer: all of the frame, or these boxes of it.
    bool wholeStale = false;
    std::vector<HostBox> stale;
    HostPointer pointer;
    SDL_Window *window = nullptr;   // SDL host only
    SDL_Surface *indexed = nullptr;
};

// The frame store, the event queue and the in-memory clipboard (headless.cpp).
// Takes the frame, or only its changed boxes (as HostPresent), and notes what became stale.
bool StoreFrame(HostScreen *screen, const uint8_t *pens, int32_t stride, int32_t width,
                int32_t height, const uint16_t *colours, int numColours, const HostBox *changed,
                int numChanged);
void QueueHostEvent(const HostEvent &event);
bool PopHostEvent(HostEvent *event);
size_t QueuedHostEvents();
void DropHostEvents(const HostScreen *screen);
int QueueEventFd();
InputQualifiers &HostQualifiers();
// Typed UTF-8 text as an event: the characters the code page lacks are left out and
// counted. False when the text is longer than one event takes.
bool MakeTextEvent(HostScreen *screen, const char *utf8, HostEvent *event);
bool HeadlessSetClipboard(const std::string &utf8);
std::string HeadlessGetClipboard();

// The SDL host (sdl.cpp). Events it takes from SDL go through QueueHostEvent.
bool SdlStart();
void SdlStop();
bool SdlOpen(HostScreen *screen);
void SdlClose(HostScreen *screen);
void SdlSetTitle(HostScreen *screen);
// Shows what of the frame is stale.
bool SdlShow(HostScreen *screen);
void SdlFlash(HostScreen *screen);
// Shows the screen's pointer as the host's cursor.
void SdlShowPointer(HostScreen *screen);
void SdlPump();
// The descriptor of the display connection behind the screen's window, -1 when the
// video driver gives none.
int SdlEventFd(const HostScreen *screen);
bool SdlSetClipboard(const std::string &utf8);
std::string SdlGetClipboard();
