// The console script's two functions of the extension, and running the script in a frame.
#include "ConsoleHook.h"
#include "ConsoleScript.h"

#include "browser/MessageRelay.h"
#include "browser/webkit/PageMessageParameters.h"
#include "browser/webkit/PageMessageWire.h"
#include "glibptr/GLibPtr.h"

#include <chrono>
#include <map>
#include <string>

namespace Platform {

namespace {

// One budget for the process: the engine gives each view a web process of its own.
MessageRelay::State relay;

// The view of a page that is still there: a script's function may outlive its page.
WebKitWebExtension* theExtension = nullptr;

// How deep the console's own methods run for calls the script has handed on.
unsigned consoleCalls = 0;

// What the script's stash function left for one page. The line is kept beside the stack because it
// is the one thing StashedStack can compare with the engine's report to tell whether the two
// belong together.
struct Stashed {
    unsigned line = 0;
    std::vector<StackFrame> stack;
};

// The last uncaught exception's stack of each page, until the engine reports it.
std::map<guint64, Stashed>& StashedStacks() {
    // Keyed by page id, one entry for each page, so a second exception stashed before the first is
    // reported replaces it.
    static std::map<guint64, Stashed> stashed;
    return stashed;
}

// Undefined and null become empty text, not the words "undefined" and "null". The conversion may
// run script and give no string, which is empty text too.
std::string TextOf(JSCValue* value) {
    if (value == nullptr || jsc_value_is_undefined(value) || jsc_value_is_null(value)) {
        return {};
    }
    const GCharPtr text(jsc_value_to_string(value));
    if (!text) {
        return {};
    }
    // The text is made valid UTF-8 before the relay gets it. The temporary that owns it lives
    // until the end of this statement, so the pointer stays good throughout the call.
    return MessageRelay::Text(GCharPtr(g_utf8_make_valid(text.get(), -1)).get());
}

// A script number as an unsigned one, with 0 for whatever does not fit: no number, NaN, a negative
// one, or 4294967296 and above. The fraction is cut off, so 3.9 gives 3.
unsigned NumberOf(JSCValue* value) {
    if (value == nullptr || !jsc_value_is_number(value)) {
        return 0;
    }
    const double number = jsc_value_to_double(value);
    // The range is tested before the cast because casting a double that does not fit is undefined
    // in C++. NaN fails the first comparison and so ends as 0.
    return number > 0 && number < 4294967296.0 ? static_cast<unsigned>(number) : 0;
}

// The items of a script's array, each taken by `each`.
template <class Each>
void ForEachItem(JSCValue* array, Each each) {
    // Anything but an array counts as an empty one, so callers may pass on an argument that was
    // left out.
    if (array == nullptr || !jsc_value_is_array(array)) {
        return;
    }
    const GObjectPtr<JSCValue> length(jsc_value_object_get_property(array, "length"));
    const unsigned count = NumberOf(length.get());
    for (unsigned i = 0; i < count; ++i) {
        // The item is released after each turn; `each` has to copy what it needs and may not keep
        // the pointer.
        const GObjectPtr<JSCValue> item(jsc_value_object_get_property_at_index(array, i));
        each(item.get());
    }
}

// The pointer is borrowed from the array. A call with too few arguments gives null here, which
// TextOf, NumberOf, ForEachItem and Calling each accept.
JSCValue* Argument(GPtrArray* arguments, guint index) {
    return index < arguments->len ? static_cast<JSCValue*>(g_ptr_array_index(arguments, index))
                                  : nullptr;
}

// The script's functions carry the page's id in their user data, not a pointer to the page, and
// look the page up at each call. A function that outlives its page thus gets null here and not a
// dangling pointer.
WebKitWebPage* PageOf(gpointer id) {
    if (theExtension == nullptr) {
        return nullptr;
    }
    return webkit_web_extension_get_page(theExtension,
                                         static_cast<guint64>(reinterpret_cast<guintptr>(id)));
}

// The script's admit(). The page is looked up first, so a call for a page that is gone is refused
// without spending any of the process's budget.
gboolean Admit(GPtrArray*, gpointer id) {
    WebKitWebPage* page = PageOf(id);
    return page != nullptr && AdmitMessage(page);
}

// Each frame is an array in the order that the script's frameOf writes: function, address, line,
// column. The indexes below and that order have to change together.
std::vector<StackFrame> FramesOf(JSCValue* frames) {
    std::vector<StackFrame> stack;
    ForEachItem(frames, [&](JSCValue* frame) {
        const GObjectPtr<JSCValue> function(jsc_value_object_get_property_at_index(frame, 0));
        const GObjectPtr<JSCValue> address(jsc_value_object_get_property_at_index(frame, 1));
        const GObjectPtr<JSCValue> line(jsc_value_object_get_property_at_index(frame, 2));
        const GObjectPtr<JSCValue> column(jsc_value_object_get_property_at_index(frame, 3));
        stack.push_back(StackFrame{TextOf(function.get()), TextOf(address.get()),
                                   NumberOf(line.get()), NumberOf(column.get())});
    });
    return stack;
}

// stash(line, stack)
void Stash(GPtrArray* arguments, gpointer id) {
    // The entry is written even when the stack is empty, and replaces what the page had. The page
    // itself is not looked up, as its id is enough for the key.
    StashedStacks()[static_cast<guint64>(reinterpret_cast<guintptr>(id))] =
        Stashed{NumberOf(Argument(arguments, 0)), FramesOf(Argument(arguments, 1))};
}

// calling(on)
void Calling(GPtrArray* arguments, gpointer) {
    // A count and not a flag, because a console method may run script that calls the console
    // again: on, on, off, off goes 1, 2, 1, 0, and the outer call still counts after the inner one
    // ends. It is shared by the whole process, so the page's id is not used.
    JSCValue* on = Argument(arguments, 0);
    if (on != nullptr && jsc_value_to_boolean(on)) {
        consoleCalls += 1;
    } else if (consoleCalls > 0) {
        // Taken down only above zero, since an unsigned count would wrap round to a huge one and
        // InConsoleCall would stay true.
        consoleCalls -= 1;
    }
}

// send(source, level, address, line, text, depth, more, stack)
void Send(GPtrArray* arguments, gpointer id) {
    // This does not ask the relay itself: the script's message() calls admit() first and comes
    // here only after a yes. Asking again would spend the budget twice for one message.
    WebKitWebPage* page = PageOf(id);
    if (page == nullptr) {
        return;
    }
    PageMessage message;
    // Source and level arrive as plain numbers and are cast to the enums, so ConsoleApi and Levels
    // in the script have to agree with the enumerators' values. A number past the last enumerator
    // falls back to Other or Log, so the cast never makes a value beyond them.
    const unsigned source = NumberOf(Argument(arguments, 0));
    const unsigned level = NumberOf(Argument(arguments, 1));
    message.source = source <= static_cast<unsigned>(MessageSource::Other)
                         ? static_cast<MessageSource>(source)
                         : MessageSource::Other;
    message.level = level <= static_cast<unsigned>(MessageLevel::Debug)
                        ? static_cast<MessageLevel>(level)
                        : MessageLevel::Log;
    message.address = TextOf(Argument(arguments, 2));
    message.line = NumberOf(Argument(arguments, 3));
    message.text = TextOf(Argument(arguments, 4));
    message.depth = NumberOf(Argument(arguments, 5));
    // The lines below the first, which the script fills for console.table: the rule, the rows and
    // a count of the rows left out.
    ForEachItem(Argument(arguments, 6),
                [&](JSCValue* line) { message.more.push_back(TextOf(line)); });
    message.stack = FramesOf(Argument(arguments, 7));
    // The message is floating, and the call takes it.
    webkit_web_page_send_message_to_view(
        page, webkit_user_message_new(PageMessageName, ParametersOf(message)), nullptr, nullptr,
        nullptr);
}

} // namespace

bool AdmitMessage(WebKitWebPage* page) {
    // The budget is measured on the monotonic clock, so setting the machine's time neither refills
    // nor blocks it.
    const MessageRelay::Step step =
        MessageRelay::Next(relay, std::chrono::microseconds(g_get_monotonic_time()));
    // The new state is stored whatever the verdict is; without this the relay would judge each
    // message as if it were the first.
    relay = step.state;
    // The notice goes to the view directly and not through the relay, and the message that caused
    // it is still refused by the return below.
    if (step.verdict == MessageRelay::Verdict::DropAndSaySo) {
        webkit_web_page_send_message_to_view(
            page, webkit_user_message_new(MessagesDroppedName, nullptr), nullptr, nullptr,
            nullptr);
    }
    return step.verdict == MessageRelay::Verdict::Pass;
}

// True between the script's calling(true) and the matching calling(false), which it makes in a
// finally block, so a console method that throws does not leave this true.
bool InConsoleCall() {
    return consoleCalls > 0;
}

std::vector<StackFrame> StashedStack(WebKitWebPage* page, unsigned line) {
    // The key is the same page id that HookConsole gave the script's functions.
    const auto found = StashedStacks().find(webkit_web_page_get_id(page));
    if (found == StashedStacks().end()) {
        return {};
    }
    Stashed stashed = std::move(found->second);
    StashedStacks().erase(found);
    return stashed.line == line ? std::move(stashed.stack) : std::vector<StackFrame>{};
}

// Evaluating the script only yields its function; the console changes when that function is called
// below with the extension's four. They are made in the same context as the script and are handed
// over as arguments, never set on the window, so the page cannot find them by name.
void HookConsole(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame) {
    if (theExtension == nullptr) {
        return;
    }
    const GObjectPtr<JSCContext> context(webkit_frame_get_js_context_for_script_world(frame, world));
    // The address given here is the one the script looks for in stack texts to leave out its own
    // frames. The -1 says that the text ends at its null, and the 1 is the number of its first
    // line.
    const GObjectPtr<JSCValue> install(jsc_context_evaluate_with_source_uri(
        context.get(), ConsoleScript, -1, ConsoleScriptAddress, 1));
    // The id travels as the pointer value itself. Nothing is allocated for it, which is why the
    // functions below get no destroy callback.
    const gpointer id = reinterpret_cast<gpointer>(static_cast<guintptr>(webkit_web_page_get_id(page)));
    const GObjectPtr<JSCValue> admit(jsc_value_new_function_variadic(
        context.get(), nullptr, G_CALLBACK(Admit), id, nullptr, G_TYPE_BOOLEAN));
    const GObjectPtr<JSCValue> send(jsc_value_new_function_variadic(
        context.get(), nullptr, G_CALLBACK(Send), id, nullptr, G_TYPE_NONE));
    const GObjectPtr<JSCValue> stash(jsc_value_new_function_variadic(
        context.get(), nullptr, G_CALLBACK(Stash), id, nullptr, G_TYPE_NONE));
    const GObjectPtr<JSCValue> calling(jsc_value_new_function_variadic(
        context.get(), nullptr, G_CALLBACK(Calling), id, nullptr, G_TYPE_NONE));
    // If the script gave no function, nothing is called and the frame keeps its own console.
    if (install && jsc_value_is_function(install.get())) {
        // The order has to be that of the script's parameters: admit, send, stash, calling.
        // G_TYPE_NONE ends the list of type and value pairs, and the result is held only to be
        // released.
        const GObjectPtr<JSCValue> done(jsc_value_function_call(
            install.get(), JSC_TYPE_VALUE, admit.get(), JSC_TYPE_VALUE, send.get(),
            JSC_TYPE_VALUE, stash.get(), JSC_TYPE_VALUE, calling.get(), G_TYPE_NONE));
    }
    // A failure of the script is the program's, not the page's: the page must not see it.
    jsc_context_clear_exception(context.get());
}

// The pointer is kept without taking a reference. Until it is set, HookConsole does nothing, and
// the script's admit and send find no page.
void SetExtension(WebKitWebExtension* extension) {
    theExtension = extension;
}

} // namespace Platform
