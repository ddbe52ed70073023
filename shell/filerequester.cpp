// The standard file, font and screen-mode requesters as the program uses them: over a
// document's window, with every other window blocked, at the boxes the preferences remember.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "platform/asl.h"
#include "platform/graphics.h"
#include "platform/standin.h"
#include "shell/requesters.h"

namespace {

// The record's own drawer instead of the last one, and the last drawer and pattern kept.
constexpr uint32_t OWN_DRAWER = 0x10000;
// A drawer must leave room in the record's 640 bytes for a separator and its terminator.
constexpr size_t kDrawerLimit = 636;
constexpr size_t kPatternLimit = 60;

int NoMemoryForRequester()
{
    AlertMessage(GS(125), nullptr);
    return AlertQuestion(GS(126));
}

// The requesters speak the locale's language while the locale system is there.
uintptr_t SystemLocale() { return LocaleAvail ? uintptr_t(Country) : 0; }

TagItem Box(uint32_t tag, int16_t value) { return {tag, uintptr_t(uint16_t(value))}; }

// Whatever the answer: the box the person left the requester at is remembered, the windows
// are free again and the requester goes.
void EndRequest(void *req, const AslHeader &h, RequesterBox &box)
{
    box = {h.LeftEdge, h.TopEdge, h.Width, h.Height};
    BlockAllWindows(0);
    FreeAslRequest(req);
}

}  // namespace

int QVTFileRequester(Document *record, const char *title, const char *positive, const char *pattern, int save,
                     int keep, uint32_t flags)
{
    RecordCall("QVTFileRequester " + std::string(title ? title : "-") + " " + (positive ? positive : "-") + " " +
               std::to_string(save));
    // 1. The requester at the remembered box, in the record's or the last drawer.
    const bool own = flags & OWN_DRAWER;
    const bool given = pattern && *pattern;
    const char *drawer = (save && record->directory[0]) || own ? record->directory : Prefs.LastDrawer;
    const RequesterBox &box = Prefs.RequesterBoxes[0];
    void *req = AllocAslRequestTags(
        ASL_FileRequest,
        {{ASLFR_Window, uintptr_t(record->win.window)}, {ASLFR_TitleText, uintptr_t(title)},
         {ASLFR_PositiveText, uintptr_t(positive)}, Box(ASLFR_InitialLeftEdge, box.left),
         Box(ASLFR_InitialTopEdge, box.top), Box(ASLFR_InitialWidth, box.width), Box(ASLFR_InitialHeight, box.height),
         {ASLFR_InitialFile, uintptr_t(save && !keep ? record->fileName : "")}, {ASLFR_InitialDrawer, uintptr_t(drawer)},
         {ASLFR_InitialPattern, uintptr_t(given ? pattern : Prefs.LastPattern)}, {ASLFR_DoSaveMode, uintptr_t(save != 0)},
         {ASLFR_DoPatterns, 1}, {ASLFR_RejectIcons, 1}, {ASLFR_Locale, SystemLocale()}});
    // 2. Without memory for it, the person says whether to go on with the name there is.
    if (!req) return NoMemoryForRequester();
    // 3. Shown with every window blocked; a drawer without a file name is no choice.
    BlockAllWindows(1);
    int chosen = AslRequest(req, nullptr);
    auto *r = static_cast<FileRequester *>(req);
    if (!chosen && AslLastFailedForMemory()) {
        EndRequest(req, r->h, Prefs.RequesterBoxes[0]);
        return NoMemoryForRequester();
    }
    if (chosen && !r->fr_File[0]) chosen = 0;
    // 4. The choice into the record. A drawer or name the record cannot hold is refused
    //    whole: a cut path would name another file.
    if (chosen && !keep) {
        if (std::strlen(r->fr_Drawer) >= kDrawerLimit || std::strlen(r->fr_File) >= sizeof record->fileName) {
            record->directory[0] = 0;
            Information2(record->win.window ? record : nullptr, GS(100));
            chosen = 0;
        } else {
            std::strcpy(record->directory, r->fr_Drawer);
            if (!own) std::strcpy(Prefs.LastDrawer, r->fr_Drawer);
            std::strcpy(record->fileName, r->fr_File);
        }
    }
    // 5. The pattern and the box are remembered whatever the answer.
    if (!given && !own && std::strlen(r->fr_Pattern) < kPatternLimit) std::strcpy(Prefs.LastPattern, r->fr_Pattern);
    EndRequest(req, r->h, Prefs.RequesterBoxes[0]);
    return chosen;
}

int QVTFontRequest(Document *doc, TextAttr *font, const char *title, const char *positive)
{
    if (!doc || !font) return 0;
    const RequesterBox &box = Prefs.RequesterBoxes[1];
    void *req = AllocAslRequestTags(
        ASL_FontRequest,
        {{ASLFO_Window, uintptr_t(doc->win.window)}, {ASLFO_TitleText, uintptr_t(title)},
         {ASLFO_PositiveText, uintptr_t(positive)}, Box(ASLFO_InitialLeftEdge, box.left),
         Box(ASLFO_InitialTopEdge, box.top), Box(ASLFO_InitialWidth, box.width), Box(ASLFO_InitialHeight, box.height),
         {ASLFO_InitialName, uintptr_t(font->name ? font->name : "")}, {ASLFO_InitialSize, font->ysize},
         {ASLFO_InitialFlags, font->flags}, {ASLFO_MinHeight, 4}, {ASLFO_MaxHeight, 320},
         {ASLFO_Locale, SystemLocale()}});
    if (!req) return 0;
    BlockAllWindows(1);
    int chosen = AslRequest(req, nullptr);
    auto *r = static_cast<FontRequester *>(req);
    // The attribute's name buffer holds FONT_NAME_BYTES: a longer name is refused, not cut.
    if (chosen && (!font->name || std::strlen(r->fo_Name) >= size_t(FONT_NAME_BYTES))) chosen = 0;
    if (chosen) {
        std::strcpy(font->name, r->fo_Name);
        font->ysize = r->fo_YSize;
        font->flags = r->fo_Flags;
    }
    EndRequest(req, r->h, Prefs.RequesterBoxes[1]);
    return chosen;
}

int QVTScrModeRequest(Document *doc, ScreenMode *mode, const char *title, const char *positive)
{
    if (!doc || !mode) return 0;
    const RequesterBox &box = Prefs.RequesterBoxes[2];
    void *req = AllocAslRequestTags(
        ASL_ScreenModeRequest,
        {{ASLSM_Window, uintptr_t(doc->win.window)}, {ASLSM_TitleText, uintptr_t(title)},
         {ASLSM_PositiveText, uintptr_t(positive)}, Box(ASLSM_InitialLeftEdge, box.left),
         Box(ASLSM_InitialTopEdge, box.top), Box(ASLSM_InitialWidth, box.width), Box(ASLSM_InitialHeight, box.height),
         {ASLSM_InitialDisplayID, mode->DisplayID}, {ASLSM_InitialDisplayWidth, mode->DisplayWidth},
         {ASLSM_InitialDisplayHeight, mode->DisplayHeight}, {ASLSM_InitialDisplayDepth, mode->DisplayDepth},
         {ASLSM_InitialOverscanType, mode->OverscanType}, {ASLSM_InitialAutoScroll, mode->AutoScroll},
         {ASLSM_DoWidth, 1}, {ASLSM_DoHeight, 1}, {ASLSM_DoDepth, 1}, {ASLSM_DoOverscanType, 1},
         {ASLSM_DoAutoScroll, 1}, {ASLSM_MinWidth, 640}, {ASLSM_MinHeight, 200}, {ASLSM_MinDepth, 1},
         {ASLSM_Locale, SystemLocale()}});
    if (!req) return 0;
    BlockAllWindows(1);
    const int chosen = AslRequest(req, nullptr);
    auto *r = static_cast<ScreenModeRequester *>(req);
    if (chosen) {
        mode->DisplayID = r->sm_DisplayID;
        mode->DisplayWidth = std::max<uint32_t>(r->sm_DisplayWidth, 640);
        mode->DisplayHeight = std::max<uint32_t>(r->sm_DisplayHeight, 200);
        mode->DisplayDepth = r->sm_DisplayDepth;
        mode->OverscanType = r->sm_OverscanType;
        mode->AutoScroll = r->sm_AutoScroll;
    }
    EndRequest(req, r->h, Prefs.RequesterBoxes[2]);
    return chosen;
}
