// Font changes and the names of colours, character sets and styles.
#include "vcl/components/Graphics.h"

#include <algorithm>

void TFont::SetHeight(int height) {
    if (height != height_) {
        height_ = height;
        Changed();
    }
}

void TFont::SetName(const AnsiString& name) {
    if (name != name_) {
        name_ = name;
        Changed();
    }
}

void TFont::SetStyle(unsigned style) {
    if (style != style_) {
        style_ = style;
        Changed();
    }
}

void TFont::Changed() {
    if (OnChange) {
        OnChange();
    }
}

namespace Platform {

FontRequest FontRequestOf(const TFont& font) {
    FontRequest request;
    request.name = font.GetName();
    const int height = font.GetHeight();
    request.height = height == 0 ? DefaultFontHeight
                                 : std::clamp(height, -LargestFontHeight, LargestFontHeight);
    const unsigned style = font.GetStyle();
    const auto has = [style](TFontStyle bit) { return (style & (1u << bit)) != 0; };
    request.weight = has(fsBold) ? 700 : 400;
    request.italic = has(fsItalic);
    request.underline = has(fsUnderline);
    request.strikeOut = has(fsStrikeOut);
    request.charset = font.GetCharset();
    return request;
}

const NamedValues& ColorNames() {
    static const NamedValues names{
        {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
        {"clWindow", clWindow},       {"clWindowText", clWindowText},
        {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},     {"clBtnText", clBtnText},
        {"clBlack", clBlack},         {"clMaroon", clMaroon},
        {"clGreen", clGreen},         {"clOlive", clOlive},
        {"clNavy", clNavy},           {"clPurple", clPurple},
        {"clTeal", clTeal},           {"clGray", clGray},
        {"clSilver", clSilver},       {"clRed", clRed},
        {"clLime", clLime},           {"clYellow", clYellow},
        {"clBlue", clBlue},           {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},           {"clWhite", clWhite},
        {"clNone", clNone},           {"clDefault", clDefault},
    };
    return names;
}

const NamedValues& CharsetNames() {
    static const NamedValues names{
        {"ANSI_CHARSET", ANSI_CHARSET},     {"DEFAULT_CHARSET", DEFAULT_CHARSET},
        {"SYMBOL_CHARSET", SYMBOL_CHARSET}, {"GB2312_CHARSET", GB2312_CHARSET},
        {"OEM_CHARSET", OEM_CHARSET},
    };
    return names;
}

const NamedValues& FontStyleNames() {
    static const NamedValues names{
        {"fsBold", fsBold},
        {"fsItalic", fsItalic},
        {"fsUnderline", fsUnderline},
        {"fsStrikeOut", fsStrikeOut},
    };
    return names;
}

PaintColor PaintColorOf(TColor color) {
    const auto bits = static_cast<unsigned>(color);
    PaintColor paint;
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        // A system colour: its index in the low byte; the system has 31 of them.
        const int index = static_cast<int>(bits & 0xFFu);
        if (index <= 30) {
            paint.index = index;
        }
        return paint;
    }
    if ((bits & 0xFF000000u) != 0) {
        return paint; // clNone, clDefault and other special values
    }
    paint.system = false;
    paint.red = static_cast<unsigned char>(bits & 0xFFu);
    paint.green = static_cast<unsigned char>(bits >> 8 & 0xFFu);
    paint.blue = static_cast<unsigned char>(bits >> 16 & 0xFFu);
    return paint;
}

} // namespace Platform
