// intuition_gadgets.h: the window system's gadgets: boolean buttons (with images, toggling),
// proportional gadgets and string fields, kept in a window's gadget list, drawn in the
// system's look and worked by the mouse and, for the active field, the keyboard.
// A toolkit's kinds (platform/gadtools.h) are gadgets of these types with a look and, where
// they differ, a behaviour of their own (GadgetKind).
#pragma once
#include <cstdint>

#include "platform/intuition.h"

struct TextAttr;
struct TextFont;

// ---- Gadget flags, activation and types, with the system's values ----
enum : uint16_t {
    GFLG_GADGHCOMP = 0x0000,    // highlighted by complementing its box
    GFLG_GADGHBOX = 0x0001,     // by a box around it
    GFLG_GADGHIMAGE = 0x0002,   // by SelectRender
    GFLG_GADGHNONE = 0x0003,
    GFLG_GADGHIGHBITS = 0x0003,
    GFLG_GADGIMAGE = 0x0004,    // GadgetRender and SelectRender are images (else nothing is drawn)
    GFLG_RELBOTTOM = 0x0008,    // TopEdge counts from the window's bottom edge
    GFLG_RELRIGHT = 0x0010,     // LeftEdge from the right edge
    GFLG_RELWIDTH = 0x0020,     // Width is added to the window's width
    GFLG_RELHEIGHT = 0x0040,    // Height to the window's height
    GFLG_SELECTED = 0x0080,
    GFLG_DISABLED = 0x0100,
    GFLG_TABCYCLE = 0x0200,     // Tab moves into this string field
};
enum : uint16_t {
    GACT_RELVERIFY = 0x0001,    // IDCMP_GADGETUP when let go over it (a field: when ended by a key)
    GACT_IMMEDIATE = 0x0002,    // IDCMP_GADGETDOWN when pressed
    GACT_ENDGADGET = 0x0004,
    GACT_FOLLOWMOUSE = 0x0008,  // IDCMP_MOUSEMOVE while held
    GACT_TOGGLESELECT = 0x0100, // a press flips its selected state
    GACT_STRINGCENTER = 0x0200,
    GACT_STRINGRIGHT = 0x0400,
    GACT_LONGINT = 0x0800,      // the field holds a number, read into StringInfo::LongInt
};
enum : uint16_t { GTYP_BOOLGADGET = 0x0001, GTYP_PROPGADGET = 0x0003, GTYP_STRGADGET = 0x0004 };

// The state of a proportional gadget: pots are positions, bodies the shown part, both of
// 0xFFFF; KNOBHIT is set while the knob is held.
struct PropInfo {
    uint16_t Flags;
    uint16_t HorizPot, VertPot;
    uint16_t HorizBody, VertBody;
};
enum : uint16_t {
    AUTOKNOB = 0x0001, FREEHORIZ = 0x0002, FREEVERT = 0x0004, PROPBORDERLESS = 0x0008, KNOBHIT = 0x0100,
};
constexpr uint16_t MAXPOT = 0xFFFF, MAXBODY = 0xFFFF;

// The text of a string field: Buffer holds up to MaxChars bytes with its terminator.
struct StringInfo {
    char *Buffer;
    int16_t BufferPos;          // the cursor
    int16_t MaxChars;           // room in Buffer, the terminator included
    int16_t DispPos;            // the first byte shown
    int16_t NumChars;
    int32_t LongInt;            // GACT_LONGINT: the number the text reads as
};

// A picture in the system's planar form: Depth planes of rows of 16-bit words, one bit a
// pixel, the first plane first. Plane p of the picture goes to the pen bits PlanePick
// selects, in order; pen bits not picked take PlaneOnOff's bits.
struct Image {
    int16_t LeftEdge, TopEdge, Width, Height, Depth;
    const uint16_t *ImageData;
    uint8_t PlanePick, PlaneOnOff;
    const Image *NextImage;
};
void DrawImage(RastPort *rp, const Image *image, int32_t left, int32_t top);

// A label drawn with a gadget.
struct IntuiText {
    uint8_t FrontPen, BackPen, DrawMode;
    int16_t LeftEdge, TopEdge;
    const TextAttr *ITextFont;  // null: the window's font
    const char *IText;          // code-page bytes
    const IntuiText *NextText;
};

struct Gadget;
// A toolkit kind's look and behaviour. render replaces the plain look of the type; each
// handler left null keeps the type's own. Points are relative to the gadget's box.
struct GadgetKind {
    void (*render)(Gadget *g, Window *w, RastPort *rp);
    // A press on the box; false lets it pass (nothing is held).
    bool (*down)(Gadget *g, Window *w, int32_t x, int32_t y, uint16_t qualifier);
    void (*follow)(Gadget *g, Window *w, int32_t x, int32_t y, uint16_t qualifier);
    void (*up)(Gadget *g, Window *w, int32_t x, int32_t y, bool over, uint16_t qualifier);
    // The field's text changed by editing or by ending it (toolkit kinds keep a copy).
    void (*edited)(Gadget *g, Window *w);
    // The type's own behaviour acted: pressed (IDCMP_GADGETDOWN), dragged (IDCMP_MOUSEMOVE),
    // let go over it or ended by a key (IDCMP_GADGETUP; code the key for a field). The kind
    // sends what it sends in place of the plain message, whatever the activation asks.
    void (*acted)(Gadget *g, Window *w, uint32_t cls, uint16_t code, uint16_t qualifier);
};

struct Gadget {
    Gadget *NextGadget;
    int16_t LeftEdge, TopEdge, Width, Height;
    uint16_t Flags, Activation, GadgetType;
    const void *GadgetRender, *SelectRender;    // Image with GFLG_GADGIMAGE
    const IntuiText *GadgetText;
    void *SpecialInfo;                          // PropInfo or StringInfo by type
    uint16_t GadgetID;
    void *UserData;
    // A toolkit's own.
    const GadgetKind *kind;
    void *kindData;
    TextFont *font;             // the text's font; null: the screen's
};

// The gadget's box in the window: its left, top, width and height after relative placement.
void GadgetBox(const Gadget *g, const Window *w, int32_t *left, int32_t *top, int32_t *width, int32_t *height);

// Puts count gadgets of the chain (-1: all) into the window's list before position
// (-1 or past the end: at the end); returns the position taken. Not drawn: RefreshGList.
int32_t AddGList(Window *window, Gadget *gadget, int32_t position, int32_t count, void *requester);
// Takes count gadgets from gadget on out of the window's list; returns the position they
// had, -1 when the gadget is not in it. The chain keeps its links among them.
int32_t RemoveGList(Window *window, Gadget *gadget, int32_t count);
// Draws count gadgets (-1: all) from gadget on.
void RefreshGList(Gadget *gadget, Window *window, void *requester, int32_t count);
// Enables or disables a gadget and draws it.
void OnGadget(Gadget *gadget, Window *window, void *requester);
void OffGadget(Gadget *gadget, Window *window, void *requester);
// Sets a proportional gadget's state and draws it.
void NewModifyProp(Gadget *gadget, Window *window, void *requester, uint16_t flags, uint16_t horizPot,
                   uint16_t vertPot, uint16_t horizBody, uint16_t vertBody, int32_t count);
// Makes a string field of the active window the one that takes keys; false when it is
// disabled, not a field, or its window not active.
bool ActivateGadget(Gadget *gadget, Window *window, void *requester);
// The field taking keys, or null.
Gadget *ActiveGadgetOf(const Window *window);

// For toolkit kinds: sends a message about the gadget when the window asked for its class.
bool SendGadgetMessage(Window *window, uint32_t cls, uint16_t code, uint16_t qualifier, Gadget *gadget);
// The plain look of the type (a kind's render may draw it and then add its own).
void DrawGadgetPlain(Gadget *g, Window *w, RastPort *rp);
// Draws a raised or recessed bevel in the screen's pens over the inclusive box.
void DrawBevel(RastPort *rp, const Screen *s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool recessed);
// The knob of a proportional gadget in the box: x0, y0, x1, y1 inclusive.
void PropKnob(const Gadget *g, int32_t width, int32_t height, int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1);
