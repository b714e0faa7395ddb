// Pixels and HIMETRIC units, one conversion for the control's extent and the site's
// coordinates.
#include "vcl/rules/Himetric.h"
#include "kernel/MulDiv.h"

#include <cmath>

namespace Platform {

namespace {

// A screen that reports no resolution is taken at the layouts' own 96.
int Resolution(int pixelsPerInch) {
    return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

} // namespace

int PixelsToHimetric(int pixels, int pixelsPerInch) {
    return MulDiv(pixels, HimetricPerInch, Resolution(pixelsPerInch));
}

int HimetricToPixels(int himetric, int pixelsPerInch) {
    return MulDiv(himetric, Resolution(pixelsPerInch), HimetricPerInch);
}

float HimetricToContainer(long himetric, int pixelsPerInch) {
    return static_cast<float>(static_cast<double>(himetric) * Resolution(pixelsPerInch) /
                              HimetricPerInch);
}

long ContainerToHimetric(float container, int pixelsPerInch) {
    return std::lround(static_cast<double>(container) * HimetricPerInch /
                       Resolution(pixelsPerInch));
}

} // namespace Platform
