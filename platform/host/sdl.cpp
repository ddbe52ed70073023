// The SDL2 host: each screen is a window. A frame goes into an 8-bit indexed surface
// whose palette holds the screen's colours, and that surface is blitted to the window's
// own surface: the pens show exactly, and no renderer is involved (SDL's renderers
// take no indexed textures).
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/host/host_screen.h"

namespace {

// SDL is loaded when the first screen opens on it, so that a program on the headless host
// never maps it and the many libraries behind it. The calls go through this table; the
// names below stand for its entries in the rest of the file.
#define QVE_SDL_CALLS(X)                                                                         \
    X(SDL_GetError) X(SDL_SetHint) X(SDL_Init) X(SDL_Quit) X(SDL_GetCurrentVideoDriver)          \
    X(SDL_StartTextInput) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_SetWindowData)          \
    X(SDL_GetWindowData) X(SDL_GetWindowFromID) X(SDL_SetWindowTitle) X(SDL_GetWindowSurface)    \
    X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects) X(SDL_CreateRGBSurfaceWithFormat) \
    X(SDL_FreeSurface) X(SDL_SetPaletteColors) X(SDL_LockSurface) X(SDL_UnlockSurface)           \
    X(SDL_UpperBlit) X(SDL_GetModState) X(SDL_Delay) X(SDL_PollEvent) X(SDL_GetWindowWMInfo)     \
    X(SDL_SetClipboardText) X(SDL_GetClipboardText) X(SDL_free) X(SDL_CreateSystemCursor)       \
    X(SDL_CreateColorCursor) X(SDL_SetCursor) X(SDL_FreeCursor)

struct SdlCalls {
#define QVE_SDL_ENTRY(name) decltype(&::name) name = nullptr;
    QVE_SDL_CALLS(QVE_SDL_ENTRY)
#undef QVE_SDL_ENTRY
};
SdlCalls sdl;
void *sdl_library = nullptr;

// False, with a line on standard error, when the library or one of its calls is missing.
bool LoadSdl()
{
    if (sdl_library) return true;
    sdl_library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl_library) {
        std::fprintf(stderr, "host: SDL cannot be loaded: %s\n", dlerror());
        return false;
    }
    bool complete = true;
#define QVE_SDL_LOAD(name)                                                                      \
    sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(sdl_library, #name));                  \
    if (!sdl.name) {                                                                             \
        std::fprintf(stderr, "host: SDL lacks %s\n", #name);                                   \
        complete = false;                                                                        \
    }
    QVE_SDL_CALLS(QVE_SDL_LOAD)
#undef QVE_SDL_LOAD
    if (complete) return true;
    dlclose(sdl_library);
    sdl_library = nullptr;
    return false;
}

}  // namespace

#define SDL_GetError sdl.SDL_GetError
#define SDL_SetHint sdl.SDL_SetHint
#define SDL_Init sdl.SDL_Init
#define SDL_Quit sdl.SDL_Quit
#define SDL_GetCurrentVideoDriver sdl.SDL_GetCurrentVideoDriver
#define SDL_StartTextInput sdl.SDL_StartTextInput
#define SDL_CreateWindow sdl.SDL_CreateWindow
#define SDL_DestroyWindow sdl.SDL_DestroyWindow
#define SDL_SetWindowData sdl.SDL_SetWindowData
#define SDL_GetWindowData sdl.SDL_GetWindowData
#define SDL_GetWindowFromID sdl.SDL_GetWindowFromID
#define SDL_SetWindowTitle sdl.SDL_SetWindowTitle
#define SDL_GetWindowSurface sdl.SDL_GetWindowSurface
#define SDL_UpdateWindowSurface sdl.SDL_UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects sdl.SDL_UpdateWindowSurfaceRects
#define SDL_CreateRGBSurfaceWithFormat sdl.SDL_CreateRGBSurfaceWithFormat
#define SDL_FreeSurface sdl.SDL_FreeSurface
#define SDL_SetPaletteColors sdl.SDL_SetPaletteColors
#define SDL_LockSurface sdl.SDL_LockSurface
#define SDL_UnlockSurface sdl.SDL_UnlockSurface
#define SDL_UpperBlit sdl.SDL_UpperBlit
#define SDL_GetModState sdl.SDL_GetModState
#define SDL_Delay sdl.SDL_Delay
#define SDL_PollEvent sdl.SDL_PollEvent
#define SDL_GetWindowWMInfo sdl.SDL_GetWindowWMInfo
#define SDL_SetClipboardText sdl.SDL_SetClipboardText
#define SDL_GetClipboardText sdl.SDL_GetClipboardText
#define SDL_free sdl.SDL_free
#define SDL_CreateSystemCursor sdl.SDL_CreateSystemCursor
#define SDL_CreateColorCursor sdl.SDL_CreateColorCursor
#define SDL_SetCursor sdl.SDL_SetCursor
#define SDL_FreeCursor sdl.SDL_FreeCursor

namespace {

HostScreen *ScreenOfWindow(uint32_t windowID)
{
    SDL_Window *w = SDL_GetWindowFromID(windowID);
    return w ? static_cast<HostScreen *>(SDL_GetWindowData(w, "qve")) : nullptr;
}

// Copies the box of the frame's pens into the indexed surface.
void CopyPens(HostScreen *s, const HostBox &b)
{
    for (int32_t y = b.y; y < b.y + b.height; y++)
        std::memcpy(static_cast<uint8_t *>(s->indexed->pixels) + size_t(y) * size_t(s->indexed->pitch) + size_t(b.x),
                    &s->pens[size_t(y) * size_t(s->width) + size_t(b.x)], size_t(b.width));
}

// Makes the indexed surface match the frame's size and colours; flash inverts them.
bool FillIndexed(HostScreen *s, bool flash)
{
    if (s->indexed && (s->indexed->w != s->width || s->indexed->h != s->height)) {
        SDL_FreeSurface(s->indexed);
        s->indexed = nullptr;
    }
    if (!s->indexed) {
        s->indexed = SDL_CreateRGBSurfaceWithFormat(0, s->width, s->height, 8, SDL_PIXELFORMAT_INDEX8);
        if (!s->indexed) {
            std::fprintf(stderr, "host: no %d x %d surface: %s\n", int(s->width), int(s->height), SDL_GetError());
            return false;
        }
    }
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        const uint16_t c = i < s->numColours ? s->colours[i] : 0;
        uint8_t r = uint8_t(((c >> 8) & 15) * 17), g = uint8_t(((c >> 4) & 15) * 17), b = uint8_t((c & 15) * 17);
        if (flash) { r = uint8_t(255 - r); g = uint8_t(255 - g); b = uint8_t(255 - b); }
        colours[i] = {r, g, b, 255};
    }
    SDL_SetPaletteColors(s->indexed->format->palette, colours, 0, 256);
    SDL_LockSurface(s->indexed);
    CopyPens(s, {0, 0, s->width, s->height});
    SDL_UnlockSurface(s->indexed);
    return true;
}

// Puts the indexed surface on the window: the rectangles given, or all of it.
bool Blit(HostScreen *s, const SDL_Rect *rects = nullptr, int count = 0)
{
    SDL_Surface *target = SDL_GetWindowSurface(s->window);
    if (!target) {
        std::fprintf(stderr, "host: the window has no surface: %s\n", SDL_GetError());
        return false;
    }
    bool ok = true;
    if (!rects) {
        ok = SDL_BlitSurface(s->indexed, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(s->window) == 0;
    } else {
        for (int i = 0; i < count && ok; i++) {
            SDL_Rect r = rects[i];   // the blit writes back what it clipped to
            ok = SDL_BlitSurface(s->indexed, &r, target, &r) == 0;
        }
        ok = ok && SDL_UpdateWindowSurfaceRects(s->window, rects, count) == 0;
    }
    if (!ok) std::fprintf(stderr, "host: cannot show the frame: %s\n", SDL_GetError());
    return ok;
}

// Only the stale boxes go into the indexed surface and onto the window.
bool ShowStale(HostScreen *s)
{
    std::vector<SDL_Rect> rects;
    SDL_LockSurface(s->indexed);
    for (const HostBox &b : s->stale) {
        CopyPens(s, b);
        rects.push_back({b.x, b.y, b.width, b.height});
    }
    SDL_UnlockSurface(s->indexed);
    return Blit(s, rects.data(), int(rects.size()));
}

// Events for no screen of ours (a window already closed) are dropped here.
void Queue(HostEventKind kind, HostScreen *s, uint16_t code, uint16_t qualifier, int32_t x, int32_t y)
{
    if (!s) return;
    HostEvent e{};
    e.kind = kind;
    e.screen = s;
    e.code = code;
    e.qualifier = qualifier;
    e.x = x;
    e.y = y;
    QueueHostEvent(e);
}

void WindowEvent(const SDL_WindowEvent &w)
{
    HostScreen *s = ScreenOfWindow(w.windowID);
    if (!s) return;
    InputQualifiers &q = HostQualifiers();
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Caps lock may have changed while another window had the keyboard.
        q.held = uint16_t((q.held & ~IEQUALIFIER_CAPSLOCK) |
                          ((SDL_GetModState() & KMOD_CAPS) ? IEQUALIFIER_CAPSLOCK : 0));
        Queue(HOST_ACTIVE, s, 0, q.held, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseHeldQualifiers(&q);
        Queue(HOST_INACTIVE, s, 0, q.held, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Queue(HOST_CLOSE, s, 0, q.held, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Queue(HOST_RESIZE, s, 0, q.held, w.data1, w.data2);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The host keeps the frame, so the window is mended without the program.
        if (s->indexed) Blit(s);
        break;
    default:
        break;
    }
}

void KeyEvent(const SDL_KeyboardEvent &k)
{
    HostScreen *s = ScreenOfWindow(k.windowID);
    HostEvent e{};
    e.kind = HOST_RAWKEY;
    e.screen = s;
    // The qualifiers follow every key, even one pressed over no window of ours.
    if (!TranslateHostKey(&HostQualifiers(), uint32_t(k.keysym.scancode), k.type == SDL_KEYDOWN, k.repeat != 0,
                          &e.code, &e.qualifier) || !s)
        return;
    // SDL's key codes of printable keys are the characters the layout gives unshifted.
    const int32_t sym = k.keysym.sym;
    if (sym >= 0x20 && !(sym & SDLK_SCANCODE_MASK)) {
        const int byte = UnicodeToCodePage(uint32_t(sym));
        if (byte > 0) e.unshifted = uint8_t(byte);
    }
    QueueHostEvent(e);
}

}  // namespace

bool SdlStart()
{
    if (!LoadSdl()) return false;
    // Interrupts stay the program's: SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface, without a renderer behind it: pens stay exact, and no
    // graphics driver is loaded to find out whether one would be faster.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "host: SDL cannot start: %s\n", SDL_GetError());
        return false;
    }
    // Without a display SDL takes a driver that shows nothing; only one asked for by name serves.
    const char *driver = SDL_GetCurrentVideoDriver(), *asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr, "host: SDL found no display, only its %s video driver\n", driver);
        SDL_Quit();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlStop() { SDL_Quit(); }

bool SdlOpen(HostScreen *s)
{
    const std::string title = CodePageToUtf8(s->title.c_str());
    s->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, s->openWidth,
                                 s->openHeight, SDL_WINDOW_RESIZABLE);
    if (!s->window) {
        std::fprintf(stderr, "host: no window of %d x %d: %s\n", int(s->openWidth), int(s->openHeight), SDL_GetError());
        return false;
    }
    SDL_SetWindowData(s->window, "qve", s);
    return true;
}

void SdlClose(HostScreen *s)
{
    if (s->indexed) SDL_FreeSurface(s->indexed);
    if (s->window) SDL_DestroyWindow(s->window);
    s->indexed = nullptr;
    s->window = nullptr;
}

void SdlSetTitle(HostScreen *s)
{
    if (s->window) SDL_SetWindowTitle(s->window, CodePageToUtf8(s->title.c_str()).c_str());
}

bool SdlShow(HostScreen *s)
{
    if (!s->window) return false;
    if (s->wholeStale || !s->indexed) return FillIndexed(s, false) && Blit(s);
    return s->stale.empty() || ShowStale(s);
}

void SdlFlash(HostScreen *s)
{
    if (!s->window || s->width == 0) return;
    if (FillIndexed(s, true) && Blit(s)) SDL_Delay(60);
    if (FillIndexed(s, false)) Blit(s);
}

void SdlShowPointer(HostScreen *s)
{
    // One cursor for all of the program's windows: the last one set is kept until replaced.
    static SDL_Cursor *shown = nullptr;
    const HostPointer &p = s->pointer;
    SDL_Cursor *cursor = nullptr;
    if (p.busy) {
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    } else if (!p.rows.empty()) {
        // The pointer's colours as the system gives them: red, black and a light flesh tone.
        static const uint32_t kColours[4] = {0x00000000, 0xFFDD4444, 0xFF000000, 0xFFEECCAA};
        const int height = int(p.rows.size() / 2);
        SDL_Surface *image = SDL_CreateRGBSurfaceWithFormat(0, 16, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (image) {
            for (int y = 0; y < height; y++) {
                auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(image->pixels) + y * image->pitch);
                for (int x = 0; x < 16; x++) {
                    const int bit = 15 - x;
                    const int colour = (p.rows[size_t(2 * y)] >> bit & 1) | (p.rows[size_t(2 * y + 1)] >> bit & 1) << 1;
                    row[x] = kColours[colour];
                }
            }
            cursor = SDL_CreateColorCursor(image, std::clamp(-p.xOffset, 0, 15), std::clamp(-p.yOffset, 0, height - 1));
            SDL_FreeSurface(image);
        }
    } else {
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    if (!cursor) return;
    SDL_SetCursor(cursor);
    if (shown) SDL_FreeCursor(shown);
    shown = cursor;
}

void SdlPump()
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        InputQualifiers &q = HostQualifiers();
        switch (ev.type) {
        case SDL_WINDOWEVENT:
            WindowEvent(ev.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            KeyEvent(ev.key);
            break;
        case SDL_TEXTINPUT: {
            HostEvent e;
            HostScreen *s = ScreenOfWindow(ev.text.windowID);
            if (s && MakeTextEvent(s, ev.text.text, &e)) QueueHostEvent(e);
            break;
        }
        case SDL_MOUSEMOTION:
            Queue(HOST_MOUSEMOVE, ScreenOfWindow(ev.motion.windowID), IECODE_NOBUTTON, q.held, ev.motion.x,
                  ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers the buttons 1 left, 2 middle, 3 right, as the hosts do.
            uint16_t code, qualifier;
            if (TranslateHostButton(&q, ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN, &code, &qualifier))
                Queue(HOST_MOUSEBUTTON, ScreenOfWindow(ev.button.windowID), code, qualifier, ev.button.x,
                      ev.button.y);
            break;
        }
        default:
            break;
        }
    }
}

int SdlEventFd(const HostScreen *s)
{
    // The X display's connection: readable when the server sent something. SDL reads
    // everything waiting whenever events are taken, so nothing stays buffered unseen.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!s->window || !SDL_GetWindowWMInfo(s->window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

bool SdlSetClipboard(const std::string &utf8)
{
    if (SDL_SetClipboardText(utf8.c_str()) == 0) return true;
    std::fprintf(stderr, "host: cannot set the clipboard: %s\n", SDL_GetError());
    return false;
}

std::string SdlGetClipboard()
{
    char *text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}
