// The browser control with the real engine: creation, documents, loading from streams,
// character sets, and recovery from pages that misbehave.
#include "BrowserHost.h"
#include "MainLoop.h"
#include "PageScript.h"
#include "Processes.h"

#include "browser/WebBrowserClass.h"
#include "com/Ole.h"
#include "com/Variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using BrowserTests::BrowserHost;
using namespace std::chrono_literals;

TEST(BrowserControl, NoDocumentUntilANavigationCommits) {
    BrowserHost host;
    EXPECT_FALSE(host.Document()) << "before any navigation";
    ASSERT_EQ(host.Navigate(u"about:blank").result, S_OK);
    EXPECT_FALSE(host.Document()) << "Navigate returns before the navigation commits";
    EXPECT_TRUE(GuiTests::RunUntil([&] { return host.Document() != nullptr; }));
    _di_IDispatch first = host.Document();
    _di_IDispatch second = host.Document();
    EXPECT_EQ(static_cast<IDispatch*>(first), static_cast<IDispatch*>(second));
}

TEST(BrowserControl, LoadedBytesBecomeThePage) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    ASSERT_TRUE(document);
    ASSERT_EQ(host.LoadHtml(document, "<html><body><p id=t>Hello</p><script>"
                                      "document.title='ran'</script></body></html>"),
              S_OK);
    EXPECT_TRUE(host.WaitForScript("document.getElementById('t') ? "
                                   "document.getElementById('t').textContent + document.title : ''",
                                   "Helloran"));
    // The trailing zero byte of the block leaves no trace in the page.
    EXPECT_EQ(host.Evaluate("document.documentElement.outerHTML.indexOf('\\0')"), "-1");
}

TEST(BrowserControl, NavigateTakesMissingOptionalArgumentsAndRejectsBadOnes) {
    BrowserHost host;
    _di_IDispatch automation;
    ASSERT_TRUE(InterfacePtr<IOleObject>(host.Control()).Supports(automation));
    VARIANT url;
    VariantInit(&url);
    url.vt = VT_I4;
    url.lVal = 5;
    DISPPARAMS parameters{&url, nullptr, 1, 0};
    UINT badArgument = 99;
    EXPECT_EQ(automation->Invoke(DISPID_WEBBROWSER_NAVIGATE, GUID_NULL, 0, DISPATCH_METHOD,
                                 &parameters, nullptr, nullptr, &badArgument),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(badArgument, 0u);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(automation->Invoke(DISPID_WEBBROWSER_NAVIGATE, GUID_NULL, 0, DISPATCH_METHOD, &none,
                                 nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(
        automation->Invoke(999, GUID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);

    const BrowserTests::InvokeOutcome invalid = host.Navigate(u"not a url");
    EXPECT_EQ(invalid.result, DISP_E_EXCEPTION);
    EXPECT_NE(invalid.description.find(u"not valid"), std::u16string::npos);
    EXPECT_EQ(host.Navigate(u"about:blank").result, S_OK);
}

TEST(BrowserControl, StoredStateGivesTheExtent) {
    BrowserHost host;
    SIZEL extent{};
    ASSERT_EQ(host.Control()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 7938);
    EXPECT_EQ(extent.cy, 9128);
    SIZEL refused{0, 100};
    EXPECT_TRUE(FAILED(host.Control()->SetExtent(DVASPECT_CONTENT, &refused)));
    SIZEL accepted{5000, 6000};
    EXPECT_EQ(host.Control()->SetExtent(DVASPECT_CONTENT, &accepted), S_OK);
    ASSERT_EQ(host.Control()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 5000);
    DWORD status = 0;
    ASSERT_EQ(host.Control()->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status & (OLEMISC_ACTSLIKELABEL | OLEMISC_NOUIACTIVATE), 0u);
}

TEST(BrowserControl, ClosingDisconnectsItsDocument) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    ASSERT_TRUE(document);
    ASSERT_EQ(host.Control()->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(host.LoadHtml(document, "<p>late</p>"), RPC_E_DISCONNECTED);
}

TEST(BrowserControl, EventsConnectAndDisconnect) {
    BrowserHost host;
    InterfacePtr<IConnectionPointContainer> container;
    ASSERT_TRUE(InterfacePtr<IOleObject>(host.Control()).Supports(container));
    InterfacePtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point), S_OK);
    _di_IDispatch sink = host.WaitForDocument(); // any automation object serves as a sink
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

// ---- character sets ---------------------------------------------------------------------

struct CharsetCase {
    const char* locale;
    std::string page;
    const char* expected; // code points of the body text, as JavaScript lists them
    friend std::ostream& operator<<(std::ostream& out, const CharsetCase& c) {
        return out << c.locale;
    }
};

class Charset : public testing::TestWithParam<CharsetCase> {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(Charset, UndeclaredPagesFollowTheAnsiCodePageDeclaredOnesTheirDeclaration) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    ASSERT_EQ(host.LoadHtml(document, GetParam().page), S_OK);
    EXPECT_TRUE(
        host.WaitForScript("document.body ? Array.from(document.body.textContent.trim()).map(c => "
                           "c.codePointAt(0)).join(',') : ''",
                           GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Charset,
    testing::Values(
        CharsetCase{"zh_CN.GBK", "<body>\xB9\xD8 \xBF\xAA</body>", "20851,32,24320"},
        CharsetCase{"en_US.UTF-8", "<body>\xE5\x85\xB3 \xE5\xBC\x80</body>", "20851,32,24320"},
        CharsetCase{"en_US.ISO-8859-1", "<body>\xE9\x80</body>", "233,8364"},
        CharsetCase{"zh_CN.GBK", "<head><meta charset=\"utf-8\"></head><body>\xE5\x85\xB3</body>",
                    "20851"}));

// ---- races and big pages ----------------------------------------------------------------

TEST(BrowserControl, LoadedPageWinsOverTheNavigationStartedJustBefore) {
    BrowserHost host;
    ASSERT_TRUE(host.WaitForDocument());
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(host.Navigate(u"about:blank").result, S_OK);
        _di_IDispatch document = host.Document();
        ASSERT_TRUE(document);
        const std::string marker = "round" + std::to_string(round);
        ASSERT_EQ(host.LoadHtml(document, "<p id=m>" + marker + "</p>"), S_OK);
        ASSERT_TRUE(host.WaitForScript(
            "document.getElementById('m') ? document.getElementById('m').textContent : ''",
            marker));
        if (round % 10 == 0) {
            // Once the view has finished loading, no earlier navigation can still come in
            // and replace the page.
            ASSERT_TRUE(GuiTests::RunUntil([&] {
                return !webkit_web_view_is_loading(host.View());
            })) << "the view never finished loading";
            ASSERT_EQ(host.Evaluate("document.getElementById('m') ? 'kept' : 'lost'"), "kept");
        }
    }
}

// ---- misbehaving pages ------------------------------------------------------------------

TEST(BrowserControl, KilledWebProcessIsReplacedByTheNextLoad) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    ASSERT_EQ(host.LoadHtml(document, "<p id=m>first</p>"), S_OK);
    ASSERT_TRUE(host.WaitForScript("document.getElementById('m').textContent", "first"));
    const std::vector<pid_t> processes = GuiTests::DescendantsNamed("WebKitWebProces");
    ASSERT_FALSE(processes.empty());
    GuiTests::WebProcessWatch watch(host.View());
    for (pid_t pid : processes) {
        kill(pid, SIGKILL);
    }
    ASSERT_TRUE(GuiTests::RunUntil([&] { return watch.Terminated(); }, 30s))
        << "the view never noticed its web process was gone";
    EXPECT_EQ(watch.Reason(), WEBKIT_WEB_PROCESS_CRASHED);
    ASSERT_EQ(host.Navigate(u"about:blank").result, S_OK);
    document = host.Document();
    ASSERT_TRUE(document);
    ASSERT_EQ(host.LoadHtml(document, "<p id=m>second</p>"), S_OK);
    EXPECT_TRUE(host.WaitForScript("document.getElementById('m') ? "
                                   "document.getElementById('m').textContent : ''",
                                   "second"));
}

TEST(BrowserControl, PageStuckInAScriptIsReplacedByTheNextLoad) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    GuiTests::ScriptMessageWatch started(host.View(), "looping");
    ASSERT_EQ(host.LoadHtml(document, "<p>loop</p><script>"
                                      "window.webkit.messageHandlers.looping.postMessage(1); "
                                      "while (true) {}</script>"),
              S_OK);
    ASSERT_TRUE(GuiTests::RunUntil([&] { return started.Messages() > 0; }, 30s))
        << "the page's script never started";
    ASSERT_EQ(host.Navigate(u"about:blank").result, S_OK);
    document = host.Document();
    ASSERT_TRUE(document);
    ASSERT_EQ(host.LoadHtml(document, "<p id=m>free</p>"), S_OK);
    EXPECT_TRUE(host.WaitForScript("document.getElementById('m') ? "
                                   "document.getElementById('m').textContent : ''",
                                   "free", 60s));
}

// ---- creation failures ------------------------------------------------------------------

TEST(BrowserControlClass, NeedsTheOleJoinAndARegisteredClass) {
    Platform::RegisterWebBrowserClass();
    IOleObject* control = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&control)),
              CO_E_NOTINITIALIZED);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    setenv(Platform::UnregisteredClassesVariable, "{8856F961-340A-11D0-A96B-00C04FD705A2}", 1);
    EXPECT_EQ(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&control)),
              REGDB_E_CLASSNOTREG);
    unsetenv(Platform::UnregisteredClassesVariable);
    ASSERT_EQ(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    control->Close(OLECLOSE_NOSAVE);
    control->Release();
    OleUninitialize();
}

} // namespace
