// The mark travels through a script message handler of the view's content manager.
#include "RenderedMark.h"
#include "Clock.h"
#include "EventLoop.h"
#include "Results.h"

#include "glibptr/GLibPtr.h"

#include <cstdlib>
#include <sstream>

namespace Bench {

namespace {

// Arm gives the view a script with a fresh number, the loaded page posts that number back over
// this channel, and OnMessage stores the arrival time or the element count in the mark's fields.
// Wait and WaitForElements run the event loop until their field changes, so Arm must come before
// the load that is to be measured.
constexpr const char* Channel = "htmlmemoBench";

// With nonce 7 the page posts "rendered 7" and then, for 120 elements, "elements 7 120". The count
// waits for a zero timeout, so the work of counting can't hold back the timed message.
std::string MarkScript(const std::string& prefix, unsigned nonce) {
    std::ostringstream script;
    script << "(function () {\n"
              "  if (String(location.href).indexOf('"
           << prefix
           << "') !== 0) return;\n"
              "  var post = function (m) { window.webkit.messageHandlers."
           << Channel
           << ".postMessage(m); };\n"
              "  addEventListener('load', function () {\n"
              "    requestAnimationFrame(function () {\n"
              "      requestAnimationFrame(function () {\n"
              "        post('rendered "
           << nonce
           << "');\n"
              "        setTimeout(function () {\n"
              "          post('elements "
           << nonce
           << " ' + document.getElementsByTagName('*').length);\n"
              "        }, 0);\n"
              "      });\n"
              "    });\n"
              "  });\n"
              "})();\n";
    return script.str();
}

} // namespace

RenderedMark::RenderedMark(WebKitWebView* view, std::string addressPrefix)
    : view_(view), manager_(webkit_web_view_get_user_content_manager(view)),
      prefix_(std::move(addressPrefix)) {
    if (!webkit_user_content_manager_register_script_message_handler(manager_, Channel)) {
        Fail("the view's content manager refused the bench's message channel");
    }
    // The detail after the colons repeats the value of Channel; if only one of them changes,
    // OnMessage is no longer called and both waits run out.
    g_signal_connect(manager_, "script-message-received::htmlmemoBench", G_CALLBACK(OnMessage),
                     this);
}

RenderedMark::~RenderedMark() {
    // The handler holds a bare pointer to this object, so it has to go before the object does.
    g_signal_handlers_disconnect_by_data(manager_, this);
    webkit_user_content_manager_remove_all_scripts(manager_);
    webkit_user_content_manager_unregister_script_message_handler(manager_, Channel);
}

void RenderedMark::Arm() {
    ++nonce_;
    renderedAt_ = 0;
    elements_ = -1;
    // Takes away every script of the manager, not just the one the last Arm added.
    webkit_user_content_manager_remove_all_scripts(manager_);
    const Platform::GLibPtr<WebKitUserScript, webkit_user_script_unref> script(
        webkit_user_script_new(MarkScript(prefix_, nonce_).c_str(),
                               WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager_, script.get());
}

void RenderedMark::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                             gpointer self) {
    // Taken first, so that unpacking the message adds nothing to the time.
    const std::int64_t now = MonotonicNs();
    auto* mark = static_cast<RenderedMark*>(self);
    const Platform::GCharPtr text(
        jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
    std::istringstream message(text ? text.get() : "");
    std::string kind;
    unsigned nonce = 0;
    message >> kind >> nonce;
    // A message without a number leaves 0 here, which no longer matches once the first Arm has
    // made the mark's number 1.
    if (nonce != mark->nonce_) {
        return;
    }
    if (kind == "rendered" && mark->renderedAt_ == 0) {
        mark->renderedAt_ = now;
    } else if (kind == "elements") {
        message >> mark->elements_;
    }
}

std::int64_t RenderedMark::Wait(std::chrono::milliseconds timeout) {
    EventLoop::RunUntil([this] { return renderedAt_ != 0; }, timeout);
    return renderedAt_;
}

// Answers -1 when the time runs out, as only a count of 0 or more ends the wait.
long RenderedMark::WaitForElements(std::chrono::milliseconds timeout) {
    EventLoop::RunUntil([this] { return elements_ >= 0; }, timeout);
    return elements_;
}

} // namespace Bench
