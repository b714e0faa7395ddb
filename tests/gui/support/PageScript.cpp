// Script results come back through a callback that may outlive a timed-out wait, so the
// outcome is shared with it.
#include "PageScript.h"
#include "MainLoop.h"

// FIXME: this support library does not link the layer, whose include folder it would get.
#include "../../../platform/browser/GLibPtr.h"

#include <memory>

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

} // namespace GuiTests
