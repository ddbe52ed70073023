// toolkit.h: the layer every dialog window is built with: window definitions on an 8 by 8
// design grid scaled to the screen font, their texts taken from the GUI texts when the
// window is made, keyboard shortcuts from the underscored letters, the background and
// recessed boxes, the generic opener and closer, and the messages of the modal loop.
#pragma once
#include <cstdint>

#include "platform/gadtools.h"
#include "platform/graphics.h"

struct Document;

// ---- Window definitions ----
// One gadget of a definition: its design box inside the window's inner area, its label as
// a GUI text number (0: none), id (its place in the definition), label placement and kind.
struct GadgetDef {
    int16_t left, top, width, height;
    uint16_t label;
    uint16_t id;
    uint32_t place;         // PLACETEXT_*
    uint32_t kind;          // BUTTON_KIND ...
};
// In a definition's tag lists GTTX_Text, GTST_String and GTSL_LevelFormat hold GUI text
// numbers; the texts are put in when the window is made, the definition stays as it is.

// A shortcut: the character after the label's underscore (0: none), the gadget, and for a
// radio gadget the label the key chooses.
struct ShortCut {
    uint8_t key;
    uint32_t gadget;
    uint16_t item;
};
// Room a window's shortcut table needs per gadget (a radio gadget may take more, the others one).
constexpr int kShortCutsPerGadget = 4;

// ---- Layout state, shared by the dialogs ----
extern Screen *Scr;                         // where dialogs open
extern struct VisualInfo *VisualInfo;       // of Scr, held while a dialog runs (it hides the type: write struct VisualInfo)
extern TextAttr Attr;                       // the dialog font
extern TextAttr *Font;                      // points to Attr
extern uint16_t FontX, FontY;               // its width and height in pixels
extern uint16_t OffX, OffY;                 // left border and title bar of a dialog window on Scr
extern TextAttr topaz8;                     // the fallback: "topaz.font" 8
extern uint16_t CenterOnScreenX, CenterOnScreenY;   // 1: centre windows when opened
inline constexpr const uint16_t (&Pattern)[2] = kDitherPattern;   // the background dither

// Design measures to pixels in the dialog font.
int16_t ComputeX(int32_t v);
int16_t ComputeY(int32_t v);
// Chooses the dialog font for a window of the design size: the screen's, or topaz8 when
// the window would not fit the screen in it.
void ComputeFont(int32_t width, int32_t height);
// A recessed (or raised) box over the screen's background pen.
void myDrawBevelBox(RastPort *rp, int32_t left, int32_t top, int32_t width, int32_t height, const TagItem *tags);
// The window's inner area in the dither of the shine pen.
void BackFill(Window *window);

// The character after the first underscore; 0 for null, no underscore or one at the end.
uint8_t FindUnderscoreChar(const char *text);
// Appends the shortcuts of one gadget (label as a text, its tag list) to the table; returns
// the new count.
uint16_t InitShortCut(const GadgetDef *gadget, const char *label, const TagItem *tags, ShortCut *table,
                      uint16_t count);
// The first entry whose key matches, letters compared in the editor's letter case; null
// when none (a key of 0 matches nothing).
const ShortCut *FindShortCut(const ShortCut *table, uint16_t count, uint8_t key);

// Why a window could not be opened.
enum : int { OGW_OK = 0, OGW_NOCONTEXT = 1, OGW_NOGADGET = 2, OGW_NOWINDOW = 4 };
// Makes the gadgets of the definition and opens its window on Scr; returns OGW_*. On
// failure what was made stays in *gadgetList and *window for Close_Global_Window.
int Open_Global_Window(int16_t left, int16_t top, int16_t width, int16_t height, Gadget **gadgetList,
                       const GadgetDef *definitions, int count, uint16_t *shortcutCount, const TagItem *tags,
                       Gadget **gadgets, ShortCut *shortcuts, Window **window, uint32_t windowFlags, uint32_t idcmp,
                       void (*render)(Window *), const char *title);
// Closes the window if open and frees the gadgets; both pointers are cleared.
void Close_Global_Window(Window **window, Gadget **gadgetList);

// ---- The modal loop's messages ----
enum DialogWhat : uint8_t {
    DLG_OK,             // Return or Enter with no field active
    DLG_CANCEL,         // Esc or the close gadget
    DLG_GADGETUP,       // a gadget released, or reached by its shortcut
    DLG_GADGETDOWN,     // a gadget pressed (a radio gadget's choice)
    DLG_MOUSEMOVE,      // a slider or scroller dragged
    DLG_FIELD,          // a field reached by its shortcut was made active for typing
    DLG_OTHER,          // anything else (the Help key too, answered by the program's help): the class says what
};
struct DialogEvent {
    DialogWhat what;
    uint32_t cls;
    uint16_t code, qualifier;
    int32_t id;         // the gadget's id, -1 for none
    bool fromKey;       // reached by its shortcut
};
// Takes one message of the dialog's window, replies to it and says what it means: a
// shortcut of a check box toggles it, of a radio gadget chooses its label, of a cycle
// turns it (Shift backwards), of a field activates it; the new value is in code. The Help
// key asks dialogHooks.windowHelp for the window's help. False when no message waits.
bool TakeDialogEvent(Window *window, const GadgetDef *definitions, Gadget **gadgets, const ShortCut *shortcuts,
                     uint16_t shortcutCount, DialogEvent *event);

// What the dialogs ask of the program above them: blocking the other windows, telling the
// user, and waiting with document windows kept painted. The program fills it at start-up;
// an entry left alone blocks nothing, says nothing, and waits on the window alone.
struct DialogHooks {
    void (*blockAllWindows)(int on) = [](int) {};
    void (*information2)(Document *doc, const char *body) = [](Document *, const char *) {};
    void (*beepEditor)() = [] {};
    void (*waitPort)(Window *window) = nullptr;
    // The program's screen, where dialogs open; null: the default public screen.
    Screen *(*programScreen)() = nullptr;
    // The program's file requester over the document's path fields; 0: nothing chosen.
    int (*fileRequester)(Document *doc, const char *title, const char *positive, const char *pattern, int save,
                         int keep, uint32_t flags) = [](Document *, const char *, const char *, const char *, int, int,
                                                        uint32_t) { return 0; };
    // The help of the dialog window the Help key was pressed in; returns when the person leaves it.
    void (*windowHelp)(Window *window) = [](Window *) {};
};
extern DialogHooks dialogHooks;
// Waits until the window's port has a message (through dialogHooks.waitPort when set).
void WaitDialog(Window *window);
