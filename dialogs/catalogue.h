// catalogue.h: the program's dialog windows, each a definition in a slot: title, design
// size, flags, message classes, gadgets and boxes, opened and closed through the toolkit.
#pragma once
#include <cstdint>

#include "dialogs/toolkit.h"

// A recessed box of a window, in design units of its inner area.
struct BoxDef {
    int16_t left, top, width, height;
};

struct WindowDefinition {
    const char *name;               // null: the slot holds no window
    uint16_t slot;
    uint16_t title;                 // a GUI text number
    int16_t left, top, width, height;   // design place (left is always 0) and inner size
    uint32_t flags, idcmp;
    const GadgetDef *gadgets;
    uint16_t count;
    const TagItem *tags;            // one list a gadget, one after another
    const BoxDef *boxes;
    uint16_t boxCount;
};

constexpr int kWindowSlots = 38;
constexpr int kMostGadgets = 64;
extern const WindowDefinition WindowCatalogue[kWindowSlots];

// An open window of a slot: its window, gadget list, gadgets by id, shortcuts and title.
struct WindowState {
    Window *Wnd;
    Gadget *GList;
    Gadget *Gadgets[kMostGadgets];
    ShortCut ShortCuts[kMostGadgets * kShortCutsPerGadget];
    uint16_t NumShortCuts;
    const char *Wdt;
};
extern WindowState WindowStates[kWindowSlots];

enum : uint16_t {
    GoToPageSlot = 0,
    LineHeightSlot = 1,
    LineSpaceSlot = 2,
    FindReplcSlot = 3,
    ParagraphSlot = 4,
    LayoutSlot = 5,
    PageSizeSlot = 6,
    DispPrefsSlot = 7,
    ItemFormSlot = 8,
    TabPrefsSlot = 9,
    GeneralPrfSlot = 10,
    LocalePrfSlot = 11,
    IOPrefsSlot = 12,
    PaletePrfSlot = 13,
    SummarySlot = 14,
    SpellPrfSlot = 15,
    PrintSlot = 16,
    PrtSetupSlot = 17,
    SpellCheckSlot = 18,
    PrintStatusSlot = 19,
    PrtBorderSlot = 20,
    ZoomSlot = 22,
    PictPrefSlot = 23,
    FontReqSlot = 24,
    AutoCorrSlot = 25,
    GetStrSlot = 26,
    ColorsSlot = 27,
    FramePrefSlot = 28,
    FontDefSlot = 29,
    TabsPrefsSlot = 30,
    StylePrefsSlot = 31,
    BorPrefsSlot = 32,
    IndexStyleSlot = 33,
    AutoTableSlot = 34,
    TBarPrefsSlot = 35,
    NumbersSlot = 36,
    TextInfoSlot = 37,
};

// What a dialog run holds: the layout state of the dialog it runs inside, and whether the
// other windows were blocked.
struct DialogRun {
    int slot;
    Screen *outerScr;
    struct VisualInfo *outerVisualInfo;
    bool blocked;
};
// The start of every dialog: Scr becomes the program's screen with its visual information,
// the slot's window opens (titled title, null: its own) and the other windows are blocked.
// False, with message 81 shown over the document, when the window cannot be opened; the
// dialog then returns its cancel result. EndDialog ends the run either way.
bool BeginDialog(Document *doc, int slot, const char *title, DialogRun *run);
// Unblocks what was blocked, closes the window, frees the visual information and puts the
// outer dialog's Scr and VisualInfo back.
void EndDialog(DialogRun *run);

// Opens the slot's window on Scr with VisualInfo, titled title (null: its own title);
// returns OGW_* (OGW_NOWINDOW for a slot without a window).
int OpenCatalogueWindow(int slot, const char *title);
// Closes it; nothing when it is not open.
void CloseCatalogueWindow(int slot);
// Draws the slot's recessed boxes into its window.
void RenderCatalogueWindow(int slot, Window *window);

inline int OpenGoToPageWindow(const char *title = nullptr) { return OpenCatalogueWindow(GoToPageSlot, title); }
inline void CloseGoToPageWindow() { CloseCatalogueWindow(GoToPageSlot); }
inline void GoToPageRender(Window *window) { RenderCatalogueWindow(GoToPageSlot, window); }
inline int OpenLineHeightWindow(const char *title = nullptr) { return OpenCatalogueWindow(LineHeightSlot, title); }
inline void CloseLineHeightWindow() { CloseCatalogueWindow(LineHeightSlot); }
inline void LineHeightRender(Window *window) { RenderCatalogueWindow(LineHeightSlot, window); }
inline int OpenLineSpaceWindow(const char *title = nullptr) { return OpenCatalogueWindow(LineSpaceSlot, title); }
inline void CloseLineSpaceWindow() { CloseCatalogueWindow(LineSpaceSlot); }
inline void LineSpaceRender(Window *window) { RenderCatalogueWindow(LineSpaceSlot, window); }
inline int OpenFindReplcWindow(const char *title = nullptr) { return OpenCatalogueWindow(FindReplcSlot, title); }
inline void CloseFindReplcWindow() { CloseCatalogueWindow(FindReplcSlot); }
inline void FindReplcRender(Window *window) { RenderCatalogueWindow(FindReplcSlot, window); }
inline int OpenParagraphWindow(const char *title = nullptr) { return OpenCatalogueWindow(ParagraphSlot, title); }
inline void CloseParagraphWindow() { CloseCatalogueWindow(ParagraphSlot); }
inline void ParagraphRender(Window *window) { RenderCatalogueWindow(ParagraphSlot, window); }
inline int OpenLayoutWindow(const char *title = nullptr) { return OpenCatalogueWindow(LayoutSlot, title); }
inline void CloseLayoutWindow() { CloseCatalogueWindow(LayoutSlot); }
inline void LayoutRender(Window *window) { RenderCatalogueWindow(LayoutSlot, window); }
inline int OpenPageSizeWindow(const char *title = nullptr) { return OpenCatalogueWindow(PageSizeSlot, title); }
inline void ClosePageSizeWindow() { CloseCatalogueWindow(PageSizeSlot); }
inline void PageSizeRender(Window *window) { RenderCatalogueWindow(PageSizeSlot, window); }
inline int OpenDispPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(DispPrefsSlot, title); }
inline void CloseDispPrefsWindow() { CloseCatalogueWindow(DispPrefsSlot); }
inline void DispPrefsRender(Window *window) { RenderCatalogueWindow(DispPrefsSlot, window); }
inline int OpenItemFormWindow(const char *title = nullptr) { return OpenCatalogueWindow(ItemFormSlot, title); }
inline void CloseItemFormWindow() { CloseCatalogueWindow(ItemFormSlot); }
inline void ItemFormRender(Window *window) { RenderCatalogueWindow(ItemFormSlot, window); }
inline int OpenTabPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(TabPrefsSlot, title); }
inline void CloseTabPrefsWindow() { CloseCatalogueWindow(TabPrefsSlot); }
inline void TabPrefsRender(Window *window) { RenderCatalogueWindow(TabPrefsSlot, window); }
inline int OpenGeneralPrfWindow(const char *title = nullptr) { return OpenCatalogueWindow(GeneralPrfSlot, title); }
inline void CloseGeneralPrfWindow() { CloseCatalogueWindow(GeneralPrfSlot); }
inline void GeneralPrfRender(Window *window) { RenderCatalogueWindow(GeneralPrfSlot, window); }
inline int OpenLocalePrfWindow(const char *title = nullptr) { return OpenCatalogueWindow(LocalePrfSlot, title); }
inline void CloseLocalePrfWindow() { CloseCatalogueWindow(LocalePrfSlot); }
inline void LocalePrfRender(Window *window) { RenderCatalogueWindow(LocalePrfSlot, window); }
inline int OpenIOPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(IOPrefsSlot, title); }
inline void CloseIOPrefsWindow() { CloseCatalogueWindow(IOPrefsSlot); }
inline void IOPrefsRender(Window *window) { RenderCatalogueWindow(IOPrefsSlot, window); }
inline int OpenPaletePrfWindow(const char *title = nullptr) { return OpenCatalogueWindow(PaletePrfSlot, title); }
inline void ClosePaletePrfWindow() { CloseCatalogueWindow(PaletePrfSlot); }
inline void PaletePrfRender(Window *window) { RenderCatalogueWindow(PaletePrfSlot, window); }
inline int OpenSummaryWindow(const char *title = nullptr) { return OpenCatalogueWindow(SummarySlot, title); }
inline void CloseSummaryWindow() { CloseCatalogueWindow(SummarySlot); }
inline void SummaryRender(Window *window) { RenderCatalogueWindow(SummarySlot, window); }
inline int OpenSpellPrfWindow(const char *title = nullptr) { return OpenCatalogueWindow(SpellPrfSlot, title); }
inline void CloseSpellPrfWindow() { CloseCatalogueWindow(SpellPrfSlot); }
inline void SpellPrfRender(Window *window) { RenderCatalogueWindow(SpellPrfSlot, window); }
inline int OpenPrintWindow(const char *title = nullptr) { return OpenCatalogueWindow(PrintSlot, title); }
inline void ClosePrintWindow() { CloseCatalogueWindow(PrintSlot); }
inline void PrintRender(Window *window) { RenderCatalogueWindow(PrintSlot, window); }
inline int OpenPrtSetupWindow(const char *title = nullptr) { return OpenCatalogueWindow(PrtSetupSlot, title); }
inline void ClosePrtSetupWindow() { CloseCatalogueWindow(PrtSetupSlot); }
inline void PrtSetupRender(Window *window) { RenderCatalogueWindow(PrtSetupSlot, window); }
inline int OpenSpellCheckWindow(const char *title = nullptr) { return OpenCatalogueWindow(SpellCheckSlot, title); }
inline void CloseSpellCheckWindow() { CloseCatalogueWindow(SpellCheckSlot); }
inline void SpellCheckRender(Window *window) { RenderCatalogueWindow(SpellCheckSlot, window); }
inline int OpenPrintStatusWindow(const char *title = nullptr) { return OpenCatalogueWindow(PrintStatusSlot, title); }
inline void ClosePrintStatusWindow() { CloseCatalogueWindow(PrintStatusSlot); }
inline void PrintStatusRender(Window *window) { RenderCatalogueWindow(PrintStatusSlot, window); }
inline int OpenPrtBorderWindow(const char *title = nullptr) { return OpenCatalogueWindow(PrtBorderSlot, title); }
inline void ClosePrtBorderWindow() { CloseCatalogueWindow(PrtBorderSlot); }
inline void PrtBorderRender(Window *window) { RenderCatalogueWindow(PrtBorderSlot, window); }
inline int OpenZoomWindow(const char *title = nullptr) { return OpenCatalogueWindow(ZoomSlot, title); }
inline void CloseZoomWindow() { CloseCatalogueWindow(ZoomSlot); }
inline void ZoomRender(Window *window) { RenderCatalogueWindow(ZoomSlot, window); }
inline int OpenPictPrefWindow(const char *title = nullptr) { return OpenCatalogueWindow(PictPrefSlot, title); }
inline void ClosePictPrefWindow() { CloseCatalogueWindow(PictPrefSlot); }
inline void PictPrefRender(Window *window) { RenderCatalogueWindow(PictPrefSlot, window); }
inline int OpenFontReqWindow(const char *title = nullptr) { return OpenCatalogueWindow(FontReqSlot, title); }
inline void CloseFontReqWindow() { CloseCatalogueWindow(FontReqSlot); }
inline void FontReqRender(Window *window) { RenderCatalogueWindow(FontReqSlot, window); }
inline int OpenAutoCorrWindow(const char *title = nullptr) { return OpenCatalogueWindow(AutoCorrSlot, title); }
inline void CloseAutoCorrWindow() { CloseCatalogueWindow(AutoCorrSlot); }
inline void AutoCorrRender(Window *window) { RenderCatalogueWindow(AutoCorrSlot, window); }
inline int OpenGetStrWindow(const char *title = nullptr) { return OpenCatalogueWindow(GetStrSlot, title); }
inline void CloseGetStrWindow() { CloseCatalogueWindow(GetStrSlot); }
inline void GetStrRender(Window *window) { RenderCatalogueWindow(GetStrSlot, window); }
inline int OpenColorsWindow(const char *title = nullptr) { return OpenCatalogueWindow(ColorsSlot, title); }
inline void CloseColorsWindow() { CloseCatalogueWindow(ColorsSlot); }
inline void ColorsRender(Window *window) { RenderCatalogueWindow(ColorsSlot, window); }
inline int OpenFramePrefWindow(const char *title = nullptr) { return OpenCatalogueWindow(FramePrefSlot, title); }
inline void CloseFramePrefWindow() { CloseCatalogueWindow(FramePrefSlot); }
inline void FramePrefRender(Window *window) { RenderCatalogueWindow(FramePrefSlot, window); }
inline int OpenFontDefWindow(const char *title = nullptr) { return OpenCatalogueWindow(FontDefSlot, title); }
inline void CloseFontDefWindow() { CloseCatalogueWindow(FontDefSlot); }
inline void FontDefRender(Window *window) { RenderCatalogueWindow(FontDefSlot, window); }
inline int OpenTabsPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(TabsPrefsSlot, title); }
inline void CloseTabsPrefsWindow() { CloseCatalogueWindow(TabsPrefsSlot); }
inline void TabsPrefsRender(Window *window) { RenderCatalogueWindow(TabsPrefsSlot, window); }
inline int OpenStylePrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(StylePrefsSlot, title); }
inline void CloseStylePrefsWindow() { CloseCatalogueWindow(StylePrefsSlot); }
inline void StylePrefsRender(Window *window) { RenderCatalogueWindow(StylePrefsSlot, window); }
inline int OpenBorPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(BorPrefsSlot, title); }
inline void CloseBorPrefsWindow() { CloseCatalogueWindow(BorPrefsSlot); }
inline void BorPrefsRender(Window *window) { RenderCatalogueWindow(BorPrefsSlot, window); }
inline int OpenIndexStyleWindow(const char *title = nullptr) { return OpenCatalogueWindow(IndexStyleSlot, title); }
inline void CloseIndexStyleWindow() { CloseCatalogueWindow(IndexStyleSlot); }
inline void IndexStyleRender(Window *window) { RenderCatalogueWindow(IndexStyleSlot, window); }
inline int OpenAutoTableWindow(const char *title = nullptr) { return OpenCatalogueWindow(AutoTableSlot, title); }
inline void CloseAutoTableWindow() { CloseCatalogueWindow(AutoTableSlot); }
inline void AutoTableRender(Window *window) { RenderCatalogueWindow(AutoTableSlot, window); }
inline int OpenTBarPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(TBarPrefsSlot, title); }
inline void CloseTBarPrefsWindow() { CloseCatalogueWindow(TBarPrefsSlot); }
inline void TBarPrefsRender(Window *window) { RenderCatalogueWindow(TBarPrefsSlot, window); }
inline int OpenNumbersWindow(const char *title = nullptr) { return OpenCatalogueWindow(NumbersSlot, title); }
inline void CloseNumbersWindow() { CloseCatalogueWindow(NumbersSlot); }
inline void NumbersRender(Window *window) { RenderCatalogueWindow(NumbersSlot, window); }
inline int OpenTextInfoWindow(const char *title = nullptr) { return OpenCatalogueWindow(TextInfoSlot, title); }
inline void CloseTextInfoWindow() { CloseCatalogueWindow(TextInfoSlot); }
inline void TextInfoRender(Window *window) { RenderCatalogueWindow(TextInfoSlot, window); }
