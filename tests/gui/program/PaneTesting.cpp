// Clicks and dialog buttons, for the tests of what the pane asks.
#include "PaneTesting.h"

#include "MainLoop.h"
#include "PageScript.h"
#include "glibptr/GLibPtr.h"

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <optional>
#include <sstream>

namespace ProgramTests {

// Drives the page and its dialogs from a test, by synthetic X input and by walking GTK widget
// trees. A page click measures the element by script, sends the event at screen coordinates, then
// waits for the page's own counter or the caller's condition to confirm it, and retries otherwise.
// The dialog helpers share one pattern: a depth-first recursion through containers that hands its
// result back through a pointer, the first match winning. The click counter lives on the page's
// element, not here.
void ClickWidgetAt(GtkWidget* widget, int x, int y, unsigned button) {
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // A widget without a window of its own reports its parent's, so its allocation has to be
    // added: window origin 100, allocation.x 30 and x 5 press at 135.
    if (!gtk_widget_get_has_window(widget)) {
        originX += allocation.x;
        originY += allocation.y;
    }
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XTestFakeMotionEvent(display, -1, originX + x, originY + y, CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
}

void ClickElement(WebKitWebView* view, const std::string& id,
                  const std::function<bool()>& arrived) {
    using namespace std::chrono_literals;
    const std::string element = "document.getElementById('" + id + "')";
    // The capturing listener is added once per element and its count outlives this call, so the
    // count read here is the baseline for the clicks below.
    const std::optional<std::string> where = GuiTests::EvaluateScript(
        view, "(function () { var e = " + element +
                  "; if (!e.counted) { e.counted = 0; e.addEventListener('click', function () "
                  "{ e.counted++; }, true); } var r = e.getBoundingClientRect(); return "
                  "Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2) + "
                  "' ' + e.counted; })()");
    ASSERT_TRUE(where.has_value()) << "no element " << id;
    std::istringstream read(*where);
    int x = 0;
    int y = 0;
    int before = 0;
    read >> x >> y >> before;
    const std::string seen = "String(" + element + ".counted > " + std::to_string(before) + ")";
    // The point is measured once and reused for up to five clicks, each given two seconds. With a
    // baseline of 2, a count of 3 or more ends the loop, so a late first click counts too.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ClickWidgetAt(GTK_WIDGET(view), x, y);
        if (arrived ? GuiTests::RunUntil(arrived, 2s)
                    : GuiTests::WaitForScript(view, seen, "true", 2s)) {
            return;
        }
    }
    ADD_FAILURE() << "the page never saw a click on " << id;
}

std::string ScriptString(const std::string& text) {
    std::string literal = "'";
    // The text it's becomes 'it\'s'; a backslash is doubled, or it would swallow the character
    // after it.
    for (char c : text) {
        switch (c) {
        case '\\':
        case '\'':
            literal += '\\';
            literal += c;
            break;
        case '\n':
            literal += "\\n";
            break;
        case '<':
            // No "</script>" ends the script that holds the literal.
            literal += "\\x3c";
            break;
        default:
            literal += c;
        }
    }
    return literal + "'";
}

GtkWidget* DialogButton(GtkWidget* widget, const char* label) {
    if (GTK_IS_BUTTON(widget)) {
        const char* text = gtk_button_get_label(GTK_BUTTON(widget));
        if (text != nullptr && std::string(text) == label) {
            return widget;
        }
    }
    struct Search {
        const char* label;
        GtkWidget* found;
    } search{label, nullptr};
    if (GTK_IS_CONTAINER(widget)) {
        // Forall visits internal children too and can't be stopped early, so the callback skips
        // the remaining siblings once a button is found.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto* search = static_cast<Search*>(data);
                if (search->found == nullptr) {
                    search->found = DialogButton(child, search->label);
                }
            },
            &search);
    }
    return search.found;
}

bool PressDialogButton(GtkWidget* dialog, const char* label) {
    // Pressing closes the dialog, so it is pressed only once the search through it is over.
    GtkWidget* button = DialogButton(dialog, label);
    if (button == nullptr) {
        return false;
    }
    // The click may destroy the dialog with its button; this reference keeps the button alive
    // until the handlers have returned.
    const Platform::GObjectPtr<GtkWidget> held = Platform::GObjectPtr<GtkWidget>::Ref(button);
    gtk_button_clicked(GTK_BUTTON(button));
    return true;
}

std::string DialogText(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) {
        const char* text = gtk_label_get_text(GTK_LABEL(widget));
        if (text != nullptr && *text != '\0') {
            return text;
        }
    }
    std::string found;
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto* found = static_cast<std::string*>(data);
                if (found->empty()) {
                    *found = DialogText(child);
                }
            },
            &found);
    }
    return found;
}

} // namespace ProgramTests
