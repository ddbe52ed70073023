// IDCMP: messages to the windows' ports and their return, the message classes asked for,
// refreshing, and the double-click test. Ticks and pointer moves wait for answers, so that a
// busy program does not find its port flooded; verifications hold the person's input.
#include "platform/intuition_internal.h"
#include "platform/intuition_menus.h"

#include <cstdio>
#include <deque>
#include <new>

namespace {

// Where ReplyMsg gives the messages back. It raises the system's own intuition signal,
// so that it takes none of the program's signals.
constexpr uint8_t SIGB_INTUITION = 5;
MsgPort reply{{nullptr, nullptr, NT_MSGPORT, 0, "intuition replies"}, 0, SIGB_INTUITION, {nullptr, nullptr}};
MsgPort *const reply_port = &reply;
uint32_t double_click_micros = 500000;
std::deque<HostEvent> held;         // input waiting for a verification's answer
int held_ticks = 0;                 // tick deliveries since the wait began

bool IsVerify(uint32_t cls) { return cls == IDCMP_SIZEVERIFY || cls == IDCMP_MENUVERIFY; }

// The open window the message was sent to; null when it has closed since.
Window *LiveWindow(const IntuiMessage *m)
{
    for (Screen *s : OpenScreens())
        for (Window *w = s->FirstWindow; w; w = w->NextWindow)
            if (w == m->IDCMPWindow && w->serial == m->windowSerial) return w;
    return nullptr;
}

}  // namespace

bool SendIntuiMessage(Window *window, uint32_t cls, uint16_t code, uint16_t qualifier, void *iAddress)
{
    // 1. Only classes the window asked for, and one tick at a time.
    if (!window || !window->UserPort || !(window->IDCMPFlags & cls)) return false;
    if (cls == IDCMP_INTUITICKS && window->tickPending) return false;
    if (cls == IDCMP_MOUSEMOVE && window->movesPending >= kMouseQueue) return false;
    auto *m = new (std::nothrow) IntuiMessage{};
    if (!m) return false;
    // 2. The event with the pointer relative to the window and the time it was sent.
    m->ExecMessage.mn_ReplyPort = reply_port;
    m->ExecMessage.mn_Length = uint16_t(sizeof(IntuiMessage));
    m->Class = cls;
    m->Code = code;
    m->Qualifier = qualifier;
    m->IAddress = iAddress;
    m->MouseX = window->MouseX;
    m->MouseY = window->MouseY;
    CurrentTime(&m->Seconds, &m->Micros);
    m->IDCMPWindow = window;
    m->windowSerial = window->serial;
    if (cls == IDCMP_INTUITICKS) window->tickPending = true;
    if (cls == IDCMP_MOUSEMOVE) window->movesPending++;
    if (IsVerify(cls)) {
        window->verifyPending = true;
        held_ticks = 0;
    }
    PutMsg(window->UserPort, &m->ExecMessage);
    return true;
}

void FreeRepliedMessages()
{
    SetSignal(0, 1u << SIGB_INTUITION);
    while (Message *msg = GetMsg(reply_port)) {
        auto *m = reinterpret_cast<IntuiMessage *>(msg);
        if (Window *w = LiveWindow(m)) {
            if (m->Class == IDCMP_INTUITICKS) w->tickPending = false;
            if (m->Class == IDCMP_REFRESHWINDOW) w->refreshPending = false;
            if (m->Class == IDCMP_MOUSEMOVE && w->movesPending) w->movesPending--;
            if (IsVerify(m->Class)) w->verifyPending = false;
            if (m->Class == IDCMP_MENUVERIFY) MenuVerifyAnswered(w, m->Code);
        }
        delete m;
    }
}

void CloseUserPort(Window *window)
{
    if (!window->UserPort) return;
    while (Message *msg = GetMsg(window->UserPort)) delete reinterpret_cast<IntuiMessage *>(msg);
    DeleteMsgPort(window->UserPort);
    window->UserPort = nullptr;
    window->tickPending = window->refreshPending = false;
    window->movesPending = 0;
    window->verifyPending = false;
}

bool InputHeld()
{
    for (Screen *s : OpenScreens())
        for (Window *w = s->FirstWindow; w; w = w->NextWindow)
            if (w->verifyPending) return true;
    return false;
}

void HoldInput(const HostEvent &event) { held.push_back(event); }

bool TakeHeldInput(HostEvent *event)
{
    if (held.empty() || InputHeld()) return false;
    *event = held.front();
    held.pop_front();
    return true;
}

void CountHeldTick()
{
    if (!InputHeld()) {
        held_ticks = 0;
        return;
    }
    if (++held_ticks < kVerifyTicks) return;
    held_ticks = 0;
    std::fprintf(stderr, "intuition: a window did not answer its verification; going on without it\n");
    for (Screen *s : OpenScreens())
        for (Window *w = s->FirstWindow; w; w = w->NextWindow) w->verifyPending = false;
}

void DropHeldInput(const HostScreen *host)
{
    std::erase_if(held, [host](const HostEvent &e) { return e.screen == host; });
}

bool ModifyIDCMP(Window *window, uint32_t flags)
{
    if (!window) return false;
    if (flags && !window->UserPort) {
        window->UserPort = CreateMsgPort();
        if (!window->UserPort) return false;
    }
    if (!flags) CloseUserPort(window);
    window->IDCMPFlags = flags;
    return true;
}

void BeginRefresh(Window *window)
{
    if (!window) return;
    window->refreshPending = false;
    BeginUpdate(window->WLayer);
}

void EndRefresh(Window *window, int32_t complete)
{
    if (window) EndUpdate(window->WLayer, complete);
}

bool DoubleClick(uint32_t sSeconds, uint32_t sMicros, uint32_t cSeconds, uint32_t cMicros)
{
    const int64_t apart = (int64_t(cSeconds) - int64_t(sSeconds)) * 1000000 + int64_t(cMicros) - int64_t(sMicros);
    return apart >= 0 && apart <= int64_t(double_click_micros);
}

void SetDoubleClickTime(uint32_t micros) { double_click_micros = micros; }
