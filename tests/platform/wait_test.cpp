#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/exec.h"
#include "platform/host/host.h"
#include "platform/keymap.h"
#include "platform/timer.h"

namespace {

struct TickMessage {
    Message msg;
    uint32_t ticks;
};

// What the window system will do with ticks: one message a delivery, on a port.
struct TickSource {
    MsgPort *port;
    TickMessage messages[8];
    int sent = 0;
    int deliveries = 0;
};

void DeliverTicks(void *data)
{
    auto *t = static_cast<TickSource *>(data);
    t->deliveries++;
    if (const uint32_t n = TakeTicks(); n && t->sent < 8) {
        t->messages[t->sent].ticks = n;
        PutMsg(t->port, &t->messages[t->sent++].msg);
    }
}

// What another thread (the ARexx port's, later) does: raise a signal of the task after a while.
void SignalLater(uint32_t signals, int millis)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
    Signal(signals);
}

}  // namespace

TEST(MessagePort, MessagesQueueInOrderAndRepliesReachTheReplyPort) {
    MsgPort *port = CreateMsgPort(), *reply = CreateMsgPort();
    ASSERT_TRUE(port && reply);
    EXPECT_NE(port->mp_SigBit, reply->mp_SigBit);
    Message a{}, b{}, c{};
    a.mn_ReplyPort = reply;
    PutMsg(port, &a);
    PutMsg(port, &b);
    PutMsg(port, &c);
    EXPECT_EQ(Wait(1u << port->mp_SigBit), 1u << port->mp_SigBit);
    EXPECT_EQ(WaitPort(port), &a);   // a message waits: no sleep
    EXPECT_EQ(GetMsg(port), &a);
    EXPECT_EQ(GetMsg(port), &b);
    PutMsg(port, &b);                // behind c now
    EXPECT_EQ(GetMsg(port), &c);
    EXPECT_EQ(GetMsg(port), &b);
    EXPECT_EQ(GetMsg(port), nullptr);
    EXPECT_TRUE(IsMsgPortEmpty(port));

    ReplyMsg(&a);
    EXPECT_EQ(a.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(SetSignal(0, 0) & (1u << reply->mp_SigBit), 1u << reply->mp_SigBit);
    EXPECT_EQ(GetMsg(reply), &a);
    ReplyMsg(&b);                    // no reply port: only marked
    EXPECT_EQ(b.mn_Node.ln_Type, NT_REPLYMSG);
    SetSignal(0, 1u << reply->mp_SigBit);
    DeleteMsgPort(port);
    DeleteMsgPort(reply);
}

TEST(Signals, SixteenAreFreeAndTheSystemBitsAreNever) {
    std::vector<int8_t> bits;
    for (int8_t b; (b = AllocSignal(-1)) >= 0;) bits.push_back(b);
    EXPECT_EQ(bits.size(), 16u);
    EXPECT_EQ(bits.front(), 31);
    EXPECT_EQ(bits.back(), 16);
    EXPECT_EQ(CreateMsgPort(), nullptr);     // no signal left for a port
    EXPECT_EQ(AllocSignal(12), -1);          // Ctrl-C is the system's
    FreeSignal(20);
    EXPECT_EQ(AllocSignal(20), 20);
    for (int8_t b : bits) FreeSignal(b);
    SetAllocFailure(1);
    EXPECT_EQ(CreateMsgPort(), nullptr);     // no memory: the signal is given back
    SetAllocFailure(0);
    EXPECT_EQ(AllocSignal(-1), 31);
    FreeSignal(31);
    EXPECT_EQ(Wait(0), 0u);
}

TEST(Wait, SleepsUntilTheTickSourceDelivers) {
    TickSource t{CreateMsgPort(), {}};
    ASSERT_NE(t.port, nullptr);
    SetTestTicks(true);
    const int source = AddWaitSource(TickFd(), DeliverTicks, &t);
    ASSERT_GT(source, 0);
    TestTicks(3);
    EXPECT_EQ(Wait(1u << t.port->mp_SigBit), 1u << t.port->mp_SigBit);
    ASSERT_EQ(t.sent, 1);
    EXPECT_EQ(t.messages[0].ticks, 3u);     // ticks that piled up come as one count
    GetMsg(t.port);

    // The real clock: the first tick comes a tenth of a second on (allowing for a busy machine).
    SetTestTicks(false);
    const auto start = std::chrono::steady_clock::now();
    Wait(1u << t.port->mp_SigBit);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(t.sent, 2);
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_GT(waited, std::chrono::milliseconds(50));
    GetMsg(t.port);
    RemWaitSource(source);
    SetTestTicks(true);
    DeleteMsgPort(t.port);
}

TEST(Wait, WakesForHostEventsAndForSignalsFromAnotherThread) {
    ASSERT_TRUE(HostSelect(HOST_HEADLESS));
    HostScreen *screen = HostOpenScreen(16, 16, "t");
    ASSERT_NE(screen, nullptr);
    struct Seen { MsgPort *port; Message msg; int keys; } seen{CreateMsgPort(), {}, 0};
    const int source = AddWaitSource(HostEventFd(), [](void *data) {
        auto *s = static_cast<Seen *>(data);
        HostEvent e;
        while (HostTakeEvent(&e))
            if (e.kind == HOST_RAWKEY && ++s->keys == 1) PutMsg(s->port, &s->msg);
    }, &seen);
    ASSERT_TRUE(HostQueueKey(screen, 41, true));
    EXPECT_EQ(Wait(1u << seen.port->mp_SigBit), 1u << seen.port->mp_SigBit);
    EXPECT_EQ(seen.keys, 1);
    HostQueueKey(screen, 41, false);

    const int8_t bit = AllocSignal(-1);
    std::thread other([bit] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Signal(1u << bit);
    });
    EXPECT_EQ(Wait((1u << bit) | (1u << seen.port->mp_SigBit)), 1u << bit);
    other.join();
    EXPECT_EQ(seen.keys, 2);                 // the release was delivered on the way
    FreeSignal(bit);
    RemWaitSource(source);
    DeleteMsgPort(seen.port);
    HostCloseScreen(screen);
}

// Waiting for the ARexx port's signal with a timeout, as the program does while quitting
// with macros still running: whichever comes first ends the wait.
TEST(TimeRequest, ADelayComesBackToItsPortUnlessAbortedFirst) {
    MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    const uint32_t timerSig = 1u << port->mp_SigBit;
    const int8_t rexxBit = AllocSignal(-1);
    ASSERT_GE(rexxBit, 0);
    const uint32_t rexxSig = 1u << rexxBit;
    TimeRequest request;
    ASSERT_TRUE(OpenTimeRequest(&request, port));

    // 1. Nothing else comes: the delay wakes the wait, and the request is on its port.
    SendTimeRequest(&request, 0, 20000);
    EXPECT_EQ(Wait(timerSig | rexxSig), timerSig);
    EXPECT_EQ(GetMsg(port), &request.tr_node);
    EXPECT_EQ(GetMsg(port), nullptr);
    EXPECT_FALSE(AbortTimeRequest(&request));      // it came back: nothing pending

    // 2. The signal comes first: the delay is aborted and never comes back.
    SendTimeRequest(&request, 30, 0);
    std::thread host(SignalLater, rexxSig, 10);
    EXPECT_EQ(Wait(timerSig | rexxSig), rexxSig);
    host.join();
    EXPECT_TRUE(AbortTimeRequest(&request));
    SendTimeRequest(&request, 0, 10000);
    EXPECT_TRUE(AbortTimeRequest(&request));
    std::thread later(SignalLater, rexxSig, 40);   // well after the aborted delay was due
    EXPECT_EQ(Wait(timerSig | rexxSig), rexxSig);
    later.join();
    EXPECT_TRUE(IsMsgPortEmpty(port));
    SendTimeRequest(&request, 0, 0);                // a zero delay: at the next Wait
    EXPECT_EQ(Wait(timerSig), timerSig);
    EXPECT_EQ(GetMsg(port), &request.tr_node);
    EXPECT_EQ(GetMsg(port), nullptr);

    // 3. Sending again restarts the delay: the first, short one does not come.
    SendTimeRequest(&request, 0, 1000);
    SendTimeRequest(&request, 30, 0);
    std::thread late(SignalLater, rexxSig, 30);
    EXPECT_EQ(Wait(timerSig | rexxSig), rexxSig);
    late.join();
    EXPECT_TRUE(IsMsgPortEmpty(port));
    // Closing a pending one stops it.
    CloseTimeRequest(&request);
    CloseTimeRequest(&request);                     // twice is harmless
    SetSignal(0, timerSig);
    FreeSignal(rexxBit);
    DeleteMsgPort(port);
}
