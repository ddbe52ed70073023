#include <gtest/gtest.h>

#include "platform/exec.h"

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

TEST(FreeMemory, TestFiguresOverrideTheHost) {
    SetTestFreeMemory(300000, 100000);
    EXPECT_EQ(AvailMem(MEMF_PUBLIC), 300000u);
    EXPECT_EQ(AvailMem(MEMF_PUBLIC | MEMF_LARGEST), 100000u);
    SetTestFreeMemory(-1, -1);
    EXPECT_GT(AvailMem(MEMF_PUBLIC), 0u);
}
