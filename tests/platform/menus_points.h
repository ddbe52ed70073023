// Where a person points to reach a menu's title, item or sub-item, and the moves that take
// the pointer there with the right button held.
#pragma once
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/keymap.h"

inline void MenuTitlePoint(const Screen *screen, Menu *strip, uint32_t m, int32_t *x, int32_t *y)
{
    Menu *menu = strip;
    while (m--) menu = menu->NextMenu;
    *x = menu->LeftEdge + menu->Width / 2;
    *y = screen->BarHeight / 2;
}

inline void MenuItemPoint(const Screen *screen, Menu *strip, uint32_t number, int32_t *x, int32_t *y)
{
    Menu *menu = strip;
    for (uint32_t m = MENUNUM(number); m; m--) menu = menu->NextMenu;
    MenuItem *item = ItemAddress(strip, FULLMENUNUM(MENUNUM(number), ITEMNUM(number), NOSUB));
    *x = menu->LeftEdge + item->LeftEdge + item->Width / 2;
    *y = screen->BarHeight + item->TopEdge + item->Height / 2;
    if (SUBNUM(number) == NOSUB) return;
    MenuItem *sub = ItemAddress(strip, number);
    *x = menu->LeftEdge + item->LeftEdge + sub->LeftEdge + sub->Width / 2;
    *y = screen->BarHeight + item->TopEdge + sub->TopEdge + sub->Height / 2;
}

inline void QueueMenuMove(const Screen *screen, int32_t x, int32_t y)
{
    HostEvent move{};
    move.kind = HOST_MOUSEMOVE;
    move.screen = screen->host;
    move.code = IECODE_NOBUTTON;
    move.qualifier = IEQUALIFIER_RBUTTON;
    move.x = x;
    move.y = y;
    HostQueueEvent(move);
}

// Over the title, then the item (through its item for a sub-item); the point reached.
inline void WalkToMenuItem(const Screen *screen, Menu *strip, uint32_t number, int32_t *x, int32_t *y)
{
    MenuTitlePoint(screen, strip, MENUNUM(number), x, y);
    QueueMenuMove(screen, *x, *y);
    if (SUBNUM(number) != NOSUB) {
        MenuItemPoint(screen, strip, FULLMENUNUM(MENUNUM(number), ITEMNUM(number), NOSUB), x, y);
        QueueMenuMove(screen, *x, *y);
    }
    MenuItemPoint(screen, strip, number, x, y);
    QueueMenuMove(screen, *x, *y);
}
