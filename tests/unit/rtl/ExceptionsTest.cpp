// Exception messages as the user reads them, and the helpers that raise them.
#include "rtl/Exceptions.h"
#include "kernel/LastError.h"
#include "rtl/ErrorReports.h"

#include "Raises.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

using TestRaises::ExpectRaises;

// The texts of system error codes. On Linux the layer carries them itself, worded as an English
// Windows words them, and the tests expect those words. On Windows they are the system's own,
// in its language and wording (Wine's differ from Windows', and Wine has none for some COM
// codes), so there the tests ask the system for the text and expect that.
#ifdef _WIN32
// FormatMessage's text for the code, as it gives it.
std::string RawSystemText(DWORD code) {
    char buffer[256];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

bool IsTrailing(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '.';
}

std::string SystemText(DWORD code, const char*) {
    std::string text = RawSystemText(code);
    while (!text.empty() && IsTrailing(text.back())) {
        text.pop_back();
    }
    return text;
}
#else
std::string SystemText(DWORD, const char* text) {
    return text;
}
#endif

// An OLE failure's message: the system's text, or the number where the system has none.
std::string OleText(HRESULT result, const char* text) {
    const std::string system = SystemText(static_cast<DWORD>(result), text);
    if (!system.empty()) {
        return system;
    }
    char number[32];
    std::snprintf(number, sizeof number, "OLE error %.8X", static_cast<unsigned>(result));
    return number;
}

TEST(SysErrorMessage, TrimsTrailingSpacesControlsAndPeriods) {
    EXPECT_EQ(SysErrorMessage(8).str(),
              SystemText(8, "Not enough memory resources are available to process this command"));
    EXPECT_EQ(SysErrorMessage(0x80004002).str(),
              SystemText(0x80004002, "No such interface supported"));
    EXPECT_EQ(SysErrorMessage(0x800401F0).str(),
              SystemText(0x800401F0, "CoInitialize has not been called"));
    EXPECT_EQ(SysErrorMessage(0x8ABCDEF0).str(), "");
}

#ifdef _WIN32
// The system's text with only what trails it taken off: a prefix of FormatMessage's text,
// followed there by nothing but spaces, line breaks and periods, and ending in none of them.
TEST(SysErrorMessage, IsTheSystemsTextWithoutWhatTrailsIt) {
    for (DWORD code : {DWORD{2}, DWORD{5}, DWORD{8}, DWORD{87}, DWORD{0x8007000E},
                       DWORD{0x80070057}, DWORD{0x80004005}}) {
        const std::string raw = RawSystemText(code);
        const std::string text = SysErrorMessage(code).str();
        ASSERT_FALSE(raw.empty()) << "the system has no text for " << code;
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_EQ(raw.substr(0, text.size()), text) << code;
        for (char c : raw.substr(text.size())) {
            EXPECT_TRUE(IsTrailing(c)) << code << ": '" << c << "' taken off";
        }
        EXPECT_FALSE(!text.empty() && IsTrailing(text.back())) << code;
    }
}
#endif

struct OleCase {
    HRESULT result;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const OleCase& c) {
        return out << std::hex << std::uppercase << static_cast<unsigned>(c.result);
    }
};

class OleSysErrorMessage : public testing::TestWithParam<OleCase> {};

TEST_P(OleSysErrorMessage, SystemTextOrOleErrorNumber) {
    const OleCase& c = GetParam();
    ExpectRaises<EOleSysError>([&] { OleCheck(c.result); },
                               [&](const EOleSysError& error) {
                                   EXPECT_EQ(error.Message.str(), OleText(c.result, c.message));
                                   EXPECT_EQ(error.ErrorCode, c.result);
                                   EXPECT_EQ(error.ClassName().str(), "EOleSysError");
                               });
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
                    OleCase{static_cast<HRESULT>(0x8ABCDEF0), "OLE error 8ABCDEF0"},
                    OleCase{static_cast<HRESULT>(0x80000001), "OLE error 80000001"}));

TEST(OleCheck, ZeroAndPositiveResultsPass) {
    for (HRESULT result : {S_OK, S_FALSE, HRESULT{2}, HRESULT{0x7FFFFFFF}}) {
        EXPECT_EQ(OleCheck(result), result);
    }
}

TEST(RaiseLastOSError, FormatsTheCodeAndTheSystemText) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    ExpectRaises<EOSError>(
        [] { RaiseLastOSError(); },
        [](const EOSError& error) {
            EXPECT_EQ(error.ErrorCode, 8u);
            const std::string text =
                SystemText(8, "Not enough memory resources are available to process this command");
            EXPECT_EQ(error.Message.str(), "System Error.  Code: 8.\r\n" + text);
            EXPECT_EQ(MessageLoopReportText(error.Message).str(),
                      "System Error.  Code: 8.\r\n" + text + ".");
        });
}

TEST(RaiseLastOSError, CodeZeroHasItsOwnText) {
    SetLastError(0);
    ExpectRaises<EOSError>([] { RaiseLastOSError(); },
                           [](const EOSError& error) {
                               EXPECT_EQ(error.ErrorCode, 0u);
                               EXPECT_EQ(error.Message.str(), "A call to an OS function failed");
                           });
}

TEST(RaiseLastOSError, CodeWithoutTextKeepsTheFormat) {
    ExpectRaises<EOSError>([] { RaiseLastOSError(99999); },
                           [](const EOSError& error) {
                               EXPECT_EQ(error.Message.str(), "System Error.  Code: 99999.\r\n");
                               EXPECT_EQ(MessageLoopReportText(error.Message), error.Message)
                                   << "ends in a line break";
                           });
}

TEST(Exceptions, HierarchyAndOwnDescriptions) {
    ExpectRaises<EOleSysError>(
        [] {
            throw EOleException("Navigation to the address failed", DISP_E_EXCEPTION, "WebBrowser",
                                "", 0);
        },
        [](const EOleSysError& error) {
            EXPECT_EQ(error.Message.str(), "Navigation to the address failed");
            EXPECT_EQ(error.ClassName().str(), "EOleException");
            EXPECT_EQ(error.ErrorCode, DISP_E_EXCEPTION);
        });
    ExpectRaises<Exception>([] { throw EOleError("OLE control activation failed"); },
                            [](const Exception& error) {
                                EXPECT_EQ(error.ClassName().str(), "EOleError");
                                EXPECT_STREQ(error.what(), "OLE control activation failed");
                            });
}

TEST(Exceptions, KnowTheCodeThatRaisedThem) {
    ExpectRaises<Exception>([] { OleCheck(E_FAIL); },
                            [](const Exception& error) {
                                ASSERT_NE(error.ExceptAddress(), nullptr);
                                const Platform::CodeOrigin origin =
                                    Platform::OriginOf(error.ExceptAddress());
                                EXPECT_EQ(origin.moduleName.str(), TEST_PROGRAM_FILE_NAME);
                                EXPECT_GT(origin.offset, 0u);
                            });
}

} // namespace
