// The font window: the fonts the document uses and the usual sizes; a size the list does
// not hold stays as it is unless the person picks another.
#include "shell/fontwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/catalogue.h"
#include "engine/messages.h"
#include "engine/records.h"
#include "platform/exec.h"
#include "platform/keymap.h"
#include "platform/utility.h"
#include "shell/requesters.h"

namespace {

// These values index FontReqGadgets and are compared with ev.id, so their order must match the
// window's gadgets in the catalogue.
enum { FR_FONTS, FR_SIZES, FR_OK, FR_CANCEL, FR_SYSTEM };
// Entry i of the size list stands for size i + 4: entry 0 is 4, entry 28 is 32.
constexpr int kSmallest = 4;

// Chains an array of nodes in array order. Both ends are null rather than linked back into the
// header, and a count of 0 leaves head and tail null.
void Link(List *list, Node *nodes, int count)
{
    for (int i = 0; i < count; i++) {
        nodes[i].ln_Succ = i + 1 < count ? &nodes[i + 1] : nullptr;
        nodes[i].ln_Pred = i ? &nodes[i - 1] : nullptr;
    }
    list->lh_Head = count ? &nodes[0] : nullptr;
    list->lh_Tail = count ? &nodes[count - 1] : nullptr;
}

void Select(int gadget, int entry)
{
    GT_SetGadgetAttrs(FontReqGadgets[gadget], FontReqWnd, nullptr,
                      {{GTLV_Selected, uintptr_t(entry)}, {GTLV_MakeVisible, uintptr_t(entry)}});
}

}  // namespace

// The nodes borrow their names from the document's font records, so the list is good only as long
// as those are. A null document gives an empty list and index 0.
int MakeFontViewList(Document *doc, const char *current, List *list, Node *nodes, int *count, TFont **fonts)
{
    int n = 0, at = 0;
    for (TFont *f = doc ? doc->firstFont : nullptr; f && n < FONT_VIEW_MOST; f = f->next) {
        bool seen = false;
        // The first record of a name wins; later ones differing only in case are skipped.
        for (int i = 0; i < n && !seen; i++) seen = Stricmp(fonts[i]->name, f->name) == 0;
        if (seen) continue;
        if (current && Stricmp(f->name, current) == 0) at = n;
        fonts[n] = f;
        nodes[n] = Node{};
        nodes[n].ln_Name = f->name;
        n++;
    }
    Link(list, nodes, n);
    *count = n;
    return at;
}

void MakeSizeViewList(List *list, Node *nodes)
{
    // Static because the nodes keep pointing here after the return; three bytes hold two digits
    // and the terminator.
    static char labels[SIZE_VIEW_COUNT][3];
    for (int i = 0; i < SIZE_VIEW_COUNT; i++) {
        std::snprintf(labels[i], sizeof labels[i], "%d", i + kSmallest);
        nodes[i] = Node{};
        nodes[i].ln_Name = labels[i];
    }
    Link(list, nodes, SIZE_VIEW_COUNT);
}

int DocFontRequest(Document *doc, TextAttr *font, const char *title, const char *positive)
{
    // The size's place in its list: above 32 the last entry shows, but the size is kept.
    const int sizeAt = std::clamp(int(font->ysize) - kSmallest, 0, SIZE_VIEW_COUNT - 1);
    // The gadgets are given the addresses of these lists, so they must stay in place until the
    // dialog ends.
    List fontList{}, sizeList{};
    Node fontNodes[FONT_VIEW_MOST], sizeNodes[SIZE_VIEW_COUNT];
    TFont *fonts[FONT_VIEW_MOST];
    int count = 0;
    int fontAt = MakeFontViewList(doc, font->name, &fontList, fontNodes, &count, fonts);
    MakeSizeViewList(&sizeList, sizeNodes);
    DialogRun run;
    if (!BeginDialog(doc, FontReqSlot, title, &run)) {
        EndDialog(&run);
        return 0;
    }
    GT_SetGadgetAttrs(FontReqGadgets[FR_FONTS], FontReqWnd, nullptr, {{GTLV_Labels, uintptr_t(&fontList)}});
    GT_SetGadgetAttrs(FontReqGadgets[FR_SIZES], FontReqWnd, nullptr, {{GTLV_Labels, uintptr_t(&sizeList)}});
    Select(FR_FONTS, fontAt);
    Select(FR_SIZES, sizeAt);
    int size = sizeAt;
    bool sizePicked = false;
    // -1 keeps the loop running; 0 is cancel, 1 confirm, 2 the way on to the system requester.
    int result = -1;
    const WindowDefinition &d = WindowCatalogue[FontReqSlot];
    while (result < 0) {
        DialogEvent ev;
        if (!TakeDialogEvent(FontReqWnd, d.gadgets, FontReqGadgets, FontReqShortCuts, NumFontReqShortCuts, &ev)) {
            WaitDialog(FontReqWnd);
            continue;
        }
        switch (ev.what) {
        case DLG_OK: result = 1; break;
        case DLG_CANCEL: result = 0; break;
        case DLG_GADGETUP:
            // The bound keeps fontAt a valid index into fonts; with an empty list no entry passes.
            if (ev.id == FR_FONTS && !ev.fromKey && ev.code < count) fontAt = ev.code;
            else if (ev.id == FR_SIZES && !ev.fromKey && ev.code < SIZE_VIEW_COUNT) size = ev.code, sizePicked = true;
            else if (ev.id == FR_OK) result = 1;
            else if (ev.id == FR_CANCEL) result = 0;
            else if (ev.id == FR_SYSTEM) result = 2;
            break;
        case DLG_OTHER:
            // Cursor keys move the font selection, with Shift the size selection.
            if (ev.cls == IDCMP_RAWKEY && (ev.code == RAWKEY_UP || ev.code == RAWKEY_DOWN)) {
                const int step = ev.code == RAWKEY_UP ? -1 : 1;
                if (ev.qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) {
                    // A size of 40 shows as entry 28, so Shift with cursor up gives entry 27, size
                    // 31. Shift with cursor down stays at 28 but still counts as a pick, and 40
                    // becomes 32.
                    size = std::clamp(size + step, 0, SIZE_VIEW_COUNT - 1);
                    sizePicked = true;
                    Select(FR_SIZES, size);
                } else if (count > 0) {
                    // The count check above matters: with no entries the upper bound would be -1,
                    // below the lower one, which clamp does not allow.
                    fontAt = std::clamp(fontAt + step, 0, count - 1);
                    Select(FR_FONTS, fontAt);
                }
            } else if (ev.cls == IDCMP_RAWKEY && (ev.code == RAWKEY_RETURN || ev.code == RAWKEY_ENTER)) {
                result = 1;
            } else if (ev.cls == IDCMP_RAWKEY && ev.code == RAWKEY_ESC) {
                result = 0;
            }
            break;
        default: break;
        }
    }
    EndDialog(&run);
    // Nothing has been written to the attribute yet, so the system requester starts from the
    // original name and size, not from what was selected here.
    if (result == 2) return QVTFontRequest(doc, font, title, positive);
    if (result == 1) {
        if (count > 0 && font->name) {
            // A name missing from the list left fontAt at 0, so confirming without a pick takes
            // the first font.
            std::snprintf(font->name, FONT_NAME_BYTES, "%s", fonts[fontAt]->name);
            font->flags = fonts[fontAt]->desc.flags;
        }
        if (sizePicked) font->ysize = uint16_t(size + kSmallest);
    }
    return result;
}
