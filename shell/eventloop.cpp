// eventloop.cpp: the passes of the event loop.
#include <algorithm>
#include <cstring>

#include "shell/eventloop.h"

#include "engine/commands.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/rexx.h"
#include "shell/arexx.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/keyboard.h"
#include "shell/menus.h"
#include "shell/screen.h"

int16_t FirstPass = 1;
int16_t FromWB;
char QVTFileName[PROGRAM_PATH_BYTES];

namespace {

constexpr uint32_t NO_CODE = 12003;
// A multiple menu pick may fill the queue up to its end record.
constexpr int QUEUE_LAST = COMMAND_QUEUE - 1;
// How often a quit waiting for macros looks again without a message from them.
constexpr uint32_t MACRO_WAIT_MICROS = 100000;

uint16_t ItemNumber(uint16_t menuNumber) { return uint16_t(menuNumber >> 5 & 63); }

// A record of a window message: the message's fields and the pointer as it gives them.
void FillRecord(CommandRecord &rec, const IntuiMessage *msg, uint32_t command, uint8_t target, Document *doc)
{
    rec = {};
    rec.Command = command;
    rec.Origin = ORIGIN_UI;
    rec.Target = target;
    rec.Doc = doc;
    rec.Class = msg->Class;
    rec.Code = msg->Code;
    rec.Qualifier = msg->Qualifier;
    rec.IAddress = msg->IAddress;
    rec.MouseX = msg->MouseX;
    rec.MouseY = msg->MouseY;
    rec.Seconds = msg->Seconds;
    rec.Micros = msg->Micros;
}

bool InsideBox(const int16_t box[4], int32_t x, int32_t y)
{
    return x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3];
}

// The code of a document-window message of one class; the menu classes are handled apart.
uint32_t DocumentCommand(Document *doc, IntuiMessage *msg, CommandRecord &rec)
{
    switch (msg->Class) {
    case IDCMP_CHANGEWINDOW: return 12030;
    case IDCMP_REFRESHWINDOW: return 12031;
    case IDCMP_MOUSEBUTTONS: return msg->Code == IECODE_LBUTTON ? 12020 : 12021;
    case IDCMP_GADGETDOWN:
    case IDCMP_GADGETUP: return GadgetMessageCommand(msg->IAddress, msg->Class);
    case IDCMP_CLOSEWINDOW: return CMD_CLOSE;
    case IDCMP_RAWKEY:
    case IDCMP_VANILLAKEY:
        rec.Command = 12200;
        KeeCommand(&rec);
        return rec.Command;
    case IDCMP_ACTIVEWINDOW: return 12040;
    case IDCMP_INACTIVEWINDOW: return 12041;
    case IDCMP_INTUITICKS: return 12001;
    case IDCMP_MENUVERIFY:
        // The right button over the text opens the context menu instead of the menu bar.
        if (Prefs.general.ContextMenuStyle && InsideBox(doc->view.view, msg->MouseX, msg->MouseY) &&
            (msg->Qualifier & IEQUALIFIER_RBUTTON)) {
            msg->Code = MENUCANCEL;
            return 4704;
        }
        return NO_CODE;
    default: return 0;
    }
}

bool IsIdleRelease(const IntuiMessage *msg, uint32_t command)
{
    return msg->Class == IDCMP_RAWKEY && (msg->Code & IECODE_UP_PREFIX) && command == CMD_IGNORE;
}

// The records of one pick in a document window, one for each item picked at once.
int TakeDocumentPick(int slot, IntuiMessage *msg, Document *doc)
{
    uint16_t number = msg->Code;
    do {
        uint16_t next = MENUNULL;
        uint32_t command = number == MENUNULL ? 0 : MenuPickCommand(doc->win.menuStrip, number, &next);
        FillRecord(commands[slot++], msg, command ? command : NO_CODE, TARGET_DOC, doc);
        number = next;
    } while (number != MENUNULL && slot < QUEUE_LAST);
    return slot;
}

// The main window's messages: menu picks and help, and the desktop window closed.
int TakeMainMessages(LoopState &st, int slot)
{
    if (!MainWindow || !MainWindow->UserPort) return slot;
    while (!st.quit && slot < PASS_COMMANDS) {
        auto *msg = reinterpret_cast<IntuiMessage *>(GetMsg(MainWindow->UserPort));
        if (!msg) break;
        if (msg->Class == IDCMP_CLOSEWINDOW) {
            st.quit = 1;
        } else if (msg->Code != MENUNULL && ItemNumber(msg->Code) != NOITEM) {
            // Only the first item of a multiple pick counts here.
            uint16_t next;
            uint32_t command = MenuPickCommand(Menus, msg->Code, &next);
            FillRecord(commands[slot++], msg, command ? command : NO_CODE, TARGET_MAIN, nullptr);
        }
        ReplyMsg(&msg->ExecMessage);
    }
    return slot;
}

// Runs the records gathered before a size-verify message, so that no window is sized under a
// command still waiting; the list ends at the size-verify slot.
void FlushBeforeSizing(LoopState &st, int slot)
{
    commands[slot].Command = 0;
    num_commands = int16_t(slot);
    if (slot == 0) return;
    int32_t rc = 0;
    if (DispatchMessages(&rc, nullptr)) st.quit = 1;
}

}  // namespace

int GatherWindowMessages(LoopState &st, int slot)
{
    // a. The main window.
    slot = TakeMainMessages(st, slot);
    // b. The document windows in table order. After a size-verify flush the table is looked
    // up again from its start, since the commands run may have closed windows.
    for (int i = 0; i < NumDocs && !st.quit && slot < PASS_COMMANDS; i++) {
        Document *doc = Docs[i];
        Window *window = doc ? doc->win.window : nullptr;
        if (!window || !window->UserPort) continue;
        bool lookAgain = false;
        while (!st.quit && slot < PASS_COMMANDS && !lookAgain) {
            auto *msg = reinterpret_cast<IntuiMessage *>(GetMsg(window->UserPort));
            if (!msg) break;
            if (msg->Class == IDCMP_SIZEVERIFY) {
                CommandRecord held;
                FillRecord(held, msg, NO_CODE, TARGET_DOC, doc);
                FlushBeforeSizing(st, slot);
                ReplyMsg(&msg->ExecMessage);
                // A document the flush closed has nothing left to size.
                slot = 0;
                if (std::find(Docs, Docs + NumDocs, doc) != Docs + NumDocs) commands[slot++] = held;
                lookAgain = true;
                continue;
            }
            if (msg->Class == IDCMP_MENUPICK) {
                slot = TakeDocumentPick(slot, msg, doc);
            } else {
                CommandRecord &rec = commands[slot];
                FillRecord(rec, msg, 0, TARGET_DOC, doc);
                uint32_t command = DocumentCommand(doc, msg, rec);
                if (msg->Class == IDCMP_MENUHELP && msg->Code != MENUNULL)
                    command = MenuPickCommand(doc->win.menuStrip, msg->Code, nullptr);
                rec.Command = command ? command : NO_CODE;
                // A released key that means nothing would only split the typing around it
                // and take a slot of the pass: it leaves no record.
                if (!IsIdleRelease(msg, rec.Command)) slot++;
            }
            ReplyMsg(&msg->ExecMessage);
        }
        if (lookAgain) i = -1;
    }
    // c. The tool windows (special characters, find, replace, speller) join here through
    // GetSpecialWindowMessages as they are built.
    return slot;
}

int GetSpecialWindowMessages(int slot, Window *window, uint32_t code, uint8_t target, Document *record)
{
    if (!window || !window->UserPort) return slot;
    while (slot < PASS_COMMANDS) {
        auto *msg = reinterpret_cast<IntuiMessage *>(GetMsg(window->UserPort));
        if (!msg) break;
        FillRecord(commands[slot++], msg, code, target, record);
        ReplyMsg(&msg->ExecMessage);
    }
    return slot;
}

int EventPass(LoopState &st, bool wait)
{
    // 1. No answer yet.
    ARexxAnswer &answer = st.answer;
    answer = {};
    answer.number = -1;
    int slot = 0;
    // 2. The first pass opens a new document.
    if (FirstPass) {
        CommandRecord &rec = commands[slot++];
        rec = {};
        rec.Command = CMD_NEW;
        rec.Origin = ORIGIN_UI;
        rec.Target = TARGET_MAIN;
        if (MainWindow) {
            rec.MouseX = MainWindow->MouseX;
            rec.MouseY = MainWindow->MouseY;
        }
        CurrentTime(&rec.Seconds, &rec.Micros);
        FirstPass = 0;
    }
    // 3. A script message alone, or 4. the windows' messages.
    bool scriptTaken = false;
    if (ARexxContext && ARexxGetMsg(ARexxContext)) {
        scriptTaken = true;
        // A script may read or edit any document, and some questions are answered here: no page waits.
        for (int i = 0; i < NumDocs; i++)
            if (Docs[i]) PlaceWaitingPagesOf(Docs[i], 0);
        st.quit = HandleARexxMessage(ARexxContext, &commands[slot], &answer.rc, &answer.number, answer.result,
                                     &answer.noDispatch);
        // A message the port answered itself leaves no record; the rest of the list still runs.
        if (!answer.noDispatch) slot++;
    } else {
        slot = GatherWindowMessages(st, slot);
    }
    // 5. The end record.
    commands[slot].Command = 0;
    num_commands = int16_t(slot);
    st.records = slot;
    // 6. The dispatcher runs the list.
    if (!st.quit && slot > 0 && DispatchMessages(&answer.rc, nullptr)) st.quit = 1;
    // 7. The script message is answered after its command ran.
    if (scriptTaken) ARexxReply(ARexxContext, answer.rc, answer.result, answer.number);
    // 9. A quit ends the loop once the program's macros have returned; until then the passes
    // go on, waking for the port or after a short while, never spinning.
    if (st.quit) {
        if (!ARexxContext || ARexxMacrosRunning(ARexxContext) == 0) return 1;
        if (!wait) return 0;
        uint32_t mask = ARexxSignalMask(ARexxContext);
        if (st.timerOpen) {
            SendTimeRequest(&st.timer, 0, MACRO_WAIT_MICROS);
            mask |= 1u << st.timerPort->mp_SigBit;
        }
        uint32_t got = Wait(mask);
        if (st.timerOpen) {
            AbortTimeRequest(&st.timer);
            while (GetMsg(st.timerPort)) {}
        }
        ARexxHandleSignals(ARexxContext, got);
        ARexxAfterWait(ARexxContext);
        return 0;
    }
    // 8. Sleep until a window or the port has something. A screen whose windows are all
    // inactive would lose the desktop window's close: the main window takes the keyboard.
    if (!wait) return 0;
    if (MainWindow && !ActiveWindow()) ActivateWindow(MainWindow);
    uint32_t mask = 0;
    if (MainWindow && MainWindow->UserPort) mask |= 1u << MainWindow->UserPort->mp_SigBit;
    for (int i = 0; i < NumDocs; i++)
        if (Docs[i] && Docs[i]->win.window && Docs[i]->win.window->UserPort)
            mask |= 1u << Docs[i]->win.window->UserPort->mp_SigBit;
    if (ARexxContext) mask |= ARexxSignalMask(ARexxContext);
    // The break signal: the program was asked to end from outside (its terminal, the session).
    uint32_t got = Wait(mask | SIGBREAKF_CTRL_C);
    if (ARexxContext) {
        ARexxHandleSignals(ARexxContext, got);
        ARexxAfterWait(ARexxContext);
    }
    if (got & SIGBREAKF_CTRL_C) st.quit = 1;
    return 0;
}

void EventLoop()
{
    LoopState st;
    st.timerPort = CreateMsgPort();
    st.timerOpen = st.timerPort && OpenTimeRequest(&st.timer, st.timerPort);
    while (!EventPass(st, true)) {}
    if (st.timerOpen) CloseTimeRequest(&st.timer);
    DeleteMsgPort(st.timerPort);
}
