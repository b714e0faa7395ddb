// The application's icon: the program's own, or the system's standard one when it can't be
// had.
#include "VclTestSupport.h"

#include "vcl/components/Toolkit.h"

namespace ComponentTests {
namespace {

using ApplicationIcon = VclTest;

TEST_F(ApplicationIcon, TheProgramsIconIsTheDefaultWindowIcon) {
    ASSERT_TRUE(Platform::LoadApplicationIcon("MAINICON"));
    const IconImage icon = ApplicationIconImage();
    EXPECT_FALSE(icon.isSystemDefault);
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(icon.At(0, 0) >> 24, 0u) << "the mask leaves the top left corner clear";
    // The middle of the page is opaque white.
    EXPECT_EQ(icon.At(7, 20), 0xFFFFFFFFu);
}

struct UnusableIcon {
    const char* resource;
    // Why the backend can't have such a resource; null where it can.
    const char* impossibleOnWin32;
};

class ApplicationIconStandIn : public VclTest, public testing::WithParamInterface<UnusableIcon> {};

TEST_P(ApplicationIconStandIn, TheSystemsIconStandsInForAMissingOrUnreadableOne) {
    if (GetParam().impossibleOnWin32 != nullptr && std::string(ToolkitName()) == "Win32") {
        GTEST_SKIP() << GetParam().impossibleOnWin32;
    }
    ASSERT_TRUE(Platform::LoadApplicationIcon("MAINICON"));
    EXPECT_FALSE(Platform::LoadApplicationIcon(GetParam().resource));
    EXPECT_TRUE(ApplicationIconImage().isSystemDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ApplicationIconStandIn,
    testing::Values(UnusableIcon{"NOSUCHICON", nullptr},
                    UnusableIcon{"NOTANICON", "the resource compiler refuses an icon that can't "
                                              "be read, so a Windows program never holds one"}),
    [](const testing::TestParamInfo<UnusableIcon>& info) { return info.param.resource; });

} // namespace
} // namespace ComponentTests
