// A form's GTK window: placement by outer frame, the scrolling client area, the form font as
// CSS, and the keyboard's moves between controls.
#include "kernel/CodePages.h"
#include "vcl/components/Forms.h"
#include "vcl/gtk/Screen.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/ScrollingClient.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// A font family name inside a CSS string.
std::string CssString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        if (static_cast<unsigned char>(c) < ' ') {
            continue; // no control characters inside a CSS string
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Whether the toolkit is delivering a key press right now.
bool HandlingKeyPress() {
    GdkEvent* event = gtk_get_current_event();
    const bool key = event != nullptr && event->type == GDK_KEY_PRESS;
    if (event != nullptr) {
        gdk_event_free(event);
    }
    return key;
}

int NextFormNumber() {
    static int number = 0;
    return ++number;
}

Gtk::Widget& WidgetOf(ControlWindow& window) {
    return dynamic_cast<GtkWidgetSide&>(window).Widget();
}

// The theme's colour that stands for a system colour of the given index (COLOR_...): the
// window's, a view's and a selection's backgrounds and texts; the window's for the rest.
const char* ThemeColorName(int index) {
    switch (index) {
    case 5: // COLOR_WINDOW
        return "theme_base_color";
    case 8: // COLOR_WINDOWTEXT
        return "theme_text_color";
    case 13: // COLOR_HIGHLIGHT
        return "theme_selected_bg_color";
    case 14: // COLOR_HIGHLIGHTTEXT
        return "theme_selected_fg_color";
    case 18: // COLOR_BTNTEXT
        return "theme_fg_color";
    default:
        return "theme_bg_color";
    }
}

class GtkFormWindow final : public GtkControl<FormWindow> {
public:
    explicit GtkFormWindow(TCustomForm& form) : GtkControl(window_), form_(form) {
        window_.add(client_);
        client_.show();

        styleClass_ = "vcl-form-" + std::to_string(NextFormNumber());
        window_.get_style_context()->add_class(styleClass_);
        fontCss_ = Gtk::CssProvider::create();
        Gtk::StyleContext::add_provider_for_screen(window_.get_screen(), fontCss_,
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        colorCss_ = Gtk::CssProvider::create();
        Gtk::StyleContext::add_provider_for_screen(window_.get_screen(), colorCss_,
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

        connections_.push_back(window_.signal_delete_event().connect(
            sigc::mem_fun(*this, &GtkFormWindow::OnDelete), false));
        connections_.push_back(window_.signal_key_press_event().connect(
            sigc::mem_fun(*this, &GtkFormWindow::OnKeyPress), false));
        connections_.push_back(
            window_.signal_focus().connect(sigc::mem_fun(*this, &GtkFormWindow::OnFocus), false));
        connections_.push_back(window_.property_is_active().signal_changed().connect(
            sigc::mem_fun(*this, &GtkFormWindow::OnActiveChanged)));
        connections_.push_back(
            window_.signal_map_event().connect(sigc::mem_fun(*this, &GtkFormWindow::OnMap), false));
        connections_.push_back(window_.signal_configure_event().connect(
            sigc::mem_fun(*this, &GtkFormWindow::OnConfigure), false));
    }

    ~GtkFormWindow() override {
        Detach();
        Gtk::StyleContext::remove_provider_for_screen(window_.get_screen(), fontCss_);
        Gtk::StyleContext::remove_provider_for_screen(window_.get_screen(), colorCss_);
    }

    void Detach() override {
        for (sigc::connection& connection : connections_) {
            connection.disconnect();
        }
    }

    void SetBounds(int left, int top, int width, int height) override {
        if (placed_) {
            window_.move(left, top);
            window_.resize(std::max(1, width - frameWidth_), std::max(1, height - frameHeight_));
        }
    }

    void PlaceBeforeShowing() override {
        if (placed_) {
            return;
        }
        // Until a window manager tells its frame, the outer size is the client size.
        window_.move(form_.GetLeft(), form_.GetTop());
        window_.set_default_size(std::max(1, form_.GetWidth()), std::max(1, form_.GetHeight()));
        placed_ = true;
    }

    std::optional<int> ClientWidth() const override {
        return placed_ && window_.get_realized() ? std::optional<int>(client_.GetViewWidth())
                                                 : std::nullopt;
    }

    std::optional<int> ClientHeight() const override {
        return placed_ && window_.get_realized() ? std::optional<int>(client_.GetViewHeight())
                                                 : std::nullopt;
    }

    int FrameWidth() const override { return frameWidth_; }
    int FrameHeight() const override { return frameHeight_; }

    void SetTitle(const AnsiString& title) override { window_.set_title(AnsiToUtf8(title)); }

    void SetFont(const TFont& font) override {
        const FontRequest request = FontRequestOf(font);
        std::string decoration;
        if (request.underline) {
            decoration += " underline";
        }
        if (request.strikeOut) {
            decoration += " line-through";
        }
        std::string css = "." + styleClass_ + ", ." + styleClass_ + " * {";
        css += " font-family: " + CssString(AnsiToUtf8(request.name)) + ";";
        css += " font-size: " + std::to_string(PixelSizeOf(request)) + "px;";
        css += " font-weight: " + std::to_string(request.weight) + ";";
        css += request.italic ? " font-style: italic;" : " font-style: normal;";
        css += " text-decoration-line:" + (decoration.empty() ? std::string(" none") : decoration) +
               ";";
        css += " }";
        try {
            fontCss_->load_from_data(css);
        } catch (const Glib::Error&) {
            // A name the CSS parser refuses leaves the toolkit's own font; the form still works.
        }
    }

    void SetColor(const PaintColor& color) override {
        // The window's own background, under the controls; a system colour is the theme's.
        const std::string value =
            color.system ? std::string("@") + ThemeColorName(color.index)
                         : "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) +
                               "," + std::to_string(color.blue) + ")";
        try {
            colorCss_->load_from_data("." + styleClass_ + " { background-color: " + value +
                                      "; background-image: none; }");
        } catch (const Glib::Error&) {
            // A theme without the colour leaves the window as the theme draws it.
        }
    }

    void Maximize() override { window_.maximize(); }

    void MinimizeWithoutActivation() override {
        // Iconified before the first map, the window starts as its task-bar button only, and
        // it takes no focus from the window the user is in.
        window_.iconify();
        window_.set_focus_on_map(false);
    }

    void PutChild(ControlWindow& child, int left, int top) override {
        client_.Put(WidgetOf(child), left, top);
    }

    void MoveChild(ControlWindow& child, int left, int top) override {
        if (Gtk::Widget& widget = WidgetOf(child); widget.get_parent() != nullptr) {
            client_.Move(widget, left, top);
        }
    }

    void SetClientExtent(int width, int height) override { client_.SetExtent(width, height); }

    Gtk::Window window_;
    ScrollingClient client_;

private:
    void CorrectFrame() {
        Glib::RefPtr<Gdk::Window> gdkWindow = window_.get_window();
        if (!gdkWindow) {
            return;
        }
        Gdk::Rectangle frame;
        gdkWindow->get_frame_extents(frame);
        frameWidth_ = std::max(0, frame.get_width() - gdkWindow->get_width());
        frameHeight_ = std::max(0, frame.get_height() - gdkWindow->get_height());
        frameKnown_ = true;
        const Gdk::WindowState state = gdkWindow->get_state();
        const auto fixed = Gdk::WINDOW_STATE_MAXIMIZED | Gdk::WINDOW_STATE_FULLSCREEN |
                           Gdk::WINDOW_STATE_ICONIFIED;
        if ((frameWidth_ != 0 || frameHeight_ != 0) && (state & fixed) == Gdk::WindowState(0)) {
            // The stored size is the outer one; the frame takes its share from the client.
            window_.resize(std::max(1, form_.GetWidth() - frameWidth_),
                           std::max(1, form_.GetHeight() - frameHeight_));
        }
    }

    bool OnDelete(GdkEventAny*) {
        return Guarded(true, [this] {
            form_.Close();
            return true; // the window stays until the application takes it down
        });
    }

    // Every key press reaches the window before the control with the focus.
    bool OnKeyPress(GdkEventKey* event) {
        return Guarded(false, [&] {
            const KeyPress key{event->time, event->keyval};
            std::optional<HandBack> handBack = std::exchange(handBack_, std::nullopt);
            if (handBack && handBack->key == key) {
                // The key goes back to the widget that handed it back, which expects to see it
                // pass through, and no further: the step it stands for has been taken.
                gtk_widget_event(handBack->widget->gobj(), reinterpret_cast<GdkEvent*>(event));
                return true;
            }
            TWinControl* active = form_.GetActiveControl();
            if (active != nullptr && active->GivesFocusAwayItself()) {
                keyToControl_ = key;
            }
            return false;
        });
    }

    bool OnFocus(Gtk::DirectionType direction) {
        return Guarded(false, [&] {
            if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) {
                return false;
            }
            TWinControl* active = form_.GetActiveControl();
            // A control that gives the focus away itself asks for the move later, when it has
            // worked through the Tab it was given, with no key press behind the request. Some
            // versions of the browser engine then also hand that Tab back as a key they did
            // not use, which would move the focus a second time: the request takes the one
            // step, and the same key, should it come back, goes no further than the widget it
            // left.
            if (active != nullptr && active->GivesFocusAwayItself() && !HandlingKeyPress()) {
                const std::optional<KeyPress> key = std::exchange(keyToControl_, std::nullopt);
                if (Gtk::Widget* focus = window_.get_focus(); key && focus != nullptr) {
                    focus->reference();
                    handBack_ = HandBack{*key, Glib::RefPtr<Gtk::Widget>(focus)};
                }
            }
            return form_.SelectNext(active, direction == Gtk::DIR_TAB_FORWARD, true);
        });
    }

    void OnActiveChanged() {
        Guarded([this] {
            if (window_.is_active()) {
                form_.WindowActivated();
            }
        });
    }

    bool OnMap(GdkEventAny*) {
        return Guarded(false, [this] {
            if (!frameKnown_) {
                CorrectFrame();
            }
            return false;
        });
    }

    bool OnConfigure(GdkEventConfigure*) {
        return Guarded(false, [this] {
            Glib::RefPtr<Gdk::Window> gdkWindow = window_.get_window();
            if (!frameKnown_ || !gdkWindow) {
                return false;
            }
            Gdk::Rectangle frame;
            gdkWindow->get_frame_extents(frame);
            const auto otherStates = Gdk::WINDOW_STATE_MAXIMIZED | Gdk::WINDOW_STATE_FULLSCREEN |
                                     Gdk::WINDOW_STATE_ICONIFIED;
            form_.WindowPlaced(frame.get_x(), frame.get_y(), frame.get_width(), frame.get_height(),
                               (gdkWindow->get_state() & otherStates) == Gdk::WindowState(0));
            return false;
        });
    }

    TCustomForm& form_;
    Glib::RefPtr<Gtk::CssProvider> fontCss_;
    Glib::RefPtr<Gtk::CssProvider> colorCss_;
    std::string styleClass_;
    std::vector<sigc::connection> connections_;
    bool placed_ = false;
    bool frameKnown_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    // A key press, known by its time and key.
    struct KeyPress {
        guint32 time = 0;
        guint keyval = 0;
        friend bool operator==(const KeyPress&, const KeyPress&) = default;
    };
    // The last key given to a control that gives the focus away itself.
    std::optional<KeyPress> keyToControl_;
    // A key whose step the control's own move has taken, should the control hand it back, and
    // the widget it was given to.
    struct HandBack {
        KeyPress key;
        Glib::RefPtr<Gtk::Widget> widget;
    };
    std::optional<HandBack> handBack_;
};

} // namespace

std::unique_ptr<FormWindow> NewFormWindow(TCustomForm& form) {
    return std::make_unique<GtkFormWindow>(form);
}

Gtk::Window& GtkWindowOf(TCustomForm& form) {
    return dynamic_cast<GtkFormWindow&>(*form.GetControlWindow()).window_;
}

ScrollingClient& ClientAreaOf(TCustomForm& form) {
    return dynamic_cast<GtkFormWindow&>(*form.GetControlWindow()).client_;
}

} // namespace Platform
