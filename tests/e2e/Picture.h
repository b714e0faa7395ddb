// A picture of a window's client area, and the measures the tests take of it: how much of a
// region is white or near a colour, and how many pixels differ between two pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace EndToEnd {

struct Rect;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The region, which must lie inside the picture.
    Picture Region(const Rect& region) const;
    // The share, 0 to 1, of (nearly) white pixels: a grey level above 97 %.
    double WhiteShare() const;
    // The share of pixels within 15 % of `colour`.
    double ColourShare(std::uint32_t colour) const;
    // How many pixels differ from `other`'s, exactly; both must have the same size.
    int DifferingPixels(const Picture& other) const;
    // How many pixels differ from `other`'s by more than 3 % in a channel.
    int ChangedPixels(const Picture& other) const;
    // Writes the picture as a binary PPM file, for a person to look at.
    void Save(const std::filesystem::path& file) const;
};

} // namespace EndToEnd
