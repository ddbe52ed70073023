// The script port on Linux: a listening Unix socket, one connection a script, the commands
// they send queued in arrival order, and the macros the program started with rx.
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/rexx.h"
#include "platform/utility.h"

extern char **environ;

namespace {

struct RexxPeer {
    RexxContext *context;
    int fd;
    int source;
    uint32_t serial;                 // tells a closed peer's answer from a new peer's
    std::string input;               // bytes read, not yet a whole command
};

struct RexxMessage {
    uint32_t peer;                   // serial of the sender
    std::string line;                // as sent, UTF-8
};

}  // namespace

struct RexxContext {
    const ARexxCommand *table;
    std::string path;
    int listenFd = -1;
    int listenSource = 0;
    int8_t signalBit = -1;
    uint32_t nextSerial = 1;
    std::deque<RexxPeer *> peers;
    std::deque<RexxMessage> queue;
    // The message taken and not yet answered.
    bool holding = false;
    uint32_t heldPeer = 0;
    uint32_t heldId = 0;
    std::vector<RexxArg> heldArgs;
    std::vector<pid_t> macros;
};

namespace {

void ClosePeer(RexxContext *c, RexxPeer *peer)
{
    RemWaitSource(peer->source);
    close(peer->fd);
    for (size_t i = 0; i < c->peers.size(); i++)
        if (c->peers[i] == peer) {
            c->peers.erase(c->peers.begin() + long(i));
            break;
        }
    delete peer;
}

RexxPeer *FindPeer(RexxContext *c, uint32_t serial)
{
    for (RexxPeer *p : c->peers)
        if (p->serial == serial) return p;
    return nullptr;
}

// Reads what the peer sent without blocking and queues each whole command; a peer that
// closed, failed or sent an oversized command is dropped.
void DeliverPeer(void *data)
{
    auto *peer = static_cast<RexxPeer *>(data);
    RexxContext *c = peer->context;
    char buffer[4096];
    bool gone = false;
    for (;;) {
        const ssize_t n = read(peer->fd, buffer, sizeof buffer);
        if (n > 0) {
            peer->input.append(buffer, size_t(n));
            continue;
        }
        gone = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        break;
    }
    bool queued = false;
    for (;;) {
        std::string line;
        const int taken = RexxDecodeCommand(peer->input, line);
        if (taken < 0) {
            std::fprintf(stderr, "Script port: a command of more than %u bytes is refused\n", REXX_WIRE_MAX);
            gone = true;
        }
        if (taken <= 0) break;
        c->queue.push_back({peer->serial, std::move(line)});
        queued = true;
    }
    if (gone) ClosePeer(c, peer);
    // A script that ended wakes the loop too, which may free what it locked.
    if (queued || gone) Signal(1u << c->signalBit);
}

// Takes the waiting connections; one of another user is closed before a byte of it is read.
void DeliverListen(void *data)
{
    auto *c = static_cast<RexxContext *>(data);
    for (;;) {
        const int fd = accept4(c->listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (!RexxPeerIsOwner(fd)) {
            std::fprintf(stderr, "Script port: a connection of another user is refused\n");
            close(fd);
            continue;
        }
        auto *peer = new RexxPeer{c, fd, 0, c->nextSerial++, {}};
        peer->source = AddWaitSource(fd, DeliverPeer, peer);
        if (!peer->source) {
            close(fd);
            delete peer;
            continue;
        }
        c->peers.push_back(peer);
    }
}

void Send(RexxContext *c, uint32_t serial, const RexxWireReply &reply)
{
    RexxPeer *peer = FindPeer(c, serial);
    if (!peer) return;
    // The peer waits for its answer; a full socket means a script that stopped reading.
    const std::string bytes = RexxEncodeReply(reply);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(peer->fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            fd_set out;
            FD_ZERO(&out);
            FD_SET(peer->fd, &out);
            timeval limit{1, 0};
            if (select(peer->fd + 1, nullptr, &out, nullptr, &limit) <= 0) break;
        } else {
            break;
        }
    }
    if (done < bytes.size()) ClosePeer(c, peer);
}

const ARexxCommand *FindCommand(const ARexxCommand *table, const std::string &word)
{
    for (const ARexxCommand *row = table; row && row->name; row++)
        if (Stricmp(row->name, word.c_str()) == 0) return row;
    return nullptr;
}

void ReapMacros(RexxContext *c)
{
    for (size_t i = 0; i < c->macros.size();) {
        int status;
        if (waitpid(c->macros[i], &status, WNOHANG) != 0) c->macros.erase(c->macros.begin() + long(i));
        else i++;
    }
}

}  // namespace

RexxContext *ARexxCreateContext(const ARexxCommand *table, const char *portName)
{
    const std::string path = RexxPortPath(portName);
    if (!table || path.empty()) return nullptr;
    // 1. A name a running program holds: this one runs without a port. A socket file left by
    //    a program that ended without removing it answers no connection.
    if (const int fd = RexxConnect(portName); fd >= 0) {
        close(fd);
        return nullptr;
    }
    unlink(path.c_str());
    auto *c = new RexxContext;
    c->table = table;
    c->path = path;
    c->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    c->signalBit = AllocSignal(-1);
    if (c->listenFd < 0 || c->signalBit < 0 || bind(c->listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) ||
        listen(c->listenFd, 16) || !(c->listenSource = AddWaitSource(c->listenFd, DeliverListen, c))) {
        if (c->listenFd >= 0) close(c->listenFd);
        if (c->signalBit >= 0) FreeSignal(c->signalBit);
        delete c;
        return nullptr;
    }
    return c;
}

void ARexxFreeContext(RexxContext *c)
{
    if (!c) return;
    while (!c->peers.empty()) ClosePeer(c, c->peers.front());
    RemWaitSource(c->listenSource);
    close(c->listenFd);
    unlink(c->path.c_str());
    FreeSignal(c->signalBit);
    ReapMacros(c);
    delete c;
}

int ARexxGetMsg(RexxContext *c)
{
    // The commands the sockets' wait sources queued; a wait delivers them.
    if (!c || c->holding) return 0;
    while (!c->queue.empty()) {
        RexxMessage m = std::move(c->queue.front());
        c->queue.pop_front();
        int unmapped = 0;
        const std::string line = Utf8ToCodePage(m.line, &unmapped);
        size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string::npos) pos = line.size();
        size_t end = line.find_first_of(" \t\n", pos);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(pos, end - pos);
        const ARexxCommand *row = FindCommand(c->table, word);
        std::string why;
        if (!row) why = "unknown command \"" + word + "\"";
        else if (unmapped) why = word + ": the text holds characters the editor cannot hold";
        else if (ParseRexxArgs(row->argTemplate, line.c_str() + end, c->heldArgs, why)) {
            c->holding = true;
            c->heldPeer = m.peer;
            c->heldId = row->id;
            return 1;
        } else {
            why = word + ": " + why;
        }
        Send(c, m.peer, {20, 0, false, CodePageToUtf8(why.c_str())});
    }
    return 0;
}

uint32_t ARexxMsgId(const RexxContext *c) { return c && c->holding ? c->heldId : 0; }

const std::vector<RexxArg> &ARexxMsgArgs(const RexxContext *c)
{
    static const std::vector<RexxArg> none;
    return c && c->holding ? c->heldArgs : none;
}

void ARexxReply(RexxContext *c, int32_t rc, const char *result, int32_t number)
{
    if (!c || !c->holding) return;
    c->holding = false;
    Send(c, c->heldPeer, {rc, number == -1 ? 0 : number, number != -1, CodePageToUtf8(result ? result : "")});
    // Commands still queued wake the next wait at once.
    if (!c->queue.empty()) Signal(ARexxSignalMask(c));
}

uint32_t ARexxSignalMask(const RexxContext *c) { return c ? 1u << c->signalBit : 0; }

void ARexxHandleSignals(RexxContext *c, uint32_t received)
{
    if (!c) return;
    ReapMacros(c);
    if ((received & ARexxSignalMask(c)) && !c->queue.empty() && !c->holding) Signal(ARexxSignalMask(c));
}

int ARexxRunMacro(RexxContext *c, const char *scriptPath)
{
    if (!c || !scriptPath) return 0;
    // An argument vector and no shell: the path stays one argument, whatever it holds.
    const std::string rx = ProgramDrawer() + "/rx", script = HostPath(scriptPath);
    if (script.empty()) return 0;
    std::vector<char *> argv = {const_cast<char *>(rx.c_str()), const_cast<char *>(script.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, rx.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    c->macros.push_back(pid);
    return 1;
}

int ARexxMacrosRunning(const RexxContext *c)
{
    if (!c) return 0;
    ReapMacros(const_cast<RexxContext *>(c));
    return int(c->macros.size());
}

int ARexxPeersConnected(const RexxContext *c) { return c ? int(c->peers.size()) : 0; }
