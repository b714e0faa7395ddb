// The name the program was started by, as the title and the start-up report take it.
#include "rtl/ProgramName.h"
#include "rtl/ErrorReports.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(ExecutableFileName, IsTheTestProgramsOwnName) {
    EXPECT_EQ(Platform::ExecutableFileName(), "unit_tests");
}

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
        StartedByCase{"", "unit_tests"}));

} // namespace
