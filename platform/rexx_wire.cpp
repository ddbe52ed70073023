// The script port's wire: where the socket lies, who may use it, and how a command and its
// answer travel. rx is built from this file too, and of the rest of the layer takes only the
// runtime folder.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos.h"
#include "platform/rexx.h"

namespace {

// Highest byte first, whatever the machine's own order: 258 goes out as 0, 0, 1, 2.
void PutU32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift & 0xFF);
}

// The first byte is widened before the shift, since 128 or more shifted by 24 would not fit an
// int.
uint32_t GetU32(const unsigned char *p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

bool WriteAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part, so the loop goes on from done. MSG_NOSIGNAL makes a closed peer
        // an error return instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void *to, size_t count)
{
    auto *p = static_cast<char *>(to);
    while (count) {
        const ssize_t n = read(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= size_t(n);
    }
    return true;
}

}  // namespace

std::string RexxPortPath(const char *portName)
{
    if (!portName || !*portName || std::strchr(portName, '/')) return "";
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return "";
    std::string path = folder + "/" + portName;
    // Equal length is refused too, because the strcpy into sun_path also needs room for the
    // closing zero byte.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return "";
    return path;
}

int RexxConnect(const char *portName)
{
    const std::string path = RexxPortPath(portName);
    if (path.empty()) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string RexxEncodeCommand(const std::string &line)
{
    std::string out;
    PutU32(out, uint32_t(line.size()));
    return out + line;
}

// A head of 13 bytes, with rc at 0, number at 4, the flag at 8 and the length at 9, then the text.
// RexxReadReply uses the same offsets, so both must change together.
std::string RexxEncodeReply(const RexxWireReply &reply)
{
    std::string out;
    PutU32(out, uint32_t(reply.rc));
    PutU32(out, uint32_t(reply.number));
    out += char(reply.hasNumber ? 1 : 0);
    PutU32(out, uint32_t(reply.result.size()));
    return out + reply.result;
}

// Returns 1 and removes the command from input, 0 while bytes are still to come, or -1 when it is
// over the limit. Input changes only on 1, so a caller can loop over several commands from one
// read.
int RexxDecodeCommand(std::string &input, std::string &line)
{
    if (input.size() < 4) return 0;
    const uint32_t length = GetU32(reinterpret_cast<const unsigned char *>(input.data()));
    if (length > REXX_WIRE_MAX) return -1;
    if (input.size() - 4 < length) return 0;
    line = input.substr(4, length);
    input.erase(0, 4 + length);
    return 1;
}

bool RexxReadReply(int fd, RexxWireReply &reply)
{
    unsigned char head[13];
    if (!ReadAll(fd, head, sizeof head)) return false;
    reply.rc = int32_t(GetU32(head));
    reply.number = int32_t(GetU32(head + 4));
    reply.hasNumber = head[8] != 0;
    const uint32_t length = GetU32(head + 9);
    // Tested before assign, so a bad length cannot ask for a huge buffer.
    if (length > REXX_WIRE_MAX) return false;
    reply.result.assign(length, '\0');
    return ReadAll(fd, reply.result.data(), length);
}

bool RexxSendCommand(int fd, const std::string &line, RexxWireReply &reply)
{
    return line.size() <= REXX_WIRE_MAX && WriteAll(fd, RexxEncodeCommand(line)) && RexxReadReply(fd, reply);
}

bool RexxPeerIsOwner(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    // The kernel recorded this user at connect, so nothing the peer sends alters it. A failed
    // query counts as another user.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return false;
    return cred.uid == geteuid();
}
