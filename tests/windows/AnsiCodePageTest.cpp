// The tests that need a given ANSI code page skip in a process started in another one, so a run
// meant for a code page first checks that it got it: otherwise those tests would pass unrun.
#include "kernel/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(AnsiCodePage, IsTheOneTheRunAskedFor) {
    const char* wanted = std::getenv("HTMLMEMO_TEST_ANSI_CODE_PAGE");
    if (wanted == nullptr) {
        GTEST_SKIP() << "HTMLMEMO_TEST_ANSI_CODE_PAGE is not set";
    }
    EXPECT_EQ(std::to_string(GetACP()), wanted);
}

} // namespace
