// Script results come back through a callback that may outlive a timed-out wait, so the
// outcome is shared with it.
#include "PageScript.h"
#include "MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace GuiTests {

std::optional<std::string> EvaluateScript(WebKitWebView* view, const std::string& script,
                                          std::chrono::milliseconds timeout) {
    struct Outcome {
        bool done = false;
        std::optional<std::string> value;
    };
    auto outcome = std::make_shared<Outcome>();
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::shared_ptr<Outcome>> owner(
                static_cast<std::shared_ptr<Outcome>*>(data));
            Outcome& outcome = **owner;
            const Platform::GObjectPtr<JSCValue> value(webkit_web_view_evaluate_javascript_finish(
                WEBKIT_WEB_VIEW(source), result, nullptr));
            if (value) {
                const Platform::GCharPtr text(jsc_value_to_string(value.get()));
                outcome.value = text ? text.get() : "";
            }
            outcome.done = true;
        },
        std::make_unique<std::shared_ptr<Outcome>>(outcome).release());
    RunUntil([&] { return outcome->done; }, timeout);
    return outcome->value;
}

bool WaitForScript(WebKitWebView* view, const std::string& script, const std::string& expected,
                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (EvaluateScript(view, script) == expected) {
            return true;
        }
        RunFor(std::chrono::milliseconds(20));
    }
    return false;
}

std::string TextOfElement(const std::string& id) {
    return "(document.getElementById('" + id + "') ? document.getElementById('" + id +
           "').textContent : '')";
}

// The watches hold a reference on the view, so it outlives their signal handlers.
WebProcessWatch::WebProcessWatch(WebKitWebView* view)
    : view_(Platform::GObjectPtr<WebKitWebView>::Ref(view)),
      handler_(g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnTerminated), this)) {}

WebProcessWatch::~WebProcessWatch() {
    g_signal_handler_disconnect(view_.get(), handler_);
}

void WebProcessWatch::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                   gpointer self) {
    auto* watch = static_cast<WebProcessWatch*>(self);
    watch->terminated_ = true;
    watch->reason_ = reason;
}

CommitWatch::CommitWatch(WebKitWebView* view)
    : view_(Platform::GObjectPtr<WebKitWebView>::Ref(view)),
      handler_(g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this)) {}

CommitWatch::~CommitWatch() {
    g_signal_handler_disconnect(view_.get(), handler_);
}

unsigned CommitWatch::CommitsOf(const std::string& prefix) const {
    return static_cast<unsigned>(
        std::count_if(committed_.begin(), committed_.end(),
                      [&](const std::string& uri) { return uri.rfind(prefix, 0) == 0; }));
}

void CommitWatch::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        const char* uri = webkit_web_view_get_uri(view);
        static_cast<CommitWatch*>(self)->committed_.emplace_back(uri != nullptr ? uri : "");
    }
}

ScriptMessageWatch::ScriptMessageWatch(WebKitWebView* view, std::string name)
    : manager_(Platform::GObjectPtr<WebKitUserContentManager>::Ref(
          webkit_web_view_get_user_content_manager(view))),
      name_(std::move(name)) {
    EXPECT_TRUE(
        webkit_user_content_manager_register_script_message_handler(manager_.get(), name_.c_str()))
        << "the view's content manager refused the message handler " << name_;
    handler_ = g_signal_connect(manager_.get(), ("script-message-received::" + name_).c_str(),
                                G_CALLBACK(OnMessage), this);
}

ScriptMessageWatch::~ScriptMessageWatch() {
    g_signal_handler_disconnect(manager_.get(), handler_);
    webkit_user_content_manager_unregister_script_message_handler(manager_.get(), name_.c_str());
}

void ScriptMessageWatch::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult*,
                                   gpointer self) {
    ++static_cast<ScriptMessageWatch*>(self)->messages_;
}

} // namespace GuiTests
