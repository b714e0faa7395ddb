// The dialogs a page's script opens (alert, confirm, prompt, the question before a page is
// left), put to the user in dialogs of the program's own beside the window. They belong to
// their page: when it goes, the ones nobody answered are closed as Cancel closes them, and
// standard error says so. The program never waits for one.
#pragma once

#include "browser/PageNotices.h"

#include <webkit2/webkit2.h>

#include <functional>
#include <list>
#include <string>

namespace Platform {

class ScriptDialogs {
public:
    // `hostLoading` answers whether the program has asked the view for a page of its own
    // that has not come yet: the question before leaving, asked then, is the user's click's.
    ScriptDialogs(std::string program, std::function<bool()> hostLoading);
    ~ScriptDialogs();
    ScriptDialogs(const ScriptDialogs&) = delete;
    ScriptDialogs& operator=(const ScriptDialogs&) = delete;

    // Handles a view's "script-dialog" signal.
    static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    // Closes every dialog still open, each said on standard error.
    void DismissAll();
    // The dialogs on screen now, for tests: their windows.
    std::list<GtkWidget*> Windows() const;

private:
    struct Open {
        WebKitScriptDialog* dialog;
        ScriptDialogKind kind;
        GtkWidget* window;
        GtkWidget* entry; // the prompt's
        ScriptDialogs* owner;
    };

    void Show(WebKitWebView* view, WebKitScriptDialog* dialog);
    static void OnResponse(GtkDialog* window, gint response, gpointer open);
    static void OnDestroy(GtkWidget* window, gpointer open);
    std::list<Open>::iterator Find(const Open* open);
    // Answers the page's dialog, closes it, and forgets it; `destroy` unless its window is
    // going already.
    void Finish(std::list<Open>::iterator open, bool accepted, bool destroy);

    std::string program_;
    std::function<bool()> hostLoading_;
    std::list<Open> open_;
};

} // namespace Platform
