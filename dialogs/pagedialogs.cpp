// The one-line text dialog: a field with OK and Cancel, and a button that fills the field
// from the file requester.
#include "dialogs/pagedialogs.h"

#include <cstring>
#include <deque>
#include <optional>

#include "dialogs/catalogue.h"
#include "engine/messages.h"
#include "engine/notedname.h"
#include "engine/records.h"
#include "platform/dos.h"
#include "platform/standin.h"

namespace {

// The field holds what the buffer holds, so that a path joined into it is never cut.
constexpr size_t kTextChars = 200;
char buffer[kTextChars + 1];

bool scripted = false;
std::deque<std::optional<std::string>> answers;

enum { GS_TEXT, GS_OK, GS_CANCEL, GS_FILE };

const char *FieldText() { return reinterpret_cast<const char *>(GT_GetGadgetAttr(GetStrGadgets[GS_TEXT], GetStrWnd, GTST_String)); }

// The file requester starts in the field's drawer; the chosen path replaces the field's text
// when it fits, else message 100 and the text stays. The document's own path is kept.
void ChooseFile(Document *doc)
{
    const NotedName before = NoteName(doc);
    const char *text = FieldText();
    const size_t drawer = size_t(PathPart(text) - text);
    if (drawer < sizeof doc->directory) {
        std::memcpy(doc->directory, text, drawer);
        doc->directory[drawer] = 0;
    }
    if (dialogHooks.fileRequester(doc, GS(203), GS(204), nullptr, 0, 0, 0x10000)) {
        char joined[kTextChars + 1];
        const bool fits = std::strlen(doc->directory) <= kTextChars;
        if (fits) std::strcpy(joined, doc->directory);
        if (fits && AddPart(joined, doc->fileName, sizeof joined)) {
            GT_SetGadgetAttrs(GetStrGadgets[GS_TEXT], GetStrWnd, nullptr, {{GTST_String, uintptr_t(joined)}});
            ActivateGadget(GetStrGadgets[GS_TEXT], GetStrWnd, nullptr);
        } else {
            dialogHooks.information2(doc, GS(100));
        }
    }
    RestoreName(doc, before);
}

// A queued answer is given as it was queued.
const char *Scripted()
{
    static std::string answer;
    if (answers.empty()) return nullptr;
    std::optional<std::string> next = answers.front();
    answers.pop_front();
    if (!next) return nullptr;
    answer = *next;
    return answer.c_str();
}

}  // namespace

const char *GetFileString(Document *doc, const char *title, const char *initial, int activate, int fileButton)
{
    RecordCall(std::string("GetFileString ") + (title ? title : "-") + " " + (initial ? initial : "-"));
    if (!doc) return nullptr;
    if (scripted) return Scripted();
    // The starting text when the field can hold it.
    if (!initial) initial = "";
    buffer[0] = 0;
    if (std::strlen(initial) <= kTextChars) std::strcpy(buffer, initial);
    DialogRun run;
    if (!BeginDialog(doc, GetStrSlot, title, &run)) {
        EndDialog(&run);
        return nullptr;
    }
    const WindowDefinition &d = WindowCatalogue[GetStrSlot];
    GT_SetGadgetAttrs(GetStrGadgets[GS_TEXT], GetStrWnd, nullptr, {{GTST_String, uintptr_t(buffer)}});
    GT_SetGadgetAttrs(GetStrGadgets[GS_FILE], GetStrWnd, nullptr, {{GA_Disabled, uintptr_t(!fileButton)}});
    if (activate) ActivateGadget(GetStrGadgets[GS_TEXT], GetStrWnd, nullptr);
    // Until OK or Cancel; releasing the field confirms nothing.
    int result = -1;
    while (result < 0) {
        DialogEvent ev;
        if (!TakeDialogEvent(GetStrWnd, d.gadgets, GetStrGadgets, GetStrShortCuts, NumGetStrShortCuts, &ev)) {
            WaitDialog(GetStrWnd);
            continue;
        }
        if (ev.what == DLG_OK || (ev.what == DLG_GADGETUP && ev.id == GS_OK)) result = 1;
        else if (ev.what == DLG_CANCEL || (ev.what == DLG_GADGETUP && ev.id == GS_CANCEL)) result = 0;
        else if (ev.what == DLG_GADGETUP && ev.id == GS_FILE) ChooseFile(doc);
    }
    if (result) std::strcpy(buffer, FieldText());
    EndDialog(&run);
    return result ? buffer : nullptr;
}

void SetFileStringScripted(bool on)
{
    scripted = on;
    answers.clear();
}

void QueueFileStringAnswer(const char *text)
{
    answers.push_back(text ? std::optional<std::string>(text) : std::nullopt);
}
