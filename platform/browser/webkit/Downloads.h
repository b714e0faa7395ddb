// The engine's downloads, put to the user: each one opens the toolkit's save dialog, and is
// written only where the user chooses (DownloadFlow.h decides; this carries it out).
#pragma once

#include <webkit2/webkit2.h>

namespace Platform {

// Called once, on the process's one web context: every download of its views is asked about.
void HandleDownloads(WebKitWebContext* context);

// A view's "decide-policy" handler for responses, connected after the engine's own: a page
// the engine can't show, loaded into the main frame (a file of a type it has no viewer for),
// becomes a download, which asks the user, where the engine would otherwise drop it unsaid.
// Any other decision goes on to the next handler.
gboolean DecideResponsePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                              WebKitPolicyDecisionType type, gpointer);

} // namespace Platform
