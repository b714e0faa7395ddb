// Puts the console script (ConsoleScript.h) into a frame of a page, before the page's own
// scripts run, with the two functions of the extension it hands the page's console calls to.
#pragma once

#include "browser/PageMessageLine.h"

#include <webkit2/webkit-web-extension.h>

#include <vector>

namespace Platform {

// The extension, through which a script's functions find their page while it is there.
void SetExtension(WebKitWebExtension* extension);

// Whether the next message may go, as the process's relay decides; the first one left out
// tells the view so. Every message of the process passes here once.
bool AdmitMessage(WebKitWebPage* page);

// The stack of the uncaught exception that `page` is about to report on `line`, once: nothing
// where the page stashed none, or one of another line.
std::vector<StackFrame> StashedStack(WebKitWebPage* page, unsigned line);

// Whether a console method runs now for a call the console script has handed on.
bool InConsoleCall();

// Runs the console script in `frame`'s window of `world`, whose messages go to `page`'s view.
void HookConsole(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame);

} // namespace Platform
