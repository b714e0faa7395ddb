// The name the program was started by, as the title and the start-up report take it.
#include "rtl/ProgramName.h"
#include "rtl/ErrorReports.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace {

TEST(ExecutableFileName, IsTheTestProgramsOwnName) {
    EXPECT_EQ(Platform::ExecutableFileName(), TEST_PROGRAM_FILE_NAME);
}

struct BaseNameCase {
    const char* path;
    const char* name;
};

void PrintTo(const BaseNameCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.path));
}

class BaseName : public testing::TestWithParam<BaseNameCase> {};

TEST_P(BaseName, WhatFollowsTheLastSeparator) {
    EXPECT_EQ(Platform::BaseName(GetParam().path), GetParam().name);
}

const BaseNameCase baseNameCases[] = {
    {"/opt/tools/Linked.Name", "Linked.Name"},
    {"Linked.Name", "Linked.Name"},
    {"./bin/htmlmemo", "htmlmemo"},
    {"dir/", ""},
    {"", ""},
#ifdef _WIN32
    // The system's paths separate with backslashes, and take slashes too.
    {"C:\\Program Files\\htmlmemo.exe", "htmlmemo.exe"},
    {"C:\\tools/bin\\a.b.exe", "a.b.exe"},
    {"C:/tools\\x/y.exe", "y.exe"},
#else
    // A backslash is a character of a file name like any other.
    {"/tmp/a\\b", "a\\b"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, BaseName, testing::ValuesIn(baseNameCases));

// On Linux the name is the first argument's, which a test can put in place; on Windows it is
// the module's file name, which the loader alone sets.
#ifndef _WIN32

struct StartedByCase {
    const char* firstArgument;
    const char* name;
};

void PrintTo(const StartedByCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.firstArgument));
}

// The first argument as the C library saved it stands for how the process was started; the
// test puts another one there for a moment and gives the real one back.
class StartedBy : public testing::TestWithParam<StartedByCase> {
protected:
    void SetUp() override {
        saved_ = program_invocation_name;
        argument_ = GetParam().firstArgument;
        program_invocation_name = argument_.data();
    }
    void TearDown() override { program_invocation_name = saved_; }

private:
    char* saved_ = nullptr;
    std::string argument_;
};

TEST_P(StartedBy, TheFirstArgumentsBaseNameForTheTitleAndTheStartupReport) {
    EXPECT_EQ(Platform::ExecutableFileName(), GetParam().name);
    EXPECT_EQ(Platform::OriginOf(nullptr).moduleName.str(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    FirstArguments, StartedBy,
    testing::Values(
        // A link's own name, not its target's, from a path or from a search of PATH.
        StartedByCase{"/opt/tools/Linked.Name", "Linked.Name"},
        StartedByCase{"Linked.Name", "Linked.Name"}, StartedByCase{"./bin/htmlmemo", "htmlmemo"},
        // Started with no first argument: the executable's own name stands in.
        StartedByCase{"", TEST_PROGRAM_FILE_NAME}));
#endif

} // namespace
