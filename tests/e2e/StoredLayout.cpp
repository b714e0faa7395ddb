#include "StoredLayout.h"

#include "kernel/MulDiv.h"
#include "vcl/layout/LayoutText.h"

#include <fstream>
#include <sstream>

namespace EndToEnd {
namespace {

const Platform::LayoutProperty& PropertyOf(const Platform::LayoutObject& object,
                                           const std::string& name) {
    for (const Platform::LayoutProperty& property : object.properties) {
        if (property.name == name) {
            return property;
        }
    }
    throw DriverError("the stored " + object.name + " has no " + name);
}

int IntegerOf(const Platform::LayoutObject& object, const std::string& name) {
    return static_cast<int>(PropertyOf(object, name).value.integer);
}

Rect BoundsOf(const Platform::LayoutObject& object) {
    return {IntegerOf(object, "Left"), IntegerOf(object, "Top"), IntegerOf(object, "Width"),
            IntegerOf(object, "Height")};
}

// The form's rule for its controls: each edge, not each size, is scaled, so that neighbours
// stay neighbours.
Rect Scaled(const Rect& rect, int numerator, int denominator) {
    const int left = MulDiv(rect.x, numerator, denominator);
    const int top = MulDiv(rect.y, numerator, denominator);
    const int right = MulDiv(rect.x + rect.width, numerator, denominator);
    const int bottom = MulDiv(rect.y + rect.height, numerator, denominator);
    return {left, top, right - left, bottom - top};
}

const Platform::LayoutObject& ChildOf(const Platform::LayoutObject& form, const std::string& name) {
    for (const Platform::LayoutObject& child : form.children) {
        if (child.name == name) {
            return child;
        }
    }
    throw DriverError("the stored form has no " + name);
}

StoredLayout Read() {
    std::ifstream file(HTMLMEMO_STORED_LAYOUT, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        throw DriverError(std::string("could not read ") + HTMLMEMO_STORED_LAYOUT);
    }
    const Platform::LayoutObject form = Platform::ParseLayout(text.str(), "Unit1.dfm");
    // The display's fonts give the stored font its stored text height at the stored
    // resolution (the component tests' Scaling holds the toolkit to that), so the ratio is
    // the stored text height over itself.
    const int storedTextHeight = IntegerOf(form, "TextHeight");
    const int textHeight = storedTextHeight;
    StoredLayout layout;
    layout.frame = BoundsOf(form);
    layout.pane = Scaled(BoundsOf(ChildOf(form, "WebBrowser1")), textHeight, storedTextHeight);
    layout.button = Scaled(BoundsOf(ChildOf(form, "BitBtn1")), textHeight, storedTextHeight);
    layout.memo = Scaled(BoundsOf(ChildOf(form, "Memo1")), textHeight, storedTextHeight);
    layout.caption = PropertyOf(form, "Caption").value.string.bytes;
    return layout;
}

} // namespace

const StoredLayout& Layout() {
    static const StoredLayout layout = Read();
    return layout;
}

} // namespace EndToEnd
