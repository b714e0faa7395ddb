/*
 * Measures and cuts up pictures held as rows of packed pixels, and writes them out as image files.
 * The two shares run a per-pixel test through one counting helper, while the two comparisons walk
 * both pixel arrays in step. Input that would make a measure meaningless, such as an empty
 * picture, a region reaching outside or unequal sizes, raises a DriverError instead of giving a
 * number.
 */
#include "Picture.h"

#include "Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace EndToEnd {
namespace {

// The channels come back as signed ints so that subtracting two of them can go below zero.
int Red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xff); }
int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xff); }
int Blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xff); }

template <typename Predicate>
double ShareOf(const Picture& picture, Predicate predicate) {
    // Without this the division below would be 0/0, a NaN that fails every threshold without
    // saying why.
    if (picture.pixels.empty()) {
        throw DriverError("a share of an empty picture");
    }
    std::size_t count = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        count += predicate(pixel) ? 1 : 0;
    }
    return static_cast<double>(count) / static_cast<double>(picture.pixels.size());
}

} // namespace

Picture Picture::Region(const Rect& region) const {
    // The far edges are exclusive: in a picture 100 wide, x 90 with width 10 fits and width 11
    // throws.
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 ||
        region.x + region.width > width || region.y + region.height > height) {
        throw DriverError("the region " + Describe(region) + " is not inside a picture of " +
                          std::to_string(width) + "x" + std::to_string(height));
    }
    Picture part{region.width, region.height, {}};
    part.pixels.reserve(static_cast<std::size_t>(region.width) * region.height);
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            part.pixels.push_back(At(x, y));
        }
    }
    return part;
}

double Picture::WhiteShare() const {
    // The grey level as the Rec. 709 luma weighs the channels.
    return ShareOf(*this, [](std::uint32_t pixel) {
        // The weights add up to 1, so grey runs from 0 to 255 and the limit is 247.35: an even
        // grey of 248 counts, 247 does not.
        const double grey = 0.2126 * Red(pixel) + 0.7152 * Green(pixel) + 0.0722 * Blue(pixel);
        return grey > 0.97 * 255;
    });
}

double Picture::ColourShare(std::uint32_t colour) const {
    return ShareOf(*this, [colour](std::uint32_t pixel) {
        const double dr = Red(pixel) - Red(colour);
        const double dg = Green(pixel) - Green(colour);
        const double db = Blue(pixel) - Blue(colour);
        // The root mean square over the channels, at most 38.25: one channel alone may be off by
        // 66 (38.1) but not by 67 (38.7).
        return std::sqrt((dr * dr + dg * dg + db * db) / 3) <= 0.15 * 255;
    });
}

int Picture::DifferingPixels(const Picture& other) const {
    if (other.width != width || other.height != height) {
        throw DriverError("pictures of different sizes compared");
    }
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Compares the whole 32-bit value, so bits above the red channel count here, unlike in
        // ChangedPixels.
        count += pixels[i] != other.pixels[i] ? 1 : 0;
    }
    return count;
}

int Picture::ChangedPixels(const Picture& other) const {
    if (other.width != width || other.height != height) {
        throw DriverError("pictures of different sizes compared");
    }
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t a = pixels[i];
        const std::uint32_t b = other.pixels[i];
        const int most = std::max({std::abs(Red(a) - Red(b)), std::abs(Green(a) - Green(b)),
                                   std::abs(Blue(a) - Blue(b))});
        // The limit is 7.65, so a channel off by 7 is still unchanged and one off by 8 counts.
        count += most > 0.03 * 255 ? 1 : 0;
    }
    return count;
}

void Picture::Save(const std::filesystem::path& file) const {
    // Binary mode keeps a channel byte of 10 from being widened to a line ending on Windows.
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const std::uint32_t pixel : pixels) {
        const char rgb[3] = {static_cast<char>(Red(pixel)), static_cast<char>(Green(pixel)),
                             static_cast<char>(Blue(pixel))};
        out.write(rgb, 3);
    }
}

} // namespace EndToEnd
