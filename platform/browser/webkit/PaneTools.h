// What a browser offers around its page, for the pane's view: the keys of PaneKeys.h, a find
// box of the pane's own over the page, printing, reloading and zooming, and the entries
// "Find…" and "Print…" of the view's context menu. The box is no control of the window: it
// shows over the pane while it is open, and the focus goes back to the page when it closes.
#pragma once

#include "browser/PaneKeys.h"
#include "glibptr/GLibPtr.h"

#include <webkit2/webkit2.h>

#include <string>

namespace Platform {

class PaneTools {
public:
    explicit PaneTools(WebKitWebView* view);
    ~PaneTools();
    PaneTools(const PaneTools&) = delete;
    PaneTools& operator=(const PaneTools&) = delete;

    void Carry(PaneCommand command);

    // The find box as the user sees it, for tests of the platform.
    bool FindBoxOpen() const;
    std::string FindBoxText() const;
    std::string FindBoxStatus() const;

private:
    void OpenFind();
    void CloseFind();
    void FindAgain(bool backwards);
    void Search();
    void Print();
    void Zoom(int steps);

    static gboolean OnViewKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnViewScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self);
    static gboolean OnFindBoxKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static void OnFindTextChanged(GtkEditable*, gpointer self);
    static void OnFindBoxClosed(GtkPopover*, gpointer self);
    static void OnFound(WebKitFindController*, guint matches, gpointer self);
    static void OnNotFound(WebKitFindController*, gpointer self);
    static void OnFindAction(GSimpleAction*, GVariant*, gpointer self);
    static void OnPrintAction(GSimpleAction*, GVariant*, gpointer self);

    WebKitWebView* view_;
    WebKitFindController* finder_;
    GObjectPtr<GtkWidget> box_;
    GtkWidget* entry_;
    GtkWidget* status_;
    GObjectPtr<GSimpleAction> findAction_;
    GObjectPtr<GSimpleAction> printAction_;
    PaneZoom::Wheel wheel_;
};

} // namespace Platform
