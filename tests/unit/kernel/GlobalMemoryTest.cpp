// Global blocks: zero-filled fixed blocks, sizes, forced failures and stale handles.
#include "kernel/GlobalMemory.h"
#include "kernel/testing/GlobalMemoryTesting.h"
#include "kernel/LastError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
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

// Each case starts from a block holding "abcd" and asks for a new size; a refused reallocation
// must leave the old block registered, with its size and bytes, for the caller to keep or free.
struct ReAllocCase {
    const char* name;
    SIZE_T bytes;
    UINT flags;
    bool forceFailure;
    bool succeeds;
    DWORD error;               // last error when refused
    std::string_view expected; // the block's bytes afterwards
    friend std::ostream& operator<<(std::ostream& out, const ReAllocCase& c) {
        return out << c.name;
    }
};

class GlobalReAllocTest : public ::testing::TestWithParam<ReAllocCase> {};

TEST_P(GlobalReAllocTest, KeepsTheBytesAndTheRegistryRight) {
    const ReAllocCase& c = GetParam();
    const std::size_t live = KernelTesting::LiveGlobalBlocks();
    HGLOBAL block = GlobalAlloc(GPTR, 4);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcd", 4);
    if (c.forceFailure) {
        KernelTesting::FailGlobalAllocs(ERROR_OUTOFMEMORY);
    }
    SetLastError(0);
    HGLOBAL result = GlobalReAlloc(block, c.bytes, c.flags);
    HGLOBAL kept = c.succeeds ? result : block;
    if (c.succeeds) {
        ASSERT_NE(result, nullptr);
    } else {
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GlobalSize(kept), c.expected.size());
    EXPECT_EQ(std::string_view(static_cast<const char*>(kept), c.expected.size()), c.expected);
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), live + 1) << "one block, under one address";
    EXPECT_EQ(GlobalFree(kept), nullptr);
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), live);
}

using namespace std::string_view_literals;
INSTANTIATE_TEST_SUITE_P(
    GlobalMemory, GlobalReAllocTest,
    ::testing::Values(ReAllocCase{"GrowsZeroFilled", 8, GMEM_MOVEABLE | GMEM_ZEROINIT, false, true,
                                  0, "abcd\0\0\0\0"sv},
                      ReAllocCase{"ShrinksInPlace", 2, 0, false, true, 0, "ab"sv},
                      ReAllocCase{"ShrinksToNothing", 0, GMEM_MOVEABLE, false, true, 0, ""sv},
                      ReAllocCase{"KeepsItsSize", 4, 0, false, true, 0, "abcd"sv},
                      ReAllocCase{"WontGrowWithoutLeaveToMove", 8, 0, false, false,
                                  ERROR_NOT_ENOUGH_MEMORY, "abcd"sv},
                      ReAllocCase{"FailingKeepsTheOldBlock", 8, GMEM_MOVEABLE, true, false,
                                  ERROR_OUTOFMEMORY, "abcd"sv},
                      ReAllocCase{"FailingShrinkKeepsTheOldBlock", 2, 0, true, false,
                                  ERROR_OUTOFMEMORY, "abcd"sv},
                      ReAllocCase{"UnknownFlagsAreRefused", 8, GMEM_FIXED | 0x8000, false, false,
                                  ERROR_INVALID_PARAMETER, "abcd"sv}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalMemory, ReAllocRefusesStaleHandles) {
    HGLOBAL block = GlobalAlloc(GPTR, 4);
    ASSERT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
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
