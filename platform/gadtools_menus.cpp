// The toolkit's menus: a strip's records built from a table, and placed for a screen.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/intuition_menus.h"
#include "platform/utility.h"

namespace {

// Rows an item takes: its text with a row above and below; a bar takes a thin line.
constexpr int16_t kBarHeight = 6;

// The first entry with the tag wins, and a null list counts as empty. A null value asks only
// whether the tag is there, as CreateMenus does.
bool HasTag(const TagItem *tags, uint32_t tag, uint32_t *value)
{
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == tag) {
            if (value) *value = t->ti_Data;
            return true;
        }
    return false;
}

// Recurses once per level: sub-items come from NewItem with a cleared SubItem, so the descent ends
// there. The next pointer is read before its record is freed.
void FreeItems(MenuItem *item)
{
    while (item) {
        MenuItem *next = item->NextItem;
        FreeItems(item->SubItem);
        FreeVec(item);
        item = next;
    }
}

MenuItem *NewItem(const NewMenu &entry)
{
    // Cleared memory leaves NextItem and SubItem null, so a new item already ends its list.
    auto *item = static_cast<MenuItem *>(AllocVec(sizeof(MenuItem), MEMF_CLEAR));
    if (!item) return nullptr;
    // Just these three bits pass straight through; the NM_ bits are table flags and are translated
    // separately.
    item->Flags = HIGHCOMP | (entry.nm_Flags & (CHECKIT | MENUTOGGLE | CHECKED));
    if (!(entry.nm_Flags & NM_ITEMDISABLED)) item->Flags |= ITEMENABLED;
    item->MutualExclude = entry.nm_MutualExclude;
    // From here on a null Label is what marks a separator bar; PlaceList picks the row height by
    // it.
    item->Label = entry.nm_Label == NM_BARLABEL ? nullptr : entry.nm_Label;
    if (item->Label && entry.nm_CommKey && entry.nm_CommKey[0]) {
        if (entry.nm_Flags & NM_COMMANDSTRING) {
            item->KeyText = entry.nm_CommKey;
        } else {
            item->Command = entry.nm_CommKey[0];
            item->Flags |= COMMSEQ;
        }
    }
    // Zero would be a valid menu number (first menu, first item), so the end of the selection
    // chain must be set explicitly.
    item->NextSelect = MENUNULL;
    item->UserData = entry.nm_UserData;
    return item;
}

int32_t Width(RastPort *rp, const char *text) { return text ? TextLength(rp, text, int32_t(std::strlen(text))) : 0; }

// Places one list of items below each other from top; returns the list's width. Every item
// gets the width of the widest.
int16_t PlaceList(RastPort *rp, MenuItem *first, int16_t top, int16_t itemHeight)
{
    // The first pass finds the widest label and key and the second assigns boxes, because each row
    // needs the final width.
    bool checks = false, subs = false;
    int32_t label = 0, key = 0;
    for (MenuItem *i = first; i; i = i->NextItem) {
        checks |= (i->Flags & CHECKIT) != 0;
        subs |= i->SubItem != nullptr;
        label = std::max(label, Width(rp, i->Label));
        if (i->Flags & COMMSEQ) key = std::max<int32_t>(key, kAmigaKeyWidth + Width(rp, std::string(1, i->Command).c_str()));
        if (i->KeyText) key = std::max(key, Width(rp, i->KeyText));
    }
    // Label 40, key 30, no check mark or sub-items: 8 + 40 + 16 + 30 = 94. An empty list gives 8.
    const int32_t width = 8 + (checks ? kCheckWidth : 0) + label + (key ? 16 + key : 0) + (subs ? kSubMarkWidth : 0);
    int16_t y = top;
    for (MenuItem *i = first; i; i = i->NextItem) {
        i->LeftEdge = 0;
        i->TopEdge = y;
        i->Width = int16_t(width);
        i->Height = i->Label ? itemHeight : kBarHeight;
        y = int16_t(y + i->Height);
    }
    return int16_t(width);
}

}  // namespace

void *GTMENUITEM_USERDATA(const MenuItem *item) { return item ? item->UserData : nullptr; }

Menu *CreateMenus(const NewMenu *table, const TagItem *tags)
{
    if (!table) return nullptr;
    const bool full = HasTag(tags, GTMN_FullMenu, nullptr);
    Menu *strip = nullptr, *menu = nullptr;
    MenuItem *item = nullptr, *sub = nullptr;
    int menus = 0, items = 0, subs = 0;
    bool bad = false;
    for (const NewMenu *e = table; e->nm_Type != NM_END && !bad; e++) {
        switch (e->nm_Type) {
        case NM_TITLE: {
            // The limits match the system's packed menu numbers, 5, 6 and 5 bits with all ones
            // meaning none. The break leaves only the switch; bad then ends the loop.
            if (++menus > 31) { bad = true; break; }
            auto *m = static_cast<Menu *>(AllocVec(sizeof(Menu), MEMF_CLEAR));
            if (!m) { bad = true; break; }
            m->MenuName = e->nm_Label;
            m->Flags = (e->nm_Flags & NM_MENUDISABLED) ? 0 : MENUENABLED;
            (menu ? menu->NextMenu : strip) = m;
            menu = m;
            // Forgetting the previous item makes a sub-item directly after a title malformed,
            // instead of hanging it under the earlier menu.
            item = sub = nullptr;
            items = 0;
            break;
        }
        case NM_ITEM: {
            if (!menu || ++items > 63) { bad = true; break; }
            MenuItem *i = NewItem(*e);
            if (!i) { bad = true; break; }
            (item ? item->NextItem : menu->FirstItem) = i;
            item = i;
            sub = nullptr;
            subs = 0;
            break;
        }
        case NM_SUB: {
            if (!item || ++subs > 31) { bad = true; break; }
            MenuItem *i = NewItem(*e);
            if (!i) { bad = true; break; }
            (sub ? sub->NextItem : item->SubItem) = i;
            sub = i;
            break;
        }
        default: bad = true;
        }
        if (e == table && full && e->nm_Type != NM_TITLE) bad = true;
    }
    // Each record is linked as soon as it is allocated, so freeing the strip releases a half-built
    // one completely.
    if (bad) {
        FreeMenus(strip);
        return nullptr;
    }
    return strip;
}

void FreeMenus(Menu *strip)
{
    while (strip) {
        Menu *next = strip->NextMenu;
        FreeItems(strip->FirstItem);
        FreeVec(strip);
        strip = next;
    }
}

bool LayoutMenus(Menu *strip, VisualInfo *vi, const TagItem *)
{
    if (!strip || !vi || !vi->screen) return false;
    const Screen *s = vi->screen;
    RastPort rp;
    // This port has no bitmap and serves only to measure text.
    InitRastPort(&rp);
    SetFont(&rp, s->Font);
    const int16_t itemHeight = int16_t(s->Font->ySize + 2);
    int16_t x = 5;
    for (Menu *m = strip; m; m = m->NextMenu) {
        // 1. The title on the bar.
        m->LeftEdge = x;
        m->TopEdge = 0;
        // A title 32 pixels wide gets width 40, so after a first title at 5 the next starts at 5 +
        // 40 + 4 = 49.
        m->Width = int16_t(Width(&rp, m->MenuName) + 8);
        m->Height = int16_t(s->BarHeight - 1);
        x = int16_t(x + m->Width + 4);
        // 2. Its items below the bar, kept on the screen.
        const int16_t width = PlaceList(&rp, m->FirstItem, 2, itemHeight);
        const int16_t over = int16_t(m->LeftEdge + width + 4 - s->Width);
        for (MenuItem *i = m->FirstItem; i; i = i->NextItem) {
            // Item edges are relative to the title. Title at 500, list 160, screen 640: over is 24
            // and the items move to -24. The minimum stops the shift at the screen's left edge.
            if (over > 0) i->LeftEdge = int16_t(-std::min<int32_t>(over, m->LeftEdge));
            if (!i->SubItem) continue;
            // 3. Sub-items beside their item, overlapping it a little, or on its left side
            // when the screen ends first.
            const int16_t subWidth = PlaceList(&rp, i->SubItem, 0, itemHeight);
            // Needs the shifted LeftEdge from above. With the item's right edge at 600, its width
            // 100 and sub-items 60 wide on a 640 screen, 600 - 10 + 60 + 4 = 654 is too far, so
            // left becomes 10 - 60 = -50 instead of 90.
            const int32_t itemRight = m->LeftEdge + i->LeftEdge + i->Width;
            int16_t left = int16_t(i->Width - 10);
            if (itemRight - 10 + subWidth + 4 > s->Width) left = int16_t(10 - subWidth);
            for (MenuItem *si = i->SubItem; si; si = si->NextItem) si->LeftEdge = left;
        }
    }
    return true;
}
