// Writing a page's message into a user message's parameters and reading it back.
#include "browser/webkit/PageMessageParameters.h"
#include "browser/webkit/PageMessageWire.h"

namespace Platform {

// Packs a PageMessage into a variant and unpacks it again. Both ways walk the fields in the same
// order: three numbers, two texts, the depth, the array of further lines and the array of stack
// frames. The format string in PageMessageOf therefore has to change together with
// PageMessageType, from which it differs in the & marks alone; those ask for borrowed strings.
GVariant* ParametersOf(const PageMessage& message) {
    GVariantBuilder more;
    g_variant_builder_init(&more, G_VARIANT_TYPE("as"));
    for (const std::string& line : message.more) {
        g_variant_builder_add(&more, "s", line.c_str());
    }
    GVariantBuilder stack;
    g_variant_builder_init(&stack, G_VARIANT_TYPE("a(ssuu)"));
    for (const StackFrame& frame : message.stack) {
        g_variant_builder_add(&stack, "(ssuu)", frame.function.c_str(), frame.address.c_str(),
                              frame.line, frame.column);
    }
    // g_variant_new takes over the contents of both builders and ends them, so neither is cleared
    // here. As they were opened with full array types, an empty list still gives a valid empty
    // array.
    return g_variant_new(PageMessageType, static_cast<guint32>(message.source),
                         static_cast<guint32>(message.level), message.line,
                         message.address.c_str(), message.text.c_str(), message.depth, &more,
                         &stack);
}

PageMessage PageMessageOf(GVariant* parameters) {
    guint32 source = 0;
    guint32 level = 0;
    guint32 line = 0;
    guint32 depth = 0;
    const char* address = nullptr;
    const char* text = nullptr;
    GVariantIter* more = nullptr;
    GVariantIter* stack = nullptr;
    // The texts stay the parameters'; the two iterators are ours to free.
    g_variant_get(parameters, "(uuu&s&suasa(ssuu))", &source, &level, &line, &address, &text,
                  &depth, &more, &stack);
    PageMessage message;
    // Other serves as the upper bound: a higher number is read as Other, so an enumerator placed
    // after it would be lost on the way. The level is bounded by Debug in the same manner, but
    // falls back to Log.
    message.source = source <= static_cast<guint32>(MessageSource::Other)
                         ? static_cast<MessageSource>(source)
                         : MessageSource::Other;
    message.level = level <= static_cast<guint32>(MessageLevel::Debug)
                        ? static_cast<MessageLevel>(level)
                        : MessageLevel::Log;
    message.line = line;
    message.address = address;
    message.text = text;
    message.depth = depth;
    const char* each = nullptr;
    // The text is borrowed from the parameters; emplace_back copies it, so the message may outlive
    // them.
    while (g_variant_iter_next(more, "&s", &each)) {
        message.more.emplace_back(each);
    }
    const char* function = nullptr;
    const char* frameAddress = nullptr;
    guint32 frameLine = 0;
    guint32 column = 0;
    while (g_variant_iter_next(stack, "(&s&suu)", &function, &frameAddress, &frameLine, &column)) {
        message.stack.push_back(StackFrame{function, frameAddress, frameLine, column});
    }
    g_variant_iter_free(more);
    g_variant_iter_free(stack);
    return message;
}

} // namespace Platform
