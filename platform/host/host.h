// host.h: what presents the program's screens to a person. The window system draws
// each screen into a pen bitmap of its own and hands finished frames here; the host
// shows them and brings the person's input back as events carrying the system's codes
// and qualifiers (platform/keymap.h).
// Two hosts: SDL2 gives each screen a real window; the headless host keeps screens in
// memory and takes its events from tests or scripts. QVE_HOST=sdl|headless chooses; by
// default SDL when DISPLAY or WAYLAND_DISPLAY is set. When SDL finds no display (it would
// draw into an off-screen driver of its own), a line on standard error says so and the
// headless host takes over. Events queued with HostQueueEvent
// come through either host, in order with the host's own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum HostKind { HOST_HEADLESS, HOST_SDL };

// The host in use, chosen on the first call.
HostKind HostInUse();
// Chooses the host before any screen is open (tests). False when screens are open.
bool HostSelect(HostKind kind);

struct HostScreen;

// The largest frame side a host takes.
constexpr int32_t kHostMaxSide = 16384;

// A host screen of width x height pixels titled title (bytes in the editor's code page).
// Null, with a line on standard error, when the size is out of range or the host
// cannot make a window.
HostScreen *HostOpenScreen(int32_t width, int32_t height, const char *title);
// Closes the screen; events still queued for it are dropped.
void HostCloseScreen(HostScreen *screen);
void HostSetTitle(HostScreen *screen, const char *title);

// A box of a frame: its top-left pixel and its size.
struct HostBox {
    int32_t x, y, width, height;
};

// Shows a frame: pens holds one byte per pixel, rows stride bytes apart; colours holds
// numColours (at most 256) entries 0x0RGB of 4-bit guns, shown as gun x 17. A pen with
// no colour shows black. The frame's size becomes the screen's. False, with a line on
// standard error, when the frame is malformed; the last frame then stays.
// With changed, only the numChanged boxes of pens differ from the last frame, and only
// they are taken and shown again (none: nothing is, unless the size or colours changed);
// a frame of another size or other colours is taken whole whatever changed says.
bool HostPresent(HostScreen *screen, const uint8_t *pens, int32_t stride, int32_t width,
                 int32_t height, const uint16_t *colours, int numColours,
                 const HostBox *changed = nullptr, int numChanged = 0);
// The last frame presented: its size (0 x 0 before the first), a pen (-1 outside) and
// the colour a pixel shows, as 8-bit red, green and blue.
void HostFrameSize(const HostScreen *screen, int32_t *width, int32_t *height);
int HostFramePen(const HostScreen *screen, int32_t x, int32_t y);
bool HostFrameRGB(const HostScreen *screen, int32_t x, int32_t y, uint8_t rgb[3]);
// Writes the last frame as an RGB PNG. False, with a line on standard error, when there
// is no frame or the file cannot be written (no partial file is left).
bool HostWritePNG(const HostScreen *screen, const char *path);

// The pointer shown over the screen: the host's arrow (no rows), the busy pointer, or an
// image 16 pixels wide of two words a row (plane 0, plane 1: colour 0 is clear, 1 to 3 the
// pointer's colours) whose hot spot lies xOffset, yOffset from the top-left pixel negated.
struct HostPointer {
    bool busy = false;
    std::vector<uint16_t> rows;
    int32_t xOffset = 0, yOffset = 0;
    bool operator==(const HostPointer &) const = default;
};
void HostSetPointer(HostScreen *screen, const HostPointer &pointer);
HostPointer HostPointerOf(const HostScreen *screen);

// DisplayBeep: flashes the screen's colours; the headless host only counts flashes.
void HostFlash(HostScreen *screen);
uint32_t HostFlashCount(const HostScreen *screen);

enum HostEventKind : uint8_t {
    HOST_MOUSEBUTTON,   // code IECODE_LBUTTON.. with the up prefix on release
    HOST_MOUSEMOVE,     // code IECODE_NOBUTTON
    HOST_RAWKEY,        // code the raw key, with the up prefix on release
    HOST_TEXT,          // text typed, converted to the editor's code page
    HOST_ACTIVE,        // the screen's window got the keyboard
    HOST_INACTIVE,      // and lost it
    HOST_CLOSE,         // the person asked to close the screen's window
    HOST_RESIZE,        // the window was sized to x by y pixels
};

struct HostEvent {
    HostEventKind kind;
    HostScreen *screen;
    uint16_t code;
    uint16_t qualifier;     // IEQUALIFIER_ bits in force
    int32_t x, y;           // the pointer in screen pixels; the new size for HOST_RESIZE
    uint8_t unshifted;      // HOST_RAWKEY: the code-page character the key gives without
                            // qualifiers in the host's layout, 0 when none
    uint8_t unmapped;       // HOST_TEXT: characters typed that the code page lacks (left out)
    char text[33];          // HOST_TEXT: code-page bytes, terminated
};

// Whether events wait to be taken (the headless host's queue; the SDL host's person may
// always act, so it answers true).
bool HostEventsWaiting();
// Takes the oldest event waiting. False when none is.
bool HostTakeEvent(HostEvent *event);
// Readable while host events may be waiting (a wait source for exec's Wait).
int HostEventFd();

// Test injection, through either host: an event as it stands; a host key (USB HID usage,
// platform/keymap.h) pressed or released, with the qualifiers tracked as for real keys;
// a mouse button (1 left, 2 middle, 3 right) at x, y; typed UTF-8 text, converted as
// the host converts it (false when it holds more than one event takes).
void HostQueueEvent(const HostEvent &event);
bool HostQueueKey(HostScreen *screen, uint32_t usage, bool down);
bool HostQueueButton(HostScreen *screen, int button, bool down, int32_t x, int32_t y);
bool HostQueueText(HostScreen *screen, const char *utf8);

// The desktop clipboard as UTF-8 text (clipboard unit 0 mirrors it). The headless host
// keeps it in memory. HostGetClipboard gives an empty text when there is none.
bool HostSetClipboard(const std::string &utf8);
std::string HostGetClipboard();
