// The font a toolkit is asked for, from a layout's font properties.
#include "vcl/components/Graphics.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FontCase {
    const char* name;
    int height;
    unsigned style;
    int requestedHeight;
    int weight;
    bool italic;
    bool underline;
    bool strikeOut;
};

void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.name;
}

class FontRequest : public testing::TestWithParam<FontCase> {};

TEST_P(FontRequest, TakesTheStyleBitsAndKeepsTheHeightWithinBounds) {
    const FontCase& c = GetParam();
    TFont font;
    font.SetName("MS Sans Serif");
    font.SetCharset(GB2312_CHARSET);
    font.SetHeight(c.height);
    font.SetStyle(c.style);
    const Platform::FontRequest request = Platform::FontRequestOf(font);
    EXPECT_EQ(request.name, "MS Sans Serif");
    EXPECT_EQ(request.charset, GB2312_CHARSET);
    EXPECT_EQ(request.height, c.requestedHeight);
    EXPECT_EQ(request.weight, c.weight);
    EXPECT_EQ(request.italic, c.italic);
    EXPECT_EQ(request.underline, c.underline);
    EXPECT_EQ(request.strikeOut, c.strikeOut);
}

constexpr unsigned Bit(TFontStyle style) {
    return 1u << style;
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontRequest,
    testing::Values(
        FontCase{"Stored", -11, 0, -11, 400, false, false, false},
        FontCase{"CellHeight", 13, 0, 13, 400, false, false, false},
        FontCase{"Bold", -11, Bit(fsBold), -11, 700, false, false, false},
        FontCase{"Italic", -11, Bit(fsItalic), -11, 400, true, false, false},
        FontCase{"Underline", -11, Bit(fsUnderline), -11, 400, false, true, false},
        FontCase{"StrikeOut", -11, Bit(fsStrikeOut), -11, 400, false, false, true},
        FontCase{"Every", -14, Bit(fsBold) | Bit(fsItalic) | Bit(fsUnderline) | Bit(fsStrikeOut),
                 -14, 700, true, true, true},
        // Height 0 stands for the default font's height.
        FontCase{"Default", 0, 0, -11, 400, false, false, false},
        FontCase{"HugeCharacters", -2147483647, 0, -1000, 400, false, false, false},
        FontCase{"HugeCell", 2147483647, 0, 1000, 400, false, false, false},
        FontCase{"LargestCharacters", -1000, 0, -1000, 400, false, false, false}),
    [](const testing::TestParamInfo<FontCase>& info) { return info.param.name; });

struct ColorCase {
    const char* name;
    TColor color;
    Platform::PaintColor paint;
};

void PrintTo(const ColorCase& c, std::ostream* out) {
    *out << c.name;
}

class PaintColor : public testing::TestWithParam<ColorCase> {};

TEST_P(PaintColor, SystemColoursGoByIndexAndOthersByTheirBytes) {
    EXPECT_EQ(Platform::PaintColorOf(GetParam().color), GetParam().paint);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, PaintColor,
    testing::Values(ColorCase{"BtnFace", clBtnFace, {true, 15, 0, 0, 0}},
                    ColorCase{"Window", clWindow, {true, 5, 0, 0, 0}},
                    ColorCase{"ScrollBar", clScrollBar, {true, 0, 0, 0, 0}},
                    ColorCase{"LastSystemIndex", static_cast<TColor>(0xFF00001E), {true, 30, 0, 0, 0}},
                    ColorCase{"NoSuchSystemIndex", static_cast<TColor>(0xFF00001F), {true, 15, 0, 0, 0}},
                    ColorCase{"Red", clRed, {false, 15, 0xFF, 0, 0}},
                    ColorCase{"Blue", clBlue, {false, 15, 0, 0, 0xFF}},
                    ColorCase{"Mixed", 0x336699, {false, 15, 0x99, 0x66, 0x33}},
                    ColorCase{"Black", clBlack, {false, 15, 0, 0, 0}},
                    ColorCase{"None", clNone, {true, 15, 0, 0, 0}},
                    ColorCase{"Default", clDefault, {true, 15, 0, 0, 0}}),
    [](const testing::TestParamInfo<ColorCase>& info) { return info.param.name; });

} // namespace
