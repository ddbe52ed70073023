// iffparse on Linux: a reader and writer of IFF streams over POSIX file descriptors and
// clipboard units.
#include "platform/iffparse.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/clipboard.h"

namespace {

bool IsGroup(int32_t id) { return id == ID_FORM || id == ID_LIST || id == ID_CAT || id == ID_PROP; }

// What a group of kind parent may hold: a FORM holds chunks and FORM, LIST, CAT; a LIST
// also PROPs, a CAT only FORM, LIST and CAT, a PROP only chunks. At the top stands a
// FORM, LIST or CAT.
bool MayHold(int32_t parent, int32_t id)
{
    if (parent == 0) return id == ID_FORM || id == ID_LIST || id == ID_CAT;
    if (parent == ID_PROP) return !IsGroup(id);
    if (id == ID_PROP) return parent == ID_LIST;
    if (IsGroup(id)) return true;
    return parent == ID_FORM;
}

int32_t BigEndian32(const uint8_t *b) { return int32_t(uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]); }

void PutBigEndian32(uint8_t *b, uint32_t v)
{
    b[0] = uint8_t(v >> 24);
    b[1] = uint8_t(v >> 16);
    b[2] = uint8_t(v >> 8);
    b[3] = uint8_t(v);
}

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

// Fills the read-ahead buffer; the count read, 0 at the end, -1 on an error.
int64_t Refill(IFFHandle *iff)
{
    if (iff->buffer.empty()) iff->buffer.resize(kBufferBytes);
    for (;;) {
        int64_t r;
        if (iff->clip)
            r = ReadClipboard(reinterpret_cast<ClipboardHandle *>(iff->iff_Stream), iff->buffer.data(),
                              int32_t(iff->buffer.size()));
        else
            r = read(int(iff->iff_Stream), iff->buffer.data(), iff->buffer.size());
        if (r < 0 && !iff->clip && errno == EINTR) continue;
        if (r > 0) {
            iff->bufferAt = 0;
            iff->bufferEnd = size_t(r);
        }
        return r;
    }
}

// Reads n bytes; returns the count read (short only at the end of the stream) or -1.
int64_t StreamRead(IFFHandle *iff, void *buf, uint64_t n)
{
    uint64_t done = 0;
    auto *out = static_cast<uint8_t *>(buf);
    while (done < n) {
        if (iff->bufferAt == iff->bufferEnd) {
            int64_t r = Refill(iff);
            if (r < 0) return -1;
            if (r == 0) break;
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

void PopContext(IFFHandle *iff)
{
    iff->stack.pop_back();
    iff->iff_Depth = int32_t(iff->stack.size());
    Advance(iff, 0);
}

// Closes the innermost context being read and passes its pad byte. A pad byte missing at
// the very end of the enclosing group or of the stream is tolerated.
int32_t Pop(IFFHandle *iff)
{
    bool odd = iff->stack.back().node.cn_Size & 1;
    PopContext(iff);
    if (!odd) return 0;
    if (!iff->stack.empty() && Remaining(iff->stack.back(), iff->position) == 0) return 0;
    uint8_t pad;
    int64_t r = StreamRead(iff, &pad, 1);
    if (r < 0) return IFFERR_READ;
    return 0;
}

bool Listed(const std::vector<std::pair<int32_t, int32_t>> &list, int32_t type, int32_t id)
{
    return std::find(list.begin(), list.end(), std::make_pair(type, id)) != list.end();
}

// Keeps the current chunk as a property of the scope it serves: the FORM holding it, or
// for a PROP the LIST holding the PROP. A later chunk of the same kind replaces it.
int32_t StoreProperty(IFFHandle *iff)
{
    const ContextNode chunk = iff->stack.back().node;
    const size_t depth = iff->stack.size();
    IFFHandle::Context &scope = iff->stack[depth - (iff->stack[depth - 2].node.cn_ID == ID_PROP ? 3 : 2)];
    auto *p = new (std::nothrow) IFFHandle::Property{chunk.cn_Type, chunk.cn_ID, {}, {0, nullptr}};
    if (!p) return IFFERR_NOMEM;
    std::unique_ptr<IFFHandle::Property> owned(p);
    const int32_t keep = std::min(chunk.cn_Size, kMaxPropertyBytes);
    try {
        p->data.resize(size_t(keep));
    } catch (const std::bad_alloc &) {
        return IFFERR_NOMEM;
    }
    int64_t got = StreamRead(iff, p->data.data(), uint64_t(keep));
    if (got < 0) return IFFERR_READ;
    if (got < keep) return IFFERR_MANGLED;
    p->sp = {keep, p->data.data()};
    auto &props = scope.props;
    props.erase(std::remove_if(props.begin(), props.end(),
                               [&](const auto &q) { return q->type == p->type && q->id == p->id; }),
                props.end());
    props.push_back(std::move(owned));
    return 0;
}

// One step of reading: enters the next context or reports the end of the current one.
// stepped: the caller sees every context; else only chunks asked for stop.
int32_t ParseStep(IFFHandle *iff, bool stepped, bool &stop)
{
    stop = false;
    // 1. A context reported ended is closed now.
    if (iff->ended) {
        iff->ended = false;
        return Pop(iff);
    }
    // 2. Leave the chunk of the last stop (or one not asked for): pass what the caller
    //    did not read.
    if (iff->atChunk) {
        iff->atChunk = false;
        if (int32_t err = Skip(iff, Remaining(iff->stack.back(), iff->position))) return err;
        if (stepped) {
            iff->ended = stop = true;
            return IFFERR_EOC;
        }
        return Pop(iff);
    }
    // 3. A group whose data are all read ends; after the outermost one the stream has
    //    nothing more for us.
    if (!iff->stack.empty() && Remaining(iff->stack.back(), iff->position) == 0) {
        if (stepped) {
            iff->ended = stop = true;
            return IFFERR_EOC;
        }
        return Pop(iff);
    }
    if (iff->stack.empty() && iff->started) {
        stop = true;
        return IFFERR_EOF;
    }

    // 4. The next header must fit in the group that holds it.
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
    const int32_t parent = iff->stack.empty() ? 0 : iff->stack.back().node.cn_ID;
    if (!MayHold(parent, id)) return parent == 0 ? IFFERR_NOTIFF : IFFERR_SYNTAX;

    // 5. A group: its type follows, then its contents.
    if (IsGroup(id)) {
        if (size < 4) return IFFERR_SYNTAX;
        if (iff->stack.size() >= size_t(kMaxIFFDepth)) return IFFERR_TOODEEP;
        iff->stack.push_back({{id, 0, int32_t(size), 0}, iff->position, true, 0, {}});
        iff->iff_Depth = int32_t(iff->stack.size());
        iff->started = true;
        uint8_t type[4];
        got = StreamRead(iff, type, 4);
        if (got < 0) return IFFERR_READ;
        if (got < 4) return IFFERR_MANGLED;
        iff->stack.back().node.cn_Type = BigEndian32(type);
        stop = stepped;
        return 0;
    }

    // 6. A chunk: keep it when it is a property, stop at it when asked, else pass over it.
    int32_t type = iff->stack.back().node.cn_Type;
    iff->stack.push_back({{id, type, int32_t(size), 0}, iff->position, true, 0, {}});
    iff->iff_Depth = int32_t(iff->stack.size());
    iff->atChunk = true;
    if (Listed(iff->propIds, type, id))
        if (int32_t err = StoreProperty(iff)) return err;
    stop = stepped || (parent == ID_FORM && Listed(iff->stops, type, id));
    return 0;
}

// Writing: the image grows in the buffer; position is its length.
int32_t Emit(IFFHandle *iff, const void *bytes, size_t n)
{
    try {
        const auto *b = static_cast<const uint8_t *>(bytes);
        iff->buffer.insert(iff->buffer.end(), b, b + n);
    } catch (const std::bad_alloc &) {
        return IFFERR_NOMEM;
    }
    Advance(iff, n);
    return 0;
}

// Hands the finished image to the stream, whole.
int32_t Deliver(IFFHandle *iff)
{
    if (iff->clip)
        return WriteClipboard(reinterpret_cast<ClipboardHandle *>(iff->iff_Stream), iff->buffer.data(),
                              iff->buffer.size()) == 0
                   ? 0
                   : IFFERR_WRITE;
    size_t done = 0;
    while (done < iff->buffer.size()) {
        ssize_t w = write(int(iff->iff_Stream), iff->buffer.data() + done, iff->buffer.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return IFFERR_WRITE;
        done += size_t(w);
    }
    return 0;
}

void Reset(IFFHandle *iff)
{
    iff->started = iff->atChunk = iff->ended = false;
    iff->position = 0;
    iff->buffer.clear();
    iff->bufferAt = iff->bufferEnd = 0;
    iff->stack.clear();
    iff->iff_Depth = 0;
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
    if (iff) iff->dos = true, iff->clip = false;
}

void InitIFFasClip(IFFHandle *iff)
{
    if (iff) iff->clip = true, iff->dos = false;
}

int32_t OpenIFF(IFFHandle *iff, int32_t rwMode)
{
    if (!iff || !(iff->dos || iff->clip) || (rwMode != IFFF_READ && rwMode != IFFF_WRITE)) return IFFERR_SYNTAX;
    if (iff->clip && !iff->iff_Stream) return IFFERR_SYNTAX;
    Reset(iff);
    iff->complete = false;
    iff->open = true;
    iff->writing = rwMode == IFFF_WRITE;
    if (iff->clip && !iff->writing) RewindClipboard(reinterpret_cast<ClipboardHandle *>(iff->iff_Stream));
    return 0;
}

void CloseIFF(IFFHandle *iff)
{
    if (!iff) return;
    iff->open = false;
    Reset(iff);
    iff->buffer.shrink_to_fit();
}

int32_t StopChunk(IFFHandle *iff, int32_t type, int32_t id)
{
    if (!iff) return IFFERR_SYNTAX;
    iff->stops.emplace_back(type, id);
    return 0;
}

int32_t PropChunk(IFFHandle *iff, int32_t type, int32_t id)
{
    if (!iff) return IFFERR_SYNTAX;
    iff->propIds.emplace_back(type, id);
    return 0;
}

StoredProperty *FindProp(IFFHandle *iff, int32_t type, int32_t id)
{
    if (!iff) return nullptr;
    for (auto c = iff->stack.rbegin(); c != iff->stack.rend(); ++c)
        for (const auto &p : c->props)
            if (p->type == type && p->id == id) return &p->sp;
    return nullptr;
}

int32_t ParseIFF(IFFHandle *iff, int32_t control)
{
    if (!iff || !iff->open || iff->writing || (control != IFFPARSE_SCAN && control != IFFPARSE_STEP))
        return IFFERR_SYNTAX;
    for (;;) {
        bool stop;
        int32_t result = ParseStep(iff, control == IFFPARSE_STEP, stop);
        if (result != 0 && result != IFFERR_EOC && result != IFFERR_EOF) return result;
        if (stop) return result;
    }
}

ContextNode *CurrentChunk(IFFHandle *iff)
{
    if (!iff || iff->stack.empty()) return nullptr;
    return &iff->stack.back().node;
}

ContextNode *ParentChunk(IFFHandle *iff, ContextNode *cn)
{
    if (!iff) return nullptr;
    for (size_t i = 1; i < iff->stack.size(); i++)
        if (&iff->stack[i].node == cn) return &iff->stack[i - 1].node;
    return nullptr;
}

int32_t ReadChunkBytes(IFFHandle *iff, void *buf, int32_t numBytes)
{
    if (!iff || !iff->open || iff->writing || !iff->atChunk) return IFFERR_EOC;
    if (numBytes < 0) return IFFERR_SYNTAX;
    uint64_t n = std::min<uint64_t>(uint64_t(numBytes), Remaining(iff->stack.back(), iff->position));
    int64_t got = StreamRead(iff, buf, n);
    if (got < 0) return IFFERR_READ;
    if (uint64_t(got) < n) return IFFERR_MANGLED;
    return int32_t(got);
}

int32_t PushChunk(IFFHandle *iff, int32_t type, int32_t id, int32_t size)
{
    if (!iff || !iff->open || !iff->writing) return IFFERR_SYNTAX;
    if (size < IFFSIZE_UNKNOWN) return IFFERR_SYNTAX;
    // 1. One outermost group a stream; each group holds only what it may.
    if (iff->stack.empty() && iff->started) return IFFERR_SYNTAX;
    const int32_t parent = iff->stack.empty() ? 0 : iff->stack.back().node.cn_ID;
    if (iff->atChunk || !MayHold(parent, id)) return iff->stack.empty() ? IFFERR_NOTIFF : IFFERR_SYNTAX;
    const bool group = IsGroup(id);
    if (group && size != IFFSIZE_UNKNOWN && size < 4) return IFFERR_SYNTAX;
    if (group && iff->stack.size() >= size_t(kMaxIFFDepth)) return IFFERR_TOODEEP;
    // 2. A known size, header and pad byte included, must fit what its group has left.
    if (size != IFFSIZE_UNKNOWN && !iff->stack.empty() && iff->stack.back().knownSize &&
        8 + uint64_t(size) + (size & 1) > Remaining(iff->stack.back(), iff->position))
        return IFFERR_SYNTAX;
    // 3. The header, with 0 for an open size until PopChunk knows it.
    uint8_t header[8];
    PutBigEndian32(header, uint32_t(id));
    PutBigEndian32(header + 4, size == IFFSIZE_UNKNOWN ? 0 : uint32_t(size));
    const uint64_t at = iff->position;
    if (int32_t err = Emit(iff, header, 8)) return err;
    const int32_t chunkType = group ? type : iff->stack.back().node.cn_Type;
    iff->stack.push_back({{id, chunkType, size, 0}, iff->position, size != IFFSIZE_UNKNOWN, at + 4, {}});
    iff->iff_Depth = int32_t(iff->stack.size());
    iff->started = true;
    iff->atChunk = !group;
    // 4. A group's type is the first of its data.
    if (group) {
        uint8_t t[4];
        PutBigEndian32(t, uint32_t(type));
        if (int32_t err = Emit(iff, t, 4)) return err;
    }
    return 0;
}

int32_t WriteChunkBytes(IFFHandle *iff, const void *buf, int32_t numBytes)
{
    if (!iff || !iff->open || !iff->writing || !iff->atChunk) return IFFERR_EOC;
    if (numBytes < 0 || (numBytes > 0 && !buf)) return IFFERR_SYNTAX;
    const IFFHandle::Context &c = iff->stack.back();
    if (c.knownSize && uint64_t(numBytes) > Remaining(c, iff->position)) return IFFERR_SYNTAX;
    if (!c.knownSize && iff->position - c.start + uint64_t(numBytes) > 0x7FFFFFFFu) return IFFERR_MANGLED;
    if (int32_t err = Emit(iff, buf, size_t(numBytes))) return err;
    return numBytes;
}

int32_t PopChunk(IFFHandle *iff)
{
    if (!iff || !iff->open || !iff->writing || iff->stack.empty()) return IFFERR_EOF;
    IFFHandle::Context &c = iff->stack.back();
    // 1. The size: a known one must have been filled, an open one is what was written.
    const uint64_t written = iff->position - c.start;
    if (c.knownSize && written != uint64_t(c.node.cn_Size)) return IFFERR_MANGLED;
    if (written > 0x7FFFFFFFu) return IFFERR_MANGLED;
    if (!c.knownSize) PutBigEndian32(iff->buffer.data() + c.header, uint32_t(written));
    // 2. The context closes; an odd size is followed by a pad byte counted in the group.
    PopContext(iff);
    iff->atChunk = false;
    if (written & 1) {
        if (!iff->stack.empty() && iff->stack.back().knownSize && Remaining(iff->stack.back(), iff->position) < 1)
            return IFFERR_MANGLED;
        const uint8_t pad = 0;
        if (int32_t err = Emit(iff, &pad, 1)) return err;
    }
    // 3. The outermost group closed: the stream takes the whole image.
    if (iff->stack.empty()) {
        const int32_t err = Deliver(iff);
        iff->complete = err == 0;
        return err;
    }
    return 0;
}
