// Driving what the pane puts before the user, from a test: clicks through the X server (which
// the engine takes as the user's own, where a script's click is not) and the buttons of the
// pane's dialogs.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace ProgramTests {

// A press and release of a mouse button through the X server, as the user's mouse makes them,
// at a point of the widget.
void ClickWidgetAt(GtkWidget* widget, int x, int y, unsigned button = 1);

// Clicks the middle of the page's element with that id, as the user does, until the page has
// seen the click: a click that comes before the page is ready to take it (laid out, the
// pointer's way known) reaches nobody. Where the click makes the page wait for the user (a
// permission question holds its web process until it is answered), `arrived` tells that it
// came instead. A page that never sees one fails the test.
void ClickElement(WebKitWebView* view, const std::string& id,
                  const std::function<bool()>& arrived = nullptr);

// The text as a script's string literal, to hand a page to a page.
std::string ScriptString(const std::string& text);

// The dialog's button with this label ("_OK", "_Cancel", "_Allow"), or null.
GtkWidget* DialogButton(GtkWidget* dialog, const char* label);
// Presses it, where there is one; answers whether there was.
bool PressDialogButton(GtkWidget* dialog, const char* label);
// The text of the dialog's first label that has any.
std::string DialogText(GtkWidget* dialog);

} // namespace ProgramTests
