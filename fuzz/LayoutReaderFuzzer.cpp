// Any bytes given to the stored-layout reader give a parsed layout or an EParserError that
// names the place, never another exception, a crash or a hang.
#include "FuzzCheck.h"
#include "vcl/components/Component.h"
#include "vcl/layout/LayoutText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Every string of the layout also goes through its conversion to the ANSI code page.
void Visit(const Platform::LayoutValue& value) {
    if (value.kind == Platform::LayoutValueKind::String) {
        (void)value.string.ToAnsi();
    }
    for (const Platform::LayoutValue& item : value.list) {
        Check(item.kind != Platform::LayoutValueKind::List);
        Visit(item);
    }
}

void Visit(const Platform::LayoutObject& object, int depth) {
    Check(depth <= Platform::MaxLayoutDepth);
    for (const Platform::LayoutProperty& property : object.properties) {
        Visit(property.value);
    }
    for (const Platform::LayoutObject& child : object.children) {
        Visit(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Platform::LayoutObject layout = Platform::ParseLayout(text, "TFUZZ");
        Visit(layout, 1);
    } catch (const EParserError& error) {
        Check(error.Message.str().rfind("TFUZZ, line ", 0) == 0);
    }
    return 0;
}
