// The memo over a GtkTextView in a scroller.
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

    Gtk::ScrolledWindow scroller_;
    Gtk::TextView view_;

protected:
    Gtk::Widget& FocusWidget() override { return view_; }

private:
    unsigned long version_ = 0;
};

} // namespace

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
