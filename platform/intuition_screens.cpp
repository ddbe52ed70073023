// Screens: a pen bitmap with its colours, pens, font and layers, public by name, shown by a host screen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include <strings.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/intuition_internal.h"
#include "platform/intuition_menus.h"

namespace {

std::vector<Screen *> screens;
Window *active = nullptr;

// The system's pens for two and for more colours.
const uint16_t kPens2[NUMDRIPENS] = {0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1};
const uint16_t kPens4[NUMDRIPENS] = {0, 1, 1, 2, 1, 3, 1, 0, 2, 1, 2, 1};
// Grey, black, white and blue, as the system's first colours.
const uint16_t kColours[4] = {0x0AAA, 0x0000, 0x0FFF, 0x068B};

// The modes of the system's displays: every monitor has every resolution, laced or not.
bool ModeKnown(uint32_t id)
{
    const uint32_t monitor = id & MONITOR_ID_MASK, mode = id & ~MONITOR_ID_MASK;
    if (monitor != DEFAULT_MONITOR_ID && monitor != NTSC_MONITOR_ID && monitor != PAL_MONITOR_ID) return false;
    for (uint32_t key : {LORES_KEY, LORESLACE_KEY, HIRES_KEY, HIRESLACE_KEY, SUPER_KEY, SUPERLACE_KEY})
        if (mode == key) return true;
    return false;
}

Screen *Refuse(int32_t *error, int32_t code, const char *why)
{
    std::fprintf(stderr, "OpenScreen: %s\n", why);
    if (error) *error = code;
    return nullptr;
}

void FreeScreen(Screen *s)
{
    if (s->host) {
        DropHeldInput(s->host);
        HostCloseScreen(s->host);
    }
    CloseFont(s->Font);
    FreeColorMap(s->ViewPort.colorMap);
    DisposeLayerInfo(s->LayerInfo);
    FreeBitMap(s->BitMap);
    delete s;
}

// Benchmarks learn when the first window other than a backdrop reached the host: one byte,
// once, on the descriptor QVE_FIRST_FRAME_FD names.
void TellFirstWindowShown(const Screen *s)
{
    static bool told = false;
    if (told) return;
    bool shown = false;
    for (const Window *w = s->FirstWindow; w; w = w->NextWindow) shown |= !(w->Flags & WFLG_BACKDROP);
    if (!shown) return;
    told = true;
    const char *named = std::getenv("QVE_FIRST_FRAME_FD");
    if (!named || !*named || std::strspn(named, "0123456789") != std::strlen(named) || std::strlen(named) > 6) return;
    const char byte = 1;
    (void)!write(std::atoi(named), &byte, 1);
}

}  // namespace

std::vector<Screen *> &OpenScreens() { return screens; }
Window *&ActiveWindowSlot() { return active; }

Screen *ScreenOfHost(const HostScreen *host)
{
    for (Screen *s : screens)
        if (s->host == host) return s;
    return nullptr;
}

Screen *OpenScreen(const NewScreen *ns, int32_t *error)
{
    if (error) *error = 0;
    // 1. The record must describe a screen the host can show, under a name no one has.
    if (!ns) return Refuse(error, OSERR_NOTAVAILABLE, "no screen described");
    if (!ModeKnown(ns->DisplayID)) return Refuse(error, OSERR_UNKNOWNMODE, "no display has the mode asked for");
    if (ns->Overscan > OSCAN_VIDEO) return Refuse(error, OSERR_NOTAVAILABLE, "no such overscan");
    if (ns->Depth < 1 || ns->Depth > 8) return Refuse(error, OSERR_TOODEEP, "depth must be 1 to 8");
    if (ns->Width < 1 || ns->Height < 1 || ns->Width > kHostMaxSide || ns->Height > kHostMaxSide)
        return Refuse(error, OSERR_NOTAVAILABLE, "size out of range");
    if (ns->PubName) {
        if (std::strlen(ns->PubName) > MAXPUBSCREENNAME) return Refuse(error, OSERR_NOTAVAILABLE, "public name too long");
        for (Screen *s : screens)
            if (!s->pubName.empty() && strcasecmp(s->pubName.c_str(), ns->PubName) == 0)
                return Refuse(error, OSERR_PUBNOTUNIQUE, "the public name is taken");
    }
    // 2. Bitmap, layers, colours and font.
    auto *s = new (std::nothrow) Screen{};
    if (!s) return Refuse(error, OSERR_NOMEM, "out of memory");
    s->Width = int16_t(ns->Width);
    s->Height = int16_t(ns->Height);
    s->BitMap = AllocBitMap(uint32_t(ns->Width), uint32_t(ns->Height), ns->Depth, BMF_CLEAR, nullptr);
    s->LayerInfo = NewLayerInfo();
    s->ViewPort.colorMap = GetColorMap(1 << ns->Depth);
    if (ns->Font) s->Font = OpenFont(ns->Font);
    if (!s->Font) {
        char topaz[] = "topaz.font";
        TextAttr ta{topaz, 8, 0, 0};
        s->Font = OpenFont(&ta);
    }
    if (!s->BitMap || !s->LayerInfo || !s->ViewPort.colorMap || !s->Font) {
        FreeScreen(s);
        return Refuse(error, OSERR_NOMEM, "out of memory");
    }
    s->LayerInfo->bitMap = s->BitMap;
    // Frames show only what changed; without the record they show everything.
    KeepChanges(s->BitMap);
    LoadRGB4(&s->ViewPort, kColours, 1 << ns->Depth < 4 ? 1 << ns->Depth : 4);
    if (ns->Colors && ns->NumColors > 0)
        LoadRGB4(&s->ViewPort, ns->Colors, ns->NumColors < (1 << ns->Depth) ? ns->NumColors : 1 << ns->Depth);
    // 3. Pens by use: the system's, then those given, each kept within the depth.
    std::memcpy(s->Pens, ns->Depth == 1 ? kPens2 : kPens4, sizeof s->Pens);
    if (ns->Pens)
        for (int i = 0; i < NUMDRIPENS && ns->Pens[i] != 0xFFFF; i++) s->Pens[i] = ns->Pens[i];
    for (uint16_t &p : s->Pens) p = uint16_t(p & ((1u << ns->Depth) - 1));
    // 4. Bar and window borders from the font.
    s->BarHeight = int16_t(s->Font->ySize + 2);
    s->WBorTop = 2;
    s->WBorLeft = 4;
    s->WBorRight = 4;
    s->WBorBottom = 2;
    InitRastPort(&s->RastPort);
    s->RastPort.bitMap = s->BitMap;
    SetFont(&s->RastPort, s->Font);
    if (ns->DefaultTitle) s->defaultTitle = ns->DefaultTitle;
    s->DefaultTitle = ns->DefaultTitle ? s->defaultTitle.c_str() : nullptr;
    s->Title = s->DefaultTitle;
    if (ns->PubName) s->pubName = ns->PubName;
    s->DisplayID = ns->DisplayID;
    s->Overscan = ns->Overscan ? ns->Overscan : uint16_t(OSCAN_TEXT);
    s->AutoScroll = ns->AutoScroll;
    // 5. The host shows it.
    s->host = HostOpenScreen(ns->Width, ns->Height, ns->DefaultTitle ? ns->DefaultTitle : "");
    if (!s->host) {
        FreeScreen(s);
        return Refuse(error, OSERR_NOMONITOR, "the host cannot show the screen");
    }
    if (!screens.empty()) screens.back()->NextScreen = s;
    screens.push_back(s);
    if (screens.size() == 1) HookWaitSources(true);
    DrawScreenBackground(s);
    ShowScreen(s);
    return s;
}

bool CloseScreen(Screen *screen)
{
    if (!screen) return true;
    if (screen->FirstWindow || screen->pubLocks) {
        std::fprintf(stderr, "CloseScreen: windows are open on the screen or it is locked\n");
        return false;
    }
    for (size_t i = 0; i < screens.size(); i++)
        if (screens[i] == screen) {
            if (i > 0) screens[i - 1]->NextScreen = screen->NextScreen;
            screens.erase(screens.begin() + long(i));
            break;
        }
    FreeScreen(screen);
    if (screens.empty()) {
        HookWaitSources(false);
        FreeRepliedMessages();
    }
    return true;
}

void SizeScreenToHost(Screen *s, int32_t width, int32_t height)
{
    // 1. No smaller than the least size of a window on it, nor larger than a host takes.
    int32_t leastW = 1, leastH = 1;
    for (const Window *w = s->FirstWindow; w; w = w->NextWindow) {
        leastW = std::max<int32_t>(leastW, w->MinWidth);
        leastH = std::max<int32_t>(leastH, w->MinHeight);
    }
    width = std::clamp<int32_t>(width, leastW, kHostMaxSide);
    height = std::clamp<int32_t>(height, leastH, kHostMaxSide);
    const int32_t oldW = s->Width, oldH = s->Height;
    if (width == oldW && height == oldH) return;
    BitMap *bm = AllocBitMap(uint32_t(width), uint32_t(height), s->BitMap->depth, BMF_CLEAR, s->BitMap);
    if (!bm) {
        std::fprintf(stderr, "intuition: out of memory for a screen of %d x %d; it keeps its size\n", int(width),
                     int(height));
        return;
    }
    // 2. Windows come inside the new size while the old bitmap still holds them.
    s->Width = int16_t(width);
    s->Height = int16_t(height);
    for (Window *w = s->FirstWindow; w; w = w->NextWindow)
        ChangeWindowBox(w, w->LeftEdge, w->TopEdge, w->Width, w->Height);
    // 3. The new bitmap takes what the old one shows, and every layer draws into it.
    BltBitMap(s->BitMap, 0, 0, bm, 0, 0, std::min(oldW, width), std::min(oldH, height), 0xC0, 0xFF, nullptr);
    FreeBitMap(s->BitMap);
    s->BitMap = s->LayerInfo->bitMap = s->RastPort.bitMap = bm;
    KeepChanges(bm);
    for (Layer *l = s->LayerInfo->top; l; l = l->back) InstallClipRegion(l, l->clipRegion);
    // 4. Windows limited only by the screen may grow with it; those that covered it do.
    for (Window *w = s->FirstWindow; w; w = w->NextWindow) {
        const bool wide = w->LeftEdge == 0 && w->Width == oldW, tall = w->TopEdge == 0 && w->Height == oldH;
        if (w->MaxWidth >= oldW) w->MaxWidth = int16_t(std::max(int32_t(w->MaxWidth), width));
        if (w->MaxHeight >= oldH) w->MaxHeight = int16_t(std::max(int32_t(w->MaxHeight), height));
        if (wide || tall)
            ChangeWindowBox(w, w->LeftEdge, w->TopEdge, wide ? width : w->Width, tall ? height : w->Height);
    }
    AfterLayerChange(s);
    ShowScreen(s);
}

Screen *LockPubScreen(const char *name)
{
    for (Screen *s : screens) {
        if (s->pubName.empty()) continue;
        if (!name || strcasecmp(s->pubName.c_str(), name) == 0) {
            s->pubLocks++;
            return s;
        }
    }
    return nullptr;
}

void UnlockPubScreen(const char *name, Screen *screen)
{
    if (!screen && name)
        for (Screen *s : screens)
            if (strcasecmp(s->pubName.c_str(), name) == 0) screen = s;
    for (Screen *s : screens)
        if (s == screen && s->pubLocks > 0) s->pubLocks--;
}

void ShowScreen(Screen *screen)
{
    if (!screen) return;
    // Only what changed since the last frame is composed and handed to the host.
    ComposeLayerChanges(screen->LayerInfo);
    DrawMenusOver(screen);
    Rectangle changed[kChangeBoxes];
    HostBox boxes[kChangeBoxes];
    const uint32_t n = TakeChanges(screen->BitMap, changed);
    for (uint32_t i = 0; i < n; i++)
        boxes[i] = {changed[i].minX, changed[i].minY, changed[i].maxX - changed[i].minX + 1,
                    changed[i].maxY - changed[i].minY + 1};
    const ColorMap *cm = screen->ViewPort.colorMap;
    HostPresent(screen->host, screen->BitMap->planes[0], screen->BitMap->bytesPerRow, screen->Width, screen->Height,
                cm->colorTable, cm->count, screen->BitMap->changes ? boxes : nullptr, int(n));
    ShowPointer(screen);
    TellFirstWindowShown(screen);
}

void DisplayBeep(Screen *screen)
{
    for (Screen *s : screens)
        if (!screen || s == screen) HostFlash(s->host);
}
