// Colours and fonts as a stored layout describes them.
#pragma once

#include "kernel/WinGdi.h"
#include "vcl/components/Component.h"
#include "vcl/layout/StoredProperties.h"

#include <functional>

using TColor = int;

// System colours carry the high byte 0xFF and the system's colour index.
constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000);
constexpr TColor clBackground = static_cast<TColor>(0xFF000001);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000012);
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFont : public TPersistent {
public:
    // Negative heights are the characters' own height in pixels, positive ones the height of
    // the whole cell; the component library's default font is 8 points at 96 pixels per inch.
    int GetHeight() const { return height_; }
    void SetHeight(int height);
    const AnsiString& GetName() const { return name_; }
    void SetName(const AnsiString& name);
    int GetCharset() const { return charset_; }
    void SetCharset(int charset) { charset_ = charset; }
    TColor GetColor() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    // Bits numbered by TFontStyle.
    unsigned GetStyle() const { return style_; }
    void SetStyle(unsigned style);

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    int height_ = -11;
    AnsiString name_ = "MS Sans Serif";
    int charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    unsigned style_ = 0;
};

namespace Platform {

// A font as a toolkit is asked for it, decided from a TFont once for every backend.
struct FontRequest {
    AnsiString name;
    // As TFont's: negative for the characters' height in pixels, positive for the cell's;
    // never 0, and never beyond LargestFontHeight either way.
    int height = -11;
    // 400 for normal, 700 for bold, as the system's fonts and CSS count weights.
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = DEFAULT_CHARSET;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Beyond a few hundred pixels a font is no longer text to read: the bound keeps a layout that
// asks for more from sending the font machinery after gigantic glyphs.
inline constexpr int LargestFontHeight = 1000;
// What a height of 0, "the default", stands for: the component library's default font, 8
// points at 96 pixels per inch.
inline constexpr int DefaultFontHeight = -11;

FontRequest FontRequestOf(const TFont& font);

// A colour as a backend paints it, decided from a TColor once for every backend: one of the
// system's colours by its index (COLOR_BTNFACE, ...), or red, green and blue. A value that is
// neither, as clNone and clDefault, paints as the system's button face, a form's own default.
struct PaintColor {
    bool system = true;
    int index = 15; // COLOR_BTNFACE
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    friend bool operator==(const PaintColor&, const PaintColor&) = default;
};

PaintColor PaintColorOf(TColor color);

// The identifiers layouts use for colours, character sets and font styles.
const NamedValues& ColorNames();
const NamedValues& CharsetNames();
const NamedValues& FontStyleNames();

} // namespace Platform
