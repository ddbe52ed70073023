// Windows: layers on their screen's bitmap, opened, closed, moved, sized, arranged and
// activated, with their titles and pointers.
#include <cstdio>
#include <new>

#include "platform/intuition_internal.h"

namespace {

uint32_t last_serial = 0;

Screen *DefaultScreen()
{
    Screen *s = LockPubScreen(nullptr);
    UnlockPubScreen(nullptr, s);
    if (!s && !OpenScreens().empty()) s = OpenScreens().front();
    return s;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The box within the window's limits and on its screen; the size is kept before the place.
void FitBox(const Window *w, int32_t *left, int32_t *top, int32_t *width, int32_t *height)
{
    const Screen *s = w->WScreen;
    *width = Clamp(*width, w->MinWidth, w->MaxWidth < s->Width ? w->MaxWidth : s->Width);
    *height = Clamp(*height, w->MinHeight, w->MaxHeight < s->Height ? w->MaxHeight : s->Height);
    *left = Clamp(*left, 0, s->Width - *width);
    *top = Clamp(*top, 0, s->Height - *height);
}

// Sets the window's box without telling the window; returns whether it moved and whether it was sized.
void SetBox(Window *w, int32_t left, int32_t top, int32_t width, int32_t height, bool *moved, bool *sized)
{
    // 1. Kept within the limits and on the screen.
    FitBox(w, &left, &top, &width, &height);
    *moved = left != w->LeftEdge || top != w->TopEdge;
    *sized = width != w->Width || height != w->Height;
    if (!*moved && !*sized) return;
    // 2. The layer takes the new box; a size the layer cannot have leaves the old one.
    const int32_t oldW = w->Width, oldH = w->Height;
    if (*sized && !SizeLayer(0, w->WLayer, width - oldW, height - oldH)) {
        std::fprintf(stderr, "SizeWindow: out of memory\n");
        *sized = false;
        width = oldW;
        height = oldH;
    }
    if (*moved) MoveLayer(0, w->WLayer, left - w->LeftEdge, top - w->TopEdge);
    w->LeftEdge = int16_t(left);
    w->TopEdge = int16_t(top);
    w->Width = int16_t(width);
    w->Height = int16_t(height);
    // 3. Where the old right and bottom borders lay is inside now: cleared, past any clip
    // the owner keeps over the old inside, and for a simple-refresh window drawn again by
    // its owner.
    if (*sized) {
        Region *ownersClip = InstallClipRegion(w->WLayer, nullptr);
        const Rectangle strips[2] = {
            {int16_t(oldW - w->BorderRight), 0, int16_t(oldW - 1), int16_t(oldH - 1)},
            {0, int16_t(oldH - w->BorderBottom), int16_t(oldW - 1), int16_t(oldH - 1)},
        };
        RastPort rp = *w->RPort;
        SetDrMd(&rp, JAM1);
        rp.mask = 0xFF;
        rp.areaPtrn = nullptr;
        SetAPen(&rp, uint8_t(w->WScreen->Pens[BACKGROUNDPEN]));
        for (const Rectangle &r : strips) {
            RectFill(&rp, r.minX, r.minY, r.maxX, r.maxY);
            if (w->WLayer->flags & LAYERSIMPLE) {
                OrRectRegion(w->WLayer->damageList, &r);
                w->WLayer->flags |= LAYERREFRESH;
            }
        }
        InstallClipRegion(w->WLayer, ownersClip);
        DrawWindowFrame(w);
    }
    AfterLayerChange(w->WScreen);
}

void TellChange(Window *w, bool moved, bool sized)
{
    if (sized) SendIntuiMessage(w, IDCMP_NEWSIZE, 0, 0, nullptr);
    if (moved || sized) SendIntuiMessage(w, IDCMP_CHANGEWINDOW, CWCODE_MOVESIZE, 0, nullptr);
}

}  // namespace

Window *WindowOfLayer(const Screen *screen, const Layer *layer)
{
    for (Window *w = screen->FirstWindow; w; w = w->NextWindow)
        if (w->WLayer == layer) return w;
    return nullptr;
}

void AfterLayerChange(Screen *screen)
{
    // 1. The screen shows again where no window is.
    DrawScreenBackground(screen);
    // 2. Windows that lost pixels get their frames back and are told to draw the rest.
    for (Window *w = screen->FirstWindow; w; w = w->NextWindow) {
        if (!(w->WLayer->flags & LAYERREFRESH)) continue;
        DrawWindowFrame(w);
        if ((w->IDCMPFlags & IDCMP_REFRESHWINDOW) && !(w->Flags & WFLG_NOCAREREFRESH)) {
            if (!w->refreshPending && SendIntuiMessage(w, IDCMP_REFRESHWINDOW, 0, 0, nullptr))
                w->refreshPending = true;
        } else {
            // No one will draw it: the damage is forgotten.
            BeginUpdate(w->WLayer);
            EndUpdate(w->WLayer, 1);
        }
    }
}

Window *OpenWindow(const NewWindow *nw)
{
    // 1. A screen and a size that fits on it.
    if (!nw) {
        std::fprintf(stderr, "OpenWindow: no window described\n");
        return nullptr;
    }
    Screen *s = nw->Screen ? nw->Screen : DefaultScreen();
    if (!s) {
        std::fprintf(stderr, "OpenWindow: no screen to open on\n");
        return nullptr;
    }
    if (nw->Width < 1 || nw->Height < 1 || nw->Width > s->Width || nw->Height > s->Height) {
        std::fprintf(stderr, "OpenWindow: a window of %d x %d does not fit the screen\n", int(nw->Width),
                     int(nw->Height));
        return nullptr;
    }
    auto *w = new (std::nothrow) Window{};
    if (!w) {
        std::fprintf(stderr, "OpenWindow: out of memory\n");
        return nullptr;
    }
    // 2. Flags, borders and limits; backdrop windows are neither dragged nor arranged.
    w->WScreen = s;
    w->Flags = nw->Flags & ~WFLG_WINDOWACTIVE;
    if (w->Flags & WFLG_BACKDROP) w->Flags &= ~(WFLG_DRAGBAR | WFLG_DEPTHGADGET);
    if (nw->Title) w->title = nw->Title;
    w->Title = nw->Title ? w->title.c_str() : nullptr;
    WindowBorders(s, w->Flags, nw->Title != nullptr, &w->BorderLeft, &w->BorderTop, &w->BorderRight,
                  &w->BorderBottom);
    const int32_t leastW = w->BorderLeft + w->BorderRight + 1, leastH = w->BorderTop + w->BorderBottom + 1;
    w->MinWidth = int16_t(Clamp(nw->MinWidth ? nw->MinWidth : leastW, 1, nw->Width));
    w->MinHeight = int16_t(Clamp(nw->MinHeight ? nw->MinHeight : leastH, 1, nw->Height));
    w->MaxWidth = int16_t(Clamp(nw->MaxWidth ? nw->MaxWidth : s->Width, nw->Width, s->Width));
    w->MaxHeight = int16_t(Clamp(nw->MaxHeight ? nw->MaxHeight : s->Height, nw->Height, s->Height));
    int32_t left = nw->LeftEdge, top = nw->TopEdge, width = nw->Width, height = nw->Height;
    FitBox(w, &left, &top, &width, &height);
    // 3. Its layer, and the port when messages are asked for.
    uint32_t lflags = (w->Flags & WFLG_SIMPLE_REFRESH) ? LAYERSIMPLE : LAYERSMART;
    if (w->Flags & WFLG_BACKDROP) lflags |= LAYERBACKDROP;
    w->WLayer = CreateUpfrontLayer(s->LayerInfo, s->BitMap, left, top, left + width - 1, top + height - 1, lflags,
                                   nullptr);
    if (nw->IDCMPFlags) w->UserPort = CreateMsgPort();
    if (!w->WLayer || (nw->IDCMPFlags && !w->UserPort)) {
        std::fprintf(stderr, "OpenWindow: out of memory\n");
        if (w->WLayer) DeleteLayer(0, w->WLayer);
        DeleteMsgPort(w->UserPort);
        delete w;
        AfterLayerChange(s);
        return nullptr;
    }
    w->IDCMPFlags = nw->IDCMPFlags;
    w->LeftEdge = int16_t(left);
    w->TopEdge = int16_t(top);
    w->Width = int16_t(width);
    w->Height = int16_t(height);
    w->RPort = w->WLayer->rp;
    SetFont(w->RPort, s->Font);
    w->serial = ++last_serial;
    w->NextWindow = s->FirstWindow;
    s->FirstWindow = w;
    // 4. Cleared to the background pen, framed, and active when asked.
    RastPort rp = *w->RPort;
    SetRast(&rp, uint8_t(s->Pens[BACKGROUNDPEN]));
    DrawWindowFrame(w);
    AfterLayerChange(s);
    if (w->Flags & WFLG_ACTIVATE) ActivateWindow(w);
    return w;
}

void CloseWindow(Window *window)
{
    if (!window) return;
    Screen *s = window->WScreen;
    // 1. Input and messages aimed at it stop.
    if (ActiveWindowSlot() == window) ActiveWindowSlot() = nullptr;
    ForgetInputWindow(window);
    CloseUserPort(window);
    // 2. Off the screen's list and its layer gone; what it covered shows again.
    for (Window **p = &s->FirstWindow; *p; p = &(*p)->NextWindow)
        if (*p == window) {
            *p = window->NextWindow;
            break;
        }
    DeleteLayer(0, window->WLayer);
    delete window;
    AfterLayerChange(s);
}

void MoveWindow(Window *window, int32_t dx, int32_t dy)
{
    if (!window) return;
    bool moved, sized;
    SetBox(window, window->LeftEdge + dx, window->TopEdge + dy, window->Width, window->Height, &moved, &sized);
    TellChange(window, moved, sized);
}

void SizeWindow(Window *window, int32_t dw, int32_t dh)
{
    if (!window) return;
    bool moved, sized;
    SetBox(window, window->LeftEdge, window->TopEdge, window->Width + dw, window->Height + dh, &moved, &sized);
    TellChange(window, moved, sized);
}

void ChangeWindowBox(Window *window, int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (!window) return;
    bool moved, sized;
    SetBox(window, left, top, width, height, &moved, &sized);
    TellChange(window, moved, sized);
}

// Moves or sizes for the person's drag; the window is told when the drag ends.
void DragWindowBox(Window *window, int32_t left, int32_t top, int32_t width, int32_t height)
{
    bool moved, sized;
    SetBox(window, left, top, width, height, &moved, &sized);
}

bool WindowLimits(Window *window, int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    if (!window) return false;
    const int32_t minW = minWidth ? minWidth : window->MinWidth, minH = minHeight ? minHeight : window->MinHeight;
    const int32_t maxW = maxWidth ? maxWidth : window->MaxWidth, maxH = maxHeight ? maxHeight : window->MaxHeight;
    if (window->Width < minW || window->Width > maxW || window->Height < minH || window->Height > maxH) return false;
    window->MinWidth = int16_t(minW);
    window->MinHeight = int16_t(minH);
    window->MaxWidth = int16_t(maxW);
    window->MaxHeight = int16_t(maxH);
    return true;
}

void WindowToFront(Window *window)
{
    if (!window) return;
    UpfrontLayer(0, window->WLayer);
    AfterLayerChange(window->WScreen);
    SendIntuiMessage(window, IDCMP_CHANGEWINDOW, CWCODE_DEPTH, 0, nullptr);
}

void WindowToBack(Window *window)
{
    if (!window) return;
    BehindLayer(0, window->WLayer);
    AfterLayerChange(window->WScreen);
    SendIntuiMessage(window, IDCMP_CHANGEWINDOW, CWCODE_DEPTH, 0, nullptr);
}

void ActivateWindow(Window *window)
{
    Window *&active = ActiveWindowSlot();
    if (!window || active == window) return;
    // 1. The window that had the keyboard loses it.
    if (Window *old = active) {
        old->Flags &= ~WFLG_WINDOWACTIVE;
        active = nullptr;
        DrawWindowFrame(old);
        DrawScreenBackground(old->WScreen);
        SendIntuiMessage(old, IDCMP_INACTIVEWINDOW, 0, 0, nullptr);
    }
    // 2. This one gets it, with its border filled and its screen title shown.
    active = window;
    window->Flags |= WFLG_WINDOWACTIVE;
    DrawWindowFrame(window);
    DrawScreenBackground(window->WScreen);
    SendIntuiMessage(window, IDCMP_ACTIVEWINDOW, 0, 0, nullptr);
}

Window *ActiveWindow() { return ActiveWindowSlot(); }

void SetWindowTitles(Window *window, const char *windowTitle, const char *screenTitle)
{
    if (!window) return;
    if (windowTitle != kTitleUnchanged) {
        window->title = windowTitle ? windowTitle : "";
        window->Title = windowTitle ? window->title.c_str() : nullptr;
        DrawWindowFrame(window);
    }
    if (screenTitle != kTitleUnchanged) {
        window->screenTitle = screenTitle ? screenTitle : "";
        window->ScreenTitle = screenTitle ? window->screenTitle.c_str() : nullptr;
        if (ActiveWindowSlot() == window) DrawScreenBackground(window->WScreen);
    }
}

void RefreshWindowFrame(Window *window)
{
    if (window) DrawWindowFrame(window);
}

void SetPointer(Window *window, const uint16_t *data, int32_t height, int32_t width, int32_t xOffset,
                int32_t yOffset)
{
    if (!window) return;
    window->Pointer = data;
    window->PtrHeight = int16_t(height);
    window->PtrWidth = int16_t(width);
    window->XOffset = int16_t(xOffset);
    window->YOffset = int16_t(yOffset);
}

void ClearPointer(Window *window)
{
    if (!window) return;
    SetPointer(window, nullptr, 0, 0, 0, 0);
    window->BusyPointer = false;
}

void SetBusyPointer(Window *window, bool busy)
{
    if (window) window->BusyPointer = busy;
}
