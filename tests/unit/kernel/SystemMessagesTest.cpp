// The system's message table as FormatMessage serves it.
#include "kernel/SystemMessages.h"
#include "kernel/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Format(DWORD code) {
    char buffer[256];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

TEST(SystemMessages, TextsEndInCrLfAsTheSystemWordsThem) {
    EXPECT_EQ(Format(0x80004002), "No such interface supported\r\n");
    EXPECT_EQ(Format(0x80040154), "Class not registered\r\n");
    EXPECT_EQ(Format(8), "Not enough memory resources are available to process this command.\r\n");
}

TEST(SystemMessages, Win32ResultsReadAsTheirError) {
    EXPECT_EQ(Format(0x80070057), Format(87));
    EXPECT_EQ(Format(0x8007000E), Format(14));
}

TEST(SystemMessages, UnknownCodesHaveNoText) {
    char buffer[64];
    for (DWORD code : {0x8ABCDEF0u, 0x8007FFFEu, 99999u}) {
        EXPECT_EQ(0u, FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, buffer, sizeof buffer, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    }
}

TEST(SystemMessages, SmallBufferIsRefused) {
    char buffer[8];
    EXPECT_EQ(0u, FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, 8, 0, buffer, sizeof buffer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

} // namespace
