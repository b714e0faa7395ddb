// The browser keys in the program's pane, with the real engine in the program's own window,
// active as on a desktop: find (Ctrl+F, typing, Enter, Shift+Enter, F3, Escape), print
// (Ctrl+P), reload (F5, Ctrl+R) and zoom (Ctrl with plus, minus, 0 and the wheel), and the
// context menu's "Find…" and "Print…". Keys go to the window as the keyboard's do, to reach
// whatever has the focus.
#include "ProgramFixture.h"

#include "PageScript.h"

#include "vcl/gtk/GtkControl.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

constexpr auto NoModifier = GdkModifierType(0);

class PaneKeys : public WithRealBrowser {
protected:
    void SetUp() override {
        WithRealBrowser::SetUp();
        Gtk::Window& window = Platform::GtkWindowOf(*Form1);
        ASSERT_TRUE(PumpUntil([&] { return window.is_active(); }, 30s))
            << "the window never became active";
    }

    static Platform::PaneTools& Tools() { return Engine()->Tools(); }

    static void Press(guint keyval, GdkModifierType modifiers = NoModifier) {
        GuiTests::SendKey(Platform::GtkWindowOf(*Form1), keyval, modifiers);
        HandleMessages();
    }

    static void Type(const std::string& text) {
        for (const char c : text) {
            Press(gdk_unicode_to_keyval(static_cast<guint32>(c)));
        }
    }

    // Shows the page and waits for its script to say it is ready, with the focus in the page.
    static void Show(const std::string& page) {
        ClickUntilThereIsADocument();
        SetMemo(page);
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(View(), "window.ready ? 'ready' : ''", "ready"));
        gtk_widget_grab_focus(GTK_WIDGET(View()));
        ASSERT_TRUE(PumpUntil([] { return gtk_widget_has_focus(GTK_WIDGET(View())); }, 10s));
    }

    static std::string Script(const std::string& script) {
        return GuiTests::EvaluateScript(View(), script).value_or("<no answer>");
    }

    static int InnerWidth() { return std::atoi(Script("String(innerWidth)").c_str()); }

    // Waits until the page's width is no longer `width`, and answers the new one.
    static int WidthAfter(int width) {
        int now = width;
        PumpUntil([&] { return (now = InnerWidth()) != width; }, 10s);
        return now;
    }

    // The text of the page's selection and the text before it in its paragraph, which tells
    // the matches of one word apart.
    static std::string Selection() {
        return Script("var s = getSelection(); s.rangeCount ? s.anchorNode.textContent.slice("
                      "0, s.anchorOffset) + '[' + s + ']' : ''");
    }
};

// The fixture's helpers, for the free functions below.
struct WithRealBrowserForMenus : WithRealBrowser {
    using WithRealBrowser::HandleMessages;
    using WithRealBrowser::PumpUntil;
    using WithRealBrowser::View;
};

const std::string FindPage =
    "<p>an apple, a banana, an APPLE</p><p>apples</p><script>ready = 1;</script>";

TEST_F(PaneKeys, CtrlFFindsAsTheUserTypesAndEscapeGivesThePageItsFocusBack) {
    Show(FindPage);
    GtkWidget* pane = GTK_WIDGET(View());
    GtkWidget* parent = gtk_widget_get_parent(pane);
    const GuiTests::Placement before = GuiTests::PlacementOf(*Glib::wrap(pane));
    const guint children = g_list_length(gtk_container_get_children(GTK_CONTAINER(parent)));

    Press(GDK_KEY_f, GDK_CONTROL_MASK);
    ASSERT_TRUE(Tools().FindBoxOpen());
    // The box is over the pane, not among the window's controls, which stay where they were.
    EXPECT_EQ(g_list_length(gtk_container_get_children(GTK_CONTAINER(parent))), children);
    EXPECT_EQ(GuiTests::PlacementOf(*Glib::wrap(pane)), before);
    EXPECT_EQ(Form1->GetActiveControl(), Form1->WebBrowser1);

    Type("apple");
    EXPECT_EQ(Tools().FindBoxText(), "apple");
    EXPECT_TRUE(PumpUntil([] { return Tools().FindBoxStatus() == "3 matches"; }, 10s))
        << Tools().FindBoxStatus();
    EXPECT_TRUE(PumpUntil([] { return Selection() == "an [apple]"; }, 10s)) << Selection();
    Press(GDK_KEY_Return);
    EXPECT_TRUE(PumpUntil([] { return Selection() == "an apple, a banana, an [APPLE]"; }, 10s))
        << Selection();
    Press(GDK_KEY_F3);
    EXPECT_TRUE(PumpUntil([] { return Selection() == "[apple]"; }, 10s)) << Selection();
    Press(GDK_KEY_Return, GDK_SHIFT_MASK);
    EXPECT_TRUE(PumpUntil([] { return Selection() == "an apple, a banana, an [APPLE]"; }, 10s))
        << Selection();
    Press(GDK_KEY_F3, GDK_SHIFT_MASK);
    EXPECT_TRUE(PumpUntil([] { return Selection() == "an [apple]"; }, 10s)) << Selection();

    Type("z");
    EXPECT_TRUE(PumpUntil([] { return Tools().FindBoxStatus() == "Not found"; }, 10s))
        << Tools().FindBoxStatus();

    Press(GDK_KEY_Escape);
    EXPECT_TRUE(PumpUntil([] { return !Tools().FindBoxOpen(); }, 10s));
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(pane) != FALSE; }, 10s))
        << "the page did not get the focus back";
    EXPECT_EQ(Form1->GetActiveControl(), Form1->WebBrowser1);
}

// F3 in the page goes on with the text found before, and opens the box where there is none.
TEST_F(PaneKeys, F3InThePageFindsTheNextMatchOfTheLastText) {
    Show(FindPage);
    Press(GDK_KEY_F3);
    ASSERT_TRUE(Tools().FindBoxOpen()) << "F3 with nothing to find opens the box";
    Type("banana");
    EXPECT_TRUE(PumpUntil([] { return Tools().FindBoxStatus() == "1 match"; }, 10s))
        << Tools().FindBoxStatus();
    Press(GDK_KEY_Escape);
    ASSERT_TRUE(PumpUntil([] { return !Tools().FindBoxOpen(); }, 10s));
    ASSERT_TRUE(PumpUntil([] { return gtk_widget_has_focus(GTK_WIDGET(View())) != FALSE; }, 10s));
    Script("getSelection().removeAllRanges(), ''");
    Press(GDK_KEY_F3);
    EXPECT_FALSE(Tools().FindBoxOpen());
    EXPECT_TRUE(PumpUntil([] { return Selection() == "an apple, a [banana]"; }, 10s))
        << Selection();
}

// Answers the print dialog with Cancel once it shows, noting that it did.
class PrintDialogCloser {
public:
    PrintDialogCloser() {
        timer_ = Glib::signal_timeout().connect(
            [this] {
                GList* windows = gtk_window_list_toplevels();
                for (GList* each = windows; each != nullptr; each = each->next) {
                    auto* window = GTK_WIDGET(each->data);
                    if (g_strcmp0(G_OBJECT_TYPE_NAME(window), "GtkPrintUnixDialog") == 0 &&
                        gtk_widget_get_mapped(window)) {
                        seen_ += 1;
                        gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
                    }
                }
                g_list_free(windows);
                return true;
            },
            50);
    }
    ~PrintDialogCloser() { timer_.disconnect(); }
    int Seen() const { return seen_; }

private:
    sigc::connection timer_;
    int seen_ = 0;
};

// The dialog's own loop runs while it shows: the key returns once it has been answered.
TEST_F(PaneKeys, CtrlPOpensTheEnginesPrintDialog) {
    Show("<p>paper</p><script>ready = 1;</script>");
    PrintDialogCloser closer;
    Press(GDK_KEY_p, GDK_CONTROL_MASK);
    EXPECT_TRUE(PumpUntil([&] { return closer.Seen() > 0; }, 20s)) << "no print dialog showed";
    EXPECT_EQ(closer.Seen(), 1);
    // The pane works on after it.
    EXPECT_EQ(Script("document.querySelector('p').textContent"), "paper");
}

struct ReloadKey {
    const char* name;
    guint keyval;
    GdkModifierType modifiers;
};

void PrintTo(const ReloadKey& key, std::ostream* out) {
    *out << key.name;
}

class Reload : public PaneKeys, public testing::WithParamInterface<ReloadKey> {};

// The page's script runs again, in a new document of the same page.
TEST_P(Reload, RunsThePagesScriptAgain) {
    Show("<p id=p>reloaded</p><script>ready = 1; runs = (Number(sessionStorage.runs) || 0) + 1;"
         "sessionStorage.runs = runs;</script>");
    ASSERT_EQ(Script("String(runs)"), "1");
    Script("marker = 1, ''");
    Press(GetParam().keyval, GetParam().modifiers);
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(), "typeof marker === 'undefined' && window.ready ? String(runs) : ''", "2"))
        << Script("String(window.runs)");
    EXPECT_EQ(Script("document.getElementById('p').textContent"), "reloaded");
}

INSTANTIATE_TEST_SUITE_P(Keys, Reload,
                         testing::Values(ReloadKey{"F5", GDK_KEY_F5, NoModifier},
                                         ReloadKey{"CtrlR", GDK_KEY_r, GDK_CONTROL_MASK}),
                         [](const testing::TestParamInfo<ReloadKey>& info) {
                             return std::string(info.param.name);
                         });

const std::string ZoomPage = "<p>wide</p><script>ready = 1;</script>";

// Zooming in makes the page's CSS pixels larger, so fewer fit across; Ctrl+0 goes back.
TEST_F(PaneKeys, CtrlPlusMinusAndZeroZoomThePageInSteps) {
    Show(ZoomPage);
    const int width = InnerWidth();
    ASSERT_GT(width, 100);
    Press(GDK_KEY_plus, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
    const int larger = WidthAfter(width);
    EXPECT_LT(larger, width);
    Press(GDK_KEY_equal, GDK_CONTROL_MASK);
    const int largerStill = WidthAfter(larger);
    EXPECT_LT(largerStill, larger);
    Press(GDK_KEY_minus, GDK_CONTROL_MASK);
    Press(GDK_KEY_minus, GDK_CONTROL_MASK);
    Press(GDK_KEY_minus, GDK_CONTROL_MASK);
    EXPECT_TRUE(PumpUntil([&] { return InnerWidth() > width; }, 10s)) << InnerWidth();
    Press(GDK_KEY_0, GDK_CONTROL_MASK);
    EXPECT_TRUE(PumpUntil([&] { return InnerWidth() == width; }, 10s)) << InnerWidth();
}

// The zoom is the pane's for the run: the next click's page shows at it too.
TEST_F(PaneKeys, AClickKeepsTheZoom) {
    Show(ZoomPage);
    const int width = InnerWidth();
    Press(GDK_KEY_plus, GDK_CONTROL_MASK);
    const int zoomed = WidthAfter(width);
    ASSERT_LT(zoomed, width);
    Script("marker = 1, ''");
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(
        View(), "typeof marker === 'undefined' && window.ready ? 'new' : ''", "new"));
    EXPECT_EQ(InnerWidth(), zoomed);
}

// A turn of the wheel over the pane, with Ctrl held.
TEST_F(PaneKeys, CtrlWheelZoomsThePage) {
    Show(ZoomPage);
    const int width = InnerWidth();
    GtkWidget* pane = GTK_WIDGET(View());
    const auto turn = [&](GdkScrollDirection direction) {
        const Platform::GLibPtr<GdkEvent, gdk_event_free> event(gdk_event_new(GDK_SCROLL));
        GdkWindow* window = gtk_widget_get_window(pane);
        event->scroll.window = GDK_WINDOW(g_object_ref(window));
        event->scroll.send_event = TRUE;
        event->scroll.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
        event->scroll.x = 20;
        event->scroll.y = 20;
        event->scroll.state = GDK_CONTROL_MASK;
        event->scroll.direction = direction;
        gdk_event_set_device(event.get(), gdk_seat_get_pointer(gdk_display_get_default_seat(
                                              gdk_window_get_display(window))));
        gtk_main_do_event(event.get());
        HandleMessages();
    };
    turn(GDK_SCROLL_UP);
    const int larger = WidthAfter(width);
    EXPECT_LT(larger, width);
    turn(GDK_SCROLL_DOWN);
    turn(GDK_SCROLL_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return InnerWidth() > width; }, 10s)) << InnerWidth();
}

// The pane's context menu, opened by a right click in the page, and its entry of that label
// chosen; false where the menu did not show or had no such entry. `labels` gets the labels of
// the menu's entries, in their order.
bool ChooseFromContextMenu(const std::string& label, std::vector<std::string>* labels = nullptr) {
    GtkWidget* pane = GTK_WIDGET(WithRealBrowserForMenus::View());
    GdkWindow* window = gtk_widget_get_window(pane);
    for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        const Platform::GLibPtr<GdkEvent, gdk_event_free> event(gdk_event_new(type));
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
        event->button.x = 10;
        event->button.y = 10;
        event->button.button = GDK_BUTTON_SECONDARY;
        gdk_event_set_device(event.get(), gdk_seat_get_pointer(gdk_display_get_default_seat(
                                              gdk_window_get_display(window))));
        gtk_main_do_event(event.get());
    }
    GtkMenuItem* chosen = nullptr;
    WithRealBrowserForMenus::PumpUntil(
        [&] {
            GList* windows = gtk_window_list_toplevels();
            for (GList* each = windows; each != nullptr && chosen == nullptr; each = each->next) {
                GtkWidget* child = gtk_bin_get_child(GTK_BIN(each->data));
                if (child == nullptr || !GTK_IS_MENU(child) || !gtk_widget_get_mapped(child)) {
                    continue;
                }
                GList* items = gtk_container_get_children(GTK_CONTAINER(child));
                if (labels != nullptr) {
                    labels->clear();
                }
                for (GList* item = items; item != nullptr; item = item->next) {
                    const char* text = GTK_IS_MENU_ITEM(item->data)
                                           ? gtk_menu_item_get_label(GTK_MENU_ITEM(item->data))
                                           : nullptr;
                    if (labels != nullptr && text != nullptr && *text != '\0') {
                        labels->push_back(text);
                    }
                    if (GTK_IS_MENU_ITEM(item->data) &&
                        g_strcmp0(gtk_menu_item_get_label(GTK_MENU_ITEM(item->data)),
                                  label.c_str()) == 0) {
                        chosen = GTK_MENU_ITEM(item->data);
                    }
                }
                g_list_free(items);
            }
            g_list_free(windows);
            return chosen != nullptr;
        },
        20s);
    if (chosen == nullptr) {
        return false;
    }
    GtkWidget* menu = gtk_widget_get_parent(GTK_WIDGET(chosen));
    gtk_menu_item_activate(chosen);
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
    WithRealBrowserForMenus::HandleMessages();
    return true;
}

TEST_F(PaneKeys, TheContextMenusFindOpensTheFindBox) {
    Show(FindPage);
    std::vector<std::string> labels;
    ASSERT_TRUE(ChooseFromContextMenu("Find\u2026", &labels)) << "the menu has no Find\u2026";
    EXPECT_TRUE(PumpUntil([] { return Tools().FindBoxOpen(); }, 10s));
    // The engine's inspector stays the menu's last entry, as in the browsers.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[labels.size() - 3], "Find\u2026");
    EXPECT_EQ(labels[labels.size() - 2], "Print\u2026");
    EXPECT_NE(labels.back().find("Inspect"), std::string::npos) << labels.back();
    Type("banana");
    EXPECT_TRUE(PumpUntil([] { return Tools().FindBoxStatus() == "1 match"; }, 10s))
        << Tools().FindBoxStatus();
}

TEST_F(PaneKeys, TheContextMenusPrintOpensThePrintDialog) {
    Show("<p>paper</p><script>ready = 1;</script>");
    PrintDialogCloser closer;
    ASSERT_TRUE(ChooseFromContextMenu("Print\u2026")) << "the menu has no Print\u2026";
    EXPECT_TRUE(PumpUntil([&] { return closer.Seen() > 0; }, 20s)) << "no print dialog showed";
    EXPECT_EQ(closer.Seen(), 1);
}

} // namespace
} // namespace ProgramTests
