// intuition.h: the window system: public screens, windows as layers on the screen's
// bitmap, their borders and gadgets, IDCMP messages, refresh, pointers and the system time.
// Linux: a screen is a pen bitmap shown by a host screen (platform/host/host.h); the window
// system takes the host's events, moves, sizes and arranges windows itself and sends the
// rest to the windows' ports. PumpIntuition does that work; exec's Wait calls it whenever
// host events or ticks arrive, so a program that waits on its windows' signals is served.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/layers.h"

struct HostScreen;
struct Gadget;

// ---- Message classes, with the system's values ----
enum : uint32_t {
    IDCMP_SIZEVERIFY = 0x1,
    IDCMP_NEWSIZE = 0x2,
    IDCMP_REFRESHWINDOW = 0x4,
    IDCMP_MOUSEBUTTONS = 0x8,
    IDCMP_MOUSEMOVE = 0x10,
    IDCMP_GADGETDOWN = 0x20,
    IDCMP_GADGETUP = 0x40,
    IDCMP_REQSET = 0x80,
    IDCMP_MENUPICK = 0x100,
    IDCMP_CLOSEWINDOW = 0x200,
    IDCMP_RAWKEY = 0x400,
    IDCMP_REQVERIFY = 0x800,
    IDCMP_REQCLEAR = 0x1000,
    IDCMP_MENUVERIFY = 0x2000,
    IDCMP_NEWPREFS = 0x4000,
    IDCMP_DISKINSERTED = 0x8000,
    IDCMP_DISKREMOVED = 0x10000,
    IDCMP_ACTIVEWINDOW = 0x40000,
    IDCMP_INACTIVEWINDOW = 0x80000,
    IDCMP_DELTAMOVE = 0x100000,
    IDCMP_VANILLAKEY = 0x200000,
    IDCMP_INTUITICKS = 0x400000,
    IDCMP_IDCMPUPDATE = 0x800000,
    IDCMP_MENUHELP = 0x1000000,
    IDCMP_CHANGEWINDOW = 0x2000000,
    IDCMP_GADGETHELP = 0x4000000,
};
// Codes of IDCMP_MENUVERIFY: the menu is about to open over the active window; replied with
// MENUCANCEL it does not open.
enum : uint16_t { MENUHOT = 1, MENUCANCEL = 2 };
// Codes of IDCMP_CHANGEWINDOW: moved or sized, or arranged in depth.
enum : uint16_t { CWCODE_MOVESIZE = 0, CWCODE_DEPTH = 1 };

// ---- Window flags, with the system's values ----
enum : uint32_t {
    WFLG_SIZEGADGET = 0x1,
    WFLG_DRAGBAR = 0x2,
    WFLG_DEPTHGADGET = 0x4,
    WFLG_CLOSEGADGET = 0x8,
    WFLG_SIZEBRIGHT = 0x10,
    WFLG_SIZEBBOTTOM = 0x20,
    WFLG_SMART_REFRESH = 0x0,
    WFLG_SIMPLE_REFRESH = 0x40,
    WFLG_BACKDROP = 0x100,
    WFLG_REPORTMOUSE = 0x200,
    WFLG_BORDERLESS = 0x800,
    WFLG_ACTIVATE = 0x1000,
    WFLG_WINDOWACTIVE = 0x2000,     // set by the system while the window is active
    WFLG_RMBTRAP = 0x10000,
    WFLG_NOCAREREFRESH = 0x20000,
};

// The screen's pens by use, indices of Screen::Pens.
enum : uint16_t {
    DETAILPEN, BLOCKPEN, TEXTPEN, SHINEPEN, SHADOWPEN, FILLPEN, FILLTEXTPEN, BACKGROUNDPEN,
    HIGHLIGHTTEXTPEN, BARDETAILPEN, BARBLOCKPEN, BARTRIMPEN, NUMDRIPENS,
};

// Why OpenScreen failed, with the system's values.
enum : int32_t {
    OSERR_NOMONITOR = 1,        // the host could not show the screen
    OSERR_NOMEM = 3,
    OSERR_PUBNOTUNIQUE = 5,     // a public screen of that name is open
    OSERR_UNKNOWNMODE = 6,      // no display has the mode asked for
    OSERR_TOODEEP = 7,          // depth not 1 to 8
    OSERR_NOTAVAILABLE = 9,     // a size out of range or a name too long
};
constexpr size_t MAXPUBSCREENNAME = 139;

// Display modes, with the system's values: a monitor part and a mode part. The screen keeps
// its mode; the host shows it as it is, one pen a pixel.
enum : uint32_t {
    MONITOR_ID_MASK = 0xFFFF1000,
    DEFAULT_MONITOR_ID = 0x00000000, NTSC_MONITOR_ID = 0x00011000, PAL_MONITOR_ID = 0x00021000,
    LORES_KEY = 0x0000, LORESLACE_KEY = 0x0004, HIRES_KEY = 0x8000, HIRESLACE_KEY = 0x8004,
    SUPER_KEY = 0x8020, SUPERLACE_KEY = 0x8024,
};
// Overscan: how far the display reaches beyond the text area.
enum : uint16_t { OSCAN_TEXT = 1, OSCAN_STANDARD = 2, OSCAN_MAX = 3, OSCAN_VIDEO = 4 };

// What a screen opens with. Null texts and arrays take the defaults: no title, no public
// name, "topaz.font" 8, the system's pens for the depth and its four first colours. The
// font must be in memory (OpenDiskFont it first); one that is not gives "topaz.font" 8.
struct NewScreen {
    int32_t Width, Height;
    uint8_t Depth;
    const char *DefaultTitle;       // code-page bytes
    const char *PubName;            // public name, at most MAXPUBSCREENNAME bytes
    const TextAttr *Font;
    const uint16_t *Pens;           // pens by use up to the end mark 0xFFFF (NUMDRIPENS at most)
    const uint16_t *Colors;         // 0x0RGB colours from pen 0 on
    int32_t NumColors;
    uint32_t DisplayID;             // a monitor and mode of those above (0: low resolution)
    uint16_t Overscan;              // OSCAN_* (0: OSCAN_TEXT)
    bool AutoScroll;                // a screen larger than the display scrolls with the pointer
};

struct Window;

struct Screen {
    Screen *NextScreen;
    Window *FirstWindow;            // windows in the order opened, the newest first
    int16_t LeftEdge, TopEdge, Width, Height;
    int16_t MouseX, MouseY;         // the pointer
    const char *Title;              // shown in the screen's bar
    const char *DefaultTitle;
    int16_t BarHeight;              // rows of the screen's bar
    int8_t WBorTop, WBorLeft, WBorRight, WBorBottom;   // the borders its windows get
    TextFont *Font;                 // the screen's font, opened for it
    struct ViewPort ViewPort;       // its colours
    struct RastPort RastPort;       // draws straight on its bitmap
    struct BitMap *BitMap;
    Layer_Info *LayerInfo;
    uint16_t Pens[NUMDRIPENS];
    uint32_t DisplayID;             // as opened
    uint16_t Overscan;
    bool AutoScroll;
    // The window system's own.
    std::string defaultTitle, pubName;
    uint32_t pubLocks;              // LockPubScreen calls not yet undone
    HostScreen *host;
};

// What a window opens with. Min sizes of 0 mean the smallest the borders allow, max sizes
// of 0 the screen's size. A null screen is the default public screen.
struct NewWindow {
    int32_t LeftEdge, TopEdge, Width, Height;
    int32_t MinWidth, MinHeight, MaxWidth, MaxHeight;
    uint32_t Flags;                 // WFLG_*
    uint32_t IDCMPFlags;
    const char *Title;              // code-page bytes; null: none
    struct Screen *Screen;
};

struct Window {
    Window *NextWindow;
    int16_t LeftEdge, TopEdge, Width, Height;   // on the screen, borders included
    int16_t MouseX, MouseY;         // the pointer relative to the window's top-left corner
    int16_t MinWidth, MinHeight, MaxWidth, MaxHeight;
    uint32_t Flags;
    const char *Title;              // null: none
    const char *ScreenTitle;        // the screen's bar shows it while the window is active
    Gadget *FirstGadget;            // the window's gadget list (platform/intuition_gadgets.h)
    struct Screen *WScreen;
    struct RastPort *RPort;         // the layer's raster port: (0, 0) is the window's corner
    Layer *WLayer;
    int8_t BorderLeft, BorderTop, BorderRight, BorderBottom;
    MsgPort *UserPort;              // null while IDCMPFlags is 0
    uint32_t IDCMPFlags;
    // The pointer image (SetPointer), or none; the host may not show its shape.
    const uint16_t *Pointer;
    int16_t PtrHeight, PtrWidth, XOffset, YOffset;
    bool BusyPointer;
    // The window system's own.
    std::string title, screenTitle;
    uint32_t serial;                // tells messages of a closed window from a new one's
    bool tickPending, refreshPending;
    uint8_t movesPending;           // IDCMP_MOUSEMOVE messages not yet answered
    bool verifyPending;             // IDCMP_SIZEVERIFY or IDCMP_MENUVERIFY sent and not yet answered
};
// While an IDCMP_SIZEVERIFY or IDCMP_MENUVERIFY is unanswered the person's input waits; after
// this many deliveries of ticks without an answer the window system goes on without it, so
// that a program that stopped reading a window cannot freeze the screen.
constexpr int kVerifyTicks = 10;
// The most IDCMP_MOUSEMOVE messages a window has waiting; further moves are dropped.
constexpr uint8_t kMouseQueue = 5;

// A message to a window's port. ReplyMsg gives it back to the window system.
struct IntuiMessage {
    Message ExecMessage;
    uint32_t Class;
    uint16_t Code;
    uint16_t Qualifier;
    void *IAddress;
    int16_t MouseX, MouseY;         // relative to the window's top-left corner
    uint32_t Seconds, Micros;
    Window *IDCMPWindow;
    uint32_t windowSerial;          // the window system's own
};

// ---- Screens ----
// Opens a screen and makes it public under its name. Null when it cannot be opened; the
// reason goes to *error (when not null) and a line to standard error.
Screen *OpenScreen(const NewScreen *ns, int32_t *error);
// False, with a line on standard error, while windows are open on it or it is locked.
bool CloseScreen(Screen *screen);
// The public screen of the name (null: the first opened), locked against closing; null
// when there is none.
Screen *LockPubScreen(const char *name);
// Undoes a lock: of the screen, or when it is null of the screen of the name.
void UnlockPubScreen(const char *name, Screen *screen);
// Shows the screen's bitmap on its host now (PumpIntuition does so too).
void ShowScreen(Screen *screen);

// ---- Windows ----
// Opens a window in front of the others on its screen (behind them for a backdrop window),
// moved onto the screen when it would stick out. Null, with a line on standard error, when
// the screen is missing, the size is not positive or larger than the screen, or memory ran out.
Window *OpenWindow(const NewWindow *nw);
// Closes it; messages still queued on its port go with it.
void CloseWindow(Window *window);
// Moves by dx, dy and sizes by dw, dh, kept on the screen and within the window's
// limits; ChangeWindowBox sets all four. Each sends IDCMP_CHANGEWINDOW, and IDCMP_NEWSIZE
// when the size changed.
void MoveWindow(Window *window, int32_t dx, int32_t dy);
void SizeWindow(Window *window, int32_t dw, int32_t dh);
void ChangeWindowBox(Window *window, int32_t left, int32_t top, int32_t width, int32_t height);
// Bounds of the window's size; a limit of 0 keeps the one in force. False when the
// current size lies outside the new bounds (nothing is changed then).
bool WindowLimits(Window *window, int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
void WindowToFront(Window *window);
void WindowToBack(Window *window);
// The window gets the keyboard: IDCMP_INACTIVEWINDOW to the one that had it, then
// IDCMP_ACTIVEWINDOW to this one.
void ActivateWindow(Window *window);
// The window that has the keyboard, or null.
Window *ActiveWindow();
// Sets the window's title and the screen title shown while it is active. A title of
// kTitleUnchanged keeps the one in force; null means none.
inline const char *const kTitleUnchanged = reinterpret_cast<const char *>(-1);
void SetWindowTitles(Window *window, const char *windowTitle, const char *screenTitle);
// Sets the message classes; the port is made when the first are asked for and closed
// (with what it holds) when none are. False when the port could not be made.
bool ModifyIDCMP(Window *window, uint32_t flags);
// Between these a simple-refresh window draws only into what needs drawing again;
// EndRefresh with complete forgets it.
void BeginRefresh(Window *window);
void EndRefresh(Window *window, int32_t complete);
// Draws the window's border, title and gadgets again.
void RefreshWindowFrame(Window *window);

// ---- Pointers: recorded on the window; the host shows the active window's ----
// data: two words of position control, then two words a row (plane 0, plane 1) for height
// rows of 16 pixels, then two words; the hot spot lies at (-xOffset, -yOffset).
void SetPointer(Window *window, const uint16_t *data, int32_t height, int32_t width, int32_t xOffset,
                int32_t yOffset);
void ClearPointer(Window *window);
// The busy pointer on or off; ClearPointer also ends it.
void SetBusyPointer(Window *window, bool busy);

// ---- Input ----
// Takes the host's events and the ticks due, moves, sizes and arranges windows for the
// person, sends the rest as messages, draws what needs it and shows the screens.
void PumpIntuition();
// Whether two clicks, as seconds and microseconds, are close enough to make a double click.
bool DoubleClick(uint32_t sSeconds, uint32_t sMicros, uint32_t cSeconds, uint32_t cMicros);
// The longest time between the clicks of a double click (0.5 s unless set).
void SetDoubleClickTime(uint32_t micros);
// Flashes the screen (null: every screen).
void DisplayBeep(Screen *screen);

// Seconds and microseconds since 1 January 1978, the system's epoch.
void CurrentTime(uint32_t *seconds, uint32_t *micros);
// Tests fix the clock (seconds since the system's epoch); a negative value lets it run.
void SetTestClock(int64_t seconds);
// The local calendar time of a system time (seconds since the system's epoch), in the
// time zone TZ names at the moment of the call.
std::tm LocalTime(uint32_t seconds);

// ---- Menu strips ----
struct Menu;
// A full menu number: menu, item (NOITEM for the whole menu) and sub-item (NOSUB for none).
constexpr uint32_t NOITEM = 63, NOSUB = 31;
constexpr uint32_t FULLMENUNUM(uint32_t menu, uint32_t item, uint32_t sub) { return menu | item << 5 | sub << 11; }
// Attaches a strip to the window; false when it cannot be shown.
bool SetMenuStrip(Window *window, Menu *strip);
// Takes the window's strip off (it stays the caller's).
void ClearMenuStrip(Window *window);
// Disables a menu, item or sub-item of the window's strip.
void OffMenu(Window *window, uint32_t menuNumber);
// Enables a menu, item or sub-item of the window's strip again.
void OnMenu(Window *window, uint32_t menuNumber);

// ---- Menus: the records of a strip, the numbers of a pick ----
// A menu number names a menu (bits 0-4), an item (5-10) and a sub-item (11-15).
constexpr uint16_t MENUNULL = 0xFFFF;
constexpr uint32_t MENUNUM(uint32_t n) { return n & 31; }
constexpr uint32_t ITEMNUM(uint32_t n) { return n >> 5 & 63; }
constexpr uint32_t SUBNUM(uint32_t n) { return n >> 11 & 31; }
// Item flags, with the system's values.
enum : uint16_t {
    CHECKIT = 0x1,          // a check item: picking it ticks it
    COMMSEQ = 0x4,          // Command is the letter typed with the right Amiga key
    MENUTOGGLE = 0x8,       // picking a ticked check item clears it
    ITEMENABLED = 0x10,
    HIGHCOMP = 0x40,
    CHECKED = 0x100,
};
// Menu flags.
enum : uint16_t { MENUENABLED = 0x1 };

struct MenuItem {
    MenuItem *NextItem;
    // The item's box: an item's relative to its menu's left edge and the bottom of the
    // screen's bar, a sub-item's relative to its item's box.
    int16_t LeftEdge, TopEdge, Width, Height;
    uint16_t Flags;
    int32_t MutualExclude;  // bit n: picking this clears item n of the same list
    const char *Label;      // code-page bytes; null: a separator bar
    const char *KeyText;    // a key shown as text at the right (no COMMSEQ), or null
    char Command;           // with COMMSEQ
    MenuItem *SubItem;
    uint16_t NextSelect;    // after a pick: the number of the next item picked, MENUNULL
    void *UserData;
};

struct Menu {
    Menu *NextMenu;
    int16_t LeftEdge, TopEdge, Width, Height;   // the title on the screen's bar
    uint16_t Flags;
    const char *MenuName;
    MenuItem *FirstItem;
};

// The item of the strip a menu number names (the sub-item when it names one); null for
// MENUNULL, NOITEM or a number past the strip.
MenuItem *ItemAddress(Menu *strip, uint32_t menuNumber);
// Linux: the right button over a window that does not trap it opens the active window's
// strip (after IDCMP_MENUVERIFY, unless answered MENUCANCEL), drawn over the screen's bar;
// the left button picks more items while it stays open, releasing the right one ends it
// with one IDCMP_MENUPICK carrying the first number picked (MENUNULL for none), the items
// chained by NextSelect. The right Amiga key with an item's command letter picks it too.
// The strip of a window, null for none.
Menu *WindowMenuStrip(const Window *window);
// True while a window's menus are open on the screen.
bool MenusShown(const Screen *screen);

// ---- Requesters, alerts ----
// The text of a system requester: the body is a printf format for the arguments, the
// buttons' texts are separated by "|". A null title takes the window's.
struct EasyStruct {
    uint32_t es_StructSize;
    uint32_t es_Flags;
    const char *es_Title;
    const char *es_TextFormat;
    const char *es_GadgetFormat;
};
// Shows the requester over the window's screen (null: the first public screen) and waits
// for a button: 1, 2, ... from the left, 0 for the rightmost (a single button is 0). The
// left Amiga key with V answers the first button, with B the rightmost. 0, with a line on
// standard error, when the requester cannot be shown, and on the headless host when no
// input is left waiting for it (no one else could answer).
int32_t EasyRequest(Window *window, const EasyStruct *es, ...);
// Test switch: the next requester answers with the button at once, after being laid out.
void QueueEasyRequestAnswer(int32_t button);
// The body and buttons the last requester showed (tests read what a person would have).
std::string LastEasyRequestText();

enum : uint32_t { RECOVERY_ALERT = 0x00000000, DEADEND_ALERT = 0x80000000 };
// The system's last-resort message: lines of (x as 16 bits, y as a byte, the text, a
// continuation byte) as the system lays them out, in a box height pixels high. Linux:
// shown on standard error before any screen is open, else as a box on the first screen
// answered with the left (true) or right button (false); on the headless host with no input
// waiting it goes to standard error too, answered with the right button.
bool DisplayAlert(uint32_t code, const uint8_t *lines, int32_t height);
// Test switch: the next alert answers so (true: left button) without showing.
void QueueAlertAnswer(bool left);

// ---- Blocking requesters ----
// An invisible requester: while one is posted in a window, the window gets no mouse buttons,
// keys or menus (its frame's gadgets still act).
struct Requester {
    Requester *OlderRequest;
    Window *RWindow;            // the window it is posted in, null while not posted
};
void InitRequester(Requester *req);
// Posts it; false when the window is null or it is posted already.
bool Request(Requester *req, Window *window);
// Ends it; nothing for a requester not posted in the window.
void EndRequest(Requester *req, Window *window);
// The requesters posted in the window.
int WindowReqCount(const Window *window);
