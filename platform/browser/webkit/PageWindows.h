// The windows a page opens (window.open, a link with target=_blank) that the engine let go
// ahead: plain windows of the program's own, each with a view related to the page's, so that
// it runs in the page's web process and sandbox, under the page's settings (the inspector in
// its context menu among them). A window goes when its page closes it (window.close()), when
// the user does, when the page that opened it goes, and with the program.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <list>
#include <string>

namespace Platform {

class PageWindows {
public:
    // `connect` gives a new window's view the handlers the page's own view has.
    PageWindows(std::string program, std::function<void(WebKitWebView*)> connect);
    ~PageWindows();
    PageWindows(const PageWindows&) = delete;
    PageWindows& operator=(const PageWindows&) = delete;

    // A window for the page's request, which the engine let go ahead, shown once the page's
    // script has set it up; answers its view, for the view's "create" signal.
    GtkWidget* Create(WebKitWebView* opener, WebKitNavigationAction* action);
    // Closes every window, each said on standard error.
    void CloseAll();
    // Closes every window without a word, as the program ends.
    void DestroyAll();
    // The windows open now, for tests.
    std::list<GtkWidget*> Windows() const;

private:
    struct Window {
        GtkWidget* window;
        WebKitWebView* view;
        PageWindows* owner;
    };

    static void OnReadyToShow(WebKitWebView* view, gpointer window);
    static void OnClose(WebKitWebView* view, gpointer window);
    static void OnTitle(WebKitWebView* view, GParamSpec*, gpointer window);
    static void OnDestroy(GtkWidget* widget, gpointer window);
    void Forget(Window* window);

    std::string program_;
    std::function<void(WebKitWebView*)> connect_;
    std::list<Window> windows_;
};

} // namespace Platform
