// startup.cpp: the staged start-up and the shut-down that mirrors it.
#include <cstdio>
#include <cstring>

#include "shell/startup.h"

#include "display/view.h"
#include "engine/commands.h"
#include "engine/messages.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/viewhooks.h"
#include "platform/diskfont.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/rexx.h"
#include "printing/bandlayer.h"
#include "shell/arexx.h"
#include "shell/config.h"
#include "shell/doctable.h"
#include "shell/menus.h"
#include "shell/prefs.h"
#include "shell/pubscreen.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "spelling/glue.h"

int16_t StartupDone = 0;

TextFont *TopazTextFont, *QVTFont;

Library *DOSBase, *IntuitionBase, *GfxBase, *GadToolsBase, *IconBase, *KeymapBase, *UtilityBase, *WorkbenchBase,
    *LayersBase, *AslBase, *DiskfontBase, *IFFParseBase, *LocaleBase, *PPCLibBase;
Library *AmigaGuideBase, *EasyRexxBase;
Library *IFFBase, *DataTypesBase;
uint16_t KickStart, KickRevision;
int16_t PALSys;

void *PPCSpriteChipMemory, *PPCRequesterMemory, *PPCShareableMemory;

Process *QVTProcess;
void *OldWindowPtr;
const char *OldKeyMap;
VisualInfo *MainVisualInfo;

namespace {

// The drawing layer's size and depth.
constexpr uint32_t LAYER_WIDTH = 800, LAYER_HEIGHT = 144, LAYER_DEPTH = 3;

// What was acquired between the numbered stages, so that shut-down undoes exactly that.
bool keymapNoted = false;
bool localeSetUp = false;
bool windowPtrSaved = false;

// A start-up failure: before the screen exists only the last-resort alert can show it.
void StartupMessage(uint32_t message, bool forStarting)
{
    if (Screen) Information2(nullptr, GS(message));
    else AlertMessage(GS(message), forStarting ? GS(55) : nullptr);
}

// Opens one library of stages 1 to 12; false after its alert.
bool OpenStageLibrary(Library *&base, const char *name, uint32_t version, uint32_t message, bool forStarting)
{
    base = OpenLibrary(name, version);
    if (base) return true;
    StartupMessage(message, forStarting);
    return false;
}

void CloseBase(Library *&base)
{
    CloseLibrary(base);
    base = nullptr;
}

// A font from memory when it is there at the asked height, else from disk.
TextFont *OpenFontAnyWhere(const TextAttr &attr)
{
    TextFont *font = OpenFont(&attr);
    if (!font || font->ySize != attr.ysize) {
        CloseFont(font);
        font = OpenDiskFont(&attr);
    }
    return font;
}

void SetAttr(TextAttr &attr, char *name, const char *to, uint16_t size, uint8_t flags)
{
    std::snprintf(name, FONT_NAME_BYTES, "%s", to);
    attr = {name, size, 0, flags};
}

// Shut-down's step 2: what any stage may have left open besides its own.
void ReleaseCommon()
{
    StartupDone = 0;
    if (windowPtrSaved) {
        QVTProcess->pr_WindowPtr = OldWindowPtr;
        windowPtrSaved = false;
    }
    if (SpellerInit) InitSpeller(0);
    CloseBase(AmigaGuideBase);
    CloseBase(IFFBase);
    if (ARexxContext) {
        ARexxFreeContext(ARexxContext);
        ARexxContext = nullptr;
    }
    CloseBase(EasyRexxBase);
    CloseBase(DataTypesBase);
}

// A document shows only while its window is open.
void ShowReformatted(Document *doc, int makeVisible)
{
    if (doc->win.window) RedrawAfterFormat(doc, makeVisible);
}

ViewHooks hooksBeforeStart;   // the table Start replaced, given back by Ukonceni

}  // namespace

int OtevreniFontu()
{
    // 1. The default document font, from memory or from disk.
    TopazTextFont = OpenFontAnyWhere(topaz);
    // 2. Else topaz 8 from ROM, which is always there.
    if (!TopazTextFont) {
        SetAttr(topaz, topazname, "topaz.font", 8, FPF_ROMFONT);
        TopazTextFont = OpenFont(&topaz);
        if (!TopazTextFont) return 0;
    }
    // 3. The screen font the same way, else the document font once more.
    QVTFont = OpenFontAnyWhere(qvttopaz);
    if (!QVTFont) {
        SetAttr(qvttopaz, qvttopazname, topazname, topaz.ysize, topaz.flags);
        QVTFont = OpenFont(&qvttopaz);
    }
    return 1;
}

int OtevriObrazOkno()
{
    // 1. The public screen in the configured mode, colours, font, title and pens.
    const ScreenMode &mode = Prefs.screenMode;
    uint16_t colours[256] = {};
    int32_t numColours = 0;
    for (const ColorEntry &c : Prefs.ScreenPalette) {
        if (c.pen < 0) break;
        if (c.pen > 255) continue;
        colours[c.pen] = uint16_t((c.red & 15) << 8 | (c.green & 15) << 4 | (c.blue & 15));
        if (c.pen + 1 > numColours) numColours = c.pen + 1;
    }
    const uint16_t pens[] = {0, 1, 1, 2, 1, 3, uint16_t(Prefs.FillTextPen), 0, 2, 1, 2, 1, 0xFFFF};
    NewScreen ns{};
    ns.Width = int32_t(mode.DisplayWidth);
    ns.Height = int32_t(mode.DisplayHeight);
    ns.Depth = uint8_t(mode.DisplayDepth);
    ns.DefaultTitle = "RI Deradu 2.0";
    ns.Font = &qvttopaz;
    ns.Pens = pens;
    ns.Colors = colours;
    ns.NumColors = numColours;
    ns.DisplayID = mode.DisplayID;
    ns.Overscan = mode.OverscanType;
    ns.AutoScroll = mode.AutoScroll != 0;
    // 2. Under the next free name, or in the fallback mode.
    Screen = OpenProgramScreen(ns, QVTPubScreenName, PALSys != 0);
    if (!Screen) return 0;
    // 3. The visual information and the main menu.
    MainVisualInfo = GetVisualInfo(Screen);
    if (MainVisualInfo && !InitMainMenu(MainVisualInfo)) {
        FreeVisualInfo(MainVisualInfo);
        MainVisualInfo = nullptr;
    }
    // 4. The backdrop main window over the whole screen. Besides menus it hears the close of
    // the screen's own window on the desktop, which is how a person ends the program there.
    NewWindow nw{};
    nw.Width = Screen->Width;
    nw.Height = Screen->Height;
    nw.Flags = WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_ACTIVATE | WFLG_SIMPLE_REFRESH | WFLG_NOCAREREFRESH;
    nw.IDCMPFlags = IDCMP_MENUPICK | IDCMP_MENUHELP | IDCMP_CLOSEWINDOW;
    nw.Screen = Screen;
    MainWindow = MainVisualInfo ? OpenWindow(&nw) : nullptr;
    if (!MainWindow) {
        if (MainVisualInfo) FreeMainMenu();
        FreeVisualInfo(MainVisualInfo);
        MainVisualInfo = nullptr;
        CloseScreen(Screen);
        Screen = nullptr;
        return 0;
    }
    // 5. The strip, system requesters on this screen, the Workbench screen closed when asked.
    if (Menus) SetMenuStrip(MainWindow, Menus);
    QVTProcess = FindTask(nullptr);
    OldWindowPtr = QVTProcess->pr_WindowPtr;
    QVTProcess->pr_WindowPtr = MainWindow;
    windowPtrSaved = true;
    if (Prefs.general.CloseWorkbench) CloseWorkbenchScreen();
    return 1;
}

void TestIfExistOldPtr() {}

int Start()
{
    // The engine's calls upward reach the program from the first stage on.
    hooksBeforeStart = viewHooks;
    InstallViewHooks();
    // Stage 0: the system.
    if (SysBase->lib_Version < 36) {
        StartupMessage(56, true);
        return 0;
    }
    // Stages 1 to 12: the libraries.
    if (!OpenStageLibrary(DOSBase, "dos.library", 36, 57, true)) return 1;
    if (!OpenStageLibrary(IntuitionBase, "intuition.library", 36, 58, false)) return 2;
    if (!OpenStageLibrary(GfxBase, "graphics.library", 36, 58, false)) return 3;
    if (!OpenStageLibrary(GadToolsBase, "gadtools.library", 36, 58, false)) return 4;
    if (!OpenStageLibrary(IconBase, "icon.library", 36, 58, false)) return 5;
    if (!OpenStageLibrary(KeymapBase, "keymap.library", 36, 58, false)) return 6;
    if (!OpenStageLibrary(UtilityBase, "utility.library", 36, 58, false)) return 7;
    if (!OpenStageLibrary(WorkbenchBase, "workbench.library", 36, 58, false)) return 8;
    if (!OpenStageLibrary(LayersBase, "layers.library", 36, 58, false)) return 9;
    if (!OpenStageLibrary(AslBase, "asl.library", 38, 59, true)) return 10;
    if (!OpenStageLibrary(DiskfontBase, "diskfont.library", 36, 60, true)) return 11;
    if (!OpenStageLibrary(IFFParseBase, "iffparse.library", 39, 61, true)) return 12;
    // The locale is optional: without it the built-in texts and formats serve.
    LocaleBase = OpenLibrary("locale.library", 38);
    LocaleAvail = LocaleBase != nullptr;
    // Stage 14: the PowerPC kernel, then the system's version noted. Linux displays have
    // rows enough for the PAL fallback mode.
    if (!OpenStageLibrary(PPCLibBase, "ppc.library", 46, 68, false)) return 14;
    KickStart = SysBase->lib_Version;
    KickRevision = SysBase->lib_Revision;
    PALSys = 1;
    // Stage 15: the memory blocks and the model's pool.
    PPCSpriteChipMemory = AllocVec(SPRITE_MEMORY_BYTES, MEMF_PUBLIC | MEMF_CLEAR);
    PPCRequesterMemory = PPCSpriteChipMemory ? AllocVec(REQUESTER_MEMORY_BYTES, MEMF_PUBLIC | MEMF_CLEAR) : nullptr;
    PPCShareableMemory = PPCRequesterMemory ? AllocVec(SHAREABLE_MEMORY_BYTES, MEMF_PUBLIC | MEMF_CLEAR) : nullptr;
    if (!PPCShareableMemory || !OpenModelPool()) return 15;
    // Between 15 and 16: the keyboard layouts are the program's own (nothing to make
    // resident); the layout in force is noted, the preferences read silently, the help kept
    // open when asked, the locale and catalogs set up.
    OldKeyMap = KeymapLayoutInForce();
    keymapNoted = true;
    NactiKonfiguraci(0, 0);
    if (Prefs.general.HelpInMemory) AmigaGuideBase = OpenLibrary("amigaguide.library", 0);
    SetupEditorLocale();
    localeSetUp = true;
    // Stage 16: the fonts.
    if (!OtevreniFontu()) {
        StartupMessage(66, true);
        return 16;
    }
    // Stage 17: the screen, the main menu and the main window.
    if (!OtevriObrazOkno()) {
        StartupMessage(80, false);
        return 17;
    }
    // Stage 18: the drawing layer.
    if (!CreateLayer(nullptr, LAYER_WIDTH, LAYER_HEIGHT, LAYER_DEPTH, 0)) {
        StartupMessage(52, false);
        return 18;
    }
    // 1. The script port, when its library is there; else the program runs without one.
    EasyRexxBase = OpenLibrary("easyrexx.library", 3);
    if (EasyRexxBase) {
        ARexxContext = ARexxCreateContext(ARexxCommands, ARexxPortName);
        if (!ARexxContext) CloseBase(EasyRexxBase);
    }
    // 2. No documents, an empty queue; the formatter shows what it changed.
    std::memset(Docs, 0, sizeof Docs);
    viewHooks.redrawAfterFormat = ShowReformatted;
    FillDrawingHooks(viewHooks);
    commands[0].Command = 0;
    ActiveDoc = -1;
    NumDocs = OpenedDocs = 0;
    // 3. Applying the preferences installs the chosen keyboard, whichever it is.
    OldPrefs = Prefs;
    OldPrefs.KeyboardLayout = 3;
    OpravaPreferenci();
    // 4. Up.
    StartupDone = 1;
    // 5. The speller, when anything asks for it from the start.
    const SpellerPrefs &s = Prefs.speller;
    if (Prefs.general.SpellerAtStart || (s.hyphenation && s.hyphenByDictionary) || s.checkWhileTyping)
        InitSpeller(s.releaseAfterUse == 0 || s.checkWhileTyping ? 2 : 1);
    // 6. The recent documents.
    ReadRecentDocs();
    return START_DONE;
}

int Ukonceni(int stage, int ask)
{
    // 1. Every document closed first; one refusing keeps everything as it is.
    if (stage == START_DONE) {
        while (NumDocs > 0)
            if (!CloseDoc(Docs[0], ask)) return 0;
        SaveRecentDocs();
        viewHooks.redrawAfterFormat = nullptr;
        const ViewHooks none{};
        viewHooks.beginDrawing = none.beginDrawing;
        viewHooks.drawPlacedLine = none.drawPlacedLine;
        viewHooks.endDrawing = none.endDrawing;
    }
    // 2. What any stage may have left open.
    ReleaseCommon();
    // 3. The stages below the given one, from the top down; each release only what is there.
    switch (stage) {
    case START_DONE:
    case 19:
        FreeLayer(nullptr, LAYER_WIDTH, LAYER_HEIGHT, LAYER_DEPTH, 0);
        [[fallthrough]];
    case 18:
        if (MainWindow) {
            if (Menus) ClearMenuStrip(MainWindow);
            CloseWindow(MainWindow);
            MainWindow = nullptr;
        }
        if (MainVisualInfo) FreeMainMenu();
        FreeVisualInfo(MainVisualInfo);
        MainVisualInfo = nullptr;
        if (Screen && CloseScreen(Screen)) Screen = nullptr;
        [[fallthrough]];
    case 17:
        CloseFont(TopazTextFont);
        CloseFont(QVTFont);
        TopazTextFont = QVTFont = nullptr;
        [[fallthrough]];
    case 16:
        // The locale was set up after stage 15, so a failure of the fonts frees it too.
        if (localeSetUp) {
            FreeLocale();
            localeSetUp = false;
        }
        if (keymapNoted) {
            if (OldKeyMap) ApplyKeymapLayout(OldKeyMap);
            else RestoreStartKeymap();
            keymapNoted = false;
        }
        [[fallthrough]];
    case 15:
        CloseModelPool();
        FreeVec(PPCShareableMemory);
        FreeVec(PPCRequesterMemory);
        FreeVec(PPCSpriteChipMemory);
        PPCShareableMemory = PPCRequesterMemory = PPCSpriteChipMemory = nullptr;
        [[fallthrough]];
    case 14:
        CloseBase(LocaleBase);
        CloseBase(PPCLibBase);
        [[fallthrough]];
    case 13: CloseBase(IFFParseBase); [[fallthrough]];
    case 12: CloseBase(DiskfontBase); [[fallthrough]];
    case 11: CloseBase(AslBase); [[fallthrough]];
    case 10: CloseBase(LayersBase); [[fallthrough]];
    case 9: CloseBase(WorkbenchBase); [[fallthrough]];
    case 8: CloseBase(UtilityBase); [[fallthrough]];
    case 7: CloseBase(KeymapBase); [[fallthrough]];
    case 6: CloseBase(IconBase); [[fallthrough]];
    case 5: CloseBase(GadToolsBase); [[fallthrough]];
    case 4: CloseBase(GfxBase); [[fallthrough]];
    case 3: CloseBase(IntuitionBase); [[fallthrough]];
    case 2: CloseBase(DOSBase); [[fallthrough]];
    default: break;
    }
    // 4. The engine's calls upward as they were before start-up.
    viewHooks = hooksBeforeStart;
    return 1;
}
