// The events of a document window, codes 12000 and up: ticks, the arrow and scroller
// gadgets, the mouse, size, refresh and activation, beeps and help keys.
#include <algorithm>
#include <limits>

#include "display/linedraw.h"
#include "display/view.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "files/fileaccess.h"
#include "layout/selection.h"
#include "platform/intuition.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/menus.h"
#include "shell/requesters.h"
#include "shell/screen.h"

namespace {

// One step of a held arrow: a centimetre sideways, an inch up or down, at 100 %.
constexpr int64_t ARROW_STEP_X = 8504, ARROW_STEP_Y = 21600;
constexpr int64_t BASE_HRES = 80, BASE_VRES = 72;
// The idle counter of typing starts again past 8; the autosave check comes every 50 ticks.
constexpr uint16_t KEY_IDLE_MAX = 8, AUTOSAVE_TICKS = 49;
constexpr const char *NATIVE_PATTERN = "#?.qve";
// The toolbar group of the two scrollers.
constexpr int32_t GROUP_SCROLLERS = 0x40;

// The cursor off the window until something places it again.
void HideCursor(Document *doc)
{
    DrawCursor(doc, 1, 0, 0, 0, 0);
    doc->view.cursorOn = 0;
}

// The cursor's line drawn again with the cursor, when the page shown holds it.
void DrawCursorLineIfShown(Document *doc)
{
    if (doc->blockMarked) return;
    const Location &cursor = doc->locs[LOC_CURSOR];
    if (!cursor.page || cursor.page != doc->locs[LOC_FIRSTVISIBLE].page) return;
    Location line = doc->locs[LOC_LINESTART];
    if (!line.line) return;
    DrawLine(doc, &line, 0, nullptr, 0, 0, 0, doc->blockMarked, 1, 1, 0, 0, 1);
}

// Shows a drawn cursor's other phase every BlinkTicks ticks.
void Blink(Document *doc)
{
    auto &v = doc->view;
    const uint16_t period = Prefs.general.BlinkTicks;
    if (doc->objectsSelected || doc->blockMarked || !v.cursorOn || period == 0) return;
    if (++v.ticks < period) return;
    v.ticks = 0;
    if (v.cursorShown) DrawCursor(doc, 1, 0, 0, 0, 0);
    // A place no longer valid would put the bar where the cursor is not.
    else if (v.cursorValid) DrawCursor(doc, 0, v.cursorX, v.cursorTop, v.cursorBottom, 0);
}

// One step of the arrow held: 2 left, 3 right, 4 up, 5 down.
void ArrowStep(Document *doc, int32_t state)
{
    HideCursor(doc);
    if (state == 2 || state == 3) {
        if (doc->zoomHRes == 0) return;
        const int64_t step = ARROW_STEP_X * BASE_HRES / doc->zoomHRes;
        // Passed as a position: at small zooms the step does not fit 16 bits.
        const int64_t to = int64_t(doc->view.scrollX) + (state == 2 ? -step : step);
        SetNewHorizPos(doc, MUNIT(std::clamp<int64_t>(to, 0, std::numeric_limits<MUNIT>::max())), 0, 0);
        RedrawGadgets(doc, GROUP_SCROLLERS);
        return;
    }
    if (doc->zoomVRes == 0) return;
    const int64_t step = ARROW_STEP_Y * BASE_VRES / doc->zoomVRes;
    SetNewVertPos(doc, 0, state == 4 ? -step : step, 0);
    RedrawGadgets(doc, GROUP_SCROLLERS);
    DrawCursorLineIfShown(doc);
}

// Saves a modified document when its last save (or its creation) is old enough; a
// never-saved one is given a name first, and without one this check is skipped.
void AutoSave(Document *doc)
{
    if (!Prefs.file.AutoSaveOn || doc->objectsSelected || doc->editingHF) return;
    if (++doc->view.autosaveTicks <= AUTOSAVE_TICKS) return;
    doc->view.autosaveTicks = 0;
    uint32_t now, micros;
    CurrentTime(&now, &micros);
    const uint32_t since = doc->saved ? doc->saved : doc->created;
    if (since >= now || !doc->modified) return;
    if (uint64_t(now - since) < uint64_t(Prefs.file.AutoSaveMinutes) * 60) return;
    const int named = doc->saved == 0;
    if (named && !QVTFileRequester(doc, GS(203), GS(205), NATIVE_PATTERN, 1, 0, 0)) return;
    if (!SaveDiskDoc(doc, named, 0)) return;
    doc->modified = 0;
    doc->untouched = 0;
}

void Tick(Document *doc)
{
    // 1. Blinking, or a step of the arrow held.
    if (AutoScrollState == 1) Blink(doc);
    else if (AutoScrollState >= 2 && AutoScrollState <= 5) ArrowStep(doc, AutoScrollState);
    // 2. The idle counters.
    auto &v = doc->view;
    if (++v.keyIdleTicks > KEY_IDLE_MAX) v.keyIdleTicks = 0;
    v.idleTicks++;
    // 3. Autosave.
    AutoSave(doc);
}

void MousePress(DispatchState &st)
{
    Document *doc = st.doc;
    const int last = CheckMouse(st.index, st.styleApplied, st.rec->Qualifier, &st.undoKind);
    // The records the drag consumed are not run again.
    st.resumeAt = std::max(last + 1, st.index + 1);
    st.showCursor = !doc->objectsSelected;
    st.redrawSymbols = true;
    st.dropStyle = true;
    st.menuMask = st.gadgetMask = -1;
}

// The whole window drawn again after its size or its contents were lost.
void RedrawWindow(Document *doc, bool acknowledgeDamage)
{
    Window *w = doc->win.window;
    ChangePointer(w, doc, nullptr, 1, 1);
    if (acknowledgeDamage && w) {
        BeginRefresh(w);
        EndRefresh(w, 1);
    }
    RedrawNewSizeWindow(doc, 1, 1, 1);
    ChangePointer(w, doc, nullptr, 0, 0);
}

void WindowActive(Document *doc)
{
    doc->active = 1;
    ActiveDoc = -1;
    for (int i = 0; i < NumDocs; i++)
        if (Docs[i] == doc) ActiveDoc = int16_t(i);
    std::copy(std::begin(doc->palette), std::end(doc->palette), Prefs.ScreenPalette);
    const int depth = ::Screen && ::Screen->BitMap ? ::Screen->BitMap->depth : Prefs.screenMode.DisplayDepth;
    SetNewPalette(::Screen, Prefs.ScreenPalette, 1 << std::min(depth, 8));
}

void HorizScroller(Document *doc)
{
    const MUNIT width = doc->pageSize.width;
    if (doc->view.viewWidth >= width) return;
    const int32_t pot = DocScrollerPot(doc, 0);
    if (pot < 0) return;
    HideCursor(doc);
    SetNewHorizPos(doc, MUNIT(ScrollerPosition(width, doc->view.viewWidth, uint16_t(pot))), 0, 0);
}

void VertScroller(Document *doc)
{
    const uint64_t extent = uint64_t(doc->pageCount) * doc->pageSize.height;
    if (doc->view.viewHeight >= extent) return;
    const int32_t pot = DocScrollerPot(doc, 1);
    if (pot < 0) return;
    HideCursor(doc);
    SetNewVertPos(doc, ScrollerPosition(extent, doc->view.viewHeight, uint16_t(pot)), 0, 0);
    DrawCursorLineIfShown(doc);
}

}  // namespace

int64_t ScrollerPosition(uint64_t extent, uint64_t visible, uint16_t pot)
{
    if (visible >= extent) return 0;
    return int64_t((extent - visible + 1) * pot / 65535);
}

void DispatchWindowEvent(DispatchState &st)
{
    Document *doc = st.doc;
    st.undoKind = UNDO_KEEP;
    st.macroFlag = 0;
    switch (st.code) {
    case CMD_TICK: Tick(doc); break;
    case CMD_ARROW_LEFT: case CMD_ARROW_RIGHT: case CMD_ARROW_UP: case CMD_ARROW_DOWN:
        AutoScrollState = st.code == CMD_ARROW_LEFT ? 2 : st.code == CMD_ARROW_RIGHT ? 3
                        : st.code == CMD_ARROW_UP ? 4 : 5;
        HideCursor(doc);
        break;
    case CMD_ARROW_RELEASE:
        // The current page stays the page shown: taking the cursor's page here would make
        // the next scroll start from a page the window does not show.
        AutoScrollState = 1;
        break;
    case CMD_MOUSE_DOWN: MousePress(st); break;
    case CMD_WINDOW_CHANGED:
        HideCursor(doc);
        UpdateDocWinInfo(doc, 0);
        RedrawWindow(doc, false);
        break;
    case CMD_WINDOW_REFRESH: RedrawWindow(doc, true); break;
    case CMD_WINDOW_ACTIVE: WindowActive(doc); break;
    case CMD_WINDOW_INACTIVE: doc->active = 0; break;
    case CMD_SCROLL_HORIZ: HorizScroller(doc); break;
    case CMD_SCROLL_VERT: VertScroller(doc); break;
    case CMD_BEEP: BeepEditor(); break;
    case CMD_HELPKEY_ALT: case CMD_HELPKEY_CTRL: case CMD_HELPKEY: case CMD_HELPKEY_SHIFT:
        GetEditorHelp(st.code);
        break;
    default: break;   // release, no-ops and the tool windows' codes
    }
}
