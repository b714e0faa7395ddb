// Buttons and memos over GtkButton and GtkTextView.
#include "glibptr/GLibPtr.h"
#include "kernel/CodePages.h"
#include "vcl/SignalGuard.h"
#include "vcl/StdCtrls.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/TextBuffer.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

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

class GtkButtonWindow final : public GtkControl<ButtonWindow> {
public:
    explicit GtkButtonWindow(TButton& owner) : GtkControl(button_) {
        // Not the window's default: Enter and Esc in other controls never press it.
        button_.set_can_default(false);
        button_.set_use_underline(true);
        button_.signal_clicked().connect([&owner] { Guarded([&owner] { owner.Click(); }); });
    }

    void SetCaption(const AnsiString& caption) override {
        button_.set_label(CaptionToMnemonic(AnsiToUtf8(caption)));
    }

    Gtk::Button button_;
};

// The memo's widget is a scroller around the text view; the view takes the focus.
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
        view_.get_buffer()->signal_changed().connect([this] { Guarded([this] { ++version_; }); });
    }

    AnsiString GetText() const override {
        // Straight from the toolkit's own copy: its C++ wrapper would copy the text once more.
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        const GCharPtr utf8(gtk_text_buffer_get_text(buffer, &start, &end, TRUE));
        return AnsiString(BufferToNarrow(utf8 ? utf8.get() : ""));
    }

    void SetText(const AnsiString& text) override {
        view_.get_buffer()->set_text(NarrowToBuffer(text.str()));
    }

    void AppendText(const AnsiString& text) override {
        Glib::RefPtr<Gtk::TextBuffer> buffer = view_.get_buffer();
        buffer->insert(buffer->end(), NarrowToBuffer(text.str()));
    }

    int LineCount() const override {
        // The buffer breaks lines where the narrow text has its CR LF, so its lines are the
        // memo's, but for the empty line after a final break, which the lines don't count.
        Glib::RefPtr<Gtk::TextBuffer> buffer = const_cast<Gtk::TextView&>(view_).get_buffer();
        if (buffer->size() == 0) {
            return 0;
        }
        const int lines = buffer->get_line_count();
        return buffer->end().starts_line() ? lines - 1 : lines;
    }

    AnsiString LineText(int index) const override {
        Glib::RefPtr<Gtk::TextBuffer> buffer = const_cast<Gtk::TextView&>(view_).get_buffer();
        const Gtk::TextIter start = buffer->get_iter_at_line(index);
        Gtk::TextIter end = start;
        if (!end.ends_line()) {
            end.forward_to_line_end();
        }
        return AnsiString(BufferToNarrow(buffer->get_text(start, end, true).raw()));
    }

    unsigned long TextVersion() const override { return version_; }

    void SetLayout(bool wordWrap, bool horizontalBar, bool verticalBar) override {
        view_.set_wrap_mode(wordWrap ? Gtk::WRAP_WORD_CHAR : Gtk::WRAP_NONE);
        // Without bars the view still scrolls to the cursor (EXTERNAL); NEVER across would
        // make the view as wide as its longest line when lines don't wrap.
        const Gtk::PolicyType across = horizontalBar && !wordWrap ? Gtk::POLICY_AUTOMATIC
                                       : wordWrap                 ? Gtk::POLICY_NEVER
                                                                  : Gtk::POLICY_EXTERNAL;
        scroller_.set_policy(across, verticalBar ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_EXTERNAL);
    }

    bool GetReadOnly() const override { return !view_.get_editable(); }
    void SetReadOnly(bool readOnly) override { view_.set_editable(!readOnly); }

    Gtk::ScrolledWindow scroller_;
    Gtk::TextView view_;

protected:
    Gtk::Widget& FocusWidget() override { return view_; }

private:
    unsigned long version_ = 0;
};

} // namespace

std::unique_ptr<ButtonWindow> NewButtonWindow(TButton& button) {
    return std::make_unique<GtkButtonWindow>(button);
}

std::unique_ptr<MemoWindow> NewMemoWindow(TMemo&) {
    return std::make_unique<GtkMemoWindow>();
}

Gtk::Button& GtkButtonOf(TButton& button) {
    return dynamic_cast<GtkButtonWindow&>(*button.GetControlWindow()).button_;
}

Gtk::TextView& GtkTextViewOf(TMemo& memo) {
    return dynamic_cast<GtkMemoWindow&>(*memo.GetControlWindow()).view_;
}

Gtk::ScrolledWindow& GtkScrollerOf(TMemo& memo) {
    return dynamic_cast<GtkMemoWindow&>(*memo.GetControlWindow()).scroller_;
}

} // namespace Platform
