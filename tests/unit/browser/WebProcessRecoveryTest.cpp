// The recovery policy's answers at and around each of its limits.
#include "browser/WebProcessRecovery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>

namespace {

using Platform::ProcessEnd;
using Platform::WebProcessRecovery;

TEST(WebProcessRecovery, AFreshProcessFollowsADocumentOfFourMegabytesOrMore) {
    EXPECT_FALSE(WebProcessRecovery::FreshProcessBeforeLoad(0));
    EXPECT_FALSE(WebProcessRecovery::FreshProcessBeforeLoad(4 * 1024 * 1024 - 1));
    EXPECT_TRUE(WebProcessRecovery::FreshProcessBeforeLoad(4 * 1024 * 1024));
    EXPECT_TRUE(WebProcessRecovery::FreshProcessBeforeLoad(UINT64_MAX));
}

TEST(WebProcessRecovery, AnUnresponsiveProcessIsReplacedOncePerLoad) {
    EXPECT_TRUE(WebProcessRecovery::ReplaceUnresponsiveProcess(0));
    EXPECT_FALSE(WebProcessRecovery::ReplaceUnresponsiveProcess(1));
    EXPECT_FALSE(WebProcessRecovery::ReplaceUnresponsiveProcess(2));
}

TEST(WebProcessRecovery, ALoadIsAskedAgainUnlessTheEngineEndedTheProcessItself) {
    EXPECT_TRUE(WebProcessRecovery::RetryLoadAfterProcessEnded(ProcessEnd::Crashed));
    EXPECT_TRUE(WebProcessRecovery::RetryLoadAfterProcessEnded(ProcessEnd::ExceededMemoryLimit));
    EXPECT_FALSE(WebProcessRecovery::RetryLoadAfterProcessEnded(ProcessEnd::EndedByEngine));
}

struct MemoryCase {
    std::optional<std::uint64_t> machineBytes;
    unsigned limitMegabytes;
};

void PrintTo(const MemoryCase& c, std::ostream* out) {
    if (c.machineBytes) {
        *out << *c.machineBytes << " bytes";
    } else {
        *out << "unknown";
    }
}

class MemoryLimit : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLimit, IsHalfTheMachineAtMostEightGigabytes) {
    EXPECT_EQ(WebProcessRecovery::MemoryLimitMegabytes(GetParam().machineBytes),
              GetParam().limitMegabytes);
}

constexpr std::uint64_t Gigabyte = 1024ull * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Machines, MemoryLimit,
    testing::Values(MemoryCase{std::nullopt, 8192}, MemoryCase{0, 8192},
                    MemoryCase{4 * Gigabyte, 2048}, MemoryCase{8 * Gigabyte, 4096},
                    MemoryCase{16 * Gigabyte - 1, 8191}, MemoryCase{16 * Gigabyte, 8192},
                    MemoryCase{24 * Gigabyte, 8192}, MemoryCase{1000 * 1000 * 1000, 476},
                    MemoryCase{1000000000000000000, 8192}));

} // namespace
