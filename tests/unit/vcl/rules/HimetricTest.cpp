// HIMETRIC units against pixels, for the control's extent and the site's coordinates.
#include "vcl/rules/Himetric.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// himetric serves twice, as the expected result of the first conversion and as the input of the
// second, so the way back starts from the rounded whole number and not from the exact product.
struct ExtentCase {
    int pixels;
    int pixelsPerInch;
    int himetric;     // PixelsToHimetric(pixels)
    int pixelsAgain;  // HimetricToPixels(himetric)
};

void PrintTo(const ExtentCase& c, std::ostream* out) {
    *out << c.pixels << " px at " << c.pixelsPerInch;
}

class HimetricExtent : public testing::TestWithParam<ExtentCase> {};

TEST_P(HimetricExtent, RoundsToTheNearestUnitBothWays) {
    const ExtentCase& c = GetParam();
    EXPECT_EQ(Platform::PixelsToHimetric(c.pixels, c.pixelsPerInch), c.himetric);
    EXPECT_EQ(Platform::HimetricToPixels(c.himetric, c.pixelsPerInch), c.pixelsAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HimetricExtent,
    testing::Values(
        // The pane's stored size: 300 x 345 at 96 is 7937.5 x 9128.125, stored as 7938 x 9128.
        ExtentCase{300, 96, 7938, 300}, ExtentCase{345, 96, 9128, 345},
        ExtentCase{200, 96, 5292, 200}, ExtentCase{100, 96, 2646, 100},
        ExtentCase{375, 120, 7938, 375}, ExtentCase{450, 144, 7938, 450},
        ExtentCase{1, 96, 26, 1}, ExtentCase{0, 96, 0, 0}, ExtentCase{-300, 96, -7938, -300},
        // A screen that reports no resolution counts as 96.
        ExtentCase{300, 0, 7938, 300}));

struct ContainerCase {
    long himetric;
    int pixelsPerInch;
    // A float, compared with EXPECT_FLOAT_EQ, as the position is not rounded to a pixel: 13 units
    // at 96 are 13 * 96 / 2540 = 0.4913 pixels.
    float container;
    long himetricAgain;
};

void PrintTo(const ContainerCase& c, std::ostream* out) {
    *out << c.himetric << " at " << c.pixelsPerInch;
}

class HimetricContainer : public testing::TestWithParam<ContainerCase> {};

TEST_P(HimetricContainer, KeepsTheFractionOfAPixelAndRoundsBack) {
    const ContainerCase& c = GetParam();
    EXPECT_FLOAT_EQ(Platform::HimetricToContainer(c.himetric, c.pixelsPerInch), c.container);
    EXPECT_EQ(Platform::ContainerToHimetric(c.container, c.pixelsPerInch), c.himetricAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, HimetricContainer,
    testing::Values(ContainerCase{2540, 96, 96.0f, 2540}, ContainerCase{7938, 96, 300.0188976f, 7938},
                    ContainerCase{13, 96, 0.49133858f, 13}, ContainerCase{2540, 120, 120.0f, 2540},
                    ContainerCase{-2540, 96, -96.0f, -2540}, ContainerCase{0, 144, 0.0f, 0}));

TEST(HimetricContainer, AFractionOfAPixelRoundsToTheNearestUnit) {
    // Half a pixel at 96 is 13.23 units; 1.5 pixels 39.69.
    EXPECT_EQ(Platform::ContainerToHimetric(0.5f, 96), 13);
    // Cutting off the fraction would give 39 here.
    EXPECT_EQ(Platform::ContainerToHimetric(1.5f, 96), 40);
    // Adding a half and then cutting off would turn -39.69 into -39, so this case holds the
    // rounding to the same distance on both sides of zero.
    EXPECT_EQ(Platform::ContainerToHimetric(-1.5f, 96), -40);
}

} // namespace
