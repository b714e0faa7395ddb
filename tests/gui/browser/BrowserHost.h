// A window hosting the browser control the way a container does, for tests of the control:
// create by class id, give it its state, activate it in place, and talk to it through COM.
#pragma once

#include "browser/WebBrowserIds.h"
#include "browser/webkit/WebKitEngine.h"
#include "com/Dispatch.h"
#include "com/OleControl.h"
#include "com/PersistStreamInit.h"

#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <string>

namespace BrowserTests {

// The browser pane's stored state as the main window keeps it: 300 x 345 pixels.
std::string StoredControlData();

struct InvokeOutcome {
    HRESULT result;
    std::u16string description; // the control's own description of a DISP_E_EXCEPTION
};

class BrowserHost {
public:
    BrowserHost();
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    IOleObject* Control() const { return control_; }
    WebKitWebView* View() const;

    // IWebBrowser2::Navigate with the URL and four missing optional arguments.
    InvokeOutcome Navigate(const std::u16string& url);
    // IWebBrowser2::Document: null while the control has no document.
    _di_IDispatch Document();
    // What the program does with a document: InitNew, then Load from a stream over a global
    // block holding the bytes and one zero byte.
    HRESULT LoadHtml(IDispatch* document, const std::string& bytes);
    // Navigates to about:blank and waits until the control has a document.
    _di_IDispatch WaitForDocument();

    // Runs a script in the page and answers its result as a string; nothing on failure.
    std::optional<std::string> Evaluate(const std::string& script);
    // Evaluates until the script answers `expected` or the time is up.
    bool WaitForScript(const std::string& script, const std::string& expected,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    GtkWidget* window_ = nullptr;
    GtkWidget* fixed_ = nullptr;
    InterfacePtr<IOleObject> control_;
};

} // namespace BrowserTests
