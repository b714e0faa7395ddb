// Reading a page by running script in it, for tests that check what the engine shows.
#pragma once

#include "glibptr/GLibPtr.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace GuiTests {

// Runs a script in the view's page and answers its result as a string; nothing when the
// script fails or the page doesn't answer in time.
std::optional<std::string>
EvaluateScript(WebKitWebView* view, const std::string& script,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Evaluates until the script answers `expected` or the time is up.
bool WaitForScript(WebKitWebView* view, const std::string& script, const std::string& expected,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A script answering the text of the element with the id, or "" while there is none.
std::string TextOfElement(const std::string& id);

// Watches a view for the end of its web process, which the view reports once it has noticed.
class WebProcessWatch {
public:
    explicit WebProcessWatch(WebKitWebView* view);
    ~WebProcessWatch();
    WebProcessWatch(const WebProcessWatch&) = delete;
    WebProcessWatch& operator=(const WebProcessWatch&) = delete;

    bool Terminated() const { return terminated_; }
    WebKitWebProcessTerminationReason Reason() const { return reason_; }

private:
    static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                             gpointer self);
    Platform::GObjectPtr<WebKitWebView> view_;
    gulong handler_;
    bool terminated_ = false;
    WebKitWebProcessTerminationReason reason_ = WEBKIT_WEB_PROCESS_CRASHED;
};

// Notes the address of each load a view commits, that is of each page it goes on to show.
class CommitWatch {
public:
    explicit CommitWatch(WebKitWebView* view);
    ~CommitWatch();
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    // Loads committed since the watch began whose address starts with `prefix`.
    unsigned CommitsOf(const std::string& prefix) const;

private:
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    Platform::GObjectPtr<WebKitWebView> view_;
    gulong handler_;
    std::vector<std::string> committed_;
};

// Counts the messages a page posts to window.webkit.messageHandlers[name], which reach the
// view even while the page's script runs on.
class ScriptMessageWatch {
public:
    ScriptMessageWatch(WebKitWebView* view, std::string name);
    ~ScriptMessageWatch();
    ScriptMessageWatch(const ScriptMessageWatch&) = delete;
    ScriptMessageWatch& operator=(const ScriptMessageWatch&) = delete;

    unsigned Messages() const { return messages_; }

private:
    static void OnMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                          gpointer self);
    Platform::GObjectPtr<WebKitUserContentManager> manager_;
    std::string name_;
    gulong handler_ = 0;
    unsigned messages_ = 0;
};

} // namespace GuiTests
