// A page's permission requests, put to the user in a dialog that names what the page asks
// for; refused at once, with a line on standard error, where the machine could not give it
// anyway. The answer holds for the page that asked; when the page goes, a question nobody
// answered is closed as a refusal.
#pragma once

#include "browser/PagePermissions.h"

#include <webkit2/webkit2.h>

#include <list>
#include <optional>
#include <string>

namespace Platform {

class PermissionRequests {
public:
    explicit PermissionRequests(std::string program);
    ~PermissionRequests();
    PermissionRequests(const PermissionRequests&) = delete;
    PermissionRequests& operator=(const PermissionRequests&) = delete;

    // Handles a view's "permission-request" signal.
    static gboolean OnPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request,
                                        gpointer self);
    // The page goes: its questions are refused, its answers forgotten.
    void LeavePage();
    // The questions on screen now, for tests: their windows.
    std::list<GtkWidget*> Windows() const;

private:
    struct Question {
        PermissionKind kind;
        GtkWidget* window;
        // The requests waiting for this answer: a page that asks again before the user
        // answered gets the same one, rather than a second dialog.
        std::list<WebKitPermissionRequest*> requests;
        PermissionRequests* owner;
    };

    void Ask(WebKitWebView* view, WebKitPermissionRequest* request, PermissionKind kind);
    static void OnResponse(GtkDialog* window, gint response, gpointer question);
    static void OnDestroy(GtkWidget* window, gpointer question);
    std::list<Question>::iterator Find(const Question* question);
    // Answers the requests, and forgets the question; `destroy` unless its window is going
    // already.
    void Settle(std::list<Question>::iterator question, bool allowed, bool destroy);
    const MachineOffers& Offers();

    std::string program_;
    std::optional<MachineOffers> offers_;
    PermissionAnswers answers_;
    std::list<Question> questions_;
};

} // namespace Platform
