// iffparse on Linux: a reader of IFF streams over POSIX file descriptors.
#include "platform/iffparse.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

bool IsGroup(int32_t id) { return id == ID_FORM || id == ID_LIST || id == ID_CAT || id == ID_PROP; }

int32_t BigEndian32(const uint8_t *b) { return int32_t(uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]); }

constexpr size_t kBufferBytes = 16384;

// The stream moved on by n bytes. Only the innermost context shows its scan count, so
// only it is brought up to date: the others are when they become innermost again.
void Advance(IFFHandle *iff, uint64_t n)
{
    iff->position += n;
    if (!iff->stack.empty()) {
        IFFHandle::Context &c = iff->stack.back();
        c.node.cn_Scan = int32_t(iff->position - c.start);
    }
}

// Reads n bytes; returns the count read (short only at the end of the stream) or -1.
int64_t StreamRead(IFFHandle *iff, void *buf, uint64_t n)
{
    uint64_t done = 0;
    auto *out = static_cast<uint8_t *>(buf);
    while (done < n) {
        if (iff->bufferAt == iff->bufferEnd) {
            if (iff->buffer.empty()) iff->buffer.resize(kBufferBytes);
            ssize_t r = read(int(iff->iff_Stream), iff->buffer.data(), iff->buffer.size());
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return -1;
            if (r == 0) break;
            iff->bufferAt = 0;
            iff->bufferEnd = size_t(r);
        }
        size_t step = size_t(std::min<uint64_t>(n - done, iff->bufferEnd - iff->bufferAt));
        if (out) std::memcpy(out + done, iff->buffer.data() + iff->bufferAt, step);
        iff->bufferAt += step;
        done += step;
    }
    Advance(iff, done);
    return int64_t(done);
}

// Passes over n bytes of data; 0, or an error when the stream ends first or fails.
int32_t Skip(IFFHandle *iff, uint64_t n)
{
    int64_t r = StreamRead(iff, nullptr, n);
    if (r < 0) return IFFERR_READ;
    return uint64_t(r) < n ? IFFERR_MANGLED : 0;
}

uint64_t Remaining(const IFFHandle::Context &c, uint64_t position)
{
    return c.start + uint64_t(c.node.cn_Size) - position;
}

// Closes the innermost context and passes its pad byte. A pad byte missing at the very
// end of the enclosing group or of the stream is tolerated.
int32_t Pop(IFFHandle *iff)
{
    bool odd = iff->stack.back().node.cn_Size & 1;
    iff->stack.pop_back();
    iff->iff_Depth = int32_t(iff->stack.size());
    Advance(iff, 0);
    if (!odd) return 0;
    if (!iff->stack.empty() && Remaining(iff->stack.back(), iff->position) == 0) return 0;
    uint8_t pad;
    int64_t r = StreamRead(iff, &pad, 1);
    if (r < 0) return IFFERR_READ;
    return 0;
}

}  // namespace

IFFHandle *AllocIFF()
{
    IFFHandle *iff = new (std::nothrow) IFFHandle();
    if (iff) iff->iff_Stream = -1;
    return iff;
}

void FreeIFF(IFFHandle *iff) { delete iff; }

void InitIFFasDOS(IFFHandle *iff)
{
    if (iff) iff->dos = true;
}

int32_t OpenIFF(IFFHandle *iff, int32_t rwMode)
{
    if (!iff || !iff->dos || rwMode != IFFF_READ) return IFFERR_SYNTAX;
    iff->open = true;
    iff->started = iff->atChunk = false;
    iff->position = 0;
    iff->bufferAt = iff->bufferEnd = 0;
    iff->stack.clear();
    iff->iff_Depth = 0;
    return 0;
}

void CloseIFF(IFFHandle *iff)
{
    if (!iff) return;
    iff->open = false;
    iff->stack.clear();
    iff->iff_Depth = 0;
}

int32_t StopChunk(IFFHandle *iff, int32_t type, int32_t id)
{
    if (!iff) return IFFERR_SYNTAX;
    iff->stops.emplace_back(type, id);
    return 0;
}

int32_t ParseIFF(IFFHandle *iff, int32_t control)
{
    if (!iff || !iff->open || control != IFFPARSE_SCAN) return IFFERR_SYNTAX;
    for (;;) {
        // 1. Leave the chunk of the last stop (or one not asked for): pass what the
        //    caller did not read.
        if (iff->atChunk) {
            iff->atChunk = false;
            int32_t err = Skip(iff, Remaining(iff->stack.back(), iff->position));
            if (err == 0) err = Pop(iff);
            if (err) return err;
        }
        // 2. Close the groups whose data are all read; after the outermost one the
        //    stream has nothing more for us.
        while (!iff->stack.empty() && Remaining(iff->stack.back(), iff->position) == 0)
            if (int32_t err = Pop(iff)) return err;
        if (iff->stack.empty() && iff->started) return IFFERR_EOF;

        // 3. The next header must fit in the group that holds it.
        uint8_t header[8];
        if (!iff->stack.empty() && Remaining(iff->stack.back(), iff->position) < 8) return IFFERR_MANGLED;
        int64_t got = StreamRead(iff, header, 8);
        if (got < 0) return IFFERR_READ;
        if (got == 0 && iff->stack.empty()) return IFFERR_NOTIFF;
        if (got < 8) return IFFERR_MANGLED;
        int32_t id = BigEndian32(header);
        uint32_t size = uint32_t(BigEndian32(header + 4));
        if (size > 0x7FFFFFFFu) return IFFERR_MANGLED;
        if (!iff->stack.empty() && size > Remaining(iff->stack.back(), iff->position)) return IFFERR_MANGLED;

        // 4. A group: its type follows, then its contents.
        if (IsGroup(id)) {
            if (size < 4) return IFFERR_SYNTAX;
            if (iff->stack.size() >= size_t(kMaxIFFDepth)) return IFFERR_TOODEEP;
            iff->stack.push_back({{id, 0, int32_t(size), 0}, iff->position});
            iff->iff_Depth = int32_t(iff->stack.size());
            iff->started = true;
            uint8_t type[4];
            got = StreamRead(iff, type, 4);
            if (got < 0) return IFFERR_READ;
            if (got < 4) return IFFERR_MANGLED;
            iff->stack.back().node.cn_Type = BigEndian32(type);
            continue;
        }

        // 5. A chunk: only inside a group; stop at it when asked, else pass over it.
        if (iff->stack.empty()) return IFFERR_NOTIFF;
        int32_t type = iff->stack.back().node.cn_Type;
        iff->stack.push_back({{id, type, int32_t(size), 0}, iff->position});
        iff->iff_Depth = int32_t(iff->stack.size());
        iff->atChunk = true;
        for (const auto &stop : iff->stops)
            if (stop.first == type && stop.second == id) return 0;
    }
}

ContextNode *CurrentChunk(IFFHandle *iff)
{
    if (!iff || iff->stack.empty()) return nullptr;
    return &iff->stack.back().node;
}

int32_t ReadChunkBytes(IFFHandle *iff, void *buf, int32_t numBytes)
{
    if (!iff || !iff->open || !iff->atChunk) return IFFERR_EOC;
    if (numBytes < 0) return IFFERR_SYNTAX;
    uint64_t n = std::min<uint64_t>(uint64_t(numBytes), Remaining(iff->stack.back(), iff->position));
    int64_t got = StreamRead(iff, buf, n);
    if (got < 0) return IFFERR_READ;
    if (uint64_t(got) < n) return IFFERR_MANGLED;
    return int32_t(got);
}
