// requesters.cpp: blocking windows while modal work runs, the busy pointer, questions and
// information through system requesters, the last-resort alerts, the beep and the
// document window's title. Each public call also leaves a line in the call trace, which
// the tests of the callers follow.
#include "shell/requesters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/messages.h"
#include "engine/records.h"
#include "platform/standin.h"
#include "platform/intuition.h"
#include "shell/doctable.h"
#include "shell/screen.h"

namespace {

// The blocking table: an invisible requester posted in a window under its caller's key.
constexpr int kBlockingSlots = 30;
struct Blocking {
    void *key;
    Window *window;
    Requester req;
};
Blocking blocking[kBlockingSlots];
int blocking_used = 0;
// The main window's requester slot, whose address is its key.
char main_window_key[112];

void Pointer(Window *window, void *key, const char *title, int busy, int block)
{
    if (!window) return;
    if (block && !WindowReqCount(window)) {
        // 1. A free entry for the key; with all in use the window stays usable.
        int slot = 0;
        while (slot < blocking_used && blocking[slot].key) slot++;
        if (slot < kBlockingSlots) {
            Blocking &b = blocking[slot];
            InitRequester(&b.req);
            if (Request(&b.req, window)) {
                b.key = key;
                b.window = window;
                if (slot == blocking_used) blocking_used++;
            }
        }
    } else if (!block && WindowReqCount(window)) {
        // 2. The requester of the key ends; the used count shrinks past free entries at its end.
        for (int i = 0; i < blocking_used; i++)
            if (blocking[i].key == key && blocking[i].window == window) {
                EndRequest(&blocking[i].req, window);
                blocking[i] = {};
                break;
            }
        while (blocking_used > 0 && !blocking[blocking_used - 1].key) blocking_used--;
    }
    // 3. The title, then the pointer.
    if (title) SetWindowTitles(window, title, kTitleUnchanged);
    if (busy) SetBusyPointer(window, true);
    else ClearPointer(window);
}

void BlockAll(int on)
{
    if (MainWindow) Pointer(MainWindow, main_window_key, nullptr, on, on);
    for (int i = 0; i < NumDocs; i++)
        if (Docs[i] && Docs[i]->win.window) Pointer(Docs[i]->win.window, Docs[i], nullptr, on, on);
}

// An alert line as the system lays it out: x centred for a 640-pixel display at 8 pixels a
// character (16 bits), y, the text and whether another line follows.
void AlertLine(std::string &out, const char *text, int y, bool more)
{
    const uint16_t x = uint16_t((640 - 8 * int(std::strlen(text))) / 2);
    out += char(x >> 8);
    out += char(x & 0xFF);
    out += char(y);
    out += text;
    out += '\0';
    out += char(more ? 1 : 0);
}

}  // namespace

void ChangePointer(Window *window, void *key, const char *title, int busy, int block)
{
    RecordCall("ChangePointer " + std::string(title ? title : "-") + " " + std::to_string(busy) + " " +
               std::to_string(block));
    Pointer(window, key, title, busy, block);
}

void BlockAllWindows(int on)
{
    RecordCall("BlockAllWindows " + std::to_string(on));
    BlockAll(on);
}

void BlockWindowsQuietly(int on) { BlockAll(on); }

int Question(Window *window, void *key, const char *title, const char *body, const char *buttons)
{
    RecordCall("Question " + std::string(title ? title : "-") + " " + body + " " + buttons);
    if (!title) title = GS(std::strchr(buttons, '|') ? 202 : 201);
    // The body is shown as it stands: a text that holds "%" is no format.
    const EasyStruct es{sizeof(EasyStruct), 0, title, "%s", buttons};
    Pointer(window, key, nullptr, 1, 1);
    const int answer = int(EasyRequest(window, &es, body));
    Pointer(window, key, nullptr, 0, 0);
    return answer;
}

void QueueQuestionAnswer(int button) { QueueEasyRequestAnswer(button); }

void Information1(Window *window, void *key, const char *title, const char *body)
{
    Question(window, key, title, body, GS(1));
}

void Information2(Document *doc, const char *body)
{
    RecordCall("Information2 " + (doc ? std::to_string(doc->win.number) : std::string("-")) + " " + body);
    if (doc) Information1(doc->win.window, doc, doc->fileName, body);
    else Information1(MainWindow, main_window_key, GS(201), body);
}

void ShowFunctionKeys() { Information1(MainWindow, main_window_key, GS(2500), GS(2501)); }

void AlertMessage(const char *line1, const char *line2)
{
    RecordCall("AlertMessage " + std::string(line1) + (line2 ? " / " + std::string(line2) : std::string()));
    std::string lines;
    AlertLine(lines, line1, 16, line2 != nullptr);
    if (line2) AlertLine(lines, line2, 32, false);
    DisplayAlert(RECOVERY_ALERT, reinterpret_cast<const uint8_t *>(lines.data()), line2 ? 48 : 32);
}

int AlertQuestion(const char *line)
{
    RecordCall(std::string("AlertQuestion ") + line);
    std::string lines;
    AlertLine(lines, line, 16, false);
    return DisplayAlert(RECOVERY_ALERT, reinterpret_cast<const uint8_t *>(lines.data()), 32) ? 1 : 0;
}

void BeepEditor()
{
    RecordCall("BeepEditor");
    if (::Screen) DisplayBeep(::Screen);
}

const char *TextTitleDocWindow(Document *doc)
{
    RecordCall("TextTitleDocWindow");
    return DocWindowTitle(doc);
}

const char *DocWindowTitle(Document *doc)
{
    if (!doc) return nullptr;
    // The paragraph and font at the start of the marked block, else at the cursor.
    const Location &at = doc->locs[doc->blockMarked ? LOC_BLOCKSTART : LOC_CURSOR];
    const char *style = at.para && at.para->named ? at.para->named->name : GS(2205);
    const TFont *font = at.run ? at.run->font : nullptr;
    // A title longer than the buffer is cut to fit it.
    std::string title = std::string(doc->fileName) + (doc->modified ? " [*]: " : " [ ]: ") + style + ", " +
                        (font ? font->name : "") + ", " + std::to_string(font ? unsigned(font->desc.ysize) : 0u);
    title.resize(std::min(title.size(), sizeof doc->title - 1));
    std::memcpy(doc->title, title.c_str(), title.size() + 1);
    return doc->title;
}
