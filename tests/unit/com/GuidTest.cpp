// GUID text and byte forms, checked against identifiers whose forms are published.
#include "com/Guid.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr GUID WebBrowserClass = Platform::MakeGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");

TEST(Guid, ParsesAndPrintsTheRegistryForm) {
    const auto parsed = Platform::ParseGuid("{8856f961-340a-11d0-a96b-00c04fd705a2}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, WebBrowserClass);
    EXPECT_EQ(Platform::GuidToString(*parsed), "{8856F961-340A-11D0-A96B-00C04FD705A2}");
    EXPECT_EQ(WebBrowserClass.Data1, 0x8856F961u);
    EXPECT_EQ(WebBrowserClass.Data4[7], 0xA2);
}

TEST(Guid, RejectsMalformedText) {
    for (const char* text :
         {"", "8856F961-340A-11D0-A96B-00C04FD705A2", "{8856F961-340A-11D0-A96B-00C04FD705A}",
          "{8856F961-340A-11D0-A96B-00C04FD705AG}", "{8856F961+340A-11D0-A96B-00C04FD705A2}",
          "{8856F961-340A-11D0-A96B-00C04FD705A2}x"}) {
        EXPECT_FALSE(Platform::ParseGuid(text)) << text;
    }
}

TEST(Guid, BytesAreLittleEndianInTheFirstThreeFields) {
    // The large-icon view identifier as it is stored in the browser pane's state.
    const GUID largeIcons = Platform::MakeGuid("{0057D0E0-3573-11CF-AE69-08002B2E1262}");
    BYTE bytes[16];
    Platform::GuidToBytes(largeIcons, bytes);
    const BYTE expected[16] = {0xE0, 0xD0, 0x57, 0x00, 0x73, 0x35, 0xCF, 0x11,
                               0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 16));
    EXPECT_EQ(Platform::GuidFromBytes(expected), largeIcons);
}

} // namespace
