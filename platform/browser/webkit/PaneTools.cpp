// The pane's find box, print, reload and zoom over the engine's own: its find controller, its
// print operation, its reload and its zoom level.
#include "browser/webkit/PaneTools.h"

#include <algorithm>

namespace Platform {

namespace {

// Turns keys, Ctrl with the wheel, and context menu entries into finding, printing, reloading and
// zooming in one web view. Both key handlers translate the event with PressOf, ask a key table for
// a command and pass it to Carry; the menu's actions call OpenFind and Print directly. The find
// box's entry holds the text to search for, and Search starts the engine's search, whose outcome
// comes back through OnFound or OnNotFound into the status label. Closing the box, by whatever
// way, ends the search in OnFindBoxClosed. The text stays in the entry, so a later search can take
// it up again.
PaneKeyPress PressOf(const GdkEventKey* event) {
    PaneKeyPress press;
    press.control = (event->state & GDK_CONTROL_MASK) != 0;
    press.shift = (event->state & GDK_SHIFT_MASK) != 0;
    press.alt = (event->state & GDK_MOD1_MASK) != 0;
    // Lowering the key value makes f and F one key, whether Shift or Caps Lock caused the capital;
    // Shift itself is still told apart by press.shift.
    switch (gdk_keyval_to_lower(event->keyval)) {
    case GDK_KEY_f:
        press.key = PaneKey::F;
        break;
    case GDK_KEY_p:
        press.key = PaneKey::P;
        break;
    case GDK_KEY_r:
        press.key = PaneKey::R;
        break;
    case GDK_KEY_F3:
        press.key = PaneKey::F3;
        break;
    case GDK_KEY_F5:
        press.key = PaneKey::F5;
        break;
    // On many layouts plus is Shift with the equals key, so the bare equals key counts as Plus
    // too, as does the keypad's. Underscore is taken as Minus below for the same reason.
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
        press.key = PaneKey::Plus;
        break;
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_KP_Subtract:
        press.key = PaneKey::Minus;
        break;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
        press.key = PaneKey::Zero;
        break;
    case GDK_KEY_Escape:
        press.key = PaneKey::Escape;
        break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        press.key = PaneKey::Enter;
        break;
    default:
        press.key = PaneKey::Other;
        break;
    }
    return press;
}

// A popover over `widget`, with a reference of the caller's own: the toolkit's window may
// have taken the new popover's floating reference as its own already.
GtkWidget* NewPopover(GtkWidget* widget) {
    GtkWidget* popover = gtk_popover_new(widget);
    // If the reference is still floating, this makes it the caller's; if it was taken already,
    // this adds another. Either way the caller holds exactly one.
    g_object_ref_sink(popover);
    return popover;
}

// Wrapping lets a step past the last match go on at the first, and a step back from the first at
// the last.
constexpr auto FindOptions =
    static_cast<guint32>(WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND);

} // namespace

PaneTools::PaneTools(WebKitWebView* view)
    : view_(view), finder_(webkit_web_view_get_find_controller(view)),
      box_(NewPopover(GTK_WIDGET(view))), entry_(gtk_entry_new()),
      status_(gtk_label_new("")), findAction_(g_simple_action_new("find", nullptr)),
      printAction_(g_simple_action_new("print", nullptr)) {
    GtkPopover* popover = GTK_POPOVER(box_.get());
    // The page stays in use while the box is open, as a browser's find bar leaves it.
    gtk_popover_set_modal(popover, FALSE);
    gtk_popover_set_position(popover, GTK_POS_BOTTOM);
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry_), "Find in page");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_add(GTK_CONTAINER(row), entry_);
    gtk_container_add(GTK_CONTAINER(row), status_);
    gtk_container_add(GTK_CONTAINER(box_.get()), row);
    // The row is shown rather than the popover, which stays hidden until OpenFind pops it up;
    // FindBoxOpen relies on that visibility.
    gtk_widget_show_all(row);

    GtkWidget* widget = GTK_WIDGET(view_);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(OnViewKey), this);
    // Asks for wheel clicks and for smooth scrolling, the two kinds that OnViewScroll handles.
    gtk_widget_add_events(widget, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(widget, "scroll-event", G_CALLBACK(OnViewScroll), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(OnFindBoxKey), this);
    g_signal_connect(entry_, "changed", G_CALLBACK(OnFindTextChanged), this);
    g_signal_connect(box_.get(), "closed", G_CALLBACK(OnFindBoxClosed), this);
    g_signal_connect(finder_, "found-text", G_CALLBACK(OnFound), this);
    g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(OnNotFound), this);
    g_signal_connect(findAction_.get(), "activate", G_CALLBACK(OnFindAction), this);
    g_signal_connect(printAction_.get(), "activate", G_CALLBACK(OnPrintAction), this);
}

PaneTools::~PaneTools() {
    // The handlers carry a plain pointer to this object, so they go first: a signal raised while
    // the box is destroyed, or later by the view, its finder or an action that a menu still holds,
    // must not reach it. The entry is a child of the box and has to be disconnected while it still
    // exists. The view must be alive here too.
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(finder_, this);
    g_signal_handlers_disconnect_by_data(entry_, this);
    g_signal_handlers_disconnect_by_data(box_.get(), this);
    g_signal_handlers_disconnect_by_data(findAction_.get(), this);
    g_signal_handlers_disconnect_by_data(printAction_.get(), this);
    gtk_widget_destroy(box_.get());
}

void PaneTools::Carry(PaneCommand command) {
    switch (command) {
    case PaneCommand::OpenFind:
        OpenFind();
        break;
    case PaneCommand::FindNext:
        FindAgain(false);
        break;
    case PaneCommand::FindPrevious:
        FindAgain(true);
        break;
    case PaneCommand::CloseFind:
        CloseFind();
        break;
    case PaneCommand::Print:
        Print();
        break;
    case PaneCommand::Reload:
        // What the context menu's Reload does.
        webkit_web_view_reload(view_);
        break;
    case PaneCommand::ZoomIn:
        Zoom(1);
        break;
    case PaneCommand::ZoomOut:
        Zoom(-1);
        break;
    case PaneCommand::ZoomReset:
        webkit_web_view_set_zoom_level(view_, 1.0);
        break;
    }
}

bool PaneTools::FindBoxOpen() const {
    // Where the toolkit animates popovers, the box can still count as open for a moment after
    // CloseFind.
    return gtk_widget_get_visible(box_.get());
}

std::string PaneTools::FindBoxText() const {
    return gtk_entry_get_text(GTK_ENTRY(entry_));
}

std::string PaneTools::FindBoxStatus() const {
    return gtk_label_get_text(GTK_LABEL(status_));
}

void PaneTools::OpenFind() {
    GtkWidget* view = GTK_WIDGET(view_);
    // At the top right of the page, where browsers put their find bars.
    const GdkRectangle corner{std::max(gtk_widget_get_allocated_width(view) - 24, 0), 0, 1, 1};
    // The box points at a single pixel on the page's top edge, 24 in from the right: in a view 800
    // wide that is x = 776. A view narrower than 24 gives 0 instead of a negative place.
    gtk_popover_set_pointing_to(GTK_POPOVER(box_.get()), &corner);
    gtk_popover_popup(GTK_POPOVER(box_.get()));
    gtk_widget_grab_focus(entry_);
    // Selects the old text from start to end, so that typing replaces it.
    gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
    // Closing the box ended the search, and the kept text raises no "changed" signal, so the
    // search has to be started again here.
    Search();
}

void PaneTools::CloseFind() {
    // Just takes the box down; ending the search and returning the focus is left to
    // OnFindBoxClosed, so that it also happens when the toolkit closes the box.
    gtk_popover_popdown(GTK_POPOVER(box_.get()));
}

void PaneTools::FindAgain(bool backwards) {
    // With nothing to look for, the user is given the box to type in.
    if (FindBoxText().empty()) {
        OpenFind();
        return;
    }
    // The text of a box closed before is searched for afresh.
    if (webkit_find_controller_get_search_text(finder_) == nullptr) {
        // There is no running search to step through, so a new one starts from the entry's text;
        // the direction plays no part in this case.
        Search();
    } else if (backwards) {
        webkit_find_controller_search_previous(finder_);
    } else {
        webkit_find_controller_search_next(finder_);
    }
}

void PaneTools::Search() {
    const std::string text = FindBoxText();
    // An empty text starts no search, so no result would come to replace the old status; it is
    // cleared here.
    if (text.empty()) {
        webkit_find_controller_search_finish(finder_);
        gtk_label_set_text(GTK_LABEL(status_), "");
        return;
    }
    // G_MAXUINT sets no practical limit on the matches counted. The call returns before the result
    // is known, which arrives in OnFound or OnNotFound.
    webkit_find_controller_search(finder_, text.c_str(), FindOptions, G_MAXUINT);
}

void PaneTools::Print() {
    // As the page's own window.print() does: the engine's print dialog, over the window.
    const GObjectPtr<WebKitPrintOperation> operation(webkit_print_operation_new(view_));
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    // For a view that is in no window, gtk_widget_get_toplevel answers a widget that is not a
    // GtkWindow; the dialog then gets no parent.
    webkit_print_operation_run_dialog(operation.get(),
                                      GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
}

// Positive steps enlarge and negative ones shrink, counted from the view's present level, so a
// level set elsewhere is taken into account.
void PaneTools::Zoom(int steps) {
    webkit_web_view_set_zoom_level(
        view_, PaneZoom::Step(webkit_web_view_get_zoom_level(view_), steps));
}

gboolean PaneTools::OnViewKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    const std::optional<PaneCommand> command = PageKeyCommand(PressOf(event));
    // FALSE lets the key go on to the page; TRUE below keeps a key that was carried out here from
    // reaching it as well.
    if (!command) {
        return FALSE;
    }
    static_cast<PaneTools*>(self)->Carry(*command);
    return TRUE;
}

gboolean PaneTools::OnViewScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
    if ((event->state & GDK_CONTROL_MASK) == 0) {
        return FALSE;
    }
    // Negative is up and positive is down, as in GDK's own smooth deltas. A wheel click counts as
    // a whole 1, while a touchpad may send fractions; sideways clicks are left to the page.
    double delta = 0;
    if (event->direction == GDK_SCROLL_UP) {
        delta = -1;
    } else if (event->direction == GDK_SCROLL_DOWN) {
        delta = 1;
    } else if (event->direction == GDK_SCROLL_SMOOTH) {
        delta = event->delta_y;
    } else {
        return FALSE;
    }
    auto* tools = static_cast<PaneTools*>(self);
    const PaneZoom::WheelStep step = PaneZoom::Turn(tools->wheel_, delta);
    // Turn gets the value kept from the last event and answers the one to keep for the next,
    // together with the steps to take now, which may be none.
    tools->wheel_ = step.wheel;
    if (step.steps != 0) {
        tools->Zoom(step.steps);
    }
    // Taken even when no step came of it, so that the page doesn't scroll while Control is held.
    return TRUE;
}

gboolean PaneTools::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self) {
    auto* tools = static_cast<PaneTools*>(self);
    // The entries go before the engine's "Inspect Element" and the separator above it, so
    // that the inspector's entry stays the menu's last, as in the browsers.
    gint at = -1;
    // Say the separator is item 6 and "Inspect Element" item 7: `at` becomes 6, the three new
    // entries land at 6, 7 and 8, and the old pair moves to 9 and 10. Without a separator right
    // before it, `at` is 7. Where the menu has no such entry, `at` stays -1, which appends.
    gint index = 0;
    bool separatorBefore = false;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr;
         item = item->next, ++index) {
        auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
        if (webkit_context_menu_item_get_stock_action(entry) ==
            WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) {
            at = separatorBefore ? index - 1 : index;
            break;
        }
        separatorBefore = webkit_context_menu_item_is_separator(entry);
    }
    WebKitContextMenuItem* entries[] = {
        webkit_context_menu_item_new_separator(),
        webkit_context_menu_item_new_from_gaction(G_ACTION(tools->findAction_.get()),
                                                  "Find\u2026", nullptr),
        webkit_context_menu_item_new_from_gaction(G_ACTION(tools->printAction_.get()),
                                                  "Print\u2026", nullptr),
    };
    for (WebKitContextMenuItem* entry : entries) {
        // The menu takes the new entry's floating reference.
        webkit_context_menu_insert(menu, entry, at);
        // Moving on by one keeps the entries in the order of the array; inserting at the same
        // place again would reverse them. At -1 appending keeps the order by itself.
        if (at >= 0) {
            ++at;
        }
    }
    // FALSE lets the engine show the menu with the entries added; TRUE would suppress it.
    return FALSE;
}

gboolean PaneTools::OnFindBoxKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    const std::optional<PaneCommand> command = FindBoxKeyCommand(PressOf(event));
    // Keys without a command go on to the entry, which is how text gets typed.
    if (!command) {
        return FALSE;
    }
    static_cast<PaneTools*>(self)->Carry(*command);
    return TRUE;
}

void PaneTools::OnFindTextChanged(GtkEditable*, gpointer self) {
    // Runs on each edit, so the search follows the typing, and deleting the last letter ends it.
    static_cast<PaneTools*>(self)->Search();
}

void PaneTools::OnFindBoxClosed(GtkPopover*, gpointer self) {
    auto* tools = static_cast<PaneTools*>(self);
    // Ends the search so that its highlights leave the page, then gives the keyboard back to the
    // page.
    webkit_find_controller_search_finish(tools->finder_);
    gtk_widget_grab_focus(GTK_WIDGET(tools->view_));
}

void PaneTools::OnFound(WebKitFindController*, guint matches, gpointer self) {
    gtk_label_set_text(GTK_LABEL(static_cast<PaneTools*>(self)->status_),
                       FindStatusText(matches).c_str());
}

void PaneTools::OnNotFound(WebKitFindController*, gpointer self) {
    // This signal brings no count, so the status is made from 0 matches.
    gtk_label_set_text(GTK_LABEL(static_cast<PaneTools*>(self)->status_),
                       FindStatusText(0).c_str());
}

void PaneTools::OnFindAction(GSimpleAction*, GVariant*, gpointer self) {
    static_cast<PaneTools*>(self)->OpenFind();
}

void PaneTools::OnPrintAction(GSimpleAction*, GVariant*, gpointer self) {
    static_cast<PaneTools*>(self)->Print();
}

} // namespace Platform
