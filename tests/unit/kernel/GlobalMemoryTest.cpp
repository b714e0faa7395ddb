// Global blocks: zero-filled fixed blocks, sizes, forced failures and stale handles.
#include "kernel/GlobalMemory.h"
#include "kernel/GlobalMemoryTesting.h"
#include "kernel/LastError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(GlobalMemory, FixedZeroInitBlockIsItsOwnAddress) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GMEM_FIXED | GMEM_ZEROINIT, 0x40u);
    EXPECT_EQ(GlobalSize(block), 1000u);
    EXPECT_EQ(GlobalLock(block), block);
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, EmptyBlockIsValid) {
    HGLOBAL block = GlobalAlloc(GPTR, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, ForcedFailureSetsTheGivenLastError) {
    const std::size_t live = KernelTesting::LiveGlobalBlocks();
    for (DWORD error : {ERROR_NOT_ENOUGH_MEMORY, DWORD{0}}) {
        SetLastError(12345);
        KernelTesting::FailGlobalAllocs(error);
        EXPECT_EQ(GlobalAlloc(GPTR, 10), nullptr);
        EXPECT_EQ(GetLastError(), error);
    }
    HGLOBAL block = GlobalAlloc(GPTR, 10);
    EXPECT_NE(block, nullptr) << "only the forced number of calls fail";
    GlobalFree(block);
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), live);
}

TEST(GlobalMemory, ForcedFailuresStayOnTheirThread) {
    KernelTesting::FailGlobalAllocs(ERROR_NOT_ENOUGH_MEMORY);
    std::thread other([] {
        HGLOBAL block = GlobalAlloc(GPTR, 1);
        EXPECT_NE(block, nullptr);
        GlobalFree(block);
    });
    other.join();
    EXPECT_EQ(GlobalAlloc(GPTR, 1), nullptr);
}

TEST(GlobalMemory, StaleAndForeignHandlesAreRefused) {
    HGLOBAL block = GlobalAlloc(GPTR, 8);
    ASSERT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "a second free is refused, not a double free";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    int local = 0;
    EXPECT_EQ(GlobalSize(&local), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GlobalMemory, UnsupportedFlagsAreRefused) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(GlobalMemory, ReAllocGrowsOnlyWhenAllowedToMove) {
    HGLOBAL block = GlobalAlloc(GPTR, 4);
    std::memcpy(block, "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), nullptr);
    HGLOBAL grown = GlobalReAlloc(block, 8, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalSize(grown), 8u);
    EXPECT_EQ(std::memcmp(grown, "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(GlobalFree(grown), nullptr);
}

TEST(LastError, IsPerThread) {
    SetLastError(42);
    std::thread other([] {
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(7);
    });
    other.join();
    EXPECT_EQ(GetLastError(), 42u);
}

} // namespace
