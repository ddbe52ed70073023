// gadtools.h: the gadget toolkit of the program's own windows: buttons, check boxes,
// number and text fields, list views, radio buttons, displays, cycles, palettes, sliders
// and scrollers, laid out from new-gadget records and tag lists and drawn in the system's
// look, and bevel boxes. Each kind is one window-system gadget (platform/intuition_gadgets.h)
// that sends its messages itself with the kind's value in the code, so the messages the
// toolkit hands over are the window system's own.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/intuition_gadgets.h"
#include "platform/utility.h"

struct Screen;

// What the toolkit needs of a screen to lay gadgets and menus out on it: its pens and font.
struct VisualInfo {
    struct Screen *screen;
};
// Null when the screen is null or memory ran out.
VisualInfo *GetVisualInfo(struct Screen *screen);
// A null visual information is ignored.
void FreeVisualInfo(VisualInfo *vi);

// ---- Kinds, with the system's numbers ----
enum : uint32_t {
    GENERIC_KIND = 0, BUTTON_KIND = 1, CHECKBOX_KIND = 2, INTEGER_KIND = 3, LISTVIEW_KIND = 4, MX_KIND = 5,
    NUMBER_KIND = 6, CYCLE_KIND = 7, PALETTE_KIND = 8, SCROLLER_KIND = 9, SLIDER_KIND = 11, STRING_KIND = 12,
    TEXT_KIND = 13,
};

// Where a gadget's label goes.
enum : uint32_t {
    PLACETEXT_LEFT = 0x1, PLACETEXT_RIGHT = 0x2, PLACETEXT_ABOVE = 0x4, PLACETEXT_BELOW = 0x8, PLACETEXT_IN = 0x10,
    NG_HIGHLABEL = 0x20,
};

// A gadget to make: its box in the window, its label (code-page bytes, kept by pointer),
// font, id, label placement (0: the kind's usual place) and the caller's data.
struct NewGadget {
    int16_t ng_LeftEdge, ng_TopEdge, ng_Width, ng_Height;
    const char *ng_GadgetText;
    const TextAttr *ng_TextAttr;    // null: the screen's font
    uint16_t ng_GadgetID;
    uint32_t ng_Flags;
    VisualInfo *ng_VisualInfo;
    void *ng_UserData;
};

// ---- Tags. Numbers are plain values; texts, arrays and lists are pointers. ----
constexpr uint32_t GT_TagBase = TAG_USER + 0x80000;
enum : uint32_t {
    GT_VisualInfo = GT_TagBase + 1,
    GT_Underscore,          // the character that marks the label's shortcut letter
    GA_Disabled,
    GA_Immediate,           // also IDCMP_GADGETDOWN where the kind sends only a release
    GA_RelVerify,
    GA_TabCycle,            // fields: Tab moves into it (default on)
    GTCB_Checked, GTCB_Scaled,
    GTIN_Number, GTIN_MaxChars,
    GTST_String, GTST_MaxChars,
    STRINGA_Justification,  // GACT_STRINGRIGHT or GACT_STRINGCENTER; 0 left
    GTLV_Labels,            // a List of Nodes named by their labels; ~0 detaches it while it changes
    GTLV_Top, GTLV_Selected, GTLV_ShowSelected, GTLV_ReadOnly, GTLV_MakeVisible, GTLV_ScrollWidth,
    GTMX_Labels,            // a null-terminated array of texts
    GTMX_Active, GTMX_Spacing, GTMX_Scaled,
    GTNM_Number, GTNM_Border,
    GTCY_Labels, GTCY_Active,
    GTPA_Depth, GTPA_Color, GTPA_ColorOffset, GTPA_IndicatorWidth,
    GTSC_Top, GTSC_Total, GTSC_Visible, GTSC_Arrows,
    GTSL_Min, GTSL_Max, GTSL_Level,
    GTSL_LevelFormat,       // a printf format of one integer conversion; others show the bare number
    GTSL_MaxLevelLen, GTSL_LevelPlace,
    PGA_Freedom,            // LORIENT_HORIZ or LORIENT_VERT
    GTTX_Text, GTTX_Border, GTTX_CopyText,
    GTBB_Recessed,
};
enum : uint32_t { LORIENT_HORIZ = 1, LORIENT_VERT = 2 };
// The sizes of check boxes and radio buttons that are not scaled to their box.
constexpr int16_t CHECKBOXWIDTH = 26, CHECKBOXHEIGHT = 11, MXWIDTH = 17, MXHEIGHT = 9;

// Tags written in place, { {tag, value}, ... }: ended by TAG_DONE for the calls below
// (one given in the list ends it there too); at most 63 are taken.
struct TagsInPlace {
    TagItem items[64];
    TagsInPlace(std::initializer_list<TagItem> tags)
    {
        size_t n = 0;
        for (const TagItem &t : tags) {
            if (n == 63 || t.ti_Tag == TAG_DONE) break;
            items[n++] = t;
        }
        items[n] = {TAG_DONE, 0};
    }
};

// The head of a gadget list: *glist receives an empty context gadget, which is returned;
// null when memory ran out.
Gadget *CreateContext(Gadget **glist);
// A gadget of the kind after previous, set up by the tags. Null when previous is null
// (so that a chain can be made without checking each step), the kind or visual information
// is missing, or memory ran out.
Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *ng, const TagItem *tags);
inline Gadget *CreateGadget(uint32_t kind, Gadget *previous, const NewGadget *ng, std::initializer_list<TagItem> tags)
{
    return CreateGadgetA(kind, previous, ng, TagsInPlace(tags).items);
}
// Frees the toolkit's gadgets of the chain (take it out of its window first). Null is ignored.
void FreeGadgets(Gadget *glist);

// Changes a gadget's state and, with a window, draws it again.
void GT_SetGadgetAttrsA(Gadget *gadget, Window *window, void *requester, const TagItem *tags);
inline void GT_SetGadgetAttrs(Gadget *gadget, Window *window, void *requester, std::initializer_list<TagItem> tags)
{
    GT_SetGadgetAttrsA(gadget, window, requester, TagsInPlace(tags).items);
}
// Reads attributes: each tag's data points to a uintptr_t that receives the value (texts
// and lists as their pointers). Returns how many of the tags the kind has.
int32_t GT_GetGadgetAttrsA(Gadget *gadget, Window *window, void *requester, const TagItem *tags);
inline int32_t GT_GetGadgetAttrs(Gadget *gadget, Window *window, void *requester, std::initializer_list<TagItem> tags)
{
    return GT_GetGadgetAttrsA(gadget, window, requester, TagsInPlace(tags).items);
}
// A single attribute's value, 0 when the kind has no such attribute.
uintptr_t GT_GetGadgetAttr(Gadget *gadget, Window *window, uint32_t tag);

// The window's messages as the toolkit passes them on, and their return.
IntuiMessage *GT_GetIMsg(MsgPort *port);
void GT_ReplyIMsg(IntuiMessage *message);
// Draws every gadget of the window again (labels, frames and states included).
void GT_RefreshWindow(Window *window, void *requester);
void GT_BeginRefresh(Window *window);
void GT_EndRefresh(Window *window, bool complete);

// A bevel box over the inclusive box from left, top of width by height: raised, or with
// GTBB_Recessed sunk; GT_VisualInfo gives the screen's pens.
void DrawBevelBoxA(RastPort *rp, int32_t left, int32_t top, int32_t width, int32_t height, const TagItem *tags);
inline void DrawBevelBox(RastPort *rp, int32_t left, int32_t top, int32_t width, int32_t height,
                         std::initializer_list<TagItem> tags)
{
    DrawBevelBoxA(rp, left, top, width, height, TagsInPlace(tags).items);
}

// ---- Menus ----
struct Menu;
struct MenuItem;

// A menu strip as a table, ended by an entry of type NM_END.
struct NewMenu {
    uint8_t nm_Type;            // NM_TITLE, NM_ITEM, NM_SUB
    const char *nm_Label;       // code-page bytes; NM_BARLABEL for a separator bar
    const char *nm_CommKey;     // the command letter, or with NM_COMMANDSTRING a text shown
    uint16_t nm_Flags;
    int32_t nm_MutualExclude;
    void *nm_UserData;
};
enum : uint8_t { NM_END = 0, NM_TITLE = 1, NM_ITEM = 2, NM_SUB = 3 };
inline const char *const NM_BARLABEL = reinterpret_cast<const char *>(-1);
// Flags of an entry, with the system's values (besides CHECKIT, MENUTOGGLE and CHECKED).
enum : uint16_t { NM_MENUDISABLED = 0x1, NM_COMMANDSTRING = 0x4, NM_ITEMDISABLED = 0x10 };
// Tags of CreateMenus and LayoutMenus.
enum : uint32_t {
    GTMN_FrontPen = 0x80080032,     // the pen of the texts (else the bar's detail pen)
    GTMN_FullMenu = 0x80080043,     // the table must begin with a title: else no strip
    GTMN_NewLookMenus = 0x80080049,
};

// Builds the strip's records; texts are referred to, not copied. Null when memory ran out or
// the table is malformed (an item before any title, a sub-item before any item; 31 menus,
// 63 items or 31 sub-items at most).
Menu *CreateMenus(const NewMenu *table, const TagItem *tags);
void FreeMenus(Menu *strip);   // null is ignored
// Places titles, items and sub-items for the screen's font and width; false when the visual
// information is missing.
bool LayoutMenus(Menu *strip, VisualInfo *vi, const TagItem *tags);
// The user data of an item.
void *GTMENUITEM_USERDATA(const MenuItem *item);
