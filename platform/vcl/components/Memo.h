// Multi-line edits: the text a program gives them and the lines it splits into, kept by the
// toolkit's edit behind them.
#pragma once

#include "vcl/components/ControlWindows.h"
#include "vcl/components/Controls.h"
#include "vcl/components/Strings.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo;

namespace Platform {

// The text that a length query converted, kept for the copy that follows it while the text is
// unchanged: a program asks for the length, then for a buffer of that length, and converting a
// text of many megabytes twice would double the time each read takes.
class ConvertedTextCache {
public:
    const AnsiString& Keep(AnsiString text, unsigned long version) {
        text_ = std::move(text);
        version_ = version;
        return *text_;
    }
    // The kept text if it was kept at `version`; either way the cache is empty afterwards.
    std::optional<AnsiString> Take(unsigned long version) {
        std::optional<AnsiString> text = std::exchange(text_, std::nullopt);
        return text && version_ == version ? std::move(text) : std::nullopt;
    }

private:
    std::optional<AnsiString> text_;
    unsigned long version_ = 0;
};

} // namespace Platform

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

// A multi-line edit. Its text is narrow text in the ANSI code page with CR LF line breaks.
// Word wrap changes only how the text is shown.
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
    bool GetReadOnly() const { return window_->GetReadOnly(); }
    void SetReadOnly(bool value) { window_->SetReadOnly(value); }

    const Platform::PropertyTable& StoredProperties() const override;
    // The lines the layout gave are the text the memo starts with, which Undo stops at.
    void Loaded() override;

protected:
    AnsiString TextForBuffer() override;

private:
    void UpdateLayout();
    // The text's lines, split once for each version of the text.
    const std::vector<AnsiString>& SplitText() const;

    std::unique_ptr<Platform::MemoWindow> window_;
    TMemoStrings lines_;
    mutable std::vector<AnsiString> split_;
    mutable std::optional<unsigned long> splitVersion_;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    Platform::ConvertedTextCache converted_;
};
