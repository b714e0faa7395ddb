// The test form and the helpers that drive the toolkit.
#include "VclTestSupport.h"

#include "vcl/Screen.h"
#include "vcl/SignalGuard.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <ostream>

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    ++Alive;
}

TForm1::~TForm1() {
    --Alive;
}

int TForm1::Alive = 0;

void TForm1::BitBtn1Click(TObject* Sender) {
    if (onButton) {
        onButton(Sender);
    }
}

const TPublishedTable& TForm1::Published() {
    static const TPublishedTable table{
        {"WebBrowser1", &TForm1::WebBrowser1},
        {"BitBtn1", &TForm1::BitBtn1},
        {"Memo1", &TForm1::Memo1},
        {"BitBtn1Click", &TForm1::BitBtn1Click},
    };
    return table;
}

namespace GuiTests {

void VclTest::SetUp() {
    Platform::RegisterFontAliases();
    RegisterFakeBrowser(fakeOptions, fakeLog);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
}

void VclTest::TearDown() {
    application.reset();
    Application = nullptr;
    // Whatever the forms' controls held is released with them.
    EXPECT_EQ(fakeLog.created, fakeLog.destroyed) << "control objects left alive";
    EXPECT_EQ(fakeLog.sinksHeld, 0) << "event sinks left connected";
    OleUninitialize();
    UnregisterFakeBrowser();
    EXPECT_FALSE(Platform::HasPendingException()) << "an exception was left pending";
    while (Platform::TakePendingException()) {
    }
    EXPECT_EQ(TForm1::Alive, 0);
}

TForm1* VclTest::CreateMainForm() {
    TForm1* form = nullptr;
    Application->CreateForm(__classid(TForm1), &form);
    return form;
}

void VclTest::ShowAndWait(TCustomForm& form) {
    form.Show();
    ASSERT_TRUE(RunUntil([&] { return form.GetWindow().get_mapped(); }));
    RunFor(50ms);
}

void SendKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers) {
    GdkWindow* target = window.get_window()->gobj();
    GdkDisplay* display = gdk_window_get_display(target);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = modifiers;
        event->key.keyval = keyval;
        event->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
        event->key.group = count > 0 ? static_cast<guint8>(keys[0].group) : 0;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(keys);
}

Gtk::MessageDialog* FindMessageBox() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window);
            dialog != nullptr && dialog->get_visible()) {
            return dialog;
        }
    }
    return nullptr;
}

namespace {

int CountButtons(Gtk::Widget& widget) {
    int count = dynamic_cast<Gtk::Button*>(&widget) != nullptr ? 1 : 0;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        container->forall([&count](Gtk::Widget& child) { count += CountButtons(child); });
    }
    return count;
}

} // namespace

MessageBoxAnswerer::MessageBoxAnswerer() {
    timer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &MessageBoxAnswerer::Poll), 20);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    timer_.disconnect();
}

bool MessageBoxAnswerer::Poll() {
    Gtk::MessageDialog* dialog = FindMessageBox();
    if (dialog == nullptr || !dialog->get_mapped()) {
        return true;
    }
    ++count_;
    seen_.seen = true;
    seen_.title = dialog->get_title();
    seen_.text = dialog->property_text().get_value();
    seen_.type = dialog->property_message_type().get_value();
    seen_.modal = dialog->get_modal();
    seen_.transientFor = dialog->get_transient_for();
    seen_.buttons = CountButtons(*dialog);
    seen_.hasOk = dialog->get_widget_for_response(Gtk::RESPONSE_OK) != nullptr;
    dialog->response(Gtk::RESPONSE_OK);
    return true;
}

Placement PlacementOf(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
    return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
    return out << placement.width << "x" << placement.height << " at (" << placement.x << ","
               << placement.y << ")";
}

Gdk::Rectangle FrameOf(Gtk::Window& window) {
    Gdk::Rectangle frame;
    window.get_window()->get_frame_extents(frame);
    return frame;
}

} // namespace GuiTests
