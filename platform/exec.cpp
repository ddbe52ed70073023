// exec on Linux: pools are sub-allocators over puddles; signals are bits of one task,
// and Wait sleeps in poll() on the wait sources' descriptors.
#include "platform/exec.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QVE_POOL_POISON 1
#else
#define QVE_POOL_POISON 0
#endif

namespace {

long fail_countdown = 0;
bool fail_onwards = false;      // once the countdown reaches 0, every later allocation fails too
uint64_t allocations_made = 0;  // every allocation asked for, refused or not
int64_t test_total = -1, test_largest = -1;

bool AllocationRefused()
{
    allocations_made++;
    if (fail_countdown <= 0) return false;
    if (fail_countdown == 1 && fail_onwards) return true;
    return --fail_countdown == 0;
}

// Pool memory comes in chunks aligned to the pool's chunk size, so that a record's
// chunk is found from its address alone: a puddle holds records of one size class
// one after another, a large allocation is a chunk (or run of chunks) of its own.
// A puddle keeps the exact size of every record it holds in a table at its end, so
// that a record freed as the wrong kind is still caught.
struct alignas(16) Chunk {
    Chunk *next, *prev;
    uint32_t size;      // large: the allocation's bytes; puddle: its class's stride
    uint32_t slots;     // puddle: records it has room for; 0 for a large allocation
};

constexpr uint32_t SMALL_LIMIT = 256;   // up to here classes go by 8 bytes, above by quarters of a power of two
constexpr uint32_t MAX_THRESH = 65535;  // the puddle's size table holds 16 bits a record
constexpr int CLASS_COUNT = 32 + 4 * 8; // 8-byte classes to 256, then four a doubling to 65536
// Under the sanitizer a freed record rests poisoned until this many others of its
// class were freed after it, so that a late use of it is still reported.
constexpr size_t QUARANTINE = QVE_POOL_POISON ? 1024 : 0;
// Under the sanitizer records are kept apart by a poisoned gap, so that running
// past one's end is reported even when its neighbour is live.
constexpr uint32_t REDZONE = QVE_POOL_POISON ? 16 : 0;

void Poison(void *p, size_t n)
{
#if QVE_POOL_POISON
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

void Unpoison(void *p, size_t n)
{
#if QVE_POOL_POISON
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

// The size class of a small allocation and its stride.
int ClassOf(uint32_t size, uint32_t *stride)
{
    if (size <= SMALL_LIMIT) {
        *stride = size ? (size + 7) & ~7u : 8;
        return int(*stride / 8) - 1;
    }
    const int k = std::bit_width(size - 1) - 1;        // 2^k < size <= 2^(k+1)
    const uint32_t base = 1u << k, step = base / 4;
    *stride = (size + step - 1) / step * step;
    return 32 + (k - 8) * 4 + int((*stride - base) / step) - 1;
}

// Freed records of a class are chained through their first bytes: newest first, so
// that the warmest is reused; under the sanitizer oldest first, for the quarantine.
struct SizeClass {
    char *next = nullptr, *end = nullptr;   // the unused rest of the newest puddle
    void *freedHead = nullptr, *freedTail = nullptr;
    size_t freedCount = 0;
};

void *LinkOf(void *record)
{
    void *link;
    Unpoison(record, sizeof link);
    std::memcpy(&link, record, sizeof link);
    Poison(record, sizeof link);
    return link;
}

void SetLink(void *record, void *link)
{
    Unpoison(record, sizeof link);
    std::memcpy(record, &link, sizeof link);
    Poison(record, sizeof link);
}

void PushFreed(SizeClass &cls, void *record)
{
    if (QUARANTINE) {
        SetLink(record, nullptr);
        if (cls.freedTail) SetLink(cls.freedTail, record); else cls.freedHead = record;
        cls.freedTail = record;
    } else {
        SetLink(record, cls.freedHead);
        cls.freedHead = record;
    }
    cls.freedCount++;
}

char *SlotBase(Chunk *c) { return reinterpret_cast<char *>(c + 1); }
uint16_t *SizeTable(Chunk *c) { return reinterpret_cast<uint16_t *>(SlotBase(c) + size_t(c->size) * c->slots); }

}  // namespace

struct PoolHeader {
    uint32_t chunk = 0;     // bytes and alignment of a chunk, a power of two
    uint32_t thresh = 0;    // larger allocations get chunks of their own
    Chunk *chunks = nullptr;
    uint32_t count = 0;
    uint64_t bytes = 0;
    SizeClass classes[CLASS_COUNT];
};

PoolHeader *CreatePool(uint32_t, uint32_t puddleSize, uint32_t threshSize)
{
    if (AllocationRefused()) return nullptr;
    auto *pool = new (std::nothrow) PoolHeader;
    if (!pool) return nullptr;
    pool->thresh = std::min(std::max(threshSize, 1u), MAX_THRESH);
    uint32_t widest;
    ClassOf(pool->thresh, &widest);
    // A puddle has room for puddleSize bytes and at least one of the widest records.
    pool->chunk = std::bit_ceil(uint32_t(sizeof(Chunk)) + std::max(puddleSize, widest + REDZONE + 2));
    return pool;
}

namespace {

// A chunk's bytes for an allocation of its own: whole chunks of the pool's size.
size_t ChunkBytes(const PoolHeader *pool, size_t bytes)
{
    return (sizeof(Chunk) + bytes + pool->chunk - 1) / pool->chunk * pool->chunk;
}

Chunk *NewChunk(PoolHeader *pool, size_t bytes)
{
    const size_t total = ChunkBytes(pool, bytes);
    auto *c = static_cast<Chunk *>(std::aligned_alloc(pool->chunk, total));
    if (!c) return nullptr;
    c->prev = nullptr;
    c->next = pool->chunks;
    if (pool->chunks) pool->chunks->prev = c;
    pool->chunks = c;
    return c;
}

void ReleaseChunk(PoolHeader *pool, Chunk *c)
{
    if (c->prev) c->prev->next = c->next; else pool->chunks = c->next;
    if (c->next) c->next->prev = c->prev;
    Unpoison(c, c->slots ? pool->chunk : ChunkBytes(pool, c->size));
    std::free(c);
}

void *TakeSlot(PoolHeader *pool, SizeClass &cls, uint32_t classStride)
{
    const uint32_t stride = classStride + REDZONE;
    if (cls.freedCount > QUARANTINE) {
        void *p = cls.freedHead;
        cls.freedHead = LinkOf(p);
        if (!cls.freedHead) cls.freedTail = nullptr;
        cls.freedCount--;
        return p;
    }
    if (cls.next == cls.end) {
        Chunk *c = NewChunk(pool, pool->chunk - sizeof(Chunk));
        if (!c) return nullptr;
        c->size = stride;
        c->slots = uint32_t((pool->chunk - sizeof(Chunk)) / (stride + sizeof(uint16_t)));
        cls.next = SlotBase(c);
        cls.end = cls.next + size_t(stride) * c->slots;
        Poison(cls.next, size_t(stride) * c->slots);
    }
    void *p = cls.next;
    cls.next += stride;
    return p;
}

Chunk *ChunkOf(const PoolHeader *pool, void *memory)
{
    return reinterpret_cast<Chunk *>(reinterpret_cast<uintptr_t>(memory) & ~uintptr_t(pool->chunk - 1));
}

}  // namespace

void DeletePool(PoolHeader *pool)
{
    if (!pool) return;
    while (pool->chunks) ReleaseChunk(pool, pool->chunks);
    delete pool;
}

void *AllocPooled(PoolHeader *pool, uint32_t byteSize)
{
    if (!pool || AllocationRefused()) return nullptr;
    void *p;
    if (byteSize > pool->thresh) {
        Chunk *c = NewChunk(pool, byteSize);
        if (!c) return nullptr;
        c->size = byteSize;
        c->slots = 0;
        p = c + 1;
        Poison(static_cast<char *>(p) + byteSize, ChunkBytes(pool, byteSize) - sizeof(Chunk) - byteSize);
    } else {
        uint32_t stride;
        SizeClass &cls = pool->classes[ClassOf(byteSize, &stride)];
        p = TakeSlot(pool, cls, stride);
        if (!p) return nullptr;
        Chunk *c = ChunkOf(pool, p);
        SizeTable(c)[(static_cast<char *>(p) - SlotBase(c)) / c->size] = uint16_t(byteSize);
        Unpoison(p, byteSize);
    }
    std::memset(p, 0, byteSize);
    pool->count++;
    pool->bytes += byteSize;
    return p;
}

void FreePooled(PoolHeader *pool, void *memory, uint32_t byteSize)
{
    if (!pool || !memory) return;
    Chunk *c = ChunkOf(pool, memory);
    const size_t slot = c->slots ? size_t(static_cast<char *>(memory) - SlotBase(c)) / c->size : 0;
    const uint32_t had = c->slots ? SizeTable(c)[slot] : c->size;
    if (had != byteSize) {
        // A size mismatch means a record was freed as the wrong kind.
        std::fprintf(stderr, "FreePooled: block of %u bytes freed as %u\n", had, byteSize);
        std::abort();
    }
#if QVE_POOL_POISON
    if (byteSize && __asan_region_is_poisoned(memory, byteSize)) {
        std::fprintf(stderr, "FreePooled: block of %u bytes freed twice\n", byteSize);
        std::abort();
    }
#endif
    pool->count--;
    pool->bytes -= byteSize;
    if (!c->slots) {
        ReleaseChunk(pool, c);
        return;
    }
    uint32_t stride;
    SizeClass &cls = pool->classes[ClassOf(byteSize, &stride)];
    Poison(memory, c->size);
    PushFreed(cls, memory);
}

uint32_t PoolLiveCount(const PoolHeader *pool) { return pool ? pool->count : 0; }
uint64_t PoolLiveBytes(const PoolHeader *pool) { return pool ? pool->bytes : 0; }

void *AllocVec(uint32_t byteSize, uint32_t)
{
    if (AllocationRefused()) return nullptr;
    return std::calloc(1, byteSize ? byteSize : 1);
}

void FreeVec(void *memory) { std::free(memory); }

uint64_t AvailMem(uint32_t requirements)
{
    if (test_total >= 0)
        return uint64_t((requirements & MEMF_LARGEST) ? test_largest : test_total);
    static uint64_t cached = 0;
    static std::chrono::steady_clock::time_point when;
    auto now = std::chrono::steady_clock::now();
    if (cached == 0 || now - when >= std::chrono::seconds(1)) {
        when = now;
        cached = 0;
        if (FILE *f = std::fopen("/proc/meminfo", "r")) {
            char line[128];
            unsigned long long kb;
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) { cached = kb * 1024; break; }
            std::fclose(f);
        }
        if (cached == 0) cached = 1ull << 30;
    }
    // Linux has no fragmentation of free memory worth reporting apart.
    return cached;
}

void SetAllocFailure(long nth, bool onwards)
{
    fail_countdown = nth > 0 ? nth : 0;
    fail_onwards = onwards;
}

uint64_t AllocationsMade() { return allocations_made; }

void SetTestFreeMemory(int64_t total, int64_t largest)
{
    test_total = total;
    test_largest = total < 0 ? -1 : largest;
}

namespace {

// The task's signals: received may be raised from another thread, which then also
// writes the wake-up descriptor so that a sleeping Wait looks again.
std::atomic<uint32_t> signals_received{0};
uint32_t signals_allocated = 0xFFFFu;   // the system's bits are never handed out
int wake_fd = -1;

struct WaitSource {
    int number;
    int fd;
    WaitDeliver deliver;
    void *data;
};
std::vector<WaitSource> wait_sources;
int last_source = 0;
uint64_t wait_count = 0;

int WakeFd()
{
    if (wake_fd < 0) wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return wake_fd;
}

uint32_t TakeSignals(uint32_t signalSet)
{
    return signals_received.fetch_and(~signalSet) & signalSet;
}

}  // namespace

int8_t AllocSignal(int8_t signalNum)
{
    int bit = signalNum;
    if (bit < 0) {
        for (bit = 31; bit >= 16 && (signals_allocated & (1u << bit)); bit--) {}
        if (bit < 16) return -1;
    } else if (bit > 31 || (signals_allocated & (1u << bit))) {
        return -1;
    }
    signals_allocated |= 1u << bit;
    TakeSignals(1u << bit);
    return int8_t(bit);
}

void FreeSignal(int8_t signalNum)
{
    if (signalNum < 16 || signalNum > 31) return;
    signals_allocated &= ~(1u << signalNum);
}

uint32_t SetSignal(uint32_t newSignals, uint32_t signalSet)
{
    uint32_t old = signals_received.load();
    while (!signals_received.compare_exchange_weak(old, (old & ~signalSet) | (newSignals & signalSet))) {}
    return old;
}

// Only a signal that was not pending yet wakes: a pending one has written its wake-up
// already, and Wait looks at the pending signals before it sleeps.
void Signal(uint32_t signalSet)
{
    const uint32_t before = signals_received.fetch_or(signalSet);
    if ((before & signalSet) == signalSet) return;
    const uint64_t one = 1;
    if (WakeFd() >= 0 && write(wake_fd, &one, sizeof one) < 0) {
        // The counter is full, so a wake-up is pending anyway.
    }
}

uint32_t Wait(uint32_t signalSet)
{
    if (signalSet == 0) return 0;
    wait_count++;
    for (;;) {
        // 1. Signals already received end the wait at once.
        if (uint32_t got = TakeSignals(signalSet)) return got;
        // 2. Every source hands on what it holds; a delivery may add or remove sources.
        std::vector<WaitSource> now = wait_sources;
        for (const WaitSource &s : now) {
            bool still = false;
            for (const WaitSource &w : wait_sources) still |= w.number == s.number;
            if (still) s.deliver(s.data);
        }
        if (uint32_t got = TakeSignals(signalSet)) return got;
        // 3. Sleep until a source's descriptor or the wake-up descriptor is readable.
        std::vector<pollfd> fds;
        fds.push_back({WakeFd(), POLLIN, 0});
        for (const WaitSource &s : wait_sources)
            if (s.fd >= 0) fds.push_back({s.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "Wait: poll failed: %s\n", std::strerror(errno));
            return 0;
        }
        uint64_t count;
        if (fds[0].revents & POLLIN) (void)!read(wake_fd, &count, sizeof count);
        // A descriptor that was closed under its source would wake every poll: drop it.
        for (size_t i = 1; i < fds.size(); i++)
            if (fds[i].revents & POLLNVAL)
                for (size_t j = 0; j < wait_sources.size(); j++)
                    if (wait_sources[j].fd == fds[i].fd) {
                        std::fprintf(stderr, "Wait: source %d lost its descriptor\n", wait_sources[j].number);
                        wait_sources.erase(wait_sources.begin() + long(j));
                        break;
                    }
    }
}

uint64_t WaitCount() { return wait_count; }

int AddWaitSource(int fd, WaitDeliver deliver, void *data)
{
    if (!deliver) return 0;
    wait_sources.push_back({++last_source, fd, deliver, data});
    return last_source;
}

void RemWaitSource(int source)
{
    for (size_t i = 0; i < wait_sources.size(); i++)
        if (wait_sources[i].number == source) {
            wait_sources.erase(wait_sources.begin() + long(i));
            return;
        }
}

MsgPort *CreateMsgPort()
{
    const int8_t bit = AllocSignal(-1);
    if (bit < 0) return nullptr;
    auto *port = static_cast<MsgPort *>(AllocVec(sizeof(MsgPort), MEMF_PUBLIC | MEMF_CLEAR));
    if (!port) {
        FreeSignal(bit);
        return nullptr;
    }
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_SigBit = uint8_t(bit);
    return port;
}

void DeleteMsgPort(MsgPort *port)
{
    if (!port) return;
    FreeSignal(int8_t(port->mp_SigBit));
    FreeVec(port);
}

namespace {
void Enqueue(MsgPort *port, Message *message)
{
    Node *n = &message->mn_Node;
    n->ln_Succ = nullptr;
    n->ln_Pred = port->mp_MsgList.lh_Tail;
    if (n->ln_Pred) n->ln_Pred->ln_Succ = n; else port->mp_MsgList.lh_Head = n;
    port->mp_MsgList.lh_Tail = n;
    Signal(1u << port->mp_SigBit);
}
}  // namespace

void PutMsg(MsgPort *port, Message *message)
{
    if (!port || !message) return;
    message->mn_Node.ln_Type = NT_MESSAGE;
    Enqueue(port, message);
}

Message *GetMsg(MsgPort *port)
{
    if (!port || !port->mp_MsgList.lh_Head) return nullptr;
    Node *n = port->mp_MsgList.lh_Head;
    port->mp_MsgList.lh_Head = n->ln_Succ;
    if (n->ln_Succ) n->ln_Succ->ln_Pred = nullptr; else port->mp_MsgList.lh_Tail = nullptr;
    n->ln_Succ = n->ln_Pred = nullptr;
    return reinterpret_cast<Message *>(n);
}

void ReplyMsg(Message *message)
{
    if (!message) return;
    message->mn_Node.ln_Type = NT_REPLYMSG;
    if (message->mn_ReplyPort) Enqueue(message->mn_ReplyPort, message);
}

Message *WaitPort(MsgPort *port)
{
    if (!port) return nullptr;
    while (!port->mp_MsgList.lh_Head) Wait(1u << port->mp_SigBit);
    return reinterpret_cast<Message *>(port->mp_MsgList.lh_Head);
}

bool IsMsgPortEmpty(const MsgPort *port) { return !port || !port->mp_MsgList.lh_Head; }
