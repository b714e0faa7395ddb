// Which document the page ends as. A page that navigates by itself after a new document was
// asked for, before the engine got to load it: the page's navigation takes the place of the
// document's load in the web process, and the engine asks for the document again, so the
// document still becomes the page. A reset without a document after it: an empty page.
#include "BrowserHost.h"
#include "MainLoop.h"
#include "PageScript.h"

#include "browser/WebBrowserControl.h"
#include "browser/webkit/WebKitEngine.h"
#include "glibptr/GLibPtr.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using BrowserTests::BrowserHost;
using namespace std::chrono_literals;

std::string RequestedUri(WebKitPolicyDecision* decision) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri != nullptr ? uri : "";
}

// Every navigation the view is asked to decide, seen before any handler decides it, and the
// first decision on a load of `held` kept undecided until released: the engine has then asked
// for the load, and the web process waits for the answer.
class NavigationGate {
public:
    NavigationGate(WebKitWebView* view, std::string held) : view_(view), held_(std::move(held)) {
        signal_ = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
        hook_ = g_signal_add_emission_hook(signal_, 0, OnEmission, this, nullptr);
        handler_ = g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecide), this);
    }
    ~NavigationGate() {
        g_signal_handler_disconnect(view_, handler_);
        g_signal_remove_emission_hook(signal_, hook_);
        Release();
    }
    NavigationGate(const NavigationGate&) = delete;
    NavigationGate& operator=(const NavigationGate&) = delete;

    bool Holding() const { return static_cast<bool>(decision_); }
    bool Asked(const std::string& uri) const {
        for (const std::string& asked : asked_) {
            if (asked == uri) {
                return true;
            }
        }
        return false;
    }
    // Lets the held load go on, as far as the web process still wants it.
    void Release() {
        if (decision_) {
            webkit_policy_decision_use(decision_.get());
            decision_.Reset();
        }
    }

private:
    static gboolean OnEmission(GSignalInvocationHint*, guint count, const GValue* values,
                               gpointer self) {
        auto* gate = static_cast<NavigationGate*>(self);
        if (count == 3 &&
            g_value_get_enum(&values[2]) == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
            gate->asked_.push_back(
                RequestedUri(WEBKIT_POLICY_DECISION(g_value_get_object(&values[1]))));
        }
        return TRUE;
    }
    static gboolean OnDecide(WebKitWebView*, WebKitPolicyDecision* decision,
                             WebKitPolicyDecisionType type, gpointer self) {
        auto* gate = static_cast<NavigationGate*>(self);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || gate->heldOnce_ ||
            RequestedUri(decision) != gate->held_) {
            return FALSE;
        }
        gate->heldOnce_ = true;
        gate->decision_ = Platform::GObjectPtr<WebKitPolicyDecision>::Ref(decision);
        return TRUE;
    }

    WebKitWebView* view_;
    std::string held_;
    guint signal_ = 0;
    gulong hook_ = 0;
    gulong handler_ = 0;
    bool heldOnce_ = false;
    Platform::GObjectPtr<WebKitPolicyDecision> decision_;
    std::vector<std::string> asked_;
};

struct DisplacingCase {
    const char* name;
    const char* script; // what the old page does while the new document's load waits
    const char* target; // where that takes it; "" for the old page's own address
};

void PrintTo(const DisplacingCase& c, std::ostream* out) {
    *out << c.name;
}

class DisplacingPage : public testing::TestWithParam<DisplacingCase> {};

TEST_P(DisplacingPage, DoesNotKeepTheNewDocumentOut) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    ASSERT_TRUE(document);
    ASSERT_EQ(host.LoadHtml(document, "<p id=m>old</p>"), S_OK);
    ASSERT_TRUE(host.WaitForScript(GuiTests::TextOfElement("m"), "old"));
    ASSERT_TRUE(GuiTests::RunUntil([&] { return !webkit_web_view_is_loading(host.View()); }));
    const std::string old = webkit_web_view_get_uri(host.View());

    auto* engine = dynamic_cast<Platform::WebKitEngine*>(
        Platform::WebBrowserControl::EngineOf(host.Control()));
    ASSERT_NE(engine, nullptr);
    const std::string requested =
        Platform::DocumentAddress(Platform::DocumentScheme(), engine->DocumentLoadsStarted() + 1);
    NavigationGate gate(host.View(), requested);
    ASSERT_EQ(host.LoadHtml(document, "<p id=m>new</p>"), S_OK);
    ASSERT_TRUE(GuiTests::RunUntil([&] { return gate.Holding(); }));

    webkit_web_view_evaluate_javascript(host.View(), GetParam().script, -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    const std::string target = GetParam().target[0] != '\0' ? GetParam().target : old;
    ASSERT_TRUE(GuiTests::RunUntil([&] { return gate.Asked(target); }));
    gate.Release();

    EXPECT_TRUE(host.WaitForScript(GuiTests::TextOfElement("m"), "new"));
    EXPECT_TRUE(GuiTests::RunUntil([&] { return !webkit_web_view_is_loading(host.View()); }));
    EXPECT_EQ(host.Evaluate(GuiTests::TextOfElement("m")), "new") << "the page stays";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DisplacingPage,
    testing::Values(
        // The engine refuses the old document's address: its load would find nothing.
        DisplacingCase{"ReloadsItself", "location.reload()", ""},
        DisplacingCase{"GoesToABlankPage", "location.href = 'about:blank'", "about:blank"}),
    [](const testing::TestParamInfo<DisplacingCase>& info) {
        return std::string(info.param.name);
    });

// InitNew without a Load after it still leaves an empty document in the page's place.
TEST(DocumentReset, AloneEmptiesThePage) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    ASSERT_TRUE(document);
    ASSERT_EQ(host.LoadHtml(document, "<p id=m>old</p>"), S_OK);
    ASSERT_TRUE(host.WaitForScript(GuiTests::TextOfElement("m"), "old"));
    InterfacePtr<IPersistStreamInit> persist;
    ASSERT_EQ(document->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)),
              S_OK);
    ASSERT_EQ(persist->InitNew(), S_OK);
    EXPECT_TRUE(host.WaitForScript(
        "document.getElementById('m') ? 'old' : document.documentElement.outerHTML",
        "<html><head></head><body></body></html>"));
}

} // namespace
