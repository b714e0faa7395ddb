// Standard controls: push buttons and multi-line edits.
#pragma once

#include "vcl/Controls.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <optional>
#include <vector>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TButton : public TWinControl {
public:
    explicit __fastcall TButton(TComponent* AOwner);

    AnsiString GetText() const override { return caption_; }
    // "&" marks the access key, "&&" stands for "&" itself.
    void SetText(const AnsiString& caption) override;

    const Platform::PropertyTable& StoredProperties() const override;

    Gtk::Button& GetButton() { return button_; }

private:
    void OnClicked();

    Gtk::Button button_;
    AnsiString caption_;
};

class TMemo;

// The lines of a memo: a view of its text, which the memo's buffer holds.
class TMemoStrings final : public TStrings {
public:
    explicit TMemoStrings(TMemo& memo) : memo_(memo) {}

    // Appends the line and a line break at the end of the text.
    int Add(const AnsiString& S) override;
    void Clear() override;
    int GetCount() const override;
    AnsiString GetStrings(int Index) const override;
    // Replaces the memo's whole text.
    void SetText(const AnsiString& text) override;

private:
    TMemo& memo_;
};

// A multi-line edit. Its text is narrow text in the ANSI code page with CR LF line breaks;
// the toolkit keeps it as UTF-8 with LF. Word wrap changes only how the text is shown.
class TMemo : public TWinControl {
public:
    explicit __fastcall TMemo(TComponent* AOwner);

    // The lines; the memo owns them.
    TStrings* const Lines;
    TStrings* GetLines() const { return Lines; }

    AnsiString GetText() const override;
    void SetText(const AnsiString& text) override;
    // The whole text converted once; the GetTextBuf right after it takes the same text rather
    // than converting a large buffer a second time.
    int __fastcall GetTextLen() override;
    // Appends narrow text at the end.
    void AppendText(const AnsiString& text);
    void Clear() { SetText(""); }
    // The lines as Lines counts them, and one line's narrow text without its line break.
    int LineCount() const;
    AnsiString LineText(int index) const;

    bool GetWordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TScrollStyle GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    void SetScrollBarsValue(int value) { SetScrollBars(static_cast<TScrollStyle>(value)); }
    bool GetReadOnly() const { return !view_.get_editable(); }
    void SetReadOnly(bool value) { view_.set_editable(!value); }

    const Platform::PropertyTable& StoredProperties() const override;

    Gtk::TextView& GetTextView() { return view_; }
    Gtk::ScrolledWindow& GetScroller() { return scroller_; }

protected:
    AnsiString TextForBuffer() override;
    Gtk::Widget* FocusWidget() const override { return const_cast<Gtk::TextView*>(&view_); }

private:
    void UpdatePolicy();

    Gtk::ScrolledWindow scroller_;
    Gtk::TextView view_;
    TMemoStrings lines_;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    // The text GetTextLen converted, while the buffer is still as it was then.
    std::optional<AnsiString> converted_;
    unsigned long convertedVersion_ = 0;
    unsigned long version_ = 0;
};

namespace Platform {

// Buffer text (UTF-8, any line break) to narrow text in the ANSI code page with CR LF: every
// line break of the buffer, LF, CR, CR LF or U+2029, reads as one CR LF.
std::string BufferToNarrow(std::string_view utf8);
// Narrow text to buffer text: CR LF and lone CR become LF; zero characters are dropped.
std::string NarrowToBuffer(std::string_view narrow);
// A caption's "&" access-key marks in the toolkit's "_" form.
std::string CaptionToMnemonic(std::string_view utf8);

} // namespace Platform
