// AnsiString: 8-bit text in the system's ANSI code page; its length counts bytes.
#pragma once

#include <compare>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text) : text_(text != nullptr ? text : "") {}
    AnsiString(const char* text, int length) : text_(text, static_cast<std::size_t>(length)) {}
    AnsiString(std::string text) : text_(std::move(text)) {}
    AnsiString(std::string_view text) : text_(text) {}

    int Length() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    // A zero-terminated buffer of Length() bytes; "" for the empty string. Through a string
    // that is not const, the Length() bytes may be written.
    char* c_str() { return text_.data(); }
    const char* c_str() const { return text_.c_str(); }
    // New bytes are zero.
    AnsiString& SetLength(int length) {
        text_.resize(static_cast<std::size_t>(length));
        return *this;
    }
    // 1-based, as the component library counts characters.
    char& operator[](int index) { return text_[static_cast<std::size_t>(index - 1)]; }
    char operator[](int index) const { return text_[static_cast<std::size_t>(index - 1)]; }

    AnsiString& operator+=(const AnsiString& other) {
        text_ += other.text_;
        return *this;
    }
    friend AnsiString operator+(AnsiString left, const AnsiString& right) {
        left += right;
        return left;
    }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend auto operator<=>(const AnsiString&, const AnsiString&) = default;

    // For the platform's own code, which works in standard strings.
    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }

private:
    std::string text_;
};

namespace Platform {

// The text in UTF-8, from the ANSI code page, with the code page's replacement rules.
std::string AnsiToUtf8(const AnsiString& text);

// Letter case ignored for ASCII letters, as identifiers compare.
bool SameText(std::string_view a, std::string_view b);

} // namespace Platform
