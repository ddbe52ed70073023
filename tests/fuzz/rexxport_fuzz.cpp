// Fuzz target: the bytes as a script sends them down the port's socket, read against the
// program's command table. Whatever comes, every whole command gets one answer, a command
// taken holds one value a template item, the port drops a sender of an oversized command,
// and a sender that hangs up leaves no peer behind.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/exec.h"
#include "platform/rexx.h"
#include "shell/arexx.h"
#include "tests/fuzz/fuzz.h"

namespace {

const char kPort[] = "QVE_FUZZ";
RexxContext *port;

void Fail(const char *why)
{
    std::fprintf(stderr, "script port: %s\n", why);
    std::abort();
}

void Start()
{
    char name[] = "/tmp/qve-rexx-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    static std::string folder = name;
    setenv("XDG_RUNTIME_DIR", name, 1);
    std::atexit([] {
        ARexxFreeContext(port);
        std::filesystem::remove_all(folder);
    });
    port = ARexxCreateContext(ARexxCommands, kPort);
    if (!port) Fail("no port");
}

size_t TemplateItems(const char *argTemplate)
{
    if (!*argTemplate) return 0;
    size_t n = 1;
    for (const char *p = argTemplate; *p; p++) n += *p == ',';
    return n;
}

// The answers waiting on the script's side, read without blocking; false once the port hung up.
bool ReadAnswers(int script, std::string &pending, size_t &answers)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(script, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            pending.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) return false;
        break;
    }
    while (pending.size() >= 13) {
        const auto *p = reinterpret_cast<const unsigned char *>(pending.data()) + 9;
        const uint32_t length = uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (length > REXX_WIRE_MAX) Fail("an answer longer than the wire holds");
        if (pending.size() < 13 + length) break;
        pending.erase(0, 13 + length);
        answers++;
    }
    return true;
}

// Takes and answers the port's commands until the script holds the answers it waits for.
void Pump(int script, std::string &pending, size_t &answers, size_t wanted)
{
    const uint32_t mask = ARexxSignalMask(port);
    while (answers < wanted) {
        if (ARexxGetMsg(port)) {
            const ARexxCommand *row = ARexxCommands;
            while (row->name && row->id != ARexxMsgId(port)) row++;
            if (!row->name) Fail("a command taken that the table does not hold");
            const std::vector<RexxArg> &args = ARexxMsgArgs(port);
            if (args.size() != TemplateItems(row->argTemplate)) Fail("not one value a template item");
            std::string values;
            for (const RexxArg &a : args) values += a.text;
            ARexxReply(port, 0, values.c_str(), int32_t(args.size()));
            continue;
        }
        if (!ReadAnswers(script, pending, answers)) Fail("the port hung up before answering every command");
        if (answers >= wanted) break;
        SetSignal(0, mask);
        Wait(mask);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Start(), true);
    (void)started;
    // Where each whole command ends, up to one too long for the wire.
    std::string rest(reinterpret_cast<const char *>(data), size), line;
    std::vector<size_t> ends;
    int taken;
    while ((taken = RexxDecodeCommand(rest, line)) > 0) ends.push_back(size - rest.size());
    const bool oversized = taken < 0;

    const int script = RexxConnect(kPort);
    if (script < 0) Fail("the port does not answer");
    // A few commands at a time before reading their answers: the port drops a script that
    // leaves its answers unread until the socket is full.
    constexpr size_t kInFlight = 16;
    std::string pending;
    size_t answers = 0, sent = 0;
    auto sendUpTo = [&](size_t upTo) {
        if (send(script, data + sent, upTo - sent, MSG_NOSIGNAL) != ssize_t(upTo - sent))
            Fail("the port took less than was sent");
        sent = upTo;
    };
    for (size_t i = 0; i < ends.size(); i += kInFlight) {
        const size_t batch = std::min(i + kInFlight, ends.size());
        sendUpTo(ends[batch - 1]);
        Pump(script, pending, answers, batch);
    }
    sendUpTo(size);   // what is left: part of a command, or one too long
    const uint32_t mask = ARexxSignalMask(port);
    if (ARexxGetMsg(port)) Fail("a command taken that was never sent whole");
    // The port hangs up on a sender of more than the wire holds.
    while (oversized && ReadAnswers(script, pending, answers)) Wait(mask);
    close(script);
    // A sender the port has not taken yet is taken, read to its end and dropped in one wait;
    // left untaken, senders would fill the port's queue of connections.
    if (ends.empty() && !oversized) {
        SetSignal(0, mask);
        Wait(mask);
    }
    while (ARexxPeersConnected(port) > 0) {
        SetSignal(0, mask);
        Wait(mask);
    }
    if (ARexxGetMsg(port)) Fail("a command taken after its sender hung up");
    if (answers != ends.size() || !pending.empty()) Fail("not one answer a command");
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    std::string several;
    for (const char *line : {"FONT NAME \"Times *\"x*\"\" SIZE=12 BOLD", "INSERT TEXT=\"a*Nb\"", "GOTO PAGE 3",
                             "OPEN ASK NAME /tmp/a", "nosuchcommand 1 2", "INSERT \xc5\x99\xc3\xad\xe2\x82\xac"})
        several += RexxEncodeCommand(line);
    return {
        several,
        RexxEncodeCommand("CURSOR DOWN EOF") + RexxEncodeCommand("FINDREPLACE FIND=a REPLACE \"b c\"") + "\0\0",
        RexxEncodeCommand("GOTO PAGE 99999999999") + std::string("\0\1\0\1", 4),
    };
}
