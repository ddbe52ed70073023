// catalogue.h: the program's dialog windows, each a definition in a slot: title, design
// size, flags, message classes, gadgets and boxes, opened and closed through the toolkit.
#pragma once
#include <cstdint>

#include "dialogs/toolkit.h"

// A recessed box of a window, in design units of its inner area.
struct BoxDef {
    // Drawing scales all four values with ComputeX or ComputeY, but adds OffX and OffY to left and
    // top alone, so the offsets move a box without resizing it.
    int16_t left, top, width, height;
};

// One entry holds what OpenCatalogueWindow hands to the toolkit and what RenderCatalogueWindow
// later draws. It keeps plain pointers, so the arrays behind gadgets, tags and boxes must last as
// long as the window can be opened or redrawn.
struct WindowDefinition {
    // Tested on opening, before the slot's state is touched: a null makes OpenCatalogueWindow
    // return OGW_NOWINDOW and leaves the state as it was.
    const char *name;               // null: the slot holds no window
    uint16_t slot;
    // Looked up through GuiText at each opening that brings no title of its own. An empty string
    // from the caller is not null, so it still takes the place of this text.
    uint16_t title;                 // a GUI text number
    // Width and height serve twice: they go to the opener, and RenderCatalogueWindow gives them to
    // ComputeFont before it places the boxes. A change here can therefore shift the boxes as well
    // as the window.
    int16_t left, top, width, height;   // design place (left is always 0) and inner size
    // Both are passed on as they stand. Intuition sends a window only the message classes asked
    // for, so a new kind of gadget may need its class added to idcmp.
    uint32_t flags, idcmp;
    const GadgetDef *gadgets;
    // Must not exceed kMostGadgets. The opener receives the state's Gadgets and ShortCuts arrays
    // without their sizes, so the definition itself has to respect the limit.
    uint16_t count;
    // Nothing here records where a gadget's list begins, so the lists must stand in the order of
    // the gadgets. Adding, moving or dropping a gadget means doing the same with its tag list.
    const TagItem *tags;            // one list a gadget, one after another
    const BoxDef *boxes;
    // With zero the drawing loop does not run and boxes is not read, so boxes may then be null.
    uint16_t boxCount;
};

// Sizes the definitions and the states alike, so that one checked slot number is a valid index
// into both arrays.
constexpr int kWindowSlots = 38;
// Limits the ids as well as the number of gadgets: the state keeps gadgets by id, so ids have to
// lie between 0 and 63.
constexpr int kMostGadgets = 64;
// Indexed directly by slot, with no search, so an entry's position must equal its slot number. An
// unused slot still needs its entry, with a null name, to keep the later ones in place.
extern const WindowDefinition WindowCatalogue[kWindowSlots];

// An open window of a slot: its window, gadget list, gadgets by id, shortcuts and title.
struct WindowState {
    // Handed by address to the opener and the closer, so that they can change it. It also
    // identifies the slot when a redraw is asked for, because the refresh callback looks for the
    // state whose Wnd is the given window.
    Window *Wnd;
    // Travels together with Wnd: both addresses go to Open_Global_Window and both to
    // Close_Global_Window.
    Gadget *GList;
    // All 64 entries are set to null on closing, however many the definition uses. An id without a
    // gadget therefore reads as null after a close.
    Gadget *Gadgets[kMostGadgets];
    // Room for the largest case, in which each of the 64 gadgets takes all of its
    // kShortCutsPerGadget entries. Old entries are not wiped on closing, so the count beside it
    // decides what is valid.
    ShortCut ShortCuts[kMostGadgets * kShortCutsPerGadget];
    // Loops over ShortCuts have to stop at this count and not at the array's size. With a count of
    // 3, entries 0 to 2 are valid.
    uint16_t NumShortCuts;
    // The title pointer itself and not a copy, stored before the window is opened. It stays set
    // after a failed opening and after closing, so a caller's title text must outlast any later
    // reading of this field.
    const char *Wdt;
};
// Shared by all dialogs. A slot has a single state, which cannot describe two windows, so close a
// slot before opening it again.
extern WindowState WindowStates[kWindowSlots];

// The values are indexes into WindowCatalogue and WindowStates. Renumbering one here means moving
// its definition too, or the name opens another slot's window. Being unscoped, the constants
// convert by themselves to the int that the functions below take.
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
    // One letter away from TabsPrefsSlot, which is 30. Either name compiles wherever a slot is
    // expected, so a slip between them shows only when the wrong window is used.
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
    // The numbering jumps from 20 to 22, as no constant stands for 21. Without the written values,
    // this one and those after it would each come out one lower and point at the wrong
    // definitions.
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
    // The last index the arrays allow, one below kWindowSlots. A constant of 38 would be refused
    // by the range checks until kWindowSlots grows and WindowCatalogue gets another entry.
    TextInfoSlot = 37,
};

// What a dialog run holds: the layout state of the dialog it runs inside, and whether the
// other windows were blocked.
struct DialogRun {
    // Kept so that EndDialog can find the window to close from the run alone.
    int slot;
    // Whatever Scr held before the run, null included, and it is written back without a test.
    // Nested runs must end in reverse order: if the outer one ended first, the inner one would
    // bring back values that the outer one had already given up.
    Screen *outerScr;
    // The struct keyword is needed because a variable is also called VisualInfo, and it hides the
    // type's plain name. The pointer is only borrowed: this run puts it back but does not free it.
    struct VisualInfo *outerVisualInfo;
    // Becomes true only after the block call, so ending a run whose window did not open does not
    // lift a block it had not set. EndDialog clears it, so a second end would not unblock again.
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

// Each named slot has a trio like this one, an opener, a closer and a renderer, which adds nothing
// but the slot number. Compare the opener's result with OGW_OK, as BeginDialog does, since it is a
// code and not a yes or no.
inline int OpenGoToPageWindow(const char *title = nullptr) { return OpenCatalogueWindow(GoToPageSlot, title); }
// Closes the window and no more. A dialog started with BeginDialog should end with EndDialog
// instead, because this call would leave the other windows blocked and the outer Scr and
// VisualInfo not restored.
inline void CloseGoToPageWindow() { CloseCatalogueWindow(GoToPageSlot); }
// Takes the window as an argument although the state holds one, and draws into the one given. A
// null window is ignored.
inline void GoToPageRender(Window *window) { RenderCatalogueWindow(GoToPageSlot, window); }
// Opening through such a wrapper uses Scr and VisualInfo as they stand at that moment. BeginDialog
// sets them up first; a direct caller has to see to that itself.
inline int OpenLineHeightWindow(const char *title = nullptr) { return OpenCatalogueWindow(LineHeightSlot, title); }
inline void CloseLineHeightWindow() { CloseCatalogueWindow(LineHeightSlot); }
inline void LineHeightRender(Window *window) { RenderCatalogueWindow(LineHeightSlot, window); }
inline int OpenLineSpaceWindow(const char *title = nullptr) { return OpenCatalogueWindow(LineSpaceSlot, title); }
inline void CloseLineSpaceWindow() { CloseCatalogueWindow(LineSpaceSlot); }
inline void LineSpaceRender(Window *window) { RenderCatalogueWindow(LineSpaceSlot, window); }
// With a title, that pointer becomes the Wdt of slot 3. Without one, Wdt becomes the text that
// GuiText returns for WindowCatalogue[3].title.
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
// The slot chooses the boxes, not the window: given another window's pointer, this would still
// draw the boxes of slot 6, scaled for the design size of slot 6.
inline void PageSizeRender(Window *window) { RenderCatalogueWindow(PageSizeSlot, window); }
inline int OpenDispPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(DispPrefsSlot, title); }
inline void CloseDispPrefsWindow() { CloseCatalogueWindow(DispPrefsSlot); }
inline void DispPrefsRender(Window *window) { RenderCatalogueWindow(DispPrefsSlot, window); }
inline int OpenItemFormWindow(const char *title = nullptr) { return OpenCatalogueWindow(ItemFormSlot, title); }
inline void CloseItemFormWindow() { CloseCatalogueWindow(ItemFormSlot); }
inline void ItemFormRender(Window *window) { RenderCatalogueWindow(ItemFormSlot, window); }
// Slot 9. OpenTabsPrefsWindow further down opens slot 30, with its own definition and state.
inline int OpenTabPrefsWindow(const char *title = nullptr) { return OpenCatalogueWindow(TabPrefsSlot, title); }
inline void CloseTabPrefsWindow() { CloseCatalogueWindow(TabPrefsSlot); }
inline void TabPrefsRender(Window *window) { RenderCatalogueWindow(TabPrefsSlot, window); }
inline int OpenGeneralPrfWindow(const char *title = nullptr) { return OpenCatalogueWindow(GeneralPrfSlot, title); }
inline void CloseGeneralPrfWindow() { CloseCatalogueWindow(GeneralPrfSlot); }
inline void GeneralPrfRender(Window *window) { RenderCatalogueWindow(GeneralPrfSlot, window); }
inline int OpenLocalePrfWindow(const char *title = nullptr) { return OpenCatalogueWindow(LocalePrfSlot, title); }
inline void CloseLocalePrfWindow() { CloseCatalogueWindow(LocalePrfSlot); }
inline void LocalePrfRender(Window *window) { RenderCatalogueWindow(LocalePrfSlot, window); }
// OGW_NOWINDOW comes back before the toolkit is called, when entry 12 has no name. Any other
// result is what Open_Global_Window returned, passed on unchanged.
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
// Slot 19, separate from slot 16 of OpenPrintWindow. As each has its own state, one can be open
// while the other is, and closing one leaves the other's pointers alone.
inline int OpenPrintStatusWindow(const char *title = nullptr) { return OpenCatalogueWindow(PrintStatusSlot, title); }
inline void ClosePrintStatusWindow() { CloseCatalogueWindow(PrintStatusSlot); }
inline void PrintStatusRender(Window *window) { RenderCatalogueWindow(PrintStatusSlot, window); }
inline int OpenPrtBorderWindow(const char *title = nullptr) { return OpenCatalogueWindow(PrtBorderSlot, title); }
inline void ClosePrtBorderWindow() { CloseCatalogueWindow(PrtBorderSlot); }
inline void PrtBorderRender(Window *window) { RenderCatalogueWindow(PrtBorderSlot, window); }
// From here on, a trio's place in this list no longer equals its slot number. This is trio 21 when
// counted from 0, but it stands for slot 22, because slot 21 has no trio.
inline int OpenZoomWindow(const char *title = nullptr) { return OpenCatalogueWindow(ZoomSlot, title); }
inline void CloseZoomWindow() { CloseCatalogueWindow(ZoomSlot); }
inline void ZoomRender(Window *window) { RenderCatalogueWindow(ZoomSlot, window); }
inline int OpenPictPrefWindow(const char *title = nullptr) { return OpenCatalogueWindow(PictPrefSlot, title); }
inline void ClosePictPrefWindow() { CloseCatalogueWindow(PictPrefSlot); }
inline void PictPrefRender(Window *window) { RenderCatalogueWindow(PictPrefSlot, window); }
// Slot 24, not to be mixed up with OpenFontDefWindow, which opens slot 29.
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
// The partner in name of OpenTabPrefsWindow. Open, close and render must all come from the same
// trio: closing with CloseTabPrefsWindow would act on slot 9 and leave this window open.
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
// The last trio. A new slot needs more than its own three wrappers: a constant, an entry at the
// matching place in WindowCatalogue and, for dialogs that read the state by name, the six names
// below.
inline int OpenTextInfoWindow(const char *title = nullptr) { return OpenCatalogueWindow(TextInfoSlot, title); }
inline void CloseTextInfoWindow() { CloseCatalogueWindow(TextInfoSlot); }
inline void TextInfoRender(Window *window) { RenderCatalogueWindow(TextInfoSlot, window); }

// Each window's state under its own names.
inline Window *&GoToPageWnd = WindowStates[GoToPageSlot].Wnd;
// A reference to the pointer in the array, not a copy of it. It shows the present value after each
// opening and closing, and assigning to it writes into WindowStates.
inline Gadget *&GoToPageGList = WindowStates[GoToPageSlot].GList;
// The pointer is fixed to the start of the state's array, while the entries can still be changed.
// The length is lost on the way: sizeof gives the size of a pointer here, so the bound has to come
// from kMostGadgets.
inline Gadget **const GoToPageGadgets = WindowStates[GoToPageSlot].Gadgets;
// Fixed in the same way as the gadget pointer, so it stays valid across closing and reopening.
// What changes is how many of the entries count.
inline ShortCut *const GoToPageShortCuts = WindowStates[GoToPageSlot].ShortCuts;
// Refers to the live count, so a loop that reads it sees 0 once the window is closed.
inline uint16_t &NumGoToPageShortCuts = WindowStates[GoToPageSlot].NumShortCuts;
// The characters are read-only, but the pointer can be set anew through this name. That alone
// changes the stored pointer and does not redraw the window's title.
inline const char *&GoToPageWdt = WindowStates[GoToPageSlot].Wdt;
// The inline keyword lets all the source files that include this header share one definition.
// Without it, each of them would define this reference again and the link would fail.
inline Window *&LineHeightWnd = WindowStates[LineHeightSlot].Wnd;
inline Gadget *&LineHeightGList = WindowStates[LineHeightSlot].GList;
inline Gadget **const LineHeightGadgets = WindowStates[LineHeightSlot].Gadgets;
inline ShortCut *const LineHeightShortCuts = WindowStates[LineHeightSlot].ShortCuts;
inline uint16_t &NumLineHeightShortCuts = WindowStates[LineHeightSlot].NumShortCuts;
inline const char *&LineHeightWdt = WindowStates[LineHeightSlot].Wdt;
// Bound to an element of a global array at a constant index, which needs no code to run at
// startup. The name can therefore be used even from another file's initializers.
inline Window *&LineSpaceWnd = WindowStates[LineSpaceSlot].Wnd;
inline Gadget *&LineSpaceGList = WindowStates[LineSpaceSlot].GList;
inline Gadget **const LineSpaceGadgets = WindowStates[LineSpaceSlot].Gadgets;
inline ShortCut *const LineSpaceShortCuts = WindowStates[LineSpaceSlot].ShortCuts;
inline uint16_t &NumLineSpaceShortCuts = WindowStates[LineSpaceSlot].NumShortCuts;
inline const char *&LineSpaceWdt = WindowStates[LineSpaceSlot].Wdt;
// Null until slot 3 is first opened, because the array starts zeroed.
inline Window *&FindReplcWnd = WindowStates[FindReplcSlot].Wnd;
inline Gadget *&FindReplcGList = WindowStates[FindReplcSlot].GList;
inline Gadget **const FindReplcGadgets = WindowStates[FindReplcSlot].Gadgets;
inline ShortCut *const FindReplcShortCuts = WindowStates[FindReplcSlot].ShortCuts;
inline uint16_t &NumFindReplcShortCuts = WindowStates[FindReplcSlot].NumShortCuts;
inline const char *&FindReplcWdt = WindowStates[FindReplcSlot].Wdt;
inline Window *&ParagraphWnd = WindowStates[ParagraphSlot].Wnd;
inline Gadget *&ParagraphGList = WindowStates[ParagraphSlot].GList;
// The index is a gadget id and not a place on the screen: ParagraphGadgets[5] is
// WindowStates[4].Gadgets[5].
inline Gadget **const ParagraphGadgets = WindowStates[ParagraphSlot].Gadgets;
inline ShortCut *const ParagraphShortCuts = WindowStates[ParagraphSlot].ShortCuts;
inline uint16_t &NumParagraphShortCuts = WindowStates[ParagraphSlot].NumShortCuts;
inline const char *&ParagraphWdt = WindowStates[ParagraphSlot].Wdt;
inline Window *&LayoutWnd = WindowStates[LayoutSlot].Wnd;
inline Gadget *&LayoutGList = WindowStates[LayoutSlot].GList;
inline Gadget **const LayoutGadgets = WindowStates[LayoutSlot].Gadgets;
inline ShortCut *const LayoutShortCuts = WindowStates[LayoutSlot].ShortCuts;
inline uint16_t &NumLayoutShortCuts = WindowStates[LayoutSlot].NumShortCuts;
inline const char *&LayoutWdt = WindowStates[LayoutSlot].Wdt;
inline Window *&PageSizeWnd = WindowStates[PageSizeSlot].Wnd;
inline Gadget *&PageSizeGList = WindowStates[PageSizeSlot].GList;
inline Gadget **const PageSizeGadgets = WindowStates[PageSizeSlot].Gadgets;
inline ShortCut *const PageSizeShortCuts = WindowStates[PageSizeSlot].ShortCuts;
inline uint16_t &NumPageSizeShortCuts = WindowStates[PageSizeSlot].NumShortCuts;
inline const char *&PageSizeWdt = WindowStates[PageSizeSlot].Wdt;
inline Window *&DispPrefsWnd = WindowStates[DispPrefsSlot].Wnd;
inline Gadget *&DispPrefsGList = WindowStates[DispPrefsSlot].GList;
inline Gadget **const DispPrefsGadgets = WindowStates[DispPrefsSlot].Gadgets;
inline ShortCut *const DispPrefsShortCuts = WindowStates[DispPrefsSlot].ShortCuts;
inline uint16_t &NumDispPrefsShortCuts = WindowStates[DispPrefsSlot].NumShortCuts;
inline const char *&DispPrefsWdt = WindowStates[DispPrefsSlot].Wdt;
inline Window *&ItemFormWnd = WindowStates[ItemFormSlot].Wnd;
inline Gadget *&ItemFormGList = WindowStates[ItemFormSlot].GList;
inline Gadget **const ItemFormGadgets = WindowStates[ItemFormSlot].Gadgets;
inline ShortCut *const ItemFormShortCuts = WindowStates[ItemFormSlot].ShortCuts;
inline uint16_t &NumItemFormShortCuts = WindowStates[ItemFormSlot].NumShortCuts;
inline const char *&ItemFormWdt = WindowStates[ItemFormSlot].Wdt;
// Belongs to slot 9. TabsPrefsWnd has the same type, so the compiler cannot catch one used for the
// other.
inline Window *&TabPrefsWnd = WindowStates[TabPrefsSlot].Wnd;
inline Gadget *&TabPrefsGList = WindowStates[TabPrefsSlot].GList;
inline Gadget **const TabPrefsGadgets = WindowStates[TabPrefsSlot].Gadgets;
inline ShortCut *const TabPrefsShortCuts = WindowStates[TabPrefsSlot].ShortCuts;
inline uint16_t &NumTabPrefsShortCuts = WindowStates[TabPrefsSlot].NumShortCuts;
inline const char *&TabPrefsWdt = WindowStates[TabPrefsSlot].Wdt;
inline Window *&GeneralPrfWnd = WindowStates[GeneralPrfSlot].Wnd;
inline Gadget *&GeneralPrfGList = WindowStates[GeneralPrfSlot].GList;
inline Gadget **const GeneralPrfGadgets = WindowStates[GeneralPrfSlot].Gadgets;
inline ShortCut *const GeneralPrfShortCuts = WindowStates[GeneralPrfSlot].ShortCuts;
inline uint16_t &NumGeneralPrfShortCuts = WindowStates[GeneralPrfSlot].NumShortCuts;
inline const char *&GeneralPrfWdt = WindowStates[GeneralPrfSlot].Wdt;
inline Window *&LocalePrfWnd = WindowStates[LocalePrfSlot].Wnd;
inline Gadget *&LocalePrfGList = WindowStates[LocalePrfSlot].GList;
inline Gadget **const LocalePrfGadgets = WindowStates[LocalePrfSlot].Gadgets;
inline ShortCut *const LocalePrfShortCuts = WindowStates[LocalePrfSlot].ShortCuts;
inline uint16_t &NumLocalePrfShortCuts = WindowStates[LocalePrfSlot].NumShortCuts;
inline const char *&LocalePrfWdt = WindowStates[LocalePrfSlot].Wdt;
inline Window *&IOPrefsWnd = WindowStates[IOPrefsSlot].Wnd;
inline Gadget *&IOPrefsGList = WindowStates[IOPrefsSlot].GList;
inline Gadget **const IOPrefsGadgets = WindowStates[IOPrefsSlot].Gadgets;
inline ShortCut *const IOPrefsShortCuts = WindowStates[IOPrefsSlot].ShortCuts;
inline uint16_t &NumIOPrefsShortCuts = WindowStates[IOPrefsSlot].NumShortCuts;
inline const char *&IOPrefsWdt = WindowStates[IOPrefsSlot].Wdt;
inline Window *&PaletePrfWnd = WindowStates[PaletePrfSlot].Wnd;
inline Gadget *&PaletePrfGList = WindowStates[PaletePrfSlot].GList;
inline Gadget **const PaletePrfGadgets = WindowStates[PaletePrfSlot].Gadgets;
inline ShortCut *const PaletePrfShortCuts = WindowStates[PaletePrfSlot].ShortCuts;
inline uint16_t &NumPaletePrfShortCuts = WindowStates[PaletePrfSlot].NumShortCuts;
inline const char *&PaletePrfWdt = WindowStates[PaletePrfSlot].Wdt;
inline Window *&SummaryWnd = WindowStates[SummarySlot].Wnd;
inline Gadget *&SummaryGList = WindowStates[SummarySlot].GList;
inline Gadget **const SummaryGadgets = WindowStates[SummarySlot].Gadgets;
inline ShortCut *const SummaryShortCuts = WindowStates[SummarySlot].ShortCuts;
inline uint16_t &NumSummaryShortCuts = WindowStates[SummarySlot].NumShortCuts;
inline const char *&SummaryWdt = WindowStates[SummarySlot].Wdt;
inline Window *&SpellPrfWnd = WindowStates[SpellPrfSlot].Wnd;
inline Gadget *&SpellPrfGList = WindowStates[SpellPrfSlot].GList;
inline Gadget **const SpellPrfGadgets = WindowStates[SpellPrfSlot].Gadgets;
inline ShortCut *const SpellPrfShortCuts = WindowStates[SpellPrfSlot].ShortCuts;
inline uint16_t &NumSpellPrfShortCuts = WindowStates[SpellPrfSlot].NumShortCuts;
inline const char *&SpellPrfWdt = WindowStates[SpellPrfSlot].Wdt;
inline Window *&PrintWnd = WindowStates[PrintSlot].Wnd;
inline Gadget *&PrintGList = WindowStates[PrintSlot].GList;
inline Gadget **const PrintGadgets = WindowStates[PrintSlot].Gadgets;
inline ShortCut *const PrintShortCuts = WindowStates[PrintSlot].ShortCuts;
inline uint16_t &NumPrintShortCuts = WindowStates[PrintSlot].NumShortCuts;
inline const char *&PrintWdt = WindowStates[PrintSlot].Wdt;
inline Window *&PrtSetupWnd = WindowStates[PrtSetupSlot].Wnd;
inline Gadget *&PrtSetupGList = WindowStates[PrtSetupSlot].GList;
inline Gadget **const PrtSetupGadgets = WindowStates[PrtSetupSlot].Gadgets;
inline ShortCut *const PrtSetupShortCuts = WindowStates[PrtSetupSlot].ShortCuts;
inline uint16_t &NumPrtSetupShortCuts = WindowStates[PrtSetupSlot].NumShortCuts;
inline const char *&PrtSetupWdt = WindowStates[PrtSetupSlot].Wdt;
inline Window *&SpellCheckWnd = WindowStates[SpellCheckSlot].Wnd;
inline Gadget *&SpellCheckGList = WindowStates[SpellCheckSlot].GList;
inline Gadget **const SpellCheckGadgets = WindowStates[SpellCheckSlot].Gadgets;
inline ShortCut *const SpellCheckShortCuts = WindowStates[SpellCheckSlot].ShortCuts;
inline uint16_t &NumSpellCheckShortCuts = WindowStates[SpellCheckSlot].NumShortCuts;
inline const char *&SpellCheckWdt = WindowStates[SpellCheckSlot].Wdt;
// State of slot 19. A message loop for this window has to use the PrintStatus names throughout, as
// the Print names read slot 16, whose gadgets and shortcuts belong to another window.
inline Window *&PrintStatusWnd = WindowStates[PrintStatusSlot].Wnd;
inline Gadget *&PrintStatusGList = WindowStates[PrintStatusSlot].GList;
inline Gadget **const PrintStatusGadgets = WindowStates[PrintStatusSlot].Gadgets;
inline ShortCut *const PrintStatusShortCuts = WindowStates[PrintStatusSlot].ShortCuts;
inline uint16_t &NumPrintStatusShortCuts = WindowStates[PrintStatusSlot].NumShortCuts;
inline const char *&PrintStatusWdt = WindowStates[PrintStatusSlot].Wdt;
inline Window *&PrtBorderWnd = WindowStates[PrtBorderSlot].Wnd;
inline Gadget *&PrtBorderGList = WindowStates[PrtBorderSlot].GList;
inline Gadget **const PrtBorderGadgets = WindowStates[PrtBorderSlot].Gadgets;
inline ShortCut *const PrtBorderShortCuts = WindowStates[PrtBorderSlot].ShortCuts;
inline uint16_t &NumPrtBorderShortCuts = WindowStates[PrtBorderSlot].NumShortCuts;
inline const char *&PrtBorderWdt = WindowStates[PrtBorderSlot].Wdt;
// The names go from slot 20 straight to 22. WindowStates[21] still exists and the refresh callback
// still visits it, but its null Wnd matches no real window.
inline Window *&ZoomWnd = WindowStates[ZoomSlot].Wnd;
inline Gadget *&ZoomGList = WindowStates[ZoomSlot].GList;
inline Gadget **const ZoomGadgets = WindowStates[ZoomSlot].Gadgets;
inline ShortCut *const ZoomShortCuts = WindowStates[ZoomSlot].ShortCuts;
inline uint16_t &NumZoomShortCuts = WindowStates[ZoomSlot].NumShortCuts;
inline const char *&ZoomWdt = WindowStates[ZoomSlot].Wdt;
inline Window *&PictPrefWnd = WindowStates[PictPrefSlot].Wnd;
inline Gadget *&PictPrefGList = WindowStates[PictPrefSlot].GList;
inline Gadget **const PictPrefGadgets = WindowStates[PictPrefSlot].Gadgets;
inline ShortCut *const PictPrefShortCuts = WindowStates[PictPrefSlot].ShortCuts;
inline uint16_t &NumPictPrefShortCuts = WindowStates[PictPrefSlot].NumShortCuts;
inline const char *&PictPrefWdt = WindowStates[PictPrefSlot].Wdt;
inline Window *&FontReqWnd = WindowStates[FontReqSlot].Wnd;
inline Gadget *&FontReqGList = WindowStates[FontReqSlot].GList;
// Closing sets these entries to null, and a reopening supplies them afresh. Fetch a gadget from
// here when it is needed; a copy made before a close must not be used after it.
inline Gadget **const FontReqGadgets = WindowStates[FontReqSlot].Gadgets;
inline ShortCut *const FontReqShortCuts = WindowStates[FontReqSlot].ShortCuts;
inline uint16_t &NumFontReqShortCuts = WindowStates[FontReqSlot].NumShortCuts;
inline const char *&FontReqWdt = WindowStates[FontReqSlot].Wdt;
inline Window *&AutoCorrWnd = WindowStates[AutoCorrSlot].Wnd;
inline Gadget *&AutoCorrGList = WindowStates[AutoCorrSlot].GList;
inline Gadget **const AutoCorrGadgets = WindowStates[AutoCorrSlot].Gadgets;
inline ShortCut *const AutoCorrShortCuts = WindowStates[AutoCorrSlot].ShortCuts;
inline uint16_t &NumAutoCorrShortCuts = WindowStates[AutoCorrSlot].NumShortCuts;
inline const char *&AutoCorrWdt = WindowStates[AutoCorrSlot].Wdt;
inline Window *&GetStrWnd = WindowStates[GetStrSlot].Wnd;
inline Gadget *&GetStrGList = WindowStates[GetStrSlot].GList;
inline Gadget **const GetStrGadgets = WindowStates[GetStrSlot].Gadgets;
inline ShortCut *const GetStrShortCuts = WindowStates[GetStrSlot].ShortCuts;
inline uint16_t &NumGetStrShortCuts = WindowStates[GetStrSlot].NumShortCuts;
// When the caller passed a title, this is the caller's own pointer. If it points into a buffer,
// later changes to that buffer show here too, and a buffer that is gone must no longer be read
// through it.
inline const char *&GetStrWdt = WindowStates[GetStrSlot].Wdt;
inline Window *&ColorsWnd = WindowStates[ColorsSlot].Wnd;
inline Gadget *&ColorsGList = WindowStates[ColorsSlot].GList;
inline Gadget **const ColorsGadgets = WindowStates[ColorsSlot].Gadgets;
inline ShortCut *const ColorsShortCuts = WindowStates[ColorsSlot].ShortCuts;
inline uint16_t &NumColorsShortCuts = WindowStates[ColorsSlot].NumShortCuts;
inline const char *&ColorsWdt = WindowStates[ColorsSlot].Wdt;
inline Window *&FramePrefWnd = WindowStates[FramePrefSlot].Wnd;
inline Gadget *&FramePrefGList = WindowStates[FramePrefSlot].GList;
inline Gadget **const FramePrefGadgets = WindowStates[FramePrefSlot].Gadgets;
inline ShortCut *const FramePrefShortCuts = WindowStates[FramePrefSlot].ShortCuts;
inline uint16_t &NumFramePrefShortCuts = WindowStates[FramePrefSlot].NumShortCuts;
inline const char *&FramePrefWdt = WindowStates[FramePrefSlot].Wdt;
inline Window *&FontDefWnd = WindowStates[FontDefSlot].Wnd;
inline Gadget *&FontDefGList = WindowStates[FontDefSlot].GList;
inline Gadget **const FontDefGadgets = WindowStates[FontDefSlot].Gadgets;
inline ShortCut *const FontDefShortCuts = WindowStates[FontDefSlot].ShortCuts;
inline uint16_t &NumFontDefShortCuts = WindowStates[FontDefSlot].NumShortCuts;
inline const char *&FontDefWdt = WindowStates[FontDefSlot].Wdt;
// State of slot 30, beside the similarly named set for slot 9 further up. The names of one set
// belong together: gadgets from one and a shortcut count from the other would describe two
// different windows.
inline Window *&TabsPrefsWnd = WindowStates[TabsPrefsSlot].Wnd;
inline Gadget *&TabsPrefsGList = WindowStates[TabsPrefsSlot].GList;
inline Gadget **const TabsPrefsGadgets = WindowStates[TabsPrefsSlot].Gadgets;
inline ShortCut *const TabsPrefsShortCuts = WindowStates[TabsPrefsSlot].ShortCuts;
// Pairs with TabsPrefsShortCuts. Using it as the bound for TabPrefsShortCuts could read entries
// that are not valid there.
inline uint16_t &NumTabsPrefsShortCuts = WindowStates[TabsPrefsSlot].NumShortCuts;
inline const char *&TabsPrefsWdt = WindowStates[TabsPrefsSlot].Wdt;
inline Window *&StylePrefsWnd = WindowStates[StylePrefsSlot].Wnd;
inline Gadget *&StylePrefsGList = WindowStates[StylePrefsSlot].GList;
inline Gadget **const StylePrefsGadgets = WindowStates[StylePrefsSlot].Gadgets;
inline ShortCut *const StylePrefsShortCuts = WindowStates[StylePrefsSlot].ShortCuts;
inline uint16_t &NumStylePrefsShortCuts = WindowStates[StylePrefsSlot].NumShortCuts;
inline const char *&StylePrefsWdt = WindowStates[StylePrefsSlot].Wdt;
inline Window *&BorPrefsWnd = WindowStates[BorPrefsSlot].Wnd;
inline Gadget *&BorPrefsGList = WindowStates[BorPrefsSlot].GList;
inline Gadget **const BorPrefsGadgets = WindowStates[BorPrefsSlot].Gadgets;
inline ShortCut *const BorPrefsShortCuts = WindowStates[BorPrefsSlot].ShortCuts;
inline uint16_t &NumBorPrefsShortCuts = WindowStates[BorPrefsSlot].NumShortCuts;
inline const char *&BorPrefsWdt = WindowStates[BorPrefsSlot].Wdt;
inline Window *&IndexStyleWnd = WindowStates[IndexStyleSlot].Wnd;
inline Gadget *&IndexStyleGList = WindowStates[IndexStyleSlot].GList;
inline Gadget **const IndexStyleGadgets = WindowStates[IndexStyleSlot].Gadgets;
inline ShortCut *const IndexStyleShortCuts = WindowStates[IndexStyleSlot].ShortCuts;
inline uint16_t &NumIndexStyleShortCuts = WindowStates[IndexStyleSlot].NumShortCuts;
inline const char *&IndexStyleWdt = WindowStates[IndexStyleSlot].Wdt;
inline Window *&AutoTableWnd = WindowStates[AutoTableSlot].Wnd;
inline Gadget *&AutoTableGList = WindowStates[AutoTableSlot].GList;
inline Gadget **const AutoTableGadgets = WindowStates[AutoTableSlot].Gadgets;
inline ShortCut *const AutoTableShortCuts = WindowStates[AutoTableSlot].ShortCuts;
inline uint16_t &NumAutoTableShortCuts = WindowStates[AutoTableSlot].NumShortCuts;
inline const char *&AutoTableWdt = WindowStates[AutoTableSlot].Wdt;
inline Window *&TBarPrefsWnd = WindowStates[TBarPrefsSlot].Wnd;
inline Gadget *&TBarPrefsGList = WindowStates[TBarPrefsSlot].GList;
inline Gadget **const TBarPrefsGadgets = WindowStates[TBarPrefsSlot].Gadgets;
inline ShortCut *const TBarPrefsShortCuts = WindowStates[TBarPrefsSlot].ShortCuts;
inline uint16_t &NumTBarPrefsShortCuts = WindowStates[TBarPrefsSlot].NumShortCuts;
inline const char *&TBarPrefsWdt = WindowStates[TBarPrefsSlot].Wdt;
inline Window *&NumbersWnd = WindowStates[NumbersSlot].Wnd;
inline Gadget *&NumbersGList = WindowStates[NumbersSlot].GList;
inline Gadget **const NumbersGadgets = WindowStates[NumbersSlot].Gadgets;
inline ShortCut *const NumbersShortCuts = WindowStates[NumbersSlot].ShortCuts;
// The leading Num marks the count, as in NumZoomShortCuts, and what follows is the slot's own
// name, Numbers.
inline uint16_t &NumNumbersShortCuts = WindowStates[NumbersSlot].NumShortCuts;
inline const char *&NumbersWdt = WindowStates[NumbersSlot].Wdt;
// The last element of the array, index 37. The six names of a further slot would follow here,
// bound through its own constant and not through a written number, so that they keep to the slot
// if it is renumbered.
inline Window *&TextInfoWnd = WindowStates[TextInfoSlot].Wnd;
inline Gadget *&TextInfoGList = WindowStates[TextInfoSlot].GList;
inline Gadget **const TextInfoGadgets = WindowStates[TextInfoSlot].Gadgets;
inline ShortCut *const TextInfoShortCuts = WindowStates[TextInfoSlot].ShortCuts;
inline uint16_t &NumTextInfoShortCuts = WindowStates[TextInfoSlot].NumShortCuts;
// Set as soon as slot 37 passes the checks in OpenCatalogueWindow, so a title here does not show
// that the window is open.
inline const char *&TextInfoWdt = WindowStates[TextInfoSlot].Wdt;
