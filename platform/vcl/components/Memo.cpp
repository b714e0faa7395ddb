// Multi-line edits: their text, their lines, and the properties a layout sets on them.
#include "vcl/components/Memo.h"
#include "vcl/layout/StoredProperties.h"
#include "vcl/rules/MemoText.h"

namespace {

const Platform::NamedValues& ScrollStyleNames() {
    static const Platform::NamedValues names{{"ssNone", ssNone},
                                             {"ssHorizontal", ssHorizontal},
                                             {"ssVertical", ssVertical},
                                             {"ssBoth", ssBoth}};
    return names;
}

} // namespace

// The count is taken before the text grows, so it is the new line's zero-based index: with three
// terminated lines, Add returns 3.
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
    // The range is checked here because LineText answers a bad index with an empty string, which
    // would look like a blank line.
    if (Index < 0 || Index >= GetCount()) {
        Error("List index out of bounds", Index);
    }
    return memo_.LineText(Index);
}

void TMemoStrings::SetText(const AnsiString& text) {
    memo_.SetText(text);
}

// Lines receives the address of lines_ before that member is constructed, so the initializer may
// only store the pointer.
TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), Lines(&lines_), window_(Platform::NewMemoWindow(*this)), lines_(*this) {
    StoreBounds(0, 0, 185, 89);
    SetTabStop(true);
    window_->SetSize(185, 89);
    // Hands the defaults, word wrap on and no scroll bars, to the edit, which otherwise hears of
    // them only when a setter runs.
    UpdateLayout();
    SetControlWindow(*window_);
}

AnsiString TMemo::GetText() const {
    return window_->GetText();
}

void TMemo::SetText(const AnsiString& text) {
    window_->SetText(AnsiString(Platform::MemoTextOf(text.str())));
}

void TMemo::AppendText(const AnsiString& text) {
    window_->AppendText(AnsiString(Platform::MemoTextOf(text.str())));
}

// The returned reference shows the new lines once a later call finds a changed text version, so
// callers shouldn't hold it across edits.
const std::vector<AnsiString>& TMemo::SplitText() const {
    const unsigned long version = window_->TextVersion();
    // An empty splitVersion_ differs from every version, so the first call splits even if the
    // version is 0.
    if (splitVersion_ != version) {
        split_ = Platform::MemoLinesOf(GetText().str());
        // Recorded only after the split succeeds; if splitting throws, the next call tries again.
        splitVersion_ = version;
    }
    return split_;
}

int TMemo::LineCount() const {
    return static_cast<int>(SplitText().size());
}

AnsiString TMemo::LineText(int index) const {
    const std::vector<AnsiString>& lines = SplitText();
    return index >= 0 && index < static_cast<int>(lines.size())
               ? lines[static_cast<std::size_t>(index)]
               : AnsiString();
}

int TMemo::GetTextLen() {
    return converted_.Keep(GetText(), window_->TextVersion()).Length();
}

// Take empties the cache, so a second read without a new length query converts the text again, as
// does a read after the text changed.
AnsiString TMemo::TextForBuffer() {
    if (std::optional<AnsiString> kept = converted_.Take(window_->TextVersion())) {
        return std::move(*kept);
    }
    return GetText();
}

void TMemo::Loaded() {
    TWinControl::Loaded();
    window_->KeepAsStartingText();
}

void TMemo::SetWordWrap(bool value) {
    wordWrap_ = value;
    UpdateLayout();
}

void TMemo::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    UpdateLayout();
}

// With ssBoth and word wrap on, only the vertical bar is requested; scrollBars_ keeps ssBoth, so
// turning wrap off brings the horizontal one back.
void TMemo::UpdateLayout() {
    // Wrapped lines never reach beyond the edit's width, so a horizontal bar shows only
    // without word wrap.
    window_->SetLayout(wordWrap_,
                       !wordWrap_ && (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth),
                       scrollBars_ == ssVertical || scrollBars_ == ssBoth);
}

const Platform::PropertyTable& TMemo::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        // The table is built once and shared by all memos; the qualified call reaches the base
        // class's table, where a virtual call would re-enter this initialization.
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
