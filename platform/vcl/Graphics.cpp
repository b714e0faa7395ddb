// Font changes and the names of colours, character sets and styles.
#include "vcl/Graphics.h"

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

} // namespace Platform
