// exec memory on Linux: pools are lists of calloc'ed blocks.
#include "platform/exec.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct alignas(16) PoolBlock {
    PoolBlock *next, *prev;
    uint32_t size;
};

long fail_countdown = 0;
int64_t test_total = -1, test_largest = -1;

bool AllocationRefused()
{
    if (fail_countdown <= 0) return false;
    return --fail_countdown == 0;
}

}  // namespace

struct PoolHeader {
    PoolBlock *first = nullptr;
    uint32_t count = 0;
    uint64_t bytes = 0;
};

PoolHeader *CreatePool(uint32_t, uint32_t, uint32_t)
{
    if (AllocationRefused()) return nullptr;
    return new (std::nothrow) PoolHeader;
}

void DeletePool(PoolHeader *pool)
{
    if (!pool) return;
    for (PoolBlock *b = pool->first; b;) {
        PoolBlock *next = b->next;
        std::free(b);
        b = next;
    }
    delete pool;
}

void *AllocPooled(PoolHeader *pool, uint32_t byteSize)
{
    if (!pool || AllocationRefused()) return nullptr;
    auto *b = static_cast<PoolBlock *>(std::calloc(1, sizeof(PoolBlock) + byteSize));
    if (!b) return nullptr;
    b->size = byteSize;
    b->next = pool->first;
    if (pool->first) pool->first->prev = b;
    pool->first = b;
    pool->count++;
    pool->bytes += byteSize;
    return b + 1;
}

void FreePooled(PoolHeader *pool, void *memory, uint32_t byteSize)
{
    if (!pool || !memory) return;
    PoolBlock *b = static_cast<PoolBlock *>(memory) - 1;
    if (b->size != byteSize) {
        // A size mismatch means a record was freed as the wrong kind.
        std::fprintf(stderr, "FreePooled: block of %u bytes freed as %u\n", b->size, byteSize);
        std::abort();
    }
    if (b->prev) b->prev->next = b->next; else pool->first = b->next;
    if (b->next) b->next->prev = b->prev;
    pool->count--;
    pool->bytes -= b->size;
    std::free(b);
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

void SetAllocFailure(long nth) { fail_countdown = nth > 0 ? nth : 0; }

void SetTestFreeMemory(int64_t total, int64_t largest)
{
    test_total = total;
    test_largest = total < 0 ? -1 : largest;
}
