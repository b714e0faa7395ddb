// Buttons and memos over GtkButton and GtkTextView.
#include "vcl/StdCtrls.h"
#include "kernel/CodePages.h"
#include "vcl/SignalGuard.h"
#include "vcl/StoredProperties.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>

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

const Platform::NamedValues& ScrollStyleNames() {
    static const Platform::NamedValues names{{"ssNone", ssNone},
                                             {"ssHorizontal", ssHorizontal},
                                             {"ssVertical", ssVertical},
                                             {"ssBoth", ssBoth}};
    return names;
}

} // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    StoreBounds(0, 0, 75, 25);
    SetTabStop(true);
    // Not the window's default: Enter and Esc in other controls never press it.
    button_.set_can_default(false);
    button_.set_use_underline(true);
    button_.set_size_request(75, 25);
    button_.signal_clicked().connect(sigc::mem_fun(*this, &TButton::OnClicked));
    SetWidget(button_);
}

void TButton::SetText(const AnsiString& caption) {
    caption_ = caption;
    button_.set_label(Platform::CaptionToMnemonic(Platform::AnsiToUtf8(caption)));
}

void TButton::OnClicked() {
    Platform::Guarded([this] { Click(); });
}

const Platform::PropertyTable& TButton::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        Platform::PropertyTable properties(&TWinControl::StoredProperties());
        properties.String("Caption", &TButton::SetText).Event("OnClick", &TButton::SetOnClick);
        return properties;
    }();
    return table;
}

int TMemoStrings::Add(const AnsiString& S) {
    const int index = GetCount();
    memo_.AppendText(S + "\r\n");
    return index;
}

void TMemoStrings::Clear() {
    memo_.SetText("");
}

int TMemoStrings::GetCount() const {
    return memo_.LineCount();
}

AnsiString TMemoStrings::GetStrings(int Index) const {
    if (Index < 0 || Index >= GetCount()) {
        Error("List index out of bounds", Index);
    }
    return memo_.LineText(Index);
}

void TMemoStrings::SetText(const AnsiString& text) {
    memo_.SetText(text);
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), Lines(&lines_), lines_(*this) {
    StoreBounds(0, 0, 185, 89);
    SetTabStop(true);
    scroller_.set_shadow_type(Gtk::SHADOW_IN);
    scroller_.set_overlay_scrolling(false);
    scroller_.add(view_);
    scroller_.set_size_request(185, 89);
    view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    // Tab moves the focus on; Enter starts a new line.
    view_.set_accepts_tab(false);
    view_.get_style_context()->add_class("vcl-memo");
    view_.show();
    InstallMemoStyle(view_.get_screen());
    view_.get_buffer()->signal_changed().connect(
        [this] { Platform::Guarded([this] { ++version_; }); });
    UpdatePolicy();
    SetWidget(scroller_);
}

AnsiString TMemo::GetText() const {
    // Straight from the toolkit's own copy: its C++ wrapper would copy the text once more.
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* utf8 = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string narrow = Platform::BufferToNarrow(utf8 != nullptr ? utf8 : "");
    g_free(utf8);
    return AnsiString(std::move(narrow));
}

void TMemo::SetText(const AnsiString& text) {
    view_.get_buffer()->set_text(Platform::NarrowToBuffer(text.str()));
}

void TMemo::AppendText(const AnsiString& text) {
    Glib::RefPtr<Gtk::TextBuffer> buffer = view_.get_buffer();
    buffer->insert(buffer->end(), Platform::NarrowToBuffer(text.str()));
}

int TMemo::LineCount() const {
    // The buffer breaks lines where the narrow text has its CR LF, so its lines are the
    // memo's, but for the empty line after a final break, which the lines don't count.
    Glib::RefPtr<Gtk::TextBuffer> buffer = const_cast<Gtk::TextView&>(view_).get_buffer();
    if (buffer->size() == 0) {
        return 0;
    }
    const int lines = buffer->get_line_count();
    return buffer->end().starts_line() ? lines - 1 : lines;
}

AnsiString TMemo::LineText(int index) const {
    Glib::RefPtr<Gtk::TextBuffer> buffer = const_cast<Gtk::TextView&>(view_).get_buffer();
    const Gtk::TextIter start = buffer->get_iter_at_line(index);
    Gtk::TextIter end = start;
    if (!end.ends_line()) {
        end.forward_to_line_end();
    }
    return AnsiString(Platform::BufferToNarrow(buffer->get_text(start, end, true).raw()));
}

int TMemo::GetTextLen() {
    converted_ = GetText();
    convertedVersion_ = version_;
    return converted_->Length();
}

AnsiString TMemo::TextForBuffer() {
    std::optional<AnsiString> cached = std::move(converted_);
    converted_.reset();
    if (cached && convertedVersion_ == version_) {
        return std::move(*cached);
    }
    return GetText();
}

void TMemo::SetWordWrap(bool value) {
    wordWrap_ = value;
    view_.set_wrap_mode(value ? Gtk::WRAP_WORD_CHAR : Gtk::WRAP_NONE);
    UpdatePolicy();
}

void TMemo::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    UpdatePolicy();
}

void TMemo::UpdatePolicy() {
    // Without bars the view still scrolls to the cursor (EXTERNAL); NEVER across would make
    // the view as wide as its longest line when lines don't wrap.
    const bool across = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool down = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const Gtk::PolicyType horizontal = across && !wordWrap_ ? Gtk::POLICY_AUTOMATIC
                                       : wordWrap_          ? Gtk::POLICY_NEVER
                                                            : Gtk::POLICY_EXTERNAL;
    scroller_.set_policy(horizontal, down ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_EXTERNAL);
}

const Platform::PropertyTable& TMemo::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        Platform::PropertyTable properties(&TWinControl::StoredProperties());
        properties.Strings("Lines.Strings", &TMemo::GetLines)
            .Boolean("WordWrap", &TMemo::SetWordWrap)
            .Boolean("ReadOnly", &TMemo::SetReadOnly)
            .Enumeration("ScrollBars", &TMemo::SetScrollBarsValue, ScrollStyleNames())
            .Event("OnClick", &TMemo::SetOnClick);
        return properties;
    }();
    return table;
}

namespace Platform {

std::string BufferToNarrow(std::string_view utf8) {
    // Large texts pass through here on every click, so plain runs are copied whole, and the
    // result is sized once: each LF or CR grows by at most one byte.
    const std::size_t breaks = static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n') +
                                                        std::count(utf8.begin(), utf8.end(), '\r'));
    std::string text;
    text.reserve(utf8.size() + breaks);
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end) {
        const char* run = at;
        while (at < end && *at != '\r' && *at != '\n' && *at != '\xE2') {
            ++at;
        }
        text.append(run, at);
        if (at == end) {
            break;
        }
        if (*at == '\r') {
            text += "\r\n";
            at += at + 1 < end && at[1] == '\n' ? 2 : 1;
        } else if (*at == '\n') {
            text += "\r\n";
            ++at;
        } else if (end - at >= 3 && at[1] == '\x80' && at[2] == '\xA9') {
            text += "\r\n"; // U+2029, the paragraph separator
            at += 3;
        } else {
            text += *at++;
        }
    }
    if (GetACP() == CP_UTF8 && IsWellFormedUtf8(text)) {
        return text;
    }
    return Utf8ToCodePage(text, CP_ACP);
}

std::string NarrowToBuffer(std::string_view narrow) {
    const std::string utf8 = CodePageToUtf8(narrow, CP_ACP);
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\0') {
            continue; // the toolkit's buffer holds no zero characters, as an edit control doesn't
        }
        if (utf8[i] == '\r') {
            text += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += utf8[i];
        }
    }
    return text;
}

std::string CaptionToMnemonic(std::string_view utf8) {
    std::string label;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '&') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
                label += '&';
                ++i;
            } else if (i + 1 < utf8.size()) {
                label += '_';
            }
        } else if (c == '_') {
            label += "__";
        } else {
            label += c;
        }
    }
    return label;
}

} // namespace Platform
