// The text box as a person uses it, with the real toolkit and engine: Undo and Redo from the
// keyboard and the context menu, step by step, down to the clock page it starts with and no
// further; a paste, and a drop from another program, that the click right after it loads;
// clipboard bytes and dropped bytes that are not well-formed UTF-8, put in with replacement
// characters; text dragged within the box and out of it, each move one step; and an unbroken
// run of letters, far longer than the box is wide, broken across the box's lines.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "glibptr/GLibPtr.h"
#include "vcl/gtk/GtkControl.h"

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

Gtk::TextView& View1() {
    return Platform::GtkTextViewOf(*Form1->Memo1);
}

// What the text box holds, UTF-8 with "\n" breaks, as the user sees it.
std::string Shown() {
    Glib::RefPtr<Gtk::TextBuffer> buffer = View1().get_buffer();
    return buffer->get_text(buffer->begin(), buffer->end(), true).raw();
}

// Where the view shows the character at `offset` on the screen: a point in its first quarter,
// which the view takes for the place before it, as it takes the place nearer the point.
std::pair<int, int> ScreenPlaceOf(Gtk::TextView& view, int offset) {
    GdkRectangle character{};
    gtk_text_view_get_iter_location(
        view.gobj(), view.get_buffer()->get_iter_at_offset(offset).gobj(), &character);
    int x = 0;
    int y = 0;
    gtk_text_view_buffer_to_window_coords(view.gobj(), GTK_TEXT_WINDOW_TEXT,
                                          character.x + character.width / 4,
                                          character.y + character.height / 2, &x, &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_text_view_get_window(view.gobj(), GTK_TEXT_WINDOW_TEXT), &originX,
                          &originY);
    return {originX + x, originY + y};
}

// Whether the view shows a drag's drop as going to the place before character `offset`.
bool DropShownAt(Gtk::TextView& view, int offset) {
    Glib::RefPtr<Gtk::TextMark> place = view.get_buffer()->get_mark("gtk_drag_target");
    return place && place->get_iter().get_offset() == offset;
}

class TextBox : public WithRealBrowser {
protected:
    void SetUp() override {
        WithRealBrowser::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Form1->Memo1->SetFocus();
        ASSERT_TRUE(GuiTests::RunUntil([] { return View1().is_focus(); }));
        starting = Shown();
        ASSERT_NE(starting.find("TOfunc"), std::string::npos) << "the clock page";
    }
    void TearDown() override {
        // Whatever owns the clipboard outside the program gives it up.
        Gtk::Clipboard::get()->set_text("");
        Gtk::Clipboard::get(GDK_SELECTION_PRIMARY)->set_text("");
        WithRealBrowser::TearDown();
    }

    static void Key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
        GuiTests::SendKey(Platform::GtkWindowOf(*Form1), keyval, modifiers);
    }
    static void Type(const std::string& ascii) {
        for (const char c : ascii) {
            Key(c == ' ' ? GDK_KEY_space : c == '\n' ? GDK_KEY_Return : gdk_unicode_to_keyval(c));
        }
    }
    static void CursorTo(int offset) {
        Glib::RefPtr<Gtk::TextBuffer> buffer = View1().get_buffer();
        buffer->place_cursor(buffer->get_iter_at_offset(offset));
    }
    static void CursorToEnd() { CursorTo(View1().get_buffer()->get_char_count()); }
    static void Select(int from, int to) {
        Glib::RefPtr<Gtk::TextBuffer> buffer = View1().get_buffer();
        buffer->select_range(buffer->get_iter_at_offset(from), buffer->get_iter_at_offset(to));
    }
    // Presses and releases the right mouse button over the text.
    static void RightClick() { ClickText(GDK_BUTTON_SECONDARY); }
    // Presses and releases a mouse button at the text's top left corner.
    static void ClickText(guint which) {
        GdkWindow* target = gtk_text_view_get_window(View1().gobj(), GTK_TEXT_WINDOW_TEXT);
        GdkDisplay* display = gdk_window_get_display(target);
        for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
            const Platform::GLibPtr<GdkEvent, gdk_event_free> owned(gdk_event_new(type));
            GdkEvent* event = owned.get();
            event->button.window = GDK_WINDOW(g_object_ref(target));
            event->button.send_event = TRUE;
            event->button.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
            event->button.button = which;
            event->button.x = 1;
            event->button.y = 1;
            gdk_event_set_device(event,
                                 gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
            gtk_main_do_event(event);
        }
    }
    static void Undo() { Key(GDK_KEY_z, GDK_CONTROL_MASK); }
    static void Redo() { Key(GDK_KEY_Z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)); }

    // Drags the text from the character `from` with the first button, through the X server as
    // the mouse would, to the point `to` on the screen, rests there until `there` holds, and
    // lets go; answers whether it held.
    static bool DragWithTheMouse(int from, std::pair<int, int> to,
                                 const std::function<bool()>& there) {
        Gtk::TextView& view = View1();
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        bool pressed = false;
        int motions = 0;
        bool begun = false;
        sigc::connection press = view.signal_button_press_event().connect(
            [&](GdkEventButton*) {
                pressed = true;
                return false;
            },
            false);
        sigc::connection motion = view.signal_motion_notify_event().connect(
            [&](GdkEventMotion*) {
                ++motions;
                return false;
            },
            false);
        sigc::connection begin = view.signal_drag_begin().connect(
            [&](const Glib::RefPtr<Gdk::DragContext>&) { begun = true; });
        const auto [fromX, fromY] = ScreenPlaceOf(view, from);
        XTestFakeMotionEvent(display, -1, fromX, fromY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        const bool held = PumpUntil([&] { return pressed; });
        // Past the toolkit's threshold a step at a time, until the view takes it for a drag.
        for (int step = 1; held && step <= 8 && !begun; ++step) {
            const int seen = motions;
            XTestFakeMotionEvent(display, -1, fromX + step * 3, fromY, CurrentTime);
            XFlush(display);
            PumpUntil([&] { return begun || motions > seen; });
        }
        PumpUntil([&] { return begun; });
        press.disconnect();
        motion.disconnect();
        begin.disconnect();
        // The drag follows the pointer once it moves over the place.
        bool arrived = false;
        for (int step = 0; begun && step < 8 && !arrived; ++step) {
            XTestFakeMotionEvent(display, -1, to.first + step % 2, to.second, CurrentTime);
            XFlush(display);
            arrived = PumpUntil(there, std::chrono::seconds(2));
        }
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        return arrived;
    }

    // Puts the bytes on the clipboard as another program would, offered as UTF-8 text only,
    // and waits until that program owns it.
    static void ClipboardFromOutside(const std::string& bytes, const std::string& selection =
                                                                   "clipboard") {
        // A file of this test's own: the text box tests run side by side.
        const std::string file =
            testing::TempDir() + "clipboard-bytes-" + std::to_string(getpid());
        std::ofstream(file, std::ios::binary) << bytes;
        const std::string command = "xclip -selection " + selection + " -t UTF8_STRING -i '" +
                                    file + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // xclip has read the bytes by the time it returns, and serves them from its memory.
        std::remove(file.c_str());
        ASSERT_EQ(status, 0) << "xclip could not take the " << selection;
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        const Atom clipboard =
            XInternAtom(display, selection == "clipboard" ? "CLIPBOARD" : "PRIMARY", False);
        // The toolkit knows another program's window too, as a foreign one, once it has
        // asked it for the selection's text: a window of this program's own is any other kind.
        ASSERT_TRUE(GuiTests::RunUntil([&] {
            const Window owner = XGetSelectionOwner(display, clipboard);
            GdkWindow* known = gdk_x11_window_lookup_for_display(gdk_display_get_default(), owner);
            return owner != None &&
                   (known == nullptr || gdk_window_get_window_type(known) == GDK_WINDOW_FOREIGN);
        })) << "no other program owns the " << selection;
    }

    std::string starting;
};

TEST_F(TextBox, UndoStopsAtTheClockPageItStartsWith) {
    CursorToEnd();
    Undo();
    Key(GDK_KEY_BackSpace, GDK_MOD1_MASK);
    EXPECT_EQ(Shown(), starting) << "the starting text is no step to take back";
    Type("x");
    Undo();
    Undo();
    EXPECT_EQ(Shown(), starting);
}

// A read-only memo takes no Undo, and keeps what it would undo for when it is editable again.
TEST_F(TextBox, AReadOnlyMemoUndoesNothingUntilItIsEditableAgain) {
    CursorToEnd();
    Type("ab");
    Form1->Memo1->SetReadOnly(true);
    Undo();
    EXPECT_EQ(Shown(), starting + "ab");
    Form1->Memo1->SetReadOnly(false);
    Undo();
    EXPECT_EQ(Shown(), starting);
}

TEST_F(TextBox, TypingIsUndoneAWordAtATimeAndRedoneTheSameWay) {
    CursorToEnd();
    Type("ab cd\nef");
    ASSERT_EQ(Shown(), starting + "ab cd\nef");
    Undo();
    EXPECT_EQ(Shown(), starting + "ab cd\n");
    Undo();
    EXPECT_EQ(Shown(), starting + "ab ");
    Key(GDK_KEY_BackSpace, GDK_MOD1_MASK);
    EXPECT_EQ(Shown(), starting) << "Alt+Backspace undoes too";
    Undo();
    EXPECT_EQ(Shown(), starting);
    Redo();
    EXPECT_EQ(Shown(), starting + "ab ");
    Key(GDK_KEY_y, GDK_CONTROL_MASK);
    EXPECT_EQ(Shown(), starting + "ab cd\n") << "Ctrl+Y redoes too";
    Redo();
    Redo();
    EXPECT_EQ(Shown(), starting + "ab cd\nef");
}

TEST_F(TextBox, ACutADeletionAndBackspacesAreUndoneStepByStep) {
    const int end = static_cast<int>(View1().get_buffer()->get_char_count());
    CursorToEnd();
    Type("one two three");
    const std::string typed = starting + "one two three";
    Select(end + 4, end + 8); // "two "
    Key(GDK_KEY_x, GDK_CONTROL_MASK);
    ASSERT_EQ(Shown(), starting + "one three");
    Select(end, end + 2); // "on"
    Key(GDK_KEY_Delete);
    ASSERT_EQ(Shown(), starting + "e three");
    CursorToEnd();
    for (int i = 0; i < 7; ++i) {
        Key(GDK_KEY_BackSpace);
    }
    ASSERT_EQ(Shown(), starting);
    Undo();
    EXPECT_EQ(Shown(), starting + "e ") << "the spaces before a word go with the word before";
    Undo();
    EXPECT_EQ(Shown(), starting + "e three");
    Undo();
    EXPECT_EQ(Shown(), starting + "one three") << "the deleted selection is one step";
    Undo();
    EXPECT_EQ(Shown(), typed) << "the cut is one step";
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(Shown(), starting);
}

TEST_F(TextBox, APasteIsOneStepAndTheProgramsTextAnother) {
    Gtk::Clipboard::get()->set_text("<p>pasted\nlines</p>");
    CursorToEnd();
    Type("a");
    Key(GDK_KEY_v, GDK_CONTROL_MASK);
    ASSERT_TRUE(PumpUntil([&] { return Shown() == starting + "a<p>pasted\nlines</p>"; }))
        << Shown();
    Type("b");
    SetMemo("<p>set</p>");
    ASSERT_EQ(Shown(), "<p>set</p>\n");
    Undo();
    EXPECT_EQ(Shown(), starting + "a<p>pasted\nlines</p>b") << "the program's text is one step";
    Undo();
    EXPECT_EQ(Shown(), starting + "a<p>pasted\nlines</p>");
    Undo();
    EXPECT_EQ(Shown(), starting + "a") << "the paste is one step";
    Undo();
    EXPECT_EQ(Shown(), starting);
}

// A line of a minified library: its paste is undone and redone whole, the history reading the
// long text back from the box, and a key typed inside it reads back where it was typed.
TEST_F(TextBox, ALongLineIsUndoneAndRedoneWholeAndKeepsItsBytes) {
    std::string line;
    for (int i = 0; line.size() < 200'000; ++i) {
        line += "function(t,n){return t" + std::to_string(i) + "+n}";
    }
    Gtk::Clipboard::get()->set_text(line);
    CursorToEnd();
    Key(GDK_KEY_v, GDK_CONTROL_MASK);
    ASSERT_TRUE(PumpUntil([&] { return Shown() == starting + line; }));
    const int end = static_cast<int>(View1().get_buffer()->get_char_count());
    CursorTo(end - 100'000);
    Type("q");
    std::string typed = starting + line;
    typed.insert(typed.size() - 100'000, "q");
    Pump(50ms);
    EXPECT_TRUE(Shown() == typed);
    Undo();
    Undo();
    EXPECT_EQ(Shown(), starting);
    Redo();
    EXPECT_TRUE(Shown() == starting + line) << "the pasted line comes back whole";
    Redo();
    EXPECT_TRUE(Shown() == typed);
}

// An unbroken run of 300,000 letters, a line hundreds of times wider than the box, is broken
// at the box's edge as a word too long for a line is: every letter of it is on a line of the
// box, within its width, and the run fills as many lines as its letters' widths add up to.
// The run of the alphabet is some 2 million pixels wide, and the toolkit takes minutes over it
// as one piece; the run of its widest letter is 3.3 million, more than the toolkit's measure of
// a piece of text can count (2^31 of its units, 1,024 to a pixel), and as one piece it came out
// as one line with its letters far beyond the box's edge.
class UnbrokenRun : public TextBox, public testing::WithParamInterface<std::string> {};

TEST_P(UnbrokenRun, IsBrokenAtTheBoxsEdge) {
    constexpr int Letters = 300'000;
    const std::string letters = GetParam();
    std::string run;
    for (int i = 0; i < Letters; ++i) {
        run += letters[static_cast<std::size_t>(i) % letters.size()];
    }
    Gtk::TextView& view = View1();
    bool drawn = false;
    sigc::connection watch = view.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
            drawn = true;
            return false;
        },
        true);
    Form1->Memo1->SetText(run.c_str());
    drawn = false;
    ASSERT_TRUE(PumpUntil([&] { return drawn; }, 120s)) << "the box never showed the run";
    watch.disconnect();

    const int width = view.get_allocated_width() - view.get_left_margin() - view.get_right_margin();
    const Glib::RefPtr<Pango::Layout> sample = view.create_pango_layout(letters);
    int sampleWidth = 0;
    int sampleHeight = 0;
    sample->get_pixel_size(sampleWidth, sampleHeight);
    const double expectedLines =
        static_cast<double>(Letters) * sampleWidth / static_cast<double>(letters.size()) / width;
    // Where the box shows the letter at `offset`, in the buffer's pixels.
    const auto place = [&](int offset) {
        Gdk::Rectangle letter;
        view.get_iter_location(view.get_buffer()->get_iter_at_offset(offset), letter);
        return letter;
    };
    std::vector<std::string> outside;
    for (int offset = 0; offset < Letters; offset += Letters / 16 + 1) {
        const Gdk::Rectangle letter = place(offset);
        if (letter.get_x() < 0 || letter.get_x() + letter.get_width() > width) {
            outside.push_back(std::to_string(offset) + " at x " + std::to_string(letter.get_x()));
        }
    }
    EXPECT_TRUE(outside.empty()) << "letters beyond the box's width " << width << ": "
                                 << testing::PrintToString(outside);
    const Gdk::Rectangle last = place(Letters - 1);
    EXPECT_LE(last.get_x() + last.get_width(), width);
    const double lines = static_cast<double>(last.get_y()) / last.get_height() + 1;
    EXPECT_GT(lines, 0.9 * expectedLines) << "the run fills too few of the box's lines";
    EXPECT_LT(lines, 1.2 * expectedLines) << "the run fills too many of the box's lines";
    EXPECT_TRUE(Shown() == run) << "the text is not the run";
}

INSTANTIATE_TEST_SUITE_P(TextBox, UnbrokenRun, testing::Values("abcdefghijklmnopqrstuvwxyz", "W"),
                         [](const testing::TestParamInfo<std::string>& run) {
                             return run.param.size() == 1 ? "OfItsWidestLetter" : "OfTheAlphabet";
                         });

TEST_F(TextBox, UndoAndRedoLeadTheContextMenuAndWork) {
    CursorToEnd();
    Type("word");
    std::vector<std::string> labels;
    std::vector<bool> sensitive;
    Gtk::MenuItem* undo = nullptr;
    Gtk::Menu* shown = nullptr;
    // Looks at the menu once the view and this window have filled it.
    sigc::connection watch = View1().signal_populate_popup().connect(
        [&](Gtk::Widget* popup) {
            shown = dynamic_cast<Gtk::Menu*>(popup);
            ASSERT_NE(shown, nullptr);
            for (Gtk::Widget* child : shown->get_children()) {
                auto* item = dynamic_cast<Gtk::MenuItem*>(child);
                if (item == nullptr || labels.size() == 3) {
                    continue;
                }
                labels.push_back(item->get_label());
                sensitive.push_back(item->get_sensitive());
                if (labels.size() == 1) {
                    undo = item;
                }
            }
        },
        true);
    RightClick();
    ASSERT_TRUE(PumpUntil([&] { return shown != nullptr; })) << "the view shows no context menu";
    EXPECT_EQ(labels, (std::vector<std::string>{"_Undo", "_Redo", ""}));
    EXPECT_EQ(sensitive, (std::vector<bool>{true, false, true}));
    ASSERT_NE(undo, nullptr);
    undo->activate();
    shown->popdown();
    watch.disconnect();
    EXPECT_EQ(Shown(), starting);
}

TEST_F(TextBox, AClickRightAfterAPasteLoadsThePastedText) {
    ClickUntilThereIsADocument();
    SetMemo("<p id=p>before</p>");
    ClipboardFromOutside("<p id=p>pasted</p>");
    Select(0, View1().get_buffer()->get_char_count());
    // The paste is still being fetched from the other program when the click comes.
    Key(GDK_KEY_v, GDK_CONTROL_MASK);
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("p"), "pasted"))
        << "the click loaded "
        << GuiTests::EvaluateScript(View(), GuiTests::TextOfElement("p")).value_or("nothing");
    EXPECT_EQ(Shown(), "<p id=p>pasted</p>");
}

// A middle click pastes the primary selection where it is made, malformed bytes and all, and a
// click on the button right after it loads the pasted text too.
TEST_F(TextBox, AMiddleClickPastesTheSelectionAndTheClickAfterItLoadsIt) {
    ClickUntilThereIsADocument();
    SetMemo("<p id=p>before</p>");
    ClipboardFromOutside("<p id=p>middle \xFF</p>", "primary");
    CursorToEnd();
    ClickText(GDK_BUTTON_MIDDLE);
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("p"),
                                        "middle \xEF\xBF\xBD"))
        << "the click loaded "
        << GuiTests::EvaluateScript(View(), GuiTests::TextOfElement("p")).value_or("nothing");
    EXPECT_EQ(Shown(), "<p id=p>middle \xEF\xBF\xBD</p><p id=p>before</p>\n");
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>before</p>\n") << "the paste is one step";
}

// Another program's drag of text onto the text box, over the X protocol's drag-and-drop
// messages from a connection of its own: it offers text under the types a test names, and
// hands the bytes over only when the test says so, so that the box's request for them is known
// to be on its way.
class DropFromOutside {
public:
    // `pumpUntil` runs the program's loop until its condition holds, and answers whether it
    // came to hold in time.
    using PumpUntil = std::function<bool(const std::function<bool()>&)>;

    explicit DropFromOutside(PumpUntil pumpUntil)
        : pumpUntil_(std::move(pumpUntil)),
          display_(XOpenDisplay(DisplayString(GDK_DISPLAY_XDISPLAY(gdk_display_get_default())))) {
        if (display_ == nullptr) {
            return;
        }
        source_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, Atom("XdndSelection"), source_, CurrentTime);
        XSync(display_, False);
    }
    ~DropFromOutside() {
        if (display_ != nullptr) {
            XDestroyWindow(display_, source_);
            XCloseDisplay(display_);
        }
    }
    DropFromOutside(const DropFromOutside&) = delete;
    DropFromOutside& operator=(const DropFromOutside&) = delete;

    bool Connected() const { return display_ != nullptr && source_ != None; }

    // Drags the text, offered as the `types` named, over the place before the view's
    // character at `offset`, waits there until the view shows the place, and lets go; answers
    // once the view has asked for the dropped bytes.
    bool DropOnto(Gtk::TextView& view, int offset,
                  const std::vector<std::string>& types = {"UTF8_STRING",
                                                           "text/plain;charset=utf-8"}) {
        const auto [rootX, rootY] = ScreenPlaceOf(view, offset);
        target_ = gdk_x11_window_get_xid(view.get_toplevel()->get_window()->gobj());
        std::array<long, 5> enter{static_cast<long>(source_), 5L << 24, None, None, None};
        for (std::size_t i = 0; i < std::min<std::size_t>(types.size(), 3); ++i) {
            enter[2 + i] = static_cast<long>(Atom(types[i].c_str()));
        }
        Send("XdndEnter", enter);
        Send("XdndPosition", {static_cast<long>(source_), 0,
                              (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
                              static_cast<long>(Atom("XdndActionCopy"))});
        XEvent status{};
        if (!Await(ClientMessage, Atom("XdndStatus"), status) ||
            (status.xclient.data.l[1] & 1) == 0) {
            return false; // the view would not take the text there
        }
        // The view follows a drag a moment later, as the pointer rests over the place.
        if (!pumpUntil_([&] { return DropShownAt(view, offset); })) {
            return false;
        }
        Send("XdndDrop", {static_cast<long>(source_), 0, CurrentTime, 0, 0});
        return Await(SelectionRequest, None, request_);
    }

    // Hands the bytes over, as the owner of the drag's selection answers its request.
    void HandOver(const std::string& bytes) {
        const XSelectionRequestEvent& request = request_.xselectionrequest;
        XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
        XSync(display_, False);
    }

private:
    ::Atom Atom(const char* name) const { return XInternAtom(display_, name, False); }

    void Send(const char* message, const std::array<long, 5>& data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target_;
        event.xclient.message_type = Atom(message);
        event.xclient.format = 32;
        std::copy(data.begin(), data.end(), event.xclient.data.l);
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XSync(display_, False);
    }

    // Runs the program's loop until an event of `type` (a client message of `message`, where
    // one is named) comes to this connection.
    bool Await(int type, ::Atom message, XEvent& event) {
        bool came = false;
        return pumpUntil_([&] {
            while (!came && XPending(display_) > 0) {
                XNextEvent(display_, &event);
                came = event.type == type &&
                       (message == None || event.xclient.message_type == message);
            }
            return came;
        });
    }

    PumpUntil pumpUntil_;
    Display* display_;
    Window source_ = None;
    Window target_ = None;
    XEvent request_{};
};

// A drop from another program lands when that program hands its bytes over; a click made in
// between loads the dropped text, as one made after a paste does.
TEST_F(TextBox, AClickRightAfterADropLoadsTheDroppedText) {
    ClickUntilThereIsADocument();
    SetMemo("<p id=p>before</p>");
    DropFromOutside drop([](const std::function<bool()>& done) { return PumpUntil(done); });
    ASSERT_TRUE(drop.Connected());
    ASSERT_TRUE(drop.DropOnto(View1(), 0)) << "the view never asked for the dropped text";
    ClickButton();
    drop.HandOver("<p id=q>dropped</p>");
    ASSERT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("q"), "dropped"))
        << "the click loaded a page whose q is "
        << GuiTests::EvaluateScript(View(), GuiTests::TextOfElement("q")).value_or("nothing");
    EXPECT_EQ(GuiTests::EvaluateScript(View(), GuiTests::TextOfElement("p")), "before");
    EXPECT_EQ(Shown(), "<p id=q>dropped</p><p id=p>before</p>\n");
}

// Bytes another program drops under a UTF-8 text type that are not well-formed UTF-8: the box
// takes them as it takes them from the clipboard, each malformed byte a U+FFFD, at the place
// the drag showed, and the click made before they came loads them; text of other types as the
// type says.
struct DroppedBytes {
    const char* name;
    const char* type;
    std::string bytes;
    std::string shown;   // as the box shows them
    std::string inPage;  // the text of the element they make, as the page shows it
};

void PrintTo(const DroppedBytes& dropped, std::ostream* out) {
    *out << dropped.name;
}

class ADropOf : public TextBox, public testing::WithParamInterface<DroppedBytes> {};

TEST_P(ADropOf, BytesGoesWhereTheDragShowedAndIsOneStep) {
    const DroppedBytes& dropped = GetParam();
    ClickUntilThereIsADocument();
    SetMemo("<p id=p>before</p>");
    CursorToEnd();
    DropFromOutside drop([](const std::function<bool()>& done) { return PumpUntil(done); });
    ASSERT_TRUE(drop.Connected());
    ASSERT_TRUE(drop.DropOnto(View1(), 8, {dropped.type}))
        << "the view never asked for the dropped text";
    ClickButton();
    drop.HandOver(dropped.bytes);
    ASSERT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("q"), dropped.inPage))
        << "the click loaded a page whose q is "
        << GuiTests::EvaluateScript(View(), GuiTests::TextOfElement("q")).value_or("nothing")
        << "; the box shows " << Shown();
    const std::string with = "<p id=p>" + dropped.shown + "before</p>\n";
    EXPECT_EQ(Shown(), with);
    Glib::RefPtr<Gtk::TextBuffer> buffer = View1().get_buffer();
    EXPECT_EQ(buffer->get_insert()->get_iter().get_offset(),
              8 + static_cast<int>(Glib::ustring(dropped.shown).size()))
        << "the cursor is not after the dropped text";
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>before</p>\n") << "the drop is one step";
    Redo();
    EXPECT_EQ(Shown(), with);
}

INSTANTIATE_TEST_SUITE_P(
    TextBox, ADropOf,
    testing::Values(
        DroppedBytes{"MalformedUtf8String", "UTF8_STRING",
                     "<b id=q>caf\xC3\xA9 \xFF and \xE2\x82</b>",
                     "<b id=q>caf\xC3\xA9 \xEF\xBF\xBD and \xEF\xBF\xBD\xEF\xBF\xBD</b>",
                     "caf\xC3\xA9 \xEF\xBF\xBD and \xEF\xBF\xBD\xEF\xBF\xBD"},
        DroppedBytes{"MalformedPlainUtf8Text", "text/plain;charset=utf-8",
                     "<b id=q>\xC0\xAF caf\xC3\xA9</b>",
                     "<b id=q>\xEF\xBF\xBD\xEF\xBF\xBD caf\xC3\xA9</b>",
                     "\xEF\xBF\xBD\xEF\xBF\xBD caf\xC3\xA9"},
        DroppedBytes{"PlainUtf8Text", "text/plain;charset=utf-8",
                     "<b id=q>caf\xC3\xA9</b>", "<b id=q>caf\xC3\xA9</b>", "caf\xC3\xA9"},
        // Latin-1, as the type says, which the toolkit makes into text.
        DroppedBytes{"Latin1String", "STRING", "<b id=q>caf\xE9</b>", "<b id=q>caf\xC3\xA9</b>",
                     "caf\xC3\xA9"}),
    [](const testing::TestParamInfo<DroppedBytes>& info) { return info.param.name; });

// A drop is a step of its own even where it is a single letter dropped right after the last
// one typed, and the letters typed after it start the next step.
TEST_F(TextBox, ADroppedLetterJoinsNoTyping) {
    SetMemo("<p id=p>before</p>");
    CursorTo(14);
    Type("!");
    DropFromOutside drop([](const std::function<bool()>& done) { return PumpUntil(done); });
    ASSERT_TRUE(drop.Connected());
    ASSERT_TRUE(drop.DropOnto(View1(), 15)) << "the view never asked for the dropped text";
    drop.HandOver("x");
    ASSERT_TRUE(PumpUntil([] { return Shown() == "<p id=p>before!x</p>\n"; })) << Shown();
    Type("y");
    ASSERT_EQ(Shown(), "<p id=p>before!xy</p>\n");
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>before!x</p>\n") << "the typing after the drop is its own step";
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>before!</p>\n") << "the drop is its own step";
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>before</p>\n");
    Redo();
    Redo();
    EXPECT_EQ(Shown(), "<p id=p>before!x</p>\n");
}

// The selected text dragged with the mouse, through the X server, to another place in the
// box, right after a letter just typed there: the view moves it, the text put in at the new
// place and taken out at the old one being one step, which the typing before it doesn't join,
// and the move has landed for a click right after it.
struct Move {
    const char* name;
    int from;   // the selection, from `from` to `to`
    int to;
    int press;  // the character pressed on to drag it, inside the selection
    std::string moved;
};

void PrintTo(const Move& move, std::ostream* out) {
    *out << move.name;
}

class TextMovedWithinTheBox : public TextBox, public testing::WithParamInterface<Move> {};

TEST_P(TextMovedWithinTheBox, IsOneStep) {
    const Move& move = GetParam();
    ClickUntilThereIsADocument();
    SetMemo("<p id=p>one two three</p>");
    CursorTo(21);
    Type("!");
    const std::string typed = "<p id=p>one two three!</p>\n";
    ASSERT_EQ(Shown(), typed);
    Select(move.from, move.to);
    ASSERT_TRUE(GuiTests::WaitForDrawing(View1()));
    ASSERT_TRUE(DragWithTheMouse(move.press, ScreenPlaceOf(View1(), 22),
                                 [] { return DropShownAt(View1(), 22); }))
        << "the view never showed the drop's place";
    ASSERT_TRUE(PumpUntil([&] { return Shown() == move.moved; })) << Shown();
    const auto loads = Engine()->DocumentLoadsStarted();
    Platform::GtkButtonOf(*Form1->BitBtn1).clicked();
    EXPECT_EQ(Engine()->DocumentLoadsStarted(), loads + 1) << "the click waited for the move";
    const std::string inPage = move.moved.substr(8, move.moved.size() - 8 - 5);
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("p"), inPage));
    Undo();
    EXPECT_EQ(Shown(), typed) << "the move is one step";
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>one two three</p>\n") << "the typing before it another";
    Redo();
    Redo();
    EXPECT_EQ(Shown(), move.moved);
}

INSTANTIATE_TEST_SUITE_P(
    TextBox, TextMovedWithinTheBox,
    testing::Values(Move{"AWord", 11, 15, 13, "<p id=p>one three! two</p>\n"},
                    Move{"ALetter", 12, 13, 12, "<p id=p>one wo three!t</p>\n"}),
    [](const testing::TestParamInfo<Move>& info) { return info.param.name; });

// Another program's window that text can be dragged onto, over the X protocol's drag-and-drop
// messages from a connection of its own: it takes the text as a move, fetches it, and asks
// the program it came from to take it out (the DELETE target), as a program does that moves
// the text rather than copying it.
class DropTargetOutside {
public:
    // How far a drop onto it has come.
    enum class Stage { Away, Over, Dropped, Fetched, Done };

    DropTargetOutside(int x, int y)
        : display_(XOpenDisplay(DisplayString(GDK_DISPLAY_XDISPLAY(gdk_display_get_default())))) {
        if (display_ == nullptr) {
            return;
        }
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, Size, Size, 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect, &attributes);
        const long version = 5;
        XChangeProperty(display_, window_, Atom("XdndAware"), Atom("ATOM"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        XSelectInput(display_, window_, StructureNotifyMask);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    ~DropTargetOutside() {
        if (display_ != nullptr) {
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
    }
    DropTargetOutside(const DropTargetOutside&) = delete;
    DropTargetOutside& operator=(const DropTargetOutside&) = delete;

    bool Connected() const { return display_ != nullptr && window_ != None; }
    std::pair<int, int> Middle() const { return {x_ + Size / 2, y_ + Size / 2}; }
    const std::string& Text() const { return text_; }

    // Answers the messages that have come, and how far the drop has come by then.
    Stage Poll() {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == MapNotify) {
                Window child = None;
                XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x_,
                                      &y_, &child);
                mapped_ = true;
            } else if (event.type == ClientMessage) {
                Answer(event.xclient);
            } else if (event.type == SelectionNotify) {
                Fetched(event.xselection);
            }
        }
        return stage_;
    }
    bool Mapped() {
        Poll();
        return mapped_;
    }

private:
    static constexpr int Size = 100;

    ::Atom Atom(const char* name) const { return XInternAtom(display_, name, False); }

    void Answer(const XClientMessageEvent& message) {
        if (message.message_type == Atom("XdndEnter")) {
            source_ = static_cast<Window>(message.data.l[0]);
        } else if (message.message_type == Atom("XdndPosition")) {
            // Takes the text anywhere, as a move, and wants to hear of every move of the pointer.
            Send("XdndStatus", {static_cast<long>(window_), 3, 0, 0,
                                static_cast<long>(Atom("XdndActionMove"))});
            stage_ = std::max(stage_, Stage::Over);
        } else if (message.message_type == Atom("XdndDrop")) {
            time_ = static_cast<Time>(message.data.l[2]);
            XConvertSelection(display_, Atom("XdndSelection"), Atom("UTF8_STRING"),
                              Atom("DROPPED"), window_, time_);
            XFlush(display_);
            stage_ = Stage::Dropped;
        }
    }

    void Fetched(const XSelectionEvent& notify) {
        if (stage_ == Stage::Dropped && notify.property != None) {
            ::Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* bytes = nullptr;
            XGetWindowProperty(display_, window_, notify.property, 0, 1 << 20, True,
                               AnyPropertyType, &type, &format, &count, &left, &bytes);
            text_.assign(reinterpret_cast<const char*>(bytes), count);
            XFree(bytes);
            // The text is here: the program it came from takes it out.
            XConvertSelection(display_, Atom("XdndSelection"), Atom("DELETE"), Atom("DELETED"),
                              window_, time_);
            XFlush(display_);
            stage_ = Stage::Fetched;
        } else if (stage_ == Stage::Fetched) {
            Send("XdndFinished", {static_cast<long>(window_), 1,
                                  static_cast<long>(Atom("XdndActionMove")), 0, 0});
            stage_ = Stage::Done;
        }
    }

    void Send(const char* message, const std::array<long, 5>& data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = source_;
        event.xclient.message_type = Atom(message);
        event.xclient.format = 32;
        std::copy(data.begin(), data.end(), event.xclient.data.l);
        XSendEvent(display_, source_, False, NoEventMask, &event);
        XFlush(display_);
    }

    Display* display_;
    Window window_ = None;
    Window source_ = None;
    Time time_ = CurrentTime;
    int x_ = 0;
    int y_ = 0;
    bool mapped_ = false;
    Stage stage_ = Stage::Away;
    std::string text_;
};

// A letter dragged out of the box onto another program that moves it: the box takes it out,
// a step of its own, which a Delete pressed right after it at the same place doesn't join.
TEST_F(TextBox, ALetterMovedOutOfTheBoxIsAStepOfItsOwn) {
    SetMemo("<p id=p>one</p>");
    const std::string set = Shown();
    Select(9, 10); // "n"
    ASSERT_TRUE(GuiTests::WaitForDrawing(View1()));
    Gtk::Window& window = Platform::GtkWindowOf(*Form1);
    int windowX = 0;
    int windowY = 0;
    window.get_window()->get_origin(windowX, windowY);
    DropTargetOutside target(windowX + window.get_width() + 20, windowY);
    ASSERT_TRUE(target.Connected());
    ASSERT_TRUE(PumpUntil([&] { return target.Mapped(); })) << "the other window never showed";
    using Stage = DropTargetOutside::Stage;
    ASSERT_TRUE(DragWithTheMouse(9, target.Middle(), [&] { return target.Poll() >= Stage::Over; }))
        << "the drag never came over the other window";
    ASSERT_TRUE(PumpUntil([&] { return target.Poll() == Stage::Done; }))
        << "the drop never finished";
    EXPECT_EQ(target.Text(), "n");
    ASSERT_EQ(Shown(), "<p id=p>oe</p>\n");
    Key(GDK_KEY_Delete);
    ASSERT_EQ(Shown(), "<p id=p>o</p>\n");
    Undo();
    EXPECT_EQ(Shown(), "<p id=p>oe</p>\n") << "the Delete is a step of its own";
    Undo();
    EXPECT_EQ(Shown(), set) << "the letter moved out another";
    Redo();
    EXPECT_EQ(Shown(), "<p id=p>oe</p>\n");
}

TEST_F(TextBox, AClickWithNoPasteOnItsWayIsHandledAtOnce) {
    ClickUntilThereIsADocument();
    SetMemo("<p id=p>typed</p>");
    const auto loads = Engine()->DocumentLoadsStarted();
    Platform::GtkButtonOf(*Form1->BitBtn1).clicked();
    EXPECT_EQ(Engine()->DocumentLoadsStarted(), loads + 1) << "the click waited for something";
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("p"), "typed"));
}

// Malformed UTF-8 on the clipboard: each malformed byte becomes U+FFFD, which the ANSI code
// page 1252 lacks, so the text box reads it as "?".
class TextBoxIn1252 : public TextBox {
protected:
    void SetUp() override {
        MakeWindow("en_US.ISO-8859-1");
        if (HasFatalFailure()) {
            return;
        }
        Form1->Memo1->SetFocus();
        ASSERT_TRUE(GuiTests::RunUntil([] { return View1().is_focus(); }));
        starting = Shown();
    }
};

TEST_F(TextBoxIn1252, BytesThatAreNotUtf8ArePastedWithReplacementCharacters) {
    ClipboardFromOutside("<p>caf\xC3\xA9 \xFF and \xE2\x82</p>\n");
    Select(0, View1().get_buffer()->get_char_count());
    Key(GDK_KEY_v, GDK_CONTROL_MASK);
    const std::string shown = "<p>caf\xC3\xA9 \xEF\xBF\xBD and \xEF\xBF\xBD\xEF\xBF\xBD</p>\n";
    ASSERT_TRUE(PumpUntil([&] { return Shown() == shown; })) << "the text box shows " << Shown();
    EXPECT_EQ(Form1->Memo1->GetText(), "<p>caf\xE9 ? and ?" "?</p>\r\n");
}

} // namespace
} // namespace ProgramTests
