// The text box as a person uses it, with the real toolkit and engine: Undo and Redo from the
// keyboard and the context menu, step by step, down to the clock page it starts with and no
// further; a paste, and a drop from another program, that the click right after it loads;
// clipboard bytes that are not well-formed UTF-8, pasted with replacement characters; and an
// unbroken run of letters, far longer than the box is wide, broken across the box's lines.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "glibptr/GLibPtr.h"
#include "vcl/gtk/GtkControl.h"

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <utility>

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
// messages from a connection of its own: it offers UTF-8 text, and hands the bytes over only
// when the test says so, so that the box's request for them is known to be on its way.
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

    // Drags the text over the view's character at `offset`, waits there until the view shows
    // the place, and lets go; answers once the view has asked for the dropped bytes.
    bool DropOnto(Gtk::TextView& view, int offset) {
        Gtk::Widget* toplevel = view.get_toplevel();
        // Where the toolkit will look: the toplevel's place on the screen plus the character's
        // place in it.
        GdkRectangle character{};
        gtk_text_view_get_iter_location(
            view.gobj(), view.get_buffer()->get_iter_at_offset(offset).gobj(), &character);
        int x = 0;
        int y = 0;
        gtk_text_view_buffer_to_window_coords(view.gobj(), GTK_TEXT_WINDOW_WIDGET,
                                              character.x + std::max(2, character.width / 2),
                                              character.y + character.height / 2, &x, &y);
        int inToplevelX = 0;
        int inToplevelY = 0;
        view.translate_coordinates(*toplevel, x, y, inToplevelX, inToplevelY);
        int toplevelX = 0;
        int toplevelY = 0;
        toplevel->get_window()->get_position(toplevelX, toplevelY);
        const long rootX = toplevelX + inToplevelX;
        const long rootY = toplevelY + inToplevelY;
        target_ = gdk_x11_window_get_xid(toplevel->get_window()->gobj());

        Send("XdndEnter",
             {static_cast<long>(source_), 5L << 24, static_cast<long>(Atom("UTF8_STRING")),
              static_cast<long>(Atom("text/plain;charset=utf-8")), None});
        Send("XdndPosition", {static_cast<long>(source_), 0, (rootX << 16) | rootY, CurrentTime,
                              static_cast<long>(Atom("XdndActionCopy"))});
        XEvent status{};
        if (!Await(ClientMessage, Atom("XdndStatus"), status) ||
            (status.xclient.data.l[1] & 1) == 0) {
            return false; // the view would not take the text there
        }
        // The view follows a drag a moment later, as the pointer rests over the place.
        Glib::RefPtr<Gtk::TextBuffer> buffer = view.get_buffer();
        if (!pumpUntil_([&] {
                Glib::RefPtr<Gtk::TextMark> place = buffer->get_mark("gtk_drag_target");
                return place && place->get_iter().get_offset() == offset;
            })) {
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
