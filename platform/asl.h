// asl.h: the standard requesters: choosing a file, a font and a screen mode.
// Linux: each requester is a window of our own on the given screen, built from the gadget
// toolkit and run modally until the person confirms or cancels. The file requester lists
// the host's folders (texts in the code page, converted at the file system), filtered by
// a pattern; every requester opens at the box it is given and reports the box it closed at.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gadtools.h"
#include "platform/utility.h"

struct Screen;
struct Window;

enum : uint32_t { ASL_FileRequest = 0, ASL_FontRequest = 1, ASL_ScreenModeRequest = 2 };

// ---- Tags ----
constexpr uint32_t ASL_TB = TAG_USER + 0x80000 + 0x1000;
enum : uint32_t {
    ASLFR_Window = ASL_TB + 1,          // the requester opens on this window's screen
    ASLFR_Screen,                       // or on this screen
    ASLFR_TitleText, ASLFR_PositiveText, ASLFR_NegativeText,
    ASLFR_InitialLeftEdge, ASLFR_InitialTopEdge, ASLFR_InitialWidth, ASLFR_InitialHeight,
    ASLFR_InitialFile, ASLFR_InitialDrawer, ASLFR_InitialPattern,
    ASLFR_DoSaveMode, ASLFR_DoPatterns, ASLFR_RejectIcons,
    ASLFR_Locale,                       // a Locale: the requester's own texts in its language
    ASLFO_InitialName = ASL_TB + 40, ASLFO_InitialSize, ASLFO_InitialStyle, ASLFO_InitialFlags,
    ASLFO_MinHeight, ASLFO_MaxHeight,
    ASLSM_InitialDisplayID = ASL_TB + 60, ASLSM_InitialDisplayWidth, ASLSM_InitialDisplayHeight,
    ASLSM_InitialDisplayDepth, ASLSM_InitialOverscanType, ASLSM_InitialAutoScroll,
    ASLSM_DoWidth, ASLSM_DoHeight, ASLSM_DoDepth, ASLSM_DoOverscanType, ASLSM_DoAutoScroll,
    ASLSM_MinWidth, ASLSM_MinHeight, ASLSM_MinDepth,
};
// The font and screen-mode requesters take the file requester's window, text and box tags.
constexpr uint32_t ASLFO_Window = ASLFR_Window, ASLFO_Screen = ASLFR_Screen, ASLFO_TitleText = ASLFR_TitleText,
                   ASLFO_Locale = ASLFR_Locale, ASLSM_Locale = ASLFR_Locale,
                   ASLFO_PositiveText = ASLFR_PositiveText, ASLFO_InitialLeftEdge = ASLFR_InitialLeftEdge,
                   ASLFO_InitialTopEdge = ASLFR_InitialTopEdge, ASLFO_InitialWidth = ASLFR_InitialWidth,
                   ASLFO_InitialHeight = ASLFR_InitialHeight;
constexpr uint32_t ASLSM_Window = ASLFR_Window, ASLSM_Screen = ASLFR_Screen, ASLSM_TitleText = ASLFR_TitleText,
                   ASLSM_PositiveText = ASLFR_PositiveText, ASLSM_InitialLeftEdge = ASLFR_InitialLeftEdge,
                   ASLSM_InitialTopEdge = ASLFR_InitialTopEdge, ASLSM_InitialWidth = ASLFR_InitialWidth,
                   ASLSM_InitialHeight = ASLFR_InitialHeight;

// The longest drawer, file name and pattern the file requester's fields hold.
constexpr int ASL_DRAWER_CHARS = 1023, ASL_FILE_CHARS = 255, ASL_PATTERN_CHARS = 127;

// What every requester reports: its kind and the box it closed at.
struct AslHeader {
    uint32_t type;
    int16_t LeftEdge, TopEdge, Width, Height;
    std::string title, positive, negative;
    Screen *screen;
    int16_t initLeft, initTop, initWidth, initHeight;
    bool czech;                 // its own texts in Czech
};
struct FileRequester {
    AslHeader h;
    const char *fr_File, *fr_Drawer, *fr_Pattern;    // the answer, in the code page
    std::string file, drawer, pattern;
    bool saveMode, doPatterns, rejectIcons;
};
struct FontRequester {
    AslHeader h;
    std::string name;
    uint16_t fo_YSize;
    uint8_t fo_Style, fo_Flags;
    const char *fo_Name;
    uint16_t minHeight, maxHeight;
};
struct ScreenModeRequester {
    AslHeader h;
    uint32_t sm_DisplayID, sm_DisplayWidth, sm_DisplayHeight;
    uint16_t sm_DisplayDepth, sm_OverscanType;
    bool sm_AutoScroll;
    uint32_t minWidth, minHeight;
    uint16_t minDepth;
};

// A requester of the type set up by the tags; null when memory ran out or the type is none.
void *AllocAslRequest(uint32_t type, const TagItem *tags);
inline void *AllocAslRequestTags(uint32_t type, std::initializer_list<TagItem> tags)
{
    return AllocAslRequest(type, TagsInPlace(tags).items);
}
// Shows it (the tags given here override those given at allocation) until the person
// confirms (true: the answer is in the record) or cancels (false). False too when no window
// could be opened; AslLastFailure says why.
bool AslRequest(void *requester, const TagItem *tags);
inline bool AslRequestTags(void *requester, std::initializer_list<TagItem> tags)
{
    return AslRequest(requester, TagsInPlace(tags).items);
}
void FreeAslRequest(void *requester);   // null is ignored
// After AslRequest returned false: true when the requester could not be shown for lack of memory.
bool AslLastFailedForMemory();

// Amiga pattern matching, letters compared ignoring case: "#?" any run, "?" one character,
// "#x" any number of x, "(a|b)" either, "~" at the start negates; an empty pattern matches all.
bool MatchAslPattern(const char *pattern, const char *name);

// How a requester waits for its window's next message (null: on the window's port alone);
// the program waits as its dialogs do, keeping its other windows painted.
void SetAslWaitHook(void (*wait)(Window *window));

// Test switch: while on, requesters open no window and give the answers queued, in turn,
// cancelling when none is queued; the box given is reported back unchanged.
void SetAslScripted(bool on);
// A file answer (null drawer: cancel).
void QueueAslFileAnswer(const char *drawer, const char *file);
