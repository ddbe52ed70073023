// System requesters and alerts: a window of their own over the screen, waited on until the
// person answers; before any screen exists an alert can only go to standard error.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/intuition_internal.h"
#include "platform/keymap.h"

namespace {

std::deque<int32_t> queued_answers;
std::deque<bool> queued_alert_answers;
std::string last_text;

constexpr uint16_t kRawV = 0x34, kRawB = 0x35;

std::vector<std::string> Split(const std::string &text, char at)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return parts;
        from = to + 1;
    }
}

int32_t Width(RastPort *rp, const std::string &text) { return TextLength(rp, text.data(), int32_t(text.size())); }

// The answer of button index i of n: 1, 2, ... from the left, 0 for the rightmost.
int32_t Answer(size_t i, size_t n) { return i + 1 == n ? 0 : int32_t(i + 1); }

struct Layout {
    std::vector<std::string> lines, buttons;
    int32_t width = 0, height = 0, lineHeight = 0, buttonWidth = 0, buttonHeight = 0, buttonTop = 0;
};

struct Button {
    int32_t x0, y0, x1, y1;
};

Button ButtonBox(const Layout &l, size_t i)
{
    const size_t n = l.buttons.size();
    // The first at the left edge, the last at the right, the others spread between.
    const int32_t room = l.width - 16 - l.buttonWidth;
    const int32_t x = n == 1 ? (l.width - l.buttonWidth) / 2 : 8 + int32_t(room * int64_t(i) / int64_t(n - 1));
    return {x, l.buttonTop, x + l.buttonWidth - 1, l.buttonTop + l.buttonHeight - 1};
}

void Bevel(RastPort *rp, const Screen *s, const Button &b, bool in)
{
    SetAPen(rp, uint8_t(s->Pens[in ? SHADOWPEN : SHINEPEN]));
    Move(rp, b.x0, b.y1);
    Draw(rp, b.x0, b.y0);
    Draw(rp, b.x1, b.y0);
    SetAPen(rp, uint8_t(s->Pens[in ? SHINEPEN : SHADOWPEN]));
    Move(rp, b.x1, b.y0 + 1);
    Draw(rp, b.x1, b.y1);
    Draw(rp, b.x0 + 1, b.y1);
}

void DrawRequester(Window *w, const Layout &l, int pressed)
{
    const Screen *s = w->WScreen;
    RastPort *rp = w->RPort;
    SetDrMd(rp, JAM1);
    SetFont(rp, s->Font);
    SetAPen(rp, uint8_t(s->Pens[BACKGROUNDPEN]));
    RectFill(rp, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1, w->Height - w->BorderBottom - 1);
    // 1. The body, line by line, in a recessed box.
    const Button box{w->BorderLeft + 4, w->BorderTop + 3, w->Width - w->BorderRight - 5,
                     w->BorderTop + 8 + int32_t(l.lines.size()) * l.lineHeight};
    Bevel(rp, s, box, true);
    SetAPen(rp, uint8_t(s->Pens[TEXTPEN]));
    int32_t y = box.y0 + 3 + s->Font->baseline;
    for (const std::string &line : l.lines) {
        Move(rp, box.x0 + 12, y);
        Text(rp, line.data(), int32_t(line.size()));
        y += l.lineHeight;
    }
    // 2. The buttons.
    for (size_t i = 0; i < l.buttons.size(); i++) {
        const Button b = ButtonBox(l, i);
        const bool in = int(i) == pressed;
        SetAPen(rp, uint8_t(s->Pens[in ? FILLPEN : BACKGROUNDPEN]));
        RectFill(rp, b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1);
        Bevel(rp, s, b, in);
        SetAPen(rp, uint8_t(s->Pens[in ? FILLTEXTPEN : TEXTPEN]));
        Move(rp, (b.x0 + b.x1 + 1 - Width(rp, l.buttons[i])) / 2, b.y0 + 3 + s->Font->baseline);
        Text(rp, l.buttons[i].data(), int32_t(l.buttons[i].size()));
    }
}

int HitButton(const Layout &l, int32_t x, int32_t y)
{
    for (size_t i = 0; i < l.buttons.size(); i++) {
        const Button b = ButtonBox(l, i);
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return int(i);
    }
    return -1;
}

// On the headless host no one answers but the input queued for it: when that is used up
// the requester is declined rather than waited on for ever.
bool Unattended(const Window *w, const char *what)
{
    if (HostEventsWaiting() || InputHeld() || w->UserPort->mp_MsgList.lh_Head) return false;
    std::fprintf(stderr, "%s: no one to answer on the headless host; declined\n", what);
    return true;
}

// Waits on the requester's window until a button is chosen; its index.
size_t WaitForButton(Window *w, const Layout &l)
{
    int pressed = -1;
    for (;;) {
        if (Unattended(w, "EasyRequest")) return l.buttons.size() - 1;
        Wait(1u << w->UserPort->mp_SigBit);
        while (auto *m = reinterpret_cast<IntuiMessage *>(GetMsg(w->UserPort))) {
            const uint32_t cls = m->Class;
            const uint16_t code = m->Code, qualifier = m->Qualifier;
            const int16_t x = m->MouseX, y = m->MouseY;
            ReplyMsg(&m->ExecMessage);
            if (cls == IDCMP_REFRESHWINDOW) {
                BeginRefresh(w);
                DrawRequester(w, l, pressed);
                EndRefresh(w, 1);
            } else if (cls == IDCMP_MOUSEBUTTONS && code == IECODE_LBUTTON) {
                pressed = HitButton(l, x, y);
                DrawRequester(w, l, pressed);
            } else if (cls == IDCMP_MOUSEBUTTONS && code == (IECODE_LBUTTON | IECODE_UP_PREFIX)) {
                const int released = HitButton(l, x, y);
                if (pressed >= 0 && released == pressed) return size_t(pressed);
                pressed = -1;
                DrawRequester(w, l, pressed);
            } else if (cls == IDCMP_RAWKEY && (qualifier & IEQUALIFIER_LCOMMAND) && code == kRawV) {
                return 0;
            } else if (cls == IDCMP_RAWKEY && (qualifier & IEQUALIFIER_LCOMMAND) && code == kRawB) {
                return l.buttons.size() - 1;
            }
        }
    }
}

Screen *ScreenFor(Window *window)
{
    if (window) return window->WScreen;
    return OpenScreens().empty() ? nullptr : OpenScreens().front();
}

// A window of the size centred over the parent (or the screen).
Window *OpenCentred(Screen *s, Window *parent, int32_t width, int32_t height, const char *title, uint32_t flags,
                    uint32_t idcmp)
{
    NewWindow nw{};
    nw.Width = std::min<int32_t>(width, s->Width);
    nw.Height = std::min<int32_t>(height, s->Height);
    const int32_t cx = parent ? parent->LeftEdge + parent->Width / 2 : s->Width / 2;
    const int32_t cy = parent ? parent->TopEdge + parent->Height / 2 : s->Height / 2;
    nw.LeftEdge = std::clamp<int32_t>(cx - nw.Width / 2, 0, s->Width - nw.Width);
    nw.TopEdge = std::clamp<int32_t>(cy - nw.Height / 2, 0, s->Height - nw.Height);
    nw.Flags = flags;
    nw.IDCMPFlags = idcmp;
    nw.Title = title;
    nw.Screen = s;
    return OpenWindow(&nw);
}

}  // namespace

int32_t EasyRequest(Window *window, const EasyStruct *es, ...)
{
    if (!es || !es->es_TextFormat || !es->es_GadgetFormat) return 0;
    // 1. The body from its format, the buttons from theirs.
    va_list args;
    va_start(args, es);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, es->es_TextFormat, args);
    std::string body(size_t(std::max(n, 0)), '\0');
    if (n > 0) std::vsnprintf(body.data(), body.size() + 1, es->es_TextFormat, again);
    va_end(again);
    va_end(args);
    Layout l;
    l.lines = Split(body, '\n');
    l.buttons = Split(es->es_GadgetFormat, '|');
    last_text = body + "\n[" + es->es_GadgetFormat + "]";
    const size_t buttons = l.buttons.size();
    if (!queued_answers.empty()) {
        const int32_t answer = queued_answers.front();
        queued_answers.pop_front();
        return answer >= 0 && answer < int32_t(buttons) ? answer : 0;
    }
    Screen *s = ScreenFor(window);
    if (!s) {
        std::fprintf(stderr, "EasyRequest: no screen to show \"%s\" on\n", CodePageToUtf8(body.c_str()).c_str());
        return 0;
    }
    // 2. Laid out for the screen's font: the widest line or the buttons side by side.
    RastPort rp;
    InitRastPort(&rp);
    SetFont(&rp, s->Font);
    const int32_t fh = s->Font->ySize;
    l.lineHeight = fh + 1;
    for (const std::string &b : l.buttons) l.buttonWidth = std::max(l.buttonWidth, Width(&rp, b) + 16);
    int32_t inner = 0;
    for (const std::string &line : l.lines) inner = std::max(inner, Width(&rp, line) + 32);
    inner = std::max<int32_t>(inner, int32_t(buttons) * (l.buttonWidth + 8) + 8);
    int8_t bl, bt, br, bb;
    WindowBorders(s, WFLG_DRAGBAR | WFLG_DEPTHGADGET, true, &bl, &bt, &br, &bb);
    l.width = inner + bl + br;
    l.buttonHeight = fh + 6;
    l.buttonTop = bt + 14 + int32_t(l.lines.size()) * l.lineHeight;
    l.height = l.buttonTop + l.buttonHeight + 4 + bb;
    const char *title = es->es_Title ? es->es_Title : window && window->Title ? window->Title : "";
    Window *w = OpenCentred(s, window, l.width, l.height, title, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE,
                            IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY | IDCMP_REFRESHWINDOW);
    if (!w) {
        std::fprintf(stderr, "EasyRequest: the requester could not be opened\n");
        return 0;
    }
    // Buttons placed for the window as opened (a screen narrower than the layout cuts it).
    l.width = w->Width - bl - br;
    // 3. Drawn, then waited on; the window the person worked in gets the keyboard back.
    DrawRequester(w, l, -1);
    const size_t chosen = WaitForButton(w, l);
    CloseWindow(w);
    if (window) ActivateWindow(window);
    return Answer(chosen, buttons);
}

void QueueEasyRequestAnswer(int32_t button) { queued_answers.push_back(button); }

std::string LastEasyRequestText() { return last_text; }

bool DisplayAlert(uint32_t code, const uint8_t *lines, int32_t height)
{
    // 1. The lines: x (16 bits), y, the text, and a byte that is not 0 while more follow.
    struct Line {
        int32_t x, y;
        std::string text;
    };
    std::vector<Line> parsed;
    for (const uint8_t *p = lines; p;) {
        Line line{p[0] << 8 | p[1], p[2], reinterpret_cast<const char *>(p + 3)};
        p += 3 + line.text.size() + 1;
        parsed.push_back(line);
        if (!*p) break;
        p++;
    }
    std::string all;
    for (const Line &l : parsed) all += (all.empty() ? "" : " / ") + l.text;
    last_text = all;
    if (!queued_alert_answers.empty()) {
        const bool left = queued_alert_answers.front();
        queued_alert_answers.pop_front();
        return left;
    }
    // 2. No screen to show it on: standard error, and no one to answer.
    Screen *s = OpenScreens().empty() ? nullptr : OpenScreens().front();
    if (!s) {
        for (const Line &l : parsed) std::fprintf(stderr, "%s\n", CodePageToUtf8(l.text.c_str()).c_str());
        return false;
    }
    // 3. A box across the top of the screen, dark with light text and a frame, answered with
    // either mouse button.
    const int32_t width = std::min<int32_t>(640, s->Width);
    Window *w = OpenCentred(s, nullptr, width, height, nullptr, WFLG_BORDERLESS | WFLG_ACTIVATE | WFLG_RMBTRAP,
                            IDCMP_MOUSEBUTTONS);
    if (!w) {
        for (const Line &l : parsed) std::fprintf(stderr, "%s\n", CodePageToUtf8(l.text.c_str()).c_str());
        return false;
    }
    ChangeWindowBox(w, (s->Width - width) / 2, 0, width, w->Height);
    RastPort *rp = w->RPort;
    SetDrMd(rp, JAM1);
    SetFont(rp, s->Font);
    SetAPen(rp, uint8_t(s->Pens[SHADOWPEN]));
    RectFill(rp, 0, 0, w->Width - 1, w->Height - 1);
    SetAPen(rp, uint8_t(s->Pens[(code & DEADEND_ALERT) ? FILLPEN : SHINEPEN]));
    Move(rp, 2, 2);
    Draw(rp, w->Width - 3, 2);
    Draw(rp, w->Width - 3, w->Height - 3);
    Draw(rp, 2, w->Height - 3);
    Draw(rp, 2, 2);
    for (const Line &l : parsed) {
        Move(rp, l.x * w->Width / 640, l.y);
        Text(rp, l.text.data(), int32_t(l.text.size()));
    }
    for (;;) {
        if (Unattended(w, "DisplayAlert")) {
            // Its text still reaches whoever reads the program's output.
            CloseWindow(w);
            for (const Line &l : parsed) std::fprintf(stderr, "%s\n", CodePageToUtf8(l.text.c_str()).c_str());
            return false;
        }
        Wait(1u << w->UserPort->mp_SigBit);
        while (auto *m = reinterpret_cast<IntuiMessage *>(GetMsg(w->UserPort))) {
            const uint16_t c = m->Code;
            ReplyMsg(&m->ExecMessage);
            if (c == IECODE_LBUTTON || c == IECODE_RBUTTON) {
                CloseWindow(w);
                return c == IECODE_LBUTTON;
            }
        }
    }
}

void QueueAlertAnswer(bool left) { queued_alert_answers.push_back(left); }

// ---- Blocking requesters ----
namespace {
struct Posted {
    Window *window;
    uint32_t serial;
    Requester *req;
};
std::vector<Posted> posted;

bool Open(const Window *w, uint32_t serial)
{
    for (Screen *s : OpenScreens())
        for (Window *x = s->FirstWindow; x; x = x->NextWindow)
            if (x == w && x->serial == serial) return true;
    return false;
}
}  // namespace

void InitRequester(Requester *req)
{
    if (req) *req = {};
}

bool Request(Requester *req, Window *window)
{
    if (!req || !window || req->RWindow) return false;
    // A closed window's requesters went with it.
    std::erase_if(posted, [](const Posted &p) { return !Open(p.window, p.serial); });
    req->RWindow = window;
    req->OlderRequest = nullptr;
    for (const Posted &p : posted)
        if (p.window == window) req->OlderRequest = p.req;
    posted.push_back({window, window->serial, req});
    return true;
}

void EndRequest(Requester *req, Window *window)
{
    if (!req || req->RWindow != window) return;
    std::erase_if(posted, [req](const Posted &p) { return p.req == req; });
    req->RWindow = nullptr;
    req->OlderRequest = nullptr;
}

int WindowReqCount(const Window *window)
{
    int n = 0;
    for (const Posted &p : posted) n += p.window == window && Open(p.window, p.serial);
    return n;
}
