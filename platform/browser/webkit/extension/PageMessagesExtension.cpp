// The program's extension of the engine's web process: it hands the messages a page sends to
// the engine's console (console.log and its like, uncaught exceptions, syntax errors, refused
// loads) on to the view, as the relay's rules allow (MessageRelay). It only listens: it adds
// nothing to the page and changes nothing in it.
//
// The engine reports these messages through the page's console-message-sent signal, which
// the engine marks as deprecated but still sends in this version; the engine's UI process
// offers no other way to them. It sends them only for views whose website data is not
// ephemeral.
#include "browser/MessageRelay.h"
#include "browser/PageMessageLine.h"
#include "browser/webkit/PageMessageWire.h"
#include "glibptr/GLibPtr.h"

#include <webkit2/webkit-web-extension.h>

#include <chrono>
#include <string>

namespace {

using Platform::MessageLevel;
using Platform::MessageRelay;
using Platform::MessageSource;

// One budget for the process: the engine gives each view a web process of its own.
MessageRelay::State relay;

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

MessageSource SourceOf(WebKitConsoleMessage* message) {
    switch (webkit_console_message_get_source(message)) {
    case WEBKIT_CONSOLE_MESSAGE_SOURCE_JAVASCRIPT:
        return MessageSource::JavaScript;
    case WEBKIT_CONSOLE_MESSAGE_SOURCE_NETWORK:
        return MessageSource::Network;
    case WEBKIT_CONSOLE_MESSAGE_SOURCE_CONSOLE_API:
        return MessageSource::ConsoleApi;
    case WEBKIT_CONSOLE_MESSAGE_SOURCE_SECURITY:
        return MessageSource::Security;
    default:
        return MessageSource::Other;
    }
}

MessageLevel LevelOf(WebKitConsoleMessage* message) {
    switch (webkit_console_message_get_level(message)) {
    case WEBKIT_CONSOLE_MESSAGE_LEVEL_INFO:
        return MessageLevel::Info;
    case WEBKIT_CONSOLE_MESSAGE_LEVEL_WARNING:
        return MessageLevel::Warning;
    case WEBKIT_CONSOLE_MESSAGE_LEVEL_ERROR:
        return MessageLevel::Error;
    case WEBKIT_CONSOLE_MESSAGE_LEVEL_DEBUG:
        return MessageLevel::Debug;
    default:
        return MessageLevel::Log;
    }
}

// A parameter of type "s" must be UTF-8; the engine's texts may hold halves of characters.
std::string ValidText(const char* text) {
    if (text == nullptr) {
        return {};
    }
    return Platform::GCharPtr(g_utf8_make_valid(text, -1)).get();
}

void OnConsoleMessage(WebKitWebPage* page, WebKitConsoleMessage* message, gpointer) {
    const MessageRelay::Step step =
        MessageRelay::Next(relay, std::chrono::microseconds(g_get_monotonic_time()));
    relay = step.state;
    if (step.verdict == MessageRelay::Verdict::Drop) {
        return;
    }
    if (step.verdict == MessageRelay::Verdict::DropAndSaySo) {
        webkit_web_page_send_message_to_view(
            page, webkit_user_message_new(Platform::MessagesDroppedName, nullptr), nullptr,
            nullptr, nullptr);
        return;
    }
    const std::string text = MessageRelay::Text(ValidText(webkit_console_message_get_text(message)));
    const std::string address =
        MessageRelay::Text(ValidText(webkit_console_message_get_source_id(message)));
    GVariant* parameters = g_variant_new(
        Platform::PageMessageType, static_cast<guint32>(SourceOf(message)),
        static_cast<guint32>(LevelOf(message)), webkit_console_message_get_line(message),
        address.c_str(), text.c_str());
    // The message is floating, and the call takes it.
    webkit_web_page_send_message_to_view(
        page, webkit_user_message_new(Platform::PageMessageName, parameters), nullptr, nullptr,
        nullptr);
}

G_GNUC_END_IGNORE_DEPRECATIONS

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "console-message-sent", G_CALLBACK(OnConsoleMessage), nullptr);
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
}
