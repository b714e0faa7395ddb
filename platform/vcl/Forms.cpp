// A form's window: placement by outer frame, the scrolling client area, the form font, and
// keyboard focus in tab order.
#include "vcl/Forms.h"
#include "kernel/CodePages.h"
#include "kernel/MulDiv.h"
#include "vcl/Application.h"
#include "vcl/Screen.h"
#include "vcl/ShowWindow.h"
#include "vcl/SignalGuard.h"

#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <utility>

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

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), pixelsPerInch_(Platform::ScreenPixelsPerInch()) {
    // Forms stay hidden until shown.
    TControl::SetVisible(false);
    StoreBounds(0, 0, 320, 240);

    window_.add(client_);
    client_.show();

    styleClass_ = "vcl-form-" + std::to_string(NextFormNumber());
    window_.get_style_context()->add_class(styleClass_);
    fontCss_ = Gtk::CssProvider::create();
    Gtk::StyleContext::add_provider_for_screen(window_.get_screen(), fontCss_,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    font_.OnChange = [this] { UpdateFont(); };
    UpdateFont();

    connections_.push_back(
        window_.signal_delete_event().connect(sigc::mem_fun(*this, &TCustomForm::OnDelete), false));
    connections_.push_back(window_.signal_key_press_event().connect(
        sigc::mem_fun(*this, &TCustomForm::OnKeyPress), false));
    connections_.push_back(
        window_.signal_focus().connect(sigc::mem_fun(*this, &TCustomForm::OnFocus), false));
    connections_.push_back(
        window_.signal_set_focus().connect(sigc::mem_fun(*this, &TCustomForm::OnSetFocus)));
    connections_.push_back(window_.property_is_active().signal_changed().connect(
        sigc::mem_fun(*this, &TCustomForm::OnActiveChanged)));
    connections_.push_back(
        window_.signal_map_event().connect(sigc::mem_fun(*this, &TCustomForm::OnMap), false));
    connections_.push_back(window_.signal_configure_event().connect(
        sigc::mem_fun(*this, &TCustomForm::OnConfigure), false));

    SetWidget(window_);
}

TCustomForm::~TCustomForm() {
    BeginDestruction();
    if (onDestroy_) {
        Platform::Guarded([this] { onDestroy_(this); });
    }
    if (Application != nullptr) {
        Application->FormDestroyed(this);
    }
    // Controls go while the window they sit in still exists; the window's signals have
    // nothing more to tell a form that is going.
    for (sigc::connection& connection : connections_) {
        connection.disconnect();
    }
    DestroyComponents();
    while (GetControlCount() > 0) {
        GetControls(GetControlCount() - 1)->SetParent(nullptr);
    }
    Gtk::StyleContext::remove_provider_for_screen(window_.get_screen(), fontCss_);
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Platform::ClampBounds(ALeft, ATop, AWidth, AHeight);
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    if (placed_) {
        window_.move(ALeft, ATop);
        window_.resize(std::max(1, AWidth - frameWidth_), std::max(1, AHeight - frameHeight_));
    }
}

int TCustomForm::GetClientWidth() const {
    return placed_ && window_.get_realized() ? client_.GetViewWidth() : GetWidth() - frameWidth_;
}

int TCustomForm::GetClientHeight() const {
    return placed_ && window_.get_realized() ? client_.GetViewHeight() : GetHeight() - frameHeight_;
}

void TCustomForm::SetClientWidth(int value) {
    // A scroll bar that shows keeps its place beside the client area.
    const int bars = GetWidth() - frameWidth_ - GetClientWidth();
    SetBounds(GetLeft(), GetTop(), value + frameWidth_ + std::max(0, bars), GetHeight());
}

void TCustomForm::SetClientHeight(int value) {
    const int bars = GetHeight() - frameHeight_ - GetClientHeight();
    SetBounds(GetLeft(), GetTop(), GetWidth(), value + frameHeight_ + std::max(0, bars));
}

void TCustomForm::SetText(const AnsiString& caption) {
    caption_ = caption;
    window_.set_title(Platform::AnsiToUtf8(caption));
}

void TCustomForm::SetVisible(bool visible) {
    if (visible == GetVisible()) {
        return;
    }
    if (visible) {
        HandleNeeded();
        if (!placed_) {
            // Until a window manager tells its frame, the outer size is the client size.
            window_.move(GetLeft(), GetTop());
            window_.set_default_size(std::max(1, GetWidth()), std::max(1, GetHeight()));
            placed_ = true;
        }
    }
    TWinControl::SetVisible(visible);
    if (visible && onShow_) {
        onShow_(this);
    }
}

void TCustomForm::ShowWithState(int showCommand) {
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
        window_.maximize();
        break;
    case SW_SHOWMINNOACTIVE:
        // Iconified before the first map, the window starts as its task-bar button only, and
        // it takes no focus from the window the user is in.
        window_.iconify();
        window_.set_focus_on_map(false);
        break;
    default:
        // Every other command, the minimising ones and SW_HIDE among them, shows the main
        // form at its stored place and size: a program's first showing follows only these two.
        break;
    }
    SetVisible(true);
}

void TCustomForm::Close() {
    if (Application != nullptr && Application->GetMainForm() == this) {
        Application->Terminate();
    } else {
        SetVisible(false);
    }
}

void TCustomForm::ScaleForScreen() {
    if (!scaled_) {
        return;
    }
    const int screen = Platform::ScreenPixelsPerInch();
    if (pixelsPerInch_ != screen && pixelsPerInch_ > 0) {
        font_.SetHeight(MulDiv(font_.GetHeight(), screen, pixelsPerInch_));
    }
    pixelsPerInch_ = screen;
    if (textHeight_ > 0) {
        const int measured = Platform::TextHeightOf(font_.GetName(), font_.GetHeight());
        if (measured > 0 && measured != textHeight_) {
            ScaleControls(measured, textHeight_);
            textHeight_ = measured;
        }
    }
}

void TCustomForm::ScaleControls(int numerator, int denominator) {
    // The window's own place and size stay as stored; only what it holds scales.
    for (int i = 0; i < GetControlCount(); ++i) {
        GetControls(i)->ScaleControls(numerator, denominator);
    }
}

TWinControl* TCustomForm::GetActiveControl() const {
    const Gtk::Widget* focus = window_.get_focus();
    if (focus == nullptr) {
        return nullptr;
    }
    TWinControl* active = nullptr;
    // Children follow their parents in the list, so the last match is the innermost.
    for (TWinControl* control : GetTabOrderList()) {
        Gtk::Widget* widget = control->GetWidget();
        if (widget != nullptr && (focus == widget || focus->is_ancestor(*widget))) {
            active = control;
        }
    }
    return active;
}

bool TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    const std::vector<TWinControl*> list = GetTabOrderList();
    const int count = static_cast<int>(list.size());
    if (count == 0) {
        return false;
    }
    const auto found = std::find(list.begin(), list.end(), current);
    const int start = found != list.end() ? static_cast<int>(found - list.begin())
                      : forward           ? count - 1
                                          : 0;
    int i = start;
    do {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(i)];
        if (candidate->CanFocus() && (!checkTabStop || candidate->GetTabStop()) &&
            candidate->TakeFocus(forward)) {
            return true;
        }
    } while (i != start);
    return false;
}

void TCustomForm::DoCreate() {
    if (onCreate_) {
        onCreate_(this);
    }
}

void TCustomForm::PlaceChild(TControl& child) {
    Gtk::Widget* widget = child.GetWidget();
    if (widget == nullptr) {
        throw EInvalidOperation("Control '" + child.GetName() + "' has no window");
    }
    widget->set_size_request(child.GetWidth(), child.GetHeight());
    client_.Put(*widget, child.GetLeft(), child.GetTop());
    UpdateClientExtent();
}

void TCustomForm::MoveChild(TControl& child) {
    if (Gtk::Widget* widget = child.GetWidget(); widget != nullptr && widget->get_parent()) {
        client_.Move(*widget, child.GetLeft(), child.GetTop());
    }
    UpdateClientExtent();
}

void TCustomForm::ChildRemoved() {
    UpdateClientExtent();
}

void TCustomForm::UpdateClientExtent() {
    // The scroll bars show exactly while the client area is smaller than what the controls
    // cover.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        const TControl* control = GetControls(i);
        if (control->GetVisible()) {
            right = std::max(right, control->GetLeft() + control->GetWidth());
            bottom = std::max(bottom, control->GetTop() + control->GetHeight());
        }
    }
    client_.SetExtent(right, bottom);
}

void TCustomForm::UpdateFont() {
    const int pixels = Platform::FontPixelSize(font_.GetName(), font_.GetHeight());
    const unsigned style = font_.GetStyle();
    std::string css = "." + styleClass_ + ", ." + styleClass_ + " * {";
    css += " font-family: " + CssString(Platform::AnsiToUtf8(font_.GetName())) + ";";
    css += " font-size: " + std::to_string(pixels) + "px;";
    css += (style & (1u << fsBold)) != 0 ? " font-weight: bold;" : " font-weight: normal;";
    css += (style & (1u << fsItalic)) != 0 ? " font-style: italic;" : " font-style: normal;";
    css += " }";
    try {
        fontCss_->load_from_data(css);
    } catch (const Glib::Error&) {
        // A name the CSS parser refuses leaves the toolkit's own font; the form still works.
    }
}

void TCustomForm::CorrectFrame() {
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
    const auto fixed =
        Gdk::WINDOW_STATE_MAXIMIZED | Gdk::WINDOW_STATE_FULLSCREEN | Gdk::WINDOW_STATE_ICONIFIED;
    if ((frameWidth_ != 0 || frameHeight_ != 0) && (state & fixed) == Gdk::WindowState(0)) {
        // The stored size is the outer one; the frame takes its share from the client.
        window_.resize(std::max(1, GetWidth() - frameWidth_),
                       std::max(1, GetHeight() - frameHeight_));
    }
}

bool TCustomForm::OnDelete(GdkEventAny*) {
    return Platform::Guarded(true, [this] {
        Close();
        return true; // the window stays until the application takes it down
    });
}

// Every key press reaches the window before the control with the focus.
bool TCustomForm::OnKeyPress(GdkEventKey* event) {
    return Platform::Guarded(false, [&] {
        const KeyPress key{event->time, event->keyval};
        std::optional<HandBack> handBack = std::exchange(handBack_, std::nullopt);
        if (handBack && handBack->key == key) {
            // The key goes back to the widget that handed it back, which expects to see it
            // pass through, and no further: the step it stands for has been taken.
            gtk_widget_event(handBack->widget->gobj(), reinterpret_cast<GdkEvent*>(event));
            return true;
        }
        TWinControl* active = GetActiveControl();
        if (active != nullptr && active->GivesFocusAwayItself()) {
            keyToControl_ = key;
        }
        return false;
    });
}

bool TCustomForm::OnFocus(Gtk::DirectionType direction) {
    return Platform::Guarded(false, [&] {
        if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) {
            return false;
        }
        TWinControl* active = GetActiveControl();
        // A control that gives the focus away itself asks for the move later, when it has
        // worked through the Tab it was given, with no key press behind the request. Some
        // versions of the browser engine then also hand that Tab back as a key they did not
        // use, which would move the focus a second time: the request takes the one step, and
        // the same key, should it come back, goes no further than the widget it left.
        if (active != nullptr && active->GivesFocusAwayItself() && !HandlingKeyPress()) {
            const std::optional<KeyPress> key = std::exchange(keyToControl_, std::nullopt);
            if (Gtk::Widget* focus = window_.get_focus(); key && focus != nullptr) {
                focus->reference();
                handBack_ = HandBack{*key, Glib::RefPtr<Gtk::Widget>(focus)};
            }
        }
        return SelectNext(active, direction == Gtk::DIR_TAB_FORWARD, true);
    });
}

void TCustomForm::OnSetFocus(Gtk::Widget* widget) {
    Platform::Guarded([&] {
        if (widget != nullptr && GetActiveControl() != nullptr) {
            hadFocus_ = true;
        }
    });
}

void TCustomForm::OnActiveChanged() {
    Platform::Guarded([this] {
        if (window_.is_active() && !hadFocus_ && GetActiveControl() == nullptr) {
            SelectNext(nullptr, true, true);
        }
    });
}

bool TCustomForm::OnMap(GdkEventAny*) {
    return Platform::Guarded(false, [this] {
        if (!frameKnown_) {
            CorrectFrame();
        }
        return false;
    });
}

bool TCustomForm::OnConfigure(GdkEventConfigure*) {
    return Platform::Guarded(false, [this] {
        Glib::RefPtr<Gdk::Window> gdkWindow = window_.get_window();
        if (!frameKnown_ || !gdkWindow) {
            return false;
        }
        Gdk::Rectangle frame;
        gdkWindow->get_frame_extents(frame);
        StoreBounds(frame.get_x(), frame.get_y(), frame.get_width(), frame.get_height());
        return false;
    });
}

const Platform::PropertyTable& TCustomForm::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        using Kind = Platform::LayoutValueKind;
        Platform::PropertyTable properties(&TWinControl::StoredProperties());
        properties.String("Caption", &TCustomForm::SetText)
            .Integer("ClientWidth", &TCustomForm::SetClientWidth)
            .Integer("ClientHeight", &TCustomForm::SetClientHeight)
            .Enumeration("Color", &TCustomForm::SetColorValue, Platform::ColorNames(), true)
            .Enumeration("Font.Charset", &TCustomForm::SetFontCharset, Platform::CharsetNames(),
                         true)
            .Enumeration("Font.Color", &TCustomForm::SetFontColor, Platform::ColorNames(), true)
            .Integer("Font.Height", &TCustomForm::SetFontHeight)
            .String("Font.Name", &TCustomForm::SetFontName)
            .Set("Font.Style", &TCustomForm::SetFontStyle, Platform::FontStyleNames())
            .Integer("PixelsPerInch", &TCustomForm::SetPixelsPerInch)
            .Integer("TextHeight", &TCustomForm::SetTextHeight)
            .Boolean("Scaled", &TCustomForm::SetScaled)
            .Event("OnCreate", &TCustomForm::SetOnCreate)
            .Event("OnDestroy", &TCustomForm::SetOnDestroy)
            .Event("OnShow", &TCustomForm::SetOnShow);
        // The order of OnCreate and the constructor is fixed here; layouts still say which
        // order they were made for.
        properties.Ignored("OldCreateOrder", {Kind::Identifier});
        return properties;
    }();
    return table;
}
