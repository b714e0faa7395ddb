// Exception messages as the user reads them, and the helpers that raise them.
#include "rtl/Exceptions.h"
#include "kernel/LastError.h"
#include "rtl/ErrorReports.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(SysErrorMessage, TrimsTrailingSpacesControlsAndPeriods) {
    EXPECT_EQ(SysErrorMessage(8).str(),
              "Not enough memory resources are available to process this command");
    EXPECT_EQ(SysErrorMessage(0x80004002).str(), "No such interface supported");
    EXPECT_EQ(SysErrorMessage(0x800401F0).str(), "CoInitialize has not been called");
    EXPECT_EQ(SysErrorMessage(0x8ABCDEF0).str(), "");
}

struct OleCase {
    HRESULT result;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const OleCase& c) {
        return out << std::hex << std::uppercase << static_cast<unsigned>(c.result);
    }
};

class OleSysErrorMessage : public testing::TestWithParam<OleCase> {};

TEST_P(OleSysErrorMessage, SystemTextOrOleErrorNumber) {
    try {
        OleCheck(GetParam().result);
        FAIL() << "OleCheck passed a failure";
    } catch (const EOleSysError& error) {
        EXPECT_EQ(error.Message.str(), GetParam().message);
        EXPECT_EQ(error.ErrorCode, GetParam().result);
        EXPECT_EQ(error.ClassName().str(), "EOleSysError");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, OleSysErrorMessage,
    testing::Values(OleCase{E_NOINTERFACE, "No such interface supported"},
                    OleCase{REGDB_E_CLASSNOTREG, "Class not registered"},
                    OleCase{E_OUTOFMEMORY,
                            "Not enough memory resources are available to complete this operation"},
                    OleCase{E_INVALIDARG, "The parameter is incorrect"},
                    OleCase{E_FAIL, "Unspecified error"}, OleCase{E_POINTER, "Invalid pointer"},
                    OleCase{CO_E_NOTINITIALIZED, "CoInitialize has not been called"},
                    OleCase{MakeHResult(0x8ABCDEF0), "OLE error 8ABCDEF0"},
                    OleCase{MakeHResult(0x80000001), "OLE error 80000001"}));

TEST(OleCheck, ZeroAndPositiveResultsPass) {
    for (HRESULT result : {S_OK, S_FALSE, HRESULT{2}, HRESULT{0x7FFFFFFF}}) {
        EXPECT_EQ(OleCheck(result), result);
    }
}

TEST(RaiseLastOSError, FormatsTheCodeAndTheSystemText) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    try {
        RaiseLastOSError();
    } catch (const EOSError& error) {
        EXPECT_EQ(error.ErrorCode, 8u);
        EXPECT_EQ(error.Message.str(),
                  "System Error.  Code: 8.\r\n"
                  "Not enough memory resources are available to process this command");
        EXPECT_EQ(MessageLoopReportText(error.Message).str(),
                  "System Error.  Code: 8.\r\n"
                  "Not enough memory resources are available to process this command.");
    }
}

TEST(RaiseLastOSError, CodeZeroHasItsOwnText) {
    SetLastError(0);
    try {
        RaiseLastOSError();
    } catch (const EOSError& error) {
        EXPECT_EQ(error.ErrorCode, 0u);
        EXPECT_EQ(error.Message.str(), "A call to an OS function failed");
    }
}

TEST(RaiseLastOSError, CodeWithoutTextKeepsTheFormat) {
    try {
        RaiseLastOSError(99999);
    } catch (const EOSError& error) {
        EXPECT_EQ(error.Message.str(), "System Error.  Code: 99999.\r\n");
        EXPECT_EQ(MessageLoopReportText(error.Message), error.Message) << "ends in a line break";
    }
}

TEST(Exceptions, HierarchyAndOwnDescriptions) {
    try {
        throw EOleException("Navigation to the address failed", DISP_E_EXCEPTION, "WebBrowser", "",
                            0);
    } catch (const EOleSysError& error) {
        EXPECT_EQ(error.Message.str(), "Navigation to the address failed");
        EXPECT_EQ(error.ClassName().str(), "EOleException");
        EXPECT_EQ(error.ErrorCode, DISP_E_EXCEPTION);
    }
    try {
        throw EOleError("OLE control activation failed");
    } catch (const Exception& error) {
        EXPECT_EQ(error.ClassName().str(), "EOleError");
        EXPECT_STREQ(error.what(), "OLE control activation failed");
    }
}

TEST(Exceptions, KnowTheCodeThatRaisedThem) {
    try {
        OleCheck(E_FAIL);
    } catch (const Exception& error) {
        ASSERT_NE(error.ExceptAddress(), nullptr);
        const Platform::CodeOrigin origin = Platform::OriginOf(error.ExceptAddress());
        EXPECT_EQ(origin.moduleName.str(), "unit_tests");
        EXPECT_GT(origin.offset, 0u);
    }
}

} // namespace
