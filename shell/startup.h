// startup.h: bringing the program up in numbered stages and taking down exactly what
// they acquired, and what start-up sets up for the whole run.
#pragma once
#include <cstdint>

#include "engine/messages.h"
#include "engine/records.h"

struct Library;
struct Process;
struct TextFont;
struct VisualInfo;

extern int16_t StartupDone;          // 1 from the end of start-up until shut-down begins

// The default document font and the screen font while open. (The drawing code reaches the
// built-in topaz through TopazFont(), which is why the document font has a name of its own.)
extern TextFont *TopazTextFont, *QVTFont;

// The libraries the stages open, null while closed. The optional ones may stay null.
extern Library *DOSBase, *IntuitionBase, *GfxBase, *GadToolsBase, *IconBase, *KeymapBase, *UtilityBase,
    *WorkbenchBase, *LayersBase, *AslBase, *DiskfontBase, *IFFParseBase, *LocaleBase, *PPCLibBase;
extern Library *AmigaGuideBase, *EasyRexxBase;      // optional: help kept open, the script port
extern Library *IFFBase, *DataTypesBase;            // opened by picture loading, closed here
extern uint16_t KickStart, KickRevision;            // the system's version and revision
extern int16_t PALSys;                              // the display is PAL

// The memory blocks of stage 15; null while not allocated.
constexpr uint32_t SPRITE_MEMORY_BYTES = 1152, REQUESTER_MEMORY_BYTES = 3584, SHAREABLE_MEMORY_BYTES = 32768;
extern void *PPCSpriteChipMemory, *PPCRequesterMemory, *PPCShareableMemory;

extern Process *QVTProcess;          // the program's own process
extern void *OldWindowPtr;           // its window pointer before the main window took its place
extern const char *OldKeyMap;        // the keyboard layout in force at start (null: the host's)
extern VisualInfo *MainVisualInfo;

// Brings the program up. Returns 1000 when everything is up, else the number of the stage
// that failed, after its message.
constexpr int START_DONE = 1000;
int Start();
// Releases what the stages below stage acquired; stage 1000 first closes every document
// (asking about modified ones when ask is set) and writes the recent documents. Returns 0
// only when a document refused to close (nothing is released then), else 1.
int Ukonceni(int stage, int ask);
// Opens the default document font and the screen font; 0 when not even topaz 8 opens.
int OtevreniFontu();
// Opens the public screen, the main menu and the backdrop main window; 0 when they cannot be
// had even in the fallback mode (nothing of them is kept then).
int OtevriObrazOkno();
// Does nothing.
void TestIfExistOldPtr();

// Fills the engine's table of calls upward (engine/viewhooks.h) with the program's own; the
// formatter's redraw after a pass is Start's to fill, once the program is up.
void InstallViewHooks();
