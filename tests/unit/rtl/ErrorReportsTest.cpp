// The two report texts, character for character.
#include "rtl/ErrorReports.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LoopCase {
    const char* message;
    const char* shown;
    friend std::ostream& operator<<(std::ostream& out, const LoopCase& c) {
        return out << testing::PrintToString(std::string(c.message));
    }
};

class MessageLoopReport : public testing::TestWithParam<LoopCase> {};

TEST_P(MessageLoopReport, AppendsAPeriodAfterCharactersAboveIt) {
    EXPECT_EQ(MessageLoopReportText(GetParam().message).str(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageLoopReport,
    testing::Values(LoopCase{"No such interface supported", "No such interface supported."},
                    LoopCase{"OLE error 8ABCDEF0", "OLE error 8ABCDEF0."}, LoopCase{"", ""},
                    LoopCase{"Done.", "Done."}, LoopCase{"Trailing ", "Trailing "},
                    LoopCase{"Line\r\n", "Line\r\n"}, LoopCase{"dash-", "dash-"},
                    LoopCase{"slash/", "slash/."}, LoopCase{"digit 7", "digit 7."},
                    LoopCase{"high \xBF\xAA", "high \xBF\xAA."}));

TEST(StartupReport, NamesClassModuleAddressAndMessage) {
    EXPECT_EQ(StartupReportText("EOleSysError", "htmlmemo", 0x1A2B3C, "Class not registered").str(),
              "Exception EOleSysError in module htmlmemo at 001A2B3C.\nClass not registered.");
}

TEST(StartupReport, PeriodOnlyWhereTheMessageLacksOne) {
    EXPECT_EQ(StartupReportText("EOleError", "htmlmemo", 0, "Done.").str(),
              "Exception EOleError in module htmlmemo at 00000000.\nDone.");
    EXPECT_EQ(StartupReportText("Exception", "htmlmemo", 0xABCDEF01, "").str(),
              "Exception Exception in module htmlmemo at ABCDEF01.\n");
    EXPECT_EQ(StartupReportText("EParserError", "htmlmemo", 16, "Line 3\n").str(),
              "Exception EParserError in module htmlmemo at 00000010.\nLine 3\n.");
}

TEST(StartupReport, UnknownAddressNamesTheExecutable) {
    const Platform::CodeOrigin origin = Platform::OriginOf(nullptr);
    EXPECT_EQ(origin.moduleName.str(), TEST_PROGRAM_FILE_NAME);
    EXPECT_EQ(origin.offset, 0u);
}

} // namespace
