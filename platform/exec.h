// exec.h: memory pools, free memory and the allocation switch for tests.
// Pools hand out zero-filled memory (every allocation is cleared) and keep a
// list of what is live, so that deleting a pool releases everything left.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    MEMF_ANY = 0,
    MEMF_PUBLIC = 1u << 0,
    MEMF_CLEAR = 1u << 16,
    MEMF_LARGEST = 1u << 17,
};

struct PoolHeader;

PoolHeader *CreatePool(uint32_t requirements, uint32_t puddleSize, uint32_t threshSize);
void DeletePool(PoolHeader *pool);
// Null when the memory cannot be had (or the test switch says so).
void *AllocPooled(PoolHeader *pool, uint32_t byteSize);
void FreePooled(PoolHeader *pool, void *memory, uint32_t byteSize);
// What a pool holds now: live allocations and their bytes.
uint32_t PoolLiveCount(const PoolHeader *pool);
uint64_t PoolLiveBytes(const PoolHeader *pool);

// Plain allocations outside any pool, also failed by the test switch.
void *AllocVec(uint32_t byteSize, uint32_t requirements);
void FreeVec(void *memory);

// The system's free memory: MEMF_LARGEST asks for the largest free block.
// Read from the host at most once a second.
uint64_t AvailMem(uint32_t requirements);

// Test switches. The nth allocation from now (1 = the next) fails; 0 turns
// the switch off. Free memory reports the given figures until reset with -1.
void SetAllocFailure(long nth);
void SetTestFreeMemory(int64_t total, int64_t largest);
