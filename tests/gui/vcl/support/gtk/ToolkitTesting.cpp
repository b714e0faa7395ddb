// The component tests' view of the GTK backend: the widgets behind the components, keys sent
// through GTK's own event path, and message boxes as GtkMessageDialogs.
#include "ToolkitTesting.h"

#include "EventLoop.h"
#include "Toolkit.h"
#include "browser/WebBrowserControl.h"
#include "browser/webkit/WebKitEngine.h"
#include "com/Ole.h"
#include "glibptr/GLibPtr.h"
#include "gtkhandle/WindowHandle.h"
#include "vcl/components/Forms.h"
#include "vcl/components/OleCtrls.h"
#include "vcl/components/PushButton.h"
#include "vcl/components/Memo.h"
#include "vcl/components/Toolkit.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/ScrollingClient.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
// X11's None would stand for the message boxes' kind of the same name.
#undef None
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/main.h>
#include <gtkmm/stylecontext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace ComponentTests {

namespace {

Gtk::Window& WindowOf(TCustomForm& form) {
    return Platform::GtkWindowOf(form);
}

Glib::RefPtr<Gdk::Window> GdkWindowOf(TCustomForm& form) {
    return WindowOf(form).get_window();
}

// The colour the style gives the memo's selection, with the memo focused or not.
GdkRGBA SelectionBackground(TMemo& memo, bool focused) {
    GtkWidget* view = GTK_WIDGET(Platform::GtkTextViewOf(memo).gobj());
    const Platform::GLibPtr<GtkWidgetPath, gtk_widget_path_unref> heldPath(
        gtk_widget_path_copy(gtk_widget_get_path(view)));
    GtkWidgetPath* path = heldPath.get();
    gtk_widget_path_iter_set_state(path, gtk_widget_path_length(path) - 1,
                                   focused ? GTK_STATE_FLAG_FOCUSED : GTK_STATE_FLAG_NORMAL);
    for (const char* node : {"text", "selection"}) {
        gtk_widget_path_append_type(path, G_TYPE_NONE);
        gtk_widget_path_iter_set_object_name(path, -1, node);
    }
    const Platform::GObjectPtr<GtkStyleContext> style(gtk_style_context_new());
    GtkStyleContext* context = style.get();
    gtk_style_context_set_screen(context, gtk_widget_get_screen(view));
    gtk_style_context_set_path(context, path);
    gtk_style_context_set_state(context, GTK_STATE_FLAG_SELECTED);
    GdkRGBA* colour = nullptr;
    gtk_style_context_get(context, GTK_STATE_FLAG_SELECTED, "background-color", &colour, nullptr);
    const Platform::GLibPtr<GdkRGBA, gdk_rgba_free> heldColour(colour);
    return *heldColour;
}

Platform::BoxIcon IconOf(Gtk::MessageType type) {
    switch (type) {
    case Gtk::MESSAGE_ERROR:
        return Platform::BoxIcon::Error;
    case Gtk::MESSAGE_QUESTION:
        return Platform::BoxIcon::Question;
    case Gtk::MESSAGE_WARNING:
        return Platform::BoxIcon::Warning;
    case Gtk::MESSAGE_INFO:
        return Platform::BoxIcon::Information;
    default:
        return Platform::BoxIcon::None;
    }
}

// The icon theme's name for the picture of a kind of message.
const char* ThemeNameOf(Platform::BoxIcon icon) {
    switch (icon) {
    case Platform::BoxIcon::Error:
        return "dialog-error";
    case Platform::BoxIcon::Question:
        return "dialog-question";
    case Platform::BoxIcon::Warning:
        return "dialog-warning";
    case Platform::BoxIcon::Information:
        return "dialog-information";
    case Platform::BoxIcon::None:
        break;
    }
    return "";
}

// The answers of a dialog's buttons, in the order they show.
void CollectAnswers(Gtk::Widget& widget, Gtk::Dialog& dialog, std::vector<int>& answers) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) {
        answers.push_back(dialog.get_response_for_widget(*button));
        return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        container->forall([&](Gtk::Widget& child) { CollectAnswers(child, dialog, answers); });
    }
}

} // namespace

const char* ToolkitName() {
    return "GTK";
}

bool UnderWine() {
    return false;
}

bool StartToolkitForTests(int& argc, char**& argv) {
    // The toolkit itself, not the layer's start-up (Platform::StartToolkit), which the tests of
    // the program's whole life run once more: the display's kind is chosen once a process, as
    // GDK drops an earlier choice's copy without freeing it.
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "GUI tests need a display; run them through ctest or with-xvfb.sh\n");
        return false;
    }
    Gtk::Main::init_gtkmm_internals();
    return true;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return EventLoop::RunUntil(done, timeout);
}

void RunFor(std::chrono::milliseconds duration) {
    EventLoop::RunFor(duration);
}

struct Timer::State {
    sigc::connection connection;
};

Timer::Timer(std::chrono::milliseconds interval, std::function<bool()> tick)
    : state_(std::make_unique<State>()) {
    state_->connection =
        Glib::signal_timeout().connect(std::move(tick), static_cast<unsigned>(interval.count()));
}

Timer::~Timer() {
    state_->connection.disconnect();
}

void RegisterClassFactory(REFCLSID clsid, std::function<HRESULT(REFIID, void**)> factory) {
    Platform::RegisterComClass(clsid, std::move(factory));
}

void UnregisterClassFactory(REFCLSID clsid) {
    Platform::UnregisterComClass(clsid);
}

std::optional<bool> ComJoined() {
    return Platform::IsComJoined();
}

struct ObjectWindow::State {
    Platform::GObjectPtr<GtkWidget> widget;
};

ObjectWindow::ObjectWindow(HWND parent, const RECT& position) : state_(std::make_unique<State>()) {
    state_->widget = Platform::GObjectPtr<GtkWidget>(gtk_drawing_area_new());
    GtkWidget* widget = state_->widget.get();
    gtk_widget_set_can_focus(widget, TRUE);
    gtk_widget_set_size_request(widget, position.right - position.left,
                                position.bottom - position.top);
    gtk_fixed_put(GTK_FIXED(Platform::WidgetOf(parent)), widget, position.left, position.top);
    gtk_widget_show(widget);
}

ObjectWindow::~ObjectWindow() {
    if (GtkWidget* parent = gtk_widget_get_parent(state_->widget.get())) {
        gtk_container_remove(GTK_CONTAINER(parent), state_->widget.get());
    }
}

HWND ObjectWindow::Handle() const {
    return Platform::HandleOf(state_->widget.get());
}

HWND ObjectWindow::Parent() const {
    GtkWidget* parent = gtk_widget_get_parent(state_->widget.get());
    return parent != nullptr ? Platform::HandleOf(parent) : nullptr;
}

void ObjectWindow::SetSize(int width, int height) {
    gtk_widget_set_size_request(state_->widget.get(), width, height);
}

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
    return out << placement.width << "x" << placement.height << " at (" << placement.x << ","
               << placement.y << ")";
}

Placement PlacementOf(TControl& control) {
    // The form's client area starts at its window's origin: the window holds nothing else.
    const GuiTests::Placement placement = GuiTests::PlacementOf(Platform::GtkWidgetOf(control));
    return {placement.x, placement.y, placement.width, placement.height};
}

Placement FrameOf(TCustomForm& form) {
    const Gdk::Rectangle frame = GuiTests::FrameOf(WindowOf(form));
    return {frame.get_x(), frame.get_y(), frame.get_width(), frame.get_height()};
}

bool IsShowing(TCustomForm& form) {
    return WindowOf(form).get_visible();
}

bool IsOnScreen(TCustomForm& form) {
    // The window manager unmaps a window it minimises; the X server's view is the truth.
    Glib::RefPtr<Gdk::Window> window = GdkWindowOf(form);
    if (!window || !WindowOf(form).get_mapped()) {
        return false;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(GDK_WINDOW_XDISPLAY(window->gobj()), GDK_WINDOW_XID(window->gobj()),
                         &attributes);
    return attributes.map_state == IsViewable &&
           (window->get_state() & (Gdk::WINDOW_STATE_ICONIFIED | Gdk::WINDOW_STATE_WITHDRAWN)) ==
               Gdk::WindowState(0);
}

bool IsMaximized(TCustomForm& form) {
    Glib::RefPtr<Gdk::Window> window = GdkWindowOf(form);
    return window && (window->get_state() & Gdk::WINDOW_STATE_MAXIMIZED) != Gdk::WindowState(0);
}

bool IsMinimized(TCustomForm& form) {
    Glib::RefPtr<Gdk::Window> window = GdkWindowOf(form);
    return window && (window->get_state() & Gdk::WINDOW_STATE_ICONIFIED) != Gdk::WindowState(0);
}

std::string TitleOf(TCustomForm& form) {
    return WindowOf(form).get_title();
}

std::optional<std::string> ProgramDisplayName() {
    const char* name = g_get_application_name();
    return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

bool ShowAndWait(TCustomForm& form) {
    form.Show();
    Gtk::Window& window = WindowOf(form);
    return RunUntil([&] {
               return window.get_mapped() &&
                      !(window.get_window()->get_state() & Gdk::WINDOW_STATE_WITHDRAWN);
           }) &&
           GuiTests::WaitForDrawing(window);
}

bool WaitForDrawing(TCustomForm& form) {
    return GuiTests::WaitForDrawing(WindowOf(form));
}

bool ResizeClientAndWait(TCustomForm& form, int width, int height) {
    return GuiTests::ResizeAndWait(WindowOf(form), width, height);
}

bool HasWindowManager() {
    // Read from the server each time: the toolkit caches its answer, and a window manager that
    // is still starting may not have announced itself at the toolkit's first look.
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &after, &data);
    const bool found = data != nullptr && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

void RequestClose(TCustomForm& form) {
    // What the window manager sends for the close button, Alt+F4 or wmctrl -c.
    const Platform::GLibPtr<GdkEvent, gdk_event_free> event(gdk_event_new(GDK_DELETE));
    event->any.window = GDK_WINDOW(g_object_ref(GdkWindowOf(form)->gobj()));
    event->any.send_event = TRUE;
    gtk_main_do_event(event.get());
}

bool CloseFromWindowManager(TCustomForm& form) {
    const std::string command =
        "wmctrl -i -c " + std::to_string(GDK_WINDOW_XID(GdkWindowOf(form)->gobj()));
    return std::system(command.c_str()) == 0;
}

bool CloseFromTaskBar(TCustomForm& form) {
    // The form's window carries the task-bar entry: the task bar asks the window manager.
    return CloseFromWindowManager(form);
}

void SendKey(TCustomForm& form, Key key, bool shift) {
    guint keyval = 0;
    switch (key) {
    case Key::Tab:
        keyval = shift ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab;
        break;
    case Key::Return:
        keyval = GDK_KEY_Return;
        break;
    case Key::Escape:
        keyval = GDK_KEY_Escape;
        break;
    case Key::Space:
        keyval = GDK_KEY_space;
        break;
    case Key::C:
        keyval = shift ? GDK_KEY_C : GDK_KEY_c;
        break;
    }
    GuiTests::SendKey(WindowOf(form), keyval, shift ? GDK_SHIFT_MASK : GdkModifierType(0));
}

void TurnWheel(TCustomForm& form, WheelTurn turn) {
    GdkWindow* target = Platform::ClientAreaOf(form).GetPlane().get_window()->gobj();
    const Platform::GLibPtr<GdkEvent, gdk_event_free> owned(gdk_event_new(GDK_SCROLL));
    GdkEvent* event = owned.get();
    event->scroll.window = GDK_WINDOW(g_object_ref(target));
    event->scroll.send_event = TRUE;
    switch (turn) {
    case WheelTurn::Up:
        event->scroll.direction = GDK_SCROLL_UP;
        break;
    case WheelTurn::Down:
        event->scroll.direction = GDK_SCROLL_DOWN;
        break;
    case WheelTurn::Left:
        event->scroll.direction = GDK_SCROLL_LEFT;
        break;
    case WheelTurn::Right:
        event->scroll.direction = GDK_SCROLL_RIGHT;
        break;
    }
    event->scroll.x = 5;
    event->scroll.y = 5;
    GdkDisplay* display = gdk_window_get_display(target);
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
}

void PressButton(TButton& button) {
    Platform::GtkButtonOf(button).clicked();
}

bool IsDefaultButton(TButton& button) {
    return Platform::GtkButtonOf(button).has_default();
}

struct ButtonPressWatch::State {
    sigc::connection connection;
    int count = 0;
};

// A key that presses a button starts the button's activation at once and clicks it a moment
// later; a click of the mouse presses it. Either starts here.
ButtonPressWatch::ButtonPressWatch(TButton& button) : state_(std::make_unique<State>()) {
    Gtk::Button& widget = Platform::GtkButtonOf(button);
    State* state = state_.get();
    state_->connection = widget.signal_activate().connect([state] { ++state->count; });
}

ButtonPressWatch::~ButtonPressWatch() {
    state_->connection.disconnect();
}

int ButtonPressWatch::Count() const {
    return state_->count;
}

std::string ShownText(TMemo& memo) {
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(memo).get_buffer();
    return buffer->get_text(buffer->begin(), buffer->end(), true).raw();
}

void TypeText(TMemo& memo, const std::string& utf8) {
    Platform::GtkTextViewOf(memo).get_buffer()->set_text(utf8);
}

void TypeCharacters(TMemo& memo, const std::string& utf8) {
    // What the view's key handling does with a typed character that its input method commits.
    Gtk::TextView& view = Platform::GtkTextViewOf(memo);
    view.grab_focus();
    for (const char* at = utf8.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
        const std::string character(at, static_cast<std::size_t>(g_utf8_next_char(at) - at));
        g_signal_emit_by_name(view.gobj(), "insert-at-cursor", character.c_str());
    }
}

bool PasteText(TMemo& memo, const std::string& utf8) {
    Gtk::TextView& view = Platform::GtkTextViewOf(memo);
    Glib::RefPtr<Gtk::TextBuffer> buffer = view.get_buffer();
    GtkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(view.gobj()),
                                                       GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, utf8.c_str(), static_cast<gint>(utf8.size()));
    view.grab_focus();
    const int before = buffer->get_char_count();
    // Ctrl+V: the view asks the clipboard and inserts what comes back.
    g_signal_emit_by_name(view.gobj(), "paste-clipboard");
    const int pasted = static_cast<int>(g_utf8_strlen(utf8.c_str(), -1));
    return RunUntil([&] { return buffer->get_char_count() >= before + pasted; });
}

void MoveCursorToEnd(TMemo& memo) {
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(memo).get_buffer();
    buffer->place_cursor(buffer->end());
}

bool ShowsWrappedLines(TMemo& memo) {
    // A line shows wrapped when one of its characters sits lower than the line's first.
    Gtk::TextView& view = Platform::GtkTextViewOf(memo);
    Glib::RefPtr<Gtk::TextBuffer> buffer = view.get_buffer();
    for (Gtk::TextIter line = buffer->begin(); !line.is_end();) {
        Gtk::TextIter end = line;
        if (!end.ends_line()) {
            end.forward_to_line_end();
        }
        Gdk::Rectangle first;
        Gdk::Rectangle last;
        view.get_iter_location(line, first);
        view.get_iter_location(end, last);
        if (last.get_y() > first.get_y()) {
            return true;
        }
        if (!line.forward_line()) {
            break;
        }
    }
    return false;
}

MemoLook LookOf(TMemo& memo) {
    Gtk::TextView& view = Platform::GtkTextViewOf(memo);
    Gtk::ScrolledWindow& scroller = Platform::GtkScrollerOf(memo);
    Gtk::PolicyType horizontal;
    Gtk::PolicyType vertical;
    scroller.get_policy(horizontal, vertical);
    MemoLook look;
    look.wordWrap = view.get_wrap_mode() != Gtk::WRAP_NONE;
    look.horizontalBar = horizontal == Gtk::POLICY_AUTOMATIC || horizontal == Gtk::POLICY_ALWAYS;
    look.verticalBar = vertical == Gtk::POLICY_AUTOMATIC || vertical == Gtk::POLICY_ALWAYS;
    look.sunkenBorder = scroller.get_shadow_type() == Gtk::SHADOW_IN;
    look.tabIsText = view.get_accepts_tab();
    // No selection is drawn while the memo is unfocused, and one is while it is focused.
    look.selectionHiddenUnfocused =
        SelectionBackground(memo, false).alpha == 0.0 && SelectionBackground(memo, true).alpha > 0;
    return look;
}

ClientBars BarsOf(TCustomForm& form) {
    Platform::ScrollingClient& client = Platform::ClientAreaOf(form);
    const auto shown = [](Gtk::Scrollbar& bar) { return bar.get_mapped() && bar.get_child_visible(); };
    ClientBars bars;
    bars.horizontal = shown(client.GetHorizontalBar());
    bars.vertical = shown(client.GetVerticalBar());
    bars.x = static_cast<int>(client.GetHorizontalBar().get_value());
    bars.y = static_cast<int>(client.GetVerticalBar().get_value());
    int natural = 0;
    client.GetVerticalBar().get_preferred_width(bars.thickness, natural);
    return bars;
}

void ScrollClientTo(TCustomForm& form, int x, int y) {
    Platform::ScrollingClient& client = Platform::ClientAreaOf(form);
    client.GetHorizontalBar().set_value(x);
    client.GetVerticalBar().set_value(y);
}

int FontPixelsOf(TControl& control) {
    Gtk::Widget& widget = Platform::GtkWidgetOf(control);
    Gtk::Widget* text = &widget;
    if (auto* memo = dynamic_cast<TMemo*>(&control)) {
        text = &Platform::GtkTextViewOf(*memo);
    }
    const Pango::FontDescription font = text->get_style_context()->get_font();
    // A size in points counts at the desktop's resolution.
    const double resolution = widget.get_screen()->get_resolution();
    const double pixels = font.get_size() / double(Pango::SCALE) *
                          (font.get_size_is_absolute() ? 1.0 : resolution / 72.0);
    return static_cast<int>(pixels + 0.5);
}

std::optional<int> SystemTextHeightOf(const char*, int) {
    return std::nullopt;
}

IconImage ApplicationIconImage() {
    IconImage image;
    const std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons = Gtk::Window::get_default_icon_list();
    if (icons.empty()) {
        const char* name = gtk_window_get_default_icon_name();
        image.isSystemDefault = name != nullptr && std::string(name) == "application-x-executable";
        return image;
    }
    const Glib::RefPtr<Gdk::Pixbuf>& icon = icons.front();
    image.width = icon->get_width();
    image.height = icon->get_height();
    const int channels = icon->get_n_channels();
    for (int y = 0; y < image.height; ++y) {
        const guint8* row = icon->get_pixels() + y * icon->get_rowstride();
        for (int x = 0; x < image.width; ++x) {
            const guint8* p = row + x * channels;
            const unsigned alpha = icon->get_has_alpha() ? p[3] : 0xFF;
            image.pixels.push_back(alpha << 24 | unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        }
    }
    return image;
}

bool MessageBoxShows() {
    Gtk::MessageDialog* dialog = GuiTests::FindMessageBox();
    return dialog != nullptr && dialog->get_mapped();
}

MessageBoxAnswerer::MessageBoxAnswerer() : timer_(20ms, [this] { return Poll(); }) {}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

bool MessageBoxAnswerer::Poll() {
    Gtk::MessageDialog* dialog = GuiTests::FindMessageBox();
    if (dialog == nullptr || !dialog->get_mapped()) {
        return true;
    }
    ++count_;
    seen_ = SeenMessageBox{};
    seen_.seen = true;
    seen_.title = dialog->get_title();
    seen_.text = dialog->property_text().get_value();
    seen_.icon = IconOf(dialog->property_message_type().get_value());
    seen_.modal = dialog->get_modal();
    Gtk::Window* owner = dialog->get_transient_for();
    seen_.owner = owner != nullptr ? Platform::HandleOf(GTK_WIDGET(owner->gobj())) : nullptr;
    CollectAnswers(*dialog->get_action_area(), *dialog, seen_.buttons);
    // The picture is the theme's icon for the kind, on screen and drawn with something visible
    // (a name the theme lacks comes out as the toolkit's "missing image" instead).
    if (Gtk::Image* image = GuiTests::FindImage(*dialog);
        image != nullptr && image->get_storage_type() == Gtk::IMAGE_ICON_NAME) {
        const Glib::ustring name = image->property_icon_name().get_value();
        seen_.iconShown = image->get_mapped() && name == ThemeNameOf(seen_.icon) &&
                          GuiTests::ThemeDraws(*image, name);
    }
    const int answer = std::find(seen_.buttons.begin(), seen_.buttons.end(), IDOK) !=
                               seen_.buttons.end()
                           ? IDOK
                           : (seen_.buttons.empty() ? IDOK : seen_.buttons.front());
    dialog->response(answer);
    return true;
}

std::string OleErrorText(HRESULT, const char* linuxText) {
    return linuxText;
}

std::optional<Placement> EngineViewPlacement(TControl& pane) {
    auto* control = dynamic_cast<TOleControl*>(&pane);
    auto* engine = control != nullptr ? dynamic_cast<Platform::WebKitEngine*>(
                                            Platform::WebBrowserControl::EngineOf(
                                                control->GetOleObject()))
                                      : nullptr;
    if (engine == nullptr || engine->WebView() == nullptr) {
        return std::nullopt;
    }
    const GuiTests::Placement placement =
        GuiTests::PlacementOf(*Glib::wrap(GTK_WIDGET(engine->WebView())));
    return Placement{placement.x, placement.y, placement.width, placement.height};
}

bool HasSystemQuitMessage() {
    return false;
}

void PostSystemQuitMessage() {}

std::optional<int> TakeQuitMessage() {
    return std::nullopt;
}

struct UnicodeWindow::State {
    std::u32string received;
};

UnicodeWindow::UnicodeWindow() : state_(std::make_unique<State>()) {}

UnicodeWindow::~UnicodeWindow() = default;

bool UnicodeWindow::Exists() const {
    return false;
}

void UnicodeWindow::PostCharacter(char32_t) {}

const std::u32string& UnicodeWindow::Received() const {
    return state_->received;
}

std::optional<unsigned> ClientPixelOf(TCustomForm& form, int x, int y) {
    // The window drawn as it draws itself on screen, into an image; under a window manager
    // that draws the frame, the client area starts at the window's origin.
    Gtk::Window& window = WindowOf(form);
    const int width = window.get_allocated_width();
    const int height = window.get_allocated_height();
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* context = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), context);
    cairo_destroy(context);
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    unsigned pixel = 0;
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    cairo_surface_destroy(surface);
    return pixel & 0xFFFFFFu;
}

namespace {

unsigned ThemeColor(const char* name) {
    Gtk::Window probe;
    Gdk::RGBA color;
    if (!probe.get_style_context()->lookup_color(name, color)) {
        return 0;
    }
    const auto byte = [](double part) { return static_cast<unsigned>(part * 255 + 0.5); };
    return byte(color.get_red()) << 16 | byte(color.get_green()) << 8 | byte(color.get_blue());
}

} // namespace

unsigned ButtonFaceColor() {
    return ThemeColor("theme_bg_color");
}

unsigned WindowBackgroundColor() {
    return ThemeColor("theme_base_color");
}

} // namespace ComponentTests
