// The memo over a GtkTextView in a scroller.
#include "glibptr/GLibPtr.h"
#include "kernel/CodePages.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/components/Memo.h"
#include "vcl/rules/EditHistory.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/PasteOrder.h"
#include "vcl/gtk/TextBuffer.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// The memo hides its selection while it doesn't have the focus, as an edit control does.
void InstallMemoStyle(const Glib::RefPtr<Gdk::Screen>& screen) {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    Glib::RefPtr<Gtk::CssProvider> css = Gtk::CssProvider::create();
    css->load_from_data(
        "textview.vcl-memo text selection { background-color: transparent; color: inherit; }\n"
        "textview.vcl-memo:focus text selection { background-color: @theme_selected_bg_color; "
        "color: @theme_selected_fg_color; }\n");
    Gtk::StyleContext::add_provider_for_screen(screen, css,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The memo's widget is a scroller around the text view; the view takes the focus.
//
// The text view keeps no undo of its own, so the window records each change of its buffer in
// an EditHistory, which decides the steps; Undo and Redo carry out the changes it answers.
// A paste is fetched here rather than by the view: the clipboard's bytes are made into text
// even where they are not well-formed UTF-8 (which the view's own paste refuses whole), and
// the paste is known to be on its way until it lands, so that a click waits for it
// (PasteOrder). A drop asks for its text here too, for the same reason, and its text is put in
// here as a paste's is, at the place the drag showed; only the view's drop of its own text,
// a move within it, is left to the view.
class GtkMemoWindow final : public GtkControl<MemoWindow> {
public:
    GtkMemoWindow() : GtkControl(scroller_) {
        scroller_.set_shadow_type(Gtk::SHADOW_IN);
        scroller_.set_overlay_scrolling(false);
        scroller_.add(view_);
        view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
        // Tab moves the focus on; Enter starts a new line.
        view_.set_accepts_tab(false);
        view_.get_style_context()->add_class("vcl-memo");
        view_.show();
        InstallMemoStyle(view_.get_screen());
        GtkTextBuffer* buffer = Buffer();
        g_signal_connect(buffer, "changed", G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                             Guarded([self] { ++static_cast<GtkMemoWindow*>(self)->version_; });
                         }),
                         this);
        g_signal_connect(buffer, "insert-text", G_CALLBACK(&GtkMemoWindow::OnInsert), this);
        g_signal_connect(buffer, "delete-range", G_CALLBACK(&GtkMemoWindow::OnDelete), this);
        g_signal_connect(buffer, "begin-user-action",
                         G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                             static_cast<GtkMemoWindow*>(self)->BeginAction();
                         }),
                         this);
        g_signal_connect(buffer, "end-user-action", G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                             static_cast<GtkMemoWindow*>(self)->EndAction();
                         }),
                         this);
        view_.signal_key_press_event().connect(
            [this](GdkEventKey* key) { return Guarded(false, [&] { return OnKey(*key); }); },
            false);
        view_.signal_button_press_event().connect(
            [this](GdkEventButton* button) {
                return Guarded(false, [&] { return OnButton(*button); });
            },
            false);
        view_.signal_populate_popup().connect(
            [this](Gtk::Widget* popup) { Guarded([&] { AddUndoItems(popup); }); });
        GtkTextView* view = view_.gobj();
        g_signal_connect(view, "paste-clipboard", G_CALLBACK(+[](GtkTextView* view, gpointer self) {
                             g_signal_stop_emission_by_name(view, "paste-clipboard");
                             Guarded([self] { static_cast<GtkMemoWindow*>(self)->FetchPaste(); });
                         }),
                         this);
        g_signal_connect(view, "drag-drop", G_CALLBACK(&GtkMemoWindow::OnDrop), this);
        g_signal_connect(view, "drag-data-received", G_CALLBACK(&GtkMemoWindow::OnDropData),
                         this);
        g_signal_connect_after(
            view, "drag-data-received",
            G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint,
                           gpointer self) {
                auto& window = *static_cast<GtkMemoWindow*>(self);
                window.source_.reset();
                window.DropLanded();
            }),
            this);
        // Text dragged out of the view and moved elsewhere is taken out as a cut is; the view's
        // own move within it takes it out in its drop, as part of that.
        g_signal_connect(view, "drag-data-delete",
                         G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer self) {
                             auto& window = *static_cast<GtkMemoWindow*>(self);
                             if (!window.source_) {
                                 window.source_ = EditSource::Cut;
                             }
                         }),
                         this);
        g_signal_connect_after(view, "drag-data-delete",
                               G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer self) {
                                   auto& window = *static_cast<GtkMemoWindow*>(self);
                                   if (window.source_ == EditSource::Cut) {
                                       window.source_.reset();
                                   }
                               }),
                               this);
        g_signal_connect(view, "cut-clipboard", G_CALLBACK(+[](GtkTextView*, gpointer self) {
                             static_cast<GtkMemoWindow*>(self)->source_ = EditSource::Cut;
                         }),
                         this);
        g_signal_connect_after(view, "cut-clipboard", G_CALLBACK(+[](GtkTextView*, gpointer self) {
                                   static_cast<GtkMemoWindow*>(self)->source_.reset();
                               }),
                               this);
    }

    ~GtkMemoWindow() override {
        *alive_ = nullptr;
        if (runIdle_ != 0) {
            g_source_remove(runIdle_);
        }
        g_signal_handlers_disconnect_by_data(Buffer(), this);
        g_signal_handlers_disconnect_by_data(view_.gobj(), this);
        // A drop whose text never reached this window holds no input any longer; what was held
        // for it went to a form that is going.
        for (; dropsPending_ > 0; --dropsPending_) {
            Guarded([] { PasteOrder().PasteLanded(); });
        }
    }

    AnsiString GetText() const override {
        // Straight from the toolkit's own copy: its C++ wrapper would copy the text once more.
        GtkTextBuffer* buffer = Buffer();
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        const GCharPtr utf8(gtk_text_buffer_get_text(buffer, &start, &end, TRUE));
        return AnsiString(BufferToNarrow(utf8 ? utf8.get() : ""));
    }

    void SetText(const AnsiString& text) override {
        const ProgramChange change(*this);
        const std::string utf8 = NarrowToBuffer(text.str());
        gtk_text_buffer_set_text(Buffer(), utf8.data(), static_cast<int>(utf8.size()));
    }

    void AppendText(const AnsiString& text) override {
        const ProgramChange change(*this);
        const std::string utf8 = NarrowToBuffer(text.str());
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(Buffer(), &end);
        gtk_text_buffer_insert(Buffer(), &end, utf8.data(), static_cast<int>(utf8.size()));
    }

    unsigned long TextVersion() const override { return version_; }

    void SetLayout(bool wordWrap, bool horizontalBar, bool verticalBar) override {
        view_.set_wrap_mode(wordWrap ? Gtk::WRAP_WORD_CHAR : Gtk::WRAP_NONE);
        // Without bars the view still scrolls to the cursor (EXTERNAL); NEVER across would
        // make the view as wide as its longest line when lines don't wrap.
        const Gtk::PolicyType across = horizontalBar ? Gtk::POLICY_AUTOMATIC
                                       : wordWrap    ? Gtk::POLICY_NEVER
                                                     : Gtk::POLICY_EXTERNAL;
        scroller_.set_policy(across, verticalBar ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_EXTERNAL);
    }

    bool GetReadOnly() const override { return !view_.get_editable(); }
    void SetReadOnly(bool readOnly) override { view_.set_editable(!readOnly); }

    void KeepAsStartingText() override { history_ = EditHistory{}; }

    Gtk::ScrolledWindow scroller_;
    Gtk::TextView view_;

protected:
    Gtk::Widget& FocusWidget() override { return view_; }

private:
    // The program's setting of the text: its changes are one step of their own.
    class ProgramChange {
    public:
        explicit ProgramChange(GtkMemoWindow& window) : window_(window) {
            window_.source_ = EditSource::Program;
            window_.BeginAction();
        }
        ~ProgramChange() {
            window_.EndAction();
            window_.source_.reset();
        }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        GtkMemoWindow& window_;
    };

    GtkTextBuffer* Buffer() const {
        return gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
    }

    // The buffer's text as it is now, for the history, which keeps no copy of a long text the
    // buffer holds.
    TextReader Reader() const {
        return [this](long at, long count) {
            GtkTextIter start;
            GtkTextIter end;
            gtk_text_buffer_get_iter_at_offset(Buffer(), &start, static_cast<gint>(at));
            gtk_text_buffer_get_iter_at_offset(Buffer(), &end, static_cast<gint>(at + count));
            const GCharPtr text(gtk_text_iter_get_slice(&start, &end));
            return std::string(text ? text.get() : "");
        };
    }

    void BeginAction() {
        if (actionDepth_++ == 0) {
            actionChanged_ = false;
        }
    }
    void EndAction() {
        if (actionDepth_ > 0) {
            --actionDepth_;
        }
    }

    void Record(TextChange change, EditSource typed) {
        if (replaying_) {
            return;
        }
        const bool sameAction = actionDepth_ > 0 && actionChanged_;
        actionChanged_ = true;
        history_ = Recorded(std::move(history_), std::move(change), source_.value_or(typed),
                            sameAction, Reader());
    }

    static void OnInsert(GtkTextBuffer*, GtkTextIter* at, gchar* text, gint length,
                         gpointer self) {
        auto& window = *static_cast<GtkMemoWindow*>(self);
        const gint offset = gtk_text_iter_get_offset(at);
        window.MarkLongLines(offset, offset + static_cast<gint>(g_utf8_strlen(text, length)));
        Guarded([&] {
            // A long text stays in the buffer alone; the history reads it back when it must.
            if (static_cast<std::size_t>(length) > EditHistory::LongText) {
                window.Record(TextChange{offset, "", "", g_utf8_strlen(text, length)},
                              EditSource::Typing);
            } else {
                window.Record(
                    TextChange{offset, "", std::string(text, static_cast<std::size_t>(length))},
                    EditSource::Typing);
            }
        });
    }

    static void OnDelete(GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self) {
        auto& window = *static_cast<GtkMemoWindow*>(self);
        // The lines on either side may join into one long line.
        const gint offset = std::min(gtk_text_iter_get_offset(start), gtk_text_iter_get_offset(end));
        window.MarkLongLines(offset, offset);
        Guarded([&] {
            if (window.replaying_) {
                return;
            }
            const GCharPtr removed(gtk_text_iter_get_slice(start, end));
            window.Record(TextChange{std::min(gtk_text_iter_get_offset(start),
                                              gtk_text_iter_get_offset(end)),
                                     removed ? removed.get() : "", ""},
                          EditSource::Deleting);
        });
    }

    // Ctrl+Z and Alt+Backspace undo; Ctrl+Shift+Z and Ctrl+Y redo.
    bool OnKey(const GdkEventKey& key) {
        if (!view_.get_editable()) {
            return false; // a read-only memo has nothing to undo
        }
        const guint modifiers = key.state & gtk_accelerator_get_default_mod_mask();
        const guint keyval = gdk_keyval_to_lower(key.keyval);
        if ((modifiers == GDK_CONTROL_MASK && keyval == GDK_KEY_z) ||
            (modifiers == GDK_MOD1_MASK && keyval == GDK_KEY_BackSpace)) {
            Replayed(Undone(std::move(history_), Reader()));
            return true;
        }
        if ((modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && keyval == GDK_KEY_z) ||
            (modifiers == GDK_CONTROL_MASK && keyval == GDK_KEY_y)) {
            Replayed(Redone(std::move(history_)));
            return true;
        }
        return false;
    }

    // Undo and Redo at the top of the view's context menu, as an edit control has them.
    void AddUndoItems(Gtk::Widget* popup) {
        auto* menu = dynamic_cast<Gtk::Menu*>(popup);
        if (menu == nullptr) {
            return;
        }
        const bool editable = view_.get_editable();
        auto* separator = Gtk::make_managed<Gtk::SeparatorMenuItem>();
        auto* redo = Gtk::make_managed<Gtk::MenuItem>("_Redo", true);
        auto* undo = Gtk::make_managed<Gtk::MenuItem>("_Undo", true);
        redo->set_sensitive(editable && !history_.redo.empty());
        undo->set_sensitive(editable && !history_.undo.empty());
        redo->signal_activate().connect(
            [this] { Guarded([this] { Replayed(Redone(std::move(history_))); }); });
        undo->signal_activate().connect(
            [this] { Guarded([this] { Replayed(Undone(std::move(history_), Reader())); }); });
        for (Gtk::MenuItem* item : {static_cast<Gtk::MenuItem*>(separator), redo, undo}) {
            item->show();
            menu->prepend(*item);
        }
    }

    // Makes the changes that Undo or Redo answered, with the cursor after the last of them.
    void Replayed(Replay replay) {
        history_ = std::move(replay.history);
        if (replay.changes.empty()) {
            return;
        }
        GtkTextBuffer* buffer = Buffer();
        replaying_ = true;
        long cursor = 0;
        for (const TextChange& change : replay.changes) {
            GtkTextIter start;
            GtkTextIter end;
            gtk_text_buffer_get_iter_at_offset(buffer, &start, static_cast<gint>(change.at));
            gtk_text_buffer_get_iter_at_offset(
                buffer, &end, static_cast<gint>(change.at + CharacterCount(change.removed)));
            gtk_text_buffer_delete(buffer, &start, &end);
            gtk_text_buffer_insert(buffer, &start, change.inserted.data(),
                                   static_cast<gint>(change.inserted.size()));
            cursor = change.at + CharacterCount(change.inserted);
        }
        replaying_ = false;
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_offset(buffer, &at, static_cast<gint>(cursor));
        gtk_text_buffer_place_cursor(buffer, &at);
        gtk_text_view_scroll_mark_onscreen(view_.gobj(), gtk_text_buffer_get_insert(buffer));
    }

    // A paste on its way: the window, null once it has gone, and where a middle click asked
    // for the text to go (the selection's place otherwise).
    struct PasteRequest {
        std::shared_ptr<GtkMemoWindow*> alive;
        std::optional<gint> at;
    };

    // Asks for the clipboard's text (or, for a middle click, the primary selection's) as
    // UTF-8 bytes, whatever they hold; the paste is on its way until the answer comes, which
    // GTK gives also when the owner never answers.
    void FetchPaste(GdkAtom selection = GDK_SELECTION_CLIPBOARD,
                    std::optional<gint> at = std::nullopt) {
        if (!view_.get_editable()) {
            gtk_widget_error_bell(GTK_WIDGET(view_.gobj()));
            return;
        }
        PasteOrder().PasteStarted();
        gtk_clipboard_request_contents(gtk_widget_get_clipboard(GTK_WIDGET(view_.gobj()), selection),
                                       gdk_atom_intern_static_string("UTF8_STRING"),
                                       &GtkMemoWindow::OnPasteBytes,
                                       new PasteRequest{alive_, at});
    }

    // A middle click pastes the primary selection where it is made, as the view's own does;
    // the click goes no further.
    bool OnButton(const GdkEventButton& button) {
        gboolean primaryPaste = TRUE;
        g_object_get(gtk_widget_get_settings(GTK_WIDGET(view_.gobj())), "gtk-enable-primary-paste",
                     &primaryPaste, nullptr);
        if (button.type != GDK_BUTTON_PRESS || button.button != GDK_BUTTON_MIDDLE || !primaryPaste ||
            button.window != gtk_text_view_get_window(view_.gobj(), GTK_TEXT_WINDOW_TEXT)) {
            return false;
        }
        gint x = 0;
        gint y = 0;
        gtk_text_view_window_to_buffer_coords(view_.gobj(), GTK_TEXT_WINDOW_TEXT,
                                              static_cast<gint>(button.x),
                                              static_cast<gint>(button.y), &x, &y);
        GtkTextIter at;
        gtk_text_view_get_iter_at_location(view_.gobj(), &at, x, y);
        FetchPaste(GDK_SELECTION_PRIMARY, gtk_text_iter_get_offset(&at));
        return true;
    }

    static void OnPasteBytes(GtkClipboard* clipboard, GtkSelectionData* data, gpointer request) {
        std::unique_ptr<PasteRequest> paste(static_cast<PasteRequest*>(request));
        GtkMemoWindow* window = *paste->alive;
        if (window != nullptr && gtk_selection_data_get_length(data) < 0) {
            // The owner offers no UTF-8: the toolkit's text request converts what it has.
            gtk_clipboard_request_text(clipboard, &GtkMemoWindow::OnPasteText, paste.release());
            return;
        }
        if (window != nullptr) {
            const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(data));
            const auto length = static_cast<std::size_t>(gtk_selection_data_get_length(data));
            Guarded([&] { window->Paste(std::string_view(bytes, length), paste->at); });
        }
        PasteLanded();
    }

    static void OnPasteText(GtkClipboard*, const gchar* text, gpointer request) {
        const std::unique_ptr<PasteRequest> paste(static_cast<PasteRequest*>(request));
        if (GtkMemoWindow* window = *paste->alive; window != nullptr && text != nullptr) {
            Guarded([&] { window->Paste(text, paste->at); });
        }
        PasteLanded();
    }

    // A drop's text is asked for as the view's own drop asks for it, at the place the drag
    // showed, but known to be on its way: the toolkit answers the request in any case, with
    // no text where the other program gave none.
    static gboolean OnDrop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time,
                           gpointer self) {
        auto& window = *static_cast<GtkMemoWindow*>(self);
        GtkTextMark* place = gtk_text_buffer_get_mark(window.Buffer(), "gtk_drag_target");
        if (place == nullptr) {
            return FALSE; // a toolkit that keeps the place otherwise drops by itself
        }
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_mark(window.Buffer(), &at, place);
        const GdkAtom target = gtk_text_iter_can_insert(&at, window.view_.get_editable())
                                   ? gtk_drag_dest_find_target(view, context, nullptr)
                                   : GDK_NONE;
        if (target == GDK_NONE) {
            gtk_drag_finish(context, FALSE, FALSE, time);
            return TRUE;
        }
        ++window.dropsPending_;
        PasteOrder().PasteStarted();
        gtk_drag_get_data(view, context, target, time);
        return TRUE;
    }

    // The dropped text, put in here unless it is the view's own, moved within it: the view
    // then puts it in and takes it out at its old place, as one action, which the history
    // takes for a drop's. The drop lands once its text is in, or known not to come.
    static void OnDropData(GtkWidget* view, GdkDragContext* context, gint, gint,
                           GtkSelectionData* data, guint info, guint time, gpointer self) {
        auto& window = *static_cast<GtkMemoWindow*>(self);
        if (info != static_cast<guint>(GTK_TEXT_BUFFER_TARGET_INFO_TEXT)) {
            window.source_ = EditSource::Paste;
            return;
        }
        g_signal_stop_emission_by_name(view, "drag-data-received");
        Guarded([&] { window.Drop(context, data, time); });
        window.DropLanded();
    }

    // Puts the dropped text in as a paste at the place the drag showed, with the cursor after
    // it, as the view's own drop does, and tells the other program whether it went in.
    void Drop(GdkDragContext* context, GtkSelectionData* data, guint time) {
        GtkTextBuffer* buffer = Buffer();
        GtkTextMark* place = gtk_text_buffer_get_mark(buffer, "gtk_drag_target");
        GtkTextIter at;
        if (place != nullptr) {
            gtk_text_buffer_get_iter_at_mark(buffer, &at, place);
        }
        const std::optional<std::string> text = DroppedText(data);
        if (place == nullptr || !text || !gtk_text_iter_can_insert(&at, view_.get_editable())) {
            gtk_drag_finish(context, FALSE, FALSE, time);
            return;
        }
        Paste(*text, gtk_text_iter_get_offset(&at));
        // The other program takes its text out where the user moved it rather than copied it.
        gtk_drag_finish(context, TRUE, gdk_drag_context_get_selected_action(context) ==
                                           GDK_ACTION_MOVE, time);
        // The place moved on with the text put in before it.
        gtk_text_buffer_get_iter_at_mark(buffer, &at, place);
        gtk_text_buffer_place_cursor(buffer, &at);
        gtk_text_view_scroll_mark_onscreen(view_.gobj(), gtk_text_buffer_get_insert(buffer));
    }

    // A drop's text: its bytes as they came where the type says they are UTF-8, for the paste
    // to make them into text; what the toolkit makes of any other type of text; none where
    // the other program gave nothing.
    static std::optional<std::string> DroppedText(GtkSelectionData* data) {
        const gint length = gtk_selection_data_get_length(data);
        if (length < 0) {
            return std::nullopt;
        }
        const GdkAtom type = gtk_selection_data_get_data_type(data);
        if (type == gdk_atom_intern_static_string("UTF8_STRING") ||
            type == gdk_atom_intern_static_string("text/plain;charset=utf-8")) {
            return std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)),
                               static_cast<std::size_t>(length));
        }
        const GLibPtr<guchar, g_free> text(gtk_selection_data_get_text(data));
        if (!text) {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(text.get()));
    }

    // Once the dropped text is in.
    void DropLanded() {
        if (dropsPending_ > 0) {
            --dropsPending_;
            PasteLanded();
        }
    }

    // Whatever the paste came to, the input held for it goes on, each in turn.
    static void PasteLanded() {
        const std::vector<std::function<void()>> ready =
            Guarded(std::vector<std::function<void()>>{}, [] { return PasteOrder().PasteLanded(); });
        for (const std::function<void()>& input : ready) {
            Guarded(input);
        }
    }

    // The pasted text in place of the selection, as the view's own paste puts it, or at the
    // place of a middle click or a drop, leaving the selection; one step either way.
    void Paste(std::string_view bytes, std::optional<gint> at) {
        const std::string text = PastedText(bytes);
        GtkTextBuffer* buffer = Buffer();
        const bool editable = view_.get_editable();
        source_ = EditSource::Paste;
        gtk_text_buffer_begin_user_action(buffer);
        if (at) {
            GtkTextIter place;
            gtk_text_buffer_get_iter_at_offset(buffer, &place, *at);
            gtk_text_buffer_insert_interactive(buffer, &place, text.data(),
                                               static_cast<gint>(text.size()), editable);
        } else {
            gtk_text_buffer_delete_selection(buffer, TRUE, editable);
            gtk_text_buffer_insert_interactive_at_cursor(buffer, text.data(),
                                                         static_cast<gint>(text.size()), editable);
        }
        gtk_text_buffer_end_user_action(buffer);
        source_.reset();
        gtk_text_view_scroll_mark_onscreen(view_.gobj(), gtk_text_buffer_get_insert(buffer));
    }

    // The toolkit lays a line of the text out as one paragraph, and its line breaking, given a
    // paragraph of one font and script, adds up the widths of all the characters left in the
    // paragraph's run of text once for every line it wraps to: a line of hundreds of
    // kilobytes in a narrow memo costs hundreds of millions of additions, each time the line
    // is laid out again (a paste, a key in it). A tag with no look of its own, on every other
    // stretch of a long line, cuts the run into short ones, and the sum stays within a
    // stretch. The text, its look, the selection and the scrolling are the same.
    static constexpr gint LongLine = 2048;  // characters; shorter lines wrap quickly as they are
    static constexpr gint Stretch = 512;

    // Marks the lines from character `from` to `to` for cutting once the change is done: the
    // buffer's iterators must stay valid while it is being made.
    void MarkLongLines(gint from, gint to) {
        if (runFrom_ > runTo_) {
            runFrom_ = from;
            runTo_ = to;
        } else {
            runFrom_ = std::min(runFrom_, from);
            runTo_ = std::max(runTo_, to);
        }
        if (runIdle_ == 0) {
            // Before the next frame lays the text out.
            runIdle_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, &GtkMemoWindow::CutLongLines, this,
                                       nullptr);
        }
    }

    static gboolean CutLongLines(gpointer self) {
        auto& window = *static_cast<GtkMemoWindow*>(self);
        window.runIdle_ = 0;
        Guarded([&] { window.CutLongLines(); });
        return G_SOURCE_REMOVE;
    }

    // Whether the characters from `first` to `last` lie in short stretches already, as a key
    // typed inside a stretch leaves them: then cutting again would only make the toolkit lay
    // the line out once more.
    bool IsCut(gint first, gint last, gint lineEnd) const {
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_offset(Buffer(), &at, first);
        gint from = first;
        while (from < last) {
            gtk_text_iter_forward_to_tag_toggle(&at, runTag_);
            const gint to = std::min(gtk_text_iter_get_offset(&at), lineEnd);
            if (to - from > 2 * Stretch) {
                return false;
            }
            if (to == from) {
                return true;
            }
            from = to;
        }
        return true;
    }

    // Cuts the long lines among the marked characters anew, where they changed and a
    // stretch on either side; the rest of such a line keeps the stretches it has.
    void CutLongLines() {
        GtkTextBuffer* buffer = Buffer();
        const gint from = runFrom_;
        const gint to = runTo_;
        runFrom_ = 1;
        runTo_ = 0;
        GtkTextIter line;
        gtk_text_buffer_get_iter_at_offset(buffer, &line, from);
        gtk_text_iter_set_line_offset(&line, 0);
        // The last long line among them, laid out for drawing once it is cut.
        std::optional<gint> longLine;
        do {
            const gint length = gtk_text_iter_get_chars_in_line(&line);
            const gint start = gtk_text_iter_get_offset(&line);
            const gint first = std::max(start, from - 2 * Stretch);
            const gint last = std::min(start + length, to + 2 * Stretch);
            if (length > LongLine && runTag_ == nullptr) {
                // Made with the first long line: most memos never hold one.
                runTag_ = gtk_text_buffer_create_tag(buffer, nullptr, nullptr);
            }
            if (length > LongLine && !IsCut(first, last, start + length)) {
                GtkTextIter a;
                GtkTextIter b;
                gtk_text_buffer_get_iter_at_offset(buffer, &a, first);
                gtk_text_buffer_get_iter_at_offset(buffer, &b, last);
                gtk_text_buffer_remove_tag(buffer, runTag_, &a, &b);
                // The toolkit splits the piece of text a tag's edge falls in and counts the
                // characters of both halves, so the stretches are tagged in an order that
                // halves the untagged pieces each time: from one end to the other, every
                // edge would count the whole rest of the line again.
                std::vector<gint> stretches;
                for (gint at = first; at < last; at += 2 * Stretch) {
                    stretches.push_back(at);
                }
                std::vector<std::pair<std::size_t, std::size_t>> halves{{0, stretches.size()}};
                for (std::size_t i = 0; i < halves.size(); ++i) {
                    const auto [low, high] = halves[i];
                    if (low == high) {
                        continue;
                    }
                    const std::size_t middle = low + (high - low) / 2;
                    gtk_text_buffer_get_iter_at_offset(buffer, &a, stretches[middle]);
                    gtk_text_buffer_get_iter_at_offset(buffer, &b,
                                                       std::min(last, stretches[middle] + Stretch));
                    gtk_text_buffer_apply_tag(buffer, runTag_, &a, &b);
                    halves.emplace_back(low, middle);
                    halves.emplace_back(middle + 1, high);
                }
            }
            if (length > LongLine) {
                longLine = start;
            }
            gtk_text_buffer_get_iter_at_offset(buffer, &line, start);
        } while (gtk_text_iter_forward_line(&line) && gtk_text_iter_get_offset(&line) <= to);
        if (longLine) {
            LayOutForDrawing(*longLine);
        }
    }

    // Before the frame that shows a change, the view lays the changed line out twice: once to
    // measure it and once more to draw it, since it keeps only the last line it laid out and
    // a layout made to measure can't be drawn. One made to draw serves to measure as well, so
    // a long line that changed is laid out to draw here, before the view's turn: a key typed
    // in it then costs one layout of the line, not two.
    void LayOutForDrawing(gint lineStart) {
        if (!gtk_widget_get_mapped(GTK_WIDGET(view_.gobj()))) {
            return; // without its width, the layout would be made again anyway
        }
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_offset(Buffer(), &at, lineStart);
        GdkRectangle place;
        gtk_text_view_get_iter_location(view_.gobj(), &at, &place);
    }

    unsigned long version_ = 0;
    EditHistory history_;
    // Where the changes being made come from, where the buffer's signals can't tell.
    std::optional<EditSource> source_;
    int actionDepth_ = 0;
    bool actionChanged_ = false;
    bool replaying_ = false;
    GtkTextTag* runTag_ = nullptr;
    // The characters whose lines may need cutting (none while from > to), and the idle that
    // will cut them.
    gint runFrom_ = 1;
    gint runTo_ = 0;
    guint runIdle_ = 0;
    // Drops whose text was asked for and has not come yet.
    int dropsPending_ = 0;
    // What a paste's answer finds once the window has gone: null.
    std::shared_ptr<GtkMemoWindow*> alive_ = std::make_shared<GtkMemoWindow*>(this);
};

} // namespace

InputAfterPaste& PasteOrder() {
    static InputAfterPaste order;
    return order;
}

std::unique_ptr<MemoWindow> NewMemoWindow(TMemo&) {
    return std::make_unique<GtkMemoWindow>();
}

Gtk::TextView& GtkTextViewOf(TMemo& memo) {
    return dynamic_cast<GtkMemoWindow&>(*memo.GetControlWindow()).view_;
}

Gtk::ScrolledWindow& GtkScrollerOf(TMemo& memo) {
    return dynamic_cast<GtkMemoWindow&>(*memo.GetControlWindow()).scroller_;
}

} // namespace Platform
