#include <gtest/gtest.h>

#include "platform/exec.h"

#include <cstring>
#include <set>
#include <vector>

TEST(Pool, AllocationsAreZeroFilledAndReleasedWithThePool) {
    PoolHeader *pool = CreatePool(MEMF_PUBLIC | MEMF_CLEAR, 64000, 32000);
    ASSERT_NE(pool, nullptr);
    auto *a = static_cast<unsigned char *>(AllocPooled(pool, 100));
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 100; i++) EXPECT_EQ(a[i], 0) << i;
    void *b = AllocPooled(pool, 40000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PoolLiveCount(pool), 2u);
    EXPECT_EQ(PoolLiveBytes(pool), 40100u);
    FreePooled(pool, a, 100);
    EXPECT_EQ(PoolLiveCount(pool), 1u);
    DeletePool(pool);   // releases b; the sanitizer reports a leak otherwise
}

TEST(Pool, TheNthAllocationFails) {
    PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
    SetAllocFailure(3);
    void *a = AllocPooled(pool, 8), *b = AllocPooled(pool, 8), *c = AllocPooled(pool, 8), *d = AllocPooled(pool, 8);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);   // the switch fires once
    DeletePool(pool);
}

TEST(Pool, FailingOnwardsRefusesEveryLaterAllocationAndAllAreCounted) {
    PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
    const uint64_t before = AllocationsMade();
    SetAllocFailure(2, true);
    void *a = AllocPooled(pool, 8), *b = AllocPooled(pool, 8), *c = AllocVec(8, MEMF_CLEAR), *d = AllocPooled(pool, 8);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(AllocationsMade() - before, 4u);
    SetAllocFailure(0);
    void *e = AllocPooled(pool, 8);
    EXPECT_NE(e, nullptr);
    DeletePool(pool);
}

// Sizes at the ends of the 8-byte classes, of the wider classes, at the threshold and
// past it, where allocations get memory of their own.
class PoolSizes : public testing::TestWithParam<uint32_t> {};

TEST_P(PoolSizes, RecordsAreZeroFilledApartAndZeroFilledAgainWhenReused) {
    const uint32_t size = GetParam();
    PoolHeader *pool = CreatePool(MEMF_PUBLIC | MEMF_CLEAR, 64000, 32000);
    ASSERT_NE(pool, nullptr);
    std::vector<unsigned char *> recs;
    for (int i = 0; i < 40; i++) {
        auto *r = static_cast<unsigned char *>(AllocPooled(pool, size));
        ASSERT_NE(r, nullptr);
        for (uint32_t j = 0; j < size; j++) ASSERT_EQ(r[j], 0) << i << " " << j;
        std::memset(r, 0xA5, size);   // the sanitizer reports a record shorter than asked
        recs.push_back(r);
    }
    for (size_t i = 0; i < recs.size(); i++)
        for (size_t j = i + 1; j < recs.size(); j++)
            ASSERT_TRUE(recs[i] + size <= recs[j] || recs[j] + size <= recs[i]) << i << " overlaps " << j;
    EXPECT_EQ(PoolLiveCount(pool), 40u);
    EXPECT_EQ(PoolLiveBytes(pool), 40ull * size);
    for (auto *r : recs) FreePooled(pool, r, size);
    EXPECT_EQ(PoolLiveCount(pool), 0u);
    EXPECT_EQ(PoolLiveBytes(pool), 0u);
    for (int i = 0; i < 40; i++) {
        auto *r = static_cast<unsigned char *>(AllocPooled(pool, size));
        ASSERT_NE(r, nullptr);
        for (uint32_t j = 0; j < size; j++) ASSERT_EQ(r[j], 0) << i << " " << j;
        std::memset(r, 0x5A, size);
    }
    DeletePool(pool);   // with 40 records left: the leak checker sees each released
}

INSTANTIATE_TEST_SUITE_P(Pool, PoolSizes,
                         testing::Values(0u, 1u, 8u, 9u, 100u, 256u, 257u, 320u, 4095u, 4096u, 4097u, 31999u,
                                         32000u, 32001u, 40000u, 64000u, 200000u));

// One record after another, with at most the sanitizer's gap between them.
TEST(Pool, RecordsOfOneSizeMadeOneAfterAnotherLieTogether) {
    PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
    char *prev = nullptr;
    long gap = 0;
    for (int i = 0; i < 200; i++) {
        auto *line = static_cast<char *>(AllocPooled(pool, 48));
        ASSERT_NE(AllocPooled(pool, 200), nullptr);   // another kind made in between
        if (prev && !gap) gap = line - prev;
        if (prev) {
            EXPECT_EQ(line - prev, gap) << i;
        }
        prev = line;
    }
    EXPECT_GE(gap, 48);
    EXPECT_LE(gap, 64);
    DeletePool(pool);
}

TEST(Pool, FreedRecordsAreReusedByTheirSizeClass) {
    PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
    std::set<void *> freed;
    for (int i = 0; i < 3000; i++) freed.insert(AllocPooled(pool, 64));   // several puddles
    ASSERT_EQ(freed.count(nullptr), 0u);
    for (void *r : freed) FreePooled(pool, r, 64);
    // 60 bytes share the class of 64: the freed records serve them.
    for (int i = 0; i < 500; i++) EXPECT_EQ(freed.count(AllocPooled(pool, 60)), 1u) << i;
    // Another class takes none of them.
    for (int i = 0; i < 50; i++) EXPECT_EQ(freed.count(AllocPooled(pool, 72)), 0u) << i;
    DeletePool(pool);
}

TEST(Pool, ARefusedAllocationOfAnyPathLeavesThePoolWhole) {
    PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
    void *reused = AllocPooled(pool, 64);
    FreePooled(pool, reused, 64);
    for (uint32_t size : {64u, 100u, 50000u}) {   // from the freed list, a fresh puddle, memory of its own
        SetAllocFailure(1);
        EXPECT_EQ(AllocPooled(pool, size), nullptr) << size;
        EXPECT_EQ(PoolLiveCount(pool), 0u) << size;
        void *r = AllocPooled(pool, size);
        EXPECT_NE(r, nullptr) << size;
        FreePooled(pool, r, size);
    }
    EXPECT_EQ(PoolLiveBytes(pool), 0u);
    DeletePool(pool);
}

// Sizes freed as another within the same class and across the threshold.
TEST(PoolDeathTest, ARecordFreedAsTheWrongSizeStopsTheProgram) {
    const struct { uint32_t made, freed; } cases[] = {{48, 56}, {48, 44}, {4000, 4096}, {40000, 40008}, {40000, 100}};
    for (auto c : cases) {
        EXPECT_DEATH(
            {
                PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
                FreePooled(pool, AllocPooled(pool, c.made), c.freed);
            },
            "freed as")
            << c.made << " as " << c.freed;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer still sees a pooled record as the calloc'ed one it replaces.
TEST(PoolDeathTest, TheSanitizerReportsUseAfterFreeOverflowAndDoubleFree) {
    PoolHeader *pool = CreatePool(MEMF_CLEAR, 64000, 32000);
    auto *a = static_cast<volatile char *>(AllocPooled(pool, 100));
    ASSERT_NE(AllocPooled(pool, 100), nullptr);   // a's live neighbour
    auto *b = static_cast<volatile char *>(AllocPooled(pool, 4001));
    auto *c = static_cast<volatile char *>(AllocPooled(pool, 24));
    FreePooled(pool, const_cast<char *>(c), 24);
    EXPECT_DEATH(a[100] = 1, "use-after-poison");
    EXPECT_DEATH(a[111] = 1, "use-after-poison");   // short of the live neighbour
    EXPECT_DEATH(b[4001] = 1, "use-after-poison");
    EXPECT_DEATH((void)c[0], "use-after-poison");
    EXPECT_DEATH(FreePooled(pool, const_cast<char *>(c), 24), "freed twice");
    void *unused = static_cast<char *>(AllocPooled(pool, 24)) + 24;   // puddle room not yet handed out
    EXPECT_DEATH((void)*static_cast<volatile char *>(unused), "use-after-poison");
    auto *large = static_cast<volatile char *>(AllocPooled(pool, 40000));   // memory of its own
    EXPECT_DEATH(large[40000] = 1, "use-after-poison");
    DeletePool(pool);
}
#endif

TEST(FreeMemory, TestFiguresOverrideTheHost) {
    SetTestFreeMemory(300000, 100000);
    EXPECT_EQ(AvailMem(MEMF_PUBLIC), 300000u);
    EXPECT_EQ(AvailMem(MEMF_PUBLIC | MEMF_LARGEST), 100000u);
    SetTestFreeMemory(-1, -1);
    EXPECT_GT(AvailMem(MEMF_PUBLIC), 0u);
}
