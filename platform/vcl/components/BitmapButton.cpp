// TBitBtn: a button whose layouts may describe a glyph.
#include "vcl/components/BitmapButton.h"
#include "vcl/layout/StoredProperties.h"

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

const Platform::PropertyTable& TBitBtn::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        using Kind = Platform::LayoutValueKind;
        Platform::PropertyTable properties(&TButton::StoredProperties());
        // FIXME: glyphs and button kinds are read but not drawn.
        properties.Ignored("Glyph.Data", {Kind::Binary})
            .Ignored("Kind", {Kind::Identifier})
            .Ignored("NumGlyphs", {Kind::Integer})
            .Ignored("Layout", {Kind::Identifier});
        return properties;
    }();
    return table;
}
