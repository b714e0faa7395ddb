// Lists of strings: lines of text, and the split of a narrow text into lines.
#pragma once

#include "rtl/AnsiString.h"
#include "vcl/components/Component.h"

#include <string_view>
#include <vector>

// Lines of text. Lines end in CR LF in the text form.
class TStrings : public TPersistent {
public:
    // Adds a line at the end; answers its index.
    virtual int Add(const AnsiString& S) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const = 0;
    virtual AnsiString GetStrings(int Index) const = 0;
    // Every line followed by CR LF.
    virtual AnsiString GetText() const;
    // Splits at CR LF, LF or CR.
    virtual void SetText(const AnsiString& text);
    // -1 when no line equals S (letter case ignored, as the component library compares).
    int IndexOf(const AnsiString& S) const;

protected:
    [[noreturn]] void Error(const char* message, int index) const;
};

class TStringList : public TStrings {
public:
    int Add(const AnsiString& S) override;
    void Clear() override { items_.clear(); }
    int GetCount() const override { return static_cast<int>(items_.size()); }
    AnsiString GetStrings(int Index) const override;

private:
    std::vector<AnsiString> items_;
};

namespace Platform {

// Splits narrow text into lines at CR LF, LF or a lone CR; a line break at the very end starts
// no further line.
std::vector<AnsiString> SplitLines(std::string_view text);

} // namespace Platform
