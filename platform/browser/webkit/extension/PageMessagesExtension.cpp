// The program's extension of the engine's web process: it hands the messages a page sends to
// the engine's console (console.log and its like, uncaught exceptions, syntax errors, refused
// loads) on to the view, as the relay's rules allow (MessageRelay). It changes nothing that
// the page can see.
//
// The calls of the page's console come from the console script (ConsoleScript.h), which
// takes their arguments where the page made them. The engine's own messages (uncaught
// exceptions, syntax errors, refused loads) come through the page's console-message-sent
// signal, which the engine marks as deprecated but still sends in this version; the engine's
// UI process offers no other way to them. It sends them only for views whose website data is
// not ephemeral. The signal also carries the console's calls, but with their first argument
// alone: those the script has handed on are left out, and only one the script did not see
// (in a frame it could not run in) comes this way. A worker's console reaches neither.
#include "browser/MessageRelay.h"
#include "browser/PageMessageLine.h"
#include "browser/webkit/PageMessageWire.h"
#include "browser/webkit/PageMessageParameters.h"
#include "ConsoleHook.h"
#include "glibptr/GLibPtr.h"

#include <webkit2/webkit-web-extension.h>

#include <string>

namespace {

using Platform::MessageLevel;
using Platform::MessageRelay;
using Platform::MessageSource;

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
    Platform::PageMessage sent;
    sent.source = SourceOf(message);
    if ((sent.source == MessageSource::ConsoleApi && Platform::InConsoleCall()) ||
        !Platform::AdmitMessage(page)) {
        return;
    }
    sent.level = LevelOf(message);
    sent.line = webkit_console_message_get_line(message);
    sent.text = MessageRelay::Text(ValidText(webkit_console_message_get_text(message)));
    sent.address = MessageRelay::Text(ValidText(webkit_console_message_get_source_id(message)));
    if (sent.source == MessageSource::JavaScript) {
        sent.stack = Platform::StashedStack(page, sent.line);
    }
    // The message is floating, and the call takes it.
    webkit_web_page_send_message_to_view(
        page, webkit_user_message_new(Platform::PageMessageName, Platform::ParametersOf(sent)),
        nullptr, nullptr, nullptr);
}

G_GNUC_END_IGNORE_DEPRECATIONS

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "console-message-sent", G_CALLBACK(OnConsoleMessage), nullptr);
}

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                           gpointer) {
    Platform::HookConsole(world, page, frame);
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    Platform::SetExtension(extension);
    g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
    // The page's own world: the script must see the console the page's scripts call.
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                     G_CALLBACK(OnWindowObjectCleared), nullptr);
}
