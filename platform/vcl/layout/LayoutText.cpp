// A recursive-descent parser over the layout's bytes. Every path either consumes input or
// stops with EParserError, and nesting is bounded, so any input ends in a layout or an error.
#include "vcl/layout/LayoutText.h"
#include "kernel/CodePages.h"
#include "kernel/HexDigits.h"
#include "rtl/Exceptions.h"

#include <cstdio>

EParserError::EParserError(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}

namespace Platform {

namespace {

bool IsIdentStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(unsigned char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

void AppendCodePoint(Platform::WideText& units, std::uint32_t code) {
    if (code > 0xFFFF) {
        code -= 0x10000;
        units.push_back(static_cast<WCHAR>(0xD800 + (code >> 10)));
        units.push_back(static_cast<WCHAR>(0xDC00 + (code & 0x3FF)));
    } else {
        units.push_back(static_cast<WCHAR>(code));
    }
}

class Parser {
public:
    Parser(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    LayoutObject ParseDocument() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            pos_ = 3; // a byte order mark is no part of the text
        }
        SkipSpace();
        LayoutObject root = ParseObject(1);
        SkipSpace();
        if (!AtEnd()) {
            Fail("unexpected text after the end of the layout");
        }
        return root;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    unsigned char Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
    }
    LayoutPosition Here() const { return {line_, column_}; }

    void Advance() {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek())) {
            Advance();
        }
    }

    [[noreturn]] void Fail(std::string_view message) const { Fail(Here(), message); }
    [[noreturn]] void Fail(LayoutPosition at, std::string_view message) const {
        throw EParserError(LayoutErrorText(source_, at, message));
    }

    // How the next character reads in an error message.
    std::string Found() const {
        if (AtEnd()) {
            return "the end of the text";
        }
        const unsigned char c = Peek();
        if (c >= ' ' && c < 0x7F) {
            return std::string("'") + static_cast<char>(c) + "'";
        }
        char code[16];
        std::snprintf(code, sizeof code, "character #%u", c);
        return code;
    }

    void Expect(char wanted) {
        SkipSpace();
        if (Peek() != static_cast<unsigned char>(wanted) || AtEnd()) {
            Fail(std::string("expected '") + wanted + "' but found " + Found());
        }
        Advance();
    }

    std::string ParseIdent(const char* what) {
        SkipSpace();
        if (AtEnd() || !IsIdentStart(Peek())) {
            Fail(std::string("expected ") + what + " but found " + Found());
        }
        const std::size_t start = pos_;
        while (!AtEnd() && IsIdentChar(Peek())) {
            Advance();
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    // The identifier at the current position, without consuming it.
    std::string_view PeekIdent() const {
        std::size_t end = pos_;
        if (end < text_.size() && IsIdentStart(static_cast<unsigned char>(text_[end]))) {
            while (end < text_.size() && IsIdentChar(static_cast<unsigned char>(text_[end]))) {
                ++end;
            }
        }
        return text_.substr(pos_, end - pos_);
    }

    LayoutObject ParseObject(int depth) {
        if (depth > MaxLayoutDepth) {
            Fail("objects are nested too deeply");
        }
        SkipSpace();
        const std::string_view keyword = PeekIdent();
        if (SameText(keyword, "inherited") || SameText(keyword, "inline")) {
            Fail("inherited layouts are not supported");
        }
        if (!SameText(keyword, "object")) {
            Fail("expected 'object' but found " +
                 (keyword.empty() ? Found() : "'" + std::string(keyword) + "'"));
        }
        ParseIdent("'object'");

        LayoutObject object;
        SkipSpace();
        object.position = Here();
        object.name = ParseIdent("an object name");
        Expect(':');
        SkipSpace();
        object.classPosition = Here();
        object.className = ParseIdent("a class name");

        for (;;) {
            SkipSpace();
            if (AtEnd()) {
                Fail("expected 'end' but found the end of the text");
            }
            const std::string_view word = PeekIdent();
            if (SameText(word, "end")) {
                ParseIdent("'end'");
                return object;
            }
            if (SameText(word, "object") || SameText(word, "inherited") ||
                SameText(word, "inline")) {
                object.children.push_back(ParseObject(depth + 1));
                continue;
            }
            object.properties.push_back(ParseProperty());
        }
    }

    LayoutProperty ParseProperty() {
        LayoutProperty property;
        SkipSpace();
        property.position = Here();
        property.name = ParseIdent("a property name");
        while (Peek() == '.' && !AtEnd()) {
            Advance();
            if (AtEnd() || !IsIdentStart(Peek())) {
                Fail("expected a property name after '.' but found " + Found());
            }
            property.name += '.';
            property.name += ParseIdent("a property name");
        }
        Expect('=');
        property.value = ParseValue(false);
        return property;
    }

    LayoutValue ParseValue(bool inList) {
        SkipSpace();
        LayoutValue value;
        value.position = Here();
        const unsigned char c = Peek();
        if (AtEnd()) {
            Fail("expected a value but found the end of the text");
        }
        if (c == '-' || c == '$' || IsDigit(c)) {
            value.kind = LayoutValueKind::Integer;
            value.integer = ParseInteger();
        } else if (c == '\'' || c == '#') {
            value.kind = LayoutValueKind::String;
            value.string = ParseString(LayoutStringKind::Bytes);
        } else if (IsIdentStart(c)) {
            std::string word = ParseIdent("a value");
            const bool isKind = SameText(word, "utf8") || SameText(word, "wide");
            std::size_t ahead = 0;
            while (IsSpace(Peek(ahead))) {
                ++ahead;
            }
            if (isKind && (Peek(ahead) == '\'' || Peek(ahead) == '#')) {
                SkipSpace();
                value.kind = LayoutValueKind::String;
                value.string = ParseString(SameText(word, "utf8") ? LayoutStringKind::Utf8
                                                                  : LayoutStringKind::Wide);
            } else {
                value.kind = LayoutValueKind::Identifier;
                value.identifier = std::move(word);
            }
        } else if (c == '[') {
            value.kind = LayoutValueKind::Set;
            value.set = ParseSet();
        } else if (c == '{') {
            value.kind = LayoutValueKind::Binary;
            value.binary = ParseBinary();
        } else if (c == '(') {
            if (inList) {
                Fail("lists can't hold lists");
            }
            value.kind = LayoutValueKind::List;
            Advance();
            for (;;) {
                SkipSpace();
                if (Peek() == ')' && !AtEnd()) {
                    Advance();
                    break;
                }
                value.list.push_back(ParseValue(true));
            }
        } else if (c == '<') {
            Fail("collections are not supported");
        } else {
            Fail("expected a value but found " + Found());
        }
        return value;
    }

    std::int64_t ParseInteger() {
        const LayoutPosition start = Here();
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            Advance();
        }
        const bool hex = Peek() == '$' && !AtEnd();
        if (hex) {
            Advance();
        }
        const int base = hex ? 16 : 10;
        std::uint64_t magnitude = 0;
        int digits = 0;
        for (;;) {
            const int digit = hex ? HexDigitValue(static_cast<char>(Peek()))
                                  : (IsDigit(Peek()) ? Peek() - '0' : -1);
            if (AtEnd() || digit < 0) {
                break;
            }
            if (magnitude > (std::uint64_t{1} << 63) / static_cast<unsigned>(base)) {
                Fail(start, "the number is too large");
            }
            magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            ++digits;
            Advance();
        }
        if (digits == 0) {
            Fail("expected a digit but found " + Found());
        }
        if (!AtEnd() && (IsIdentChar(Peek()) || Peek() == '.')) {
            Fail(start, "not a valid integer");
        }
        const std::uint64_t limit =
            negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        if (magnitude > limit) {
            Fail(start, "the number is too large");
        }
        return negative ? static_cast<std::int64_t>(0 - magnitude)
                        : static_cast<std::int64_t>(magnitude);
    }

    LayoutString ParseString(LayoutStringKind kind) {
        LayoutString result;
        result.kind = kind;
        for (;;) {
            if (Peek() == '\'' && !AtEnd()) {
                ParseQuoted(result);
            } else if (Peek() == '#' && !AtEnd()) {
                ParseCharCode(result);
            } else {
                Fail("expected a string but found " + Found());
            }
            if ((Peek() == '\'' || Peek() == '#') && !AtEnd()) {
                continue; // parts written next to each other join
            }
            std::size_t ahead = 0;
            while (IsSpace(Peek(ahead))) {
                ++ahead;
            }
            if (Peek(ahead) != '+') {
                return result;
            }
            SkipSpace();
            Advance(); // the '+'
            SkipSpace();
            if (AtEnd() || (Peek() != '\'' && Peek() != '#')) {
                Fail("expected a string after '+' but found " + Found());
            }
        }
    }

    void ParseQuoted(LayoutString& result) {
        const LayoutPosition start = Here();
        Advance(); // the opening quote
        std::string bytes;
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
                Fail(start, "unterminated string");
            }
            if (Peek() == '\'') {
                Advance();
                if (Peek() == '\'' && !AtEnd()) {
                    bytes += '\'';
                    Advance();
                    continue;
                }
                break;
            }
            bytes += static_cast<char>(Peek());
            Advance();
        }
        if (result.kind == LayoutStringKind::Bytes) {
            result.bytes += bytes;
        } else {
            DecodeUtf8(bytes, start, result.units);
        }
    }

    void ParseCharCode(LayoutString& result) {
        const LayoutPosition start = Here();
        Advance(); // the '#'
        const bool hex = Peek() == '$' && !AtEnd();
        if (hex) {
            Advance();
        }
        std::uint32_t code = 0;
        int digits = 0;
        for (;;) {
            const int digit = hex ? HexDigitValue(static_cast<char>(Peek()))
                                  : (IsDigit(Peek()) ? Peek() - '0' : -1);
            if (AtEnd() || digit < 0) {
                break;
            }
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (code > 0x10FFFF) {
                Fail(start, "the character code is beyond Unicode");
            }
            ++digits;
            Advance();
        }
        if (digits == 0) {
            Fail("expected a character code after '#' but found " + Found());
        }
        if (result.kind == LayoutStringKind::Bytes) {
            if (code > 0xFF) {
                Fail(start, "the character code doesn't fit an 8-bit string; mark the string "
                            "utf8 or wide");
            }
            result.bytes += static_cast<char>(code);
        } else {
            AppendCodePoint(result.units, code);
        }
    }

    void DecodeUtf8(std::string_view bytes, LayoutPosition at, Platform::WideText& units) const {
        if (!IsWellFormedUtf8(bytes)) {
            Fail(at, "the string is not valid UTF-8");
        }
        units += CodePageToWide(bytes, CP_UTF8);
    }

    std::vector<std::string> ParseSet() {
        Advance(); // the '['
        std::vector<std::string> items;
        SkipSpace();
        if (Peek() == ']' && !AtEnd()) {
            Advance();
            return items;
        }
        for (;;) {
            items.push_back(ParseIdent("a set element"));
            SkipSpace();
            if (Peek() == ']' && !AtEnd()) {
                Advance();
                return items;
            }
            if (Peek() != ',' || AtEnd()) {
                Fail("expected ',' or ']' but found " + Found());
            }
            Advance();
        }
    }

    std::vector<BYTE> ParseBinary() {
        Advance(); // the '{'
        std::vector<BYTE> bytes;
        for (;;) {
            SkipSpace();
            if (AtEnd()) {
                Fail("expected '}' but found the end of the text");
            }
            if (Peek() == '}') {
                Advance();
                return bytes;
            }
            const int high = HexDigitValue(static_cast<char>(Peek()));
            if (high < 0) {
                Fail("expected a hexadecimal digit but found " + Found());
            }
            Advance();
            const int low = HexDigitValue(static_cast<char>(Peek()));
            if (AtEnd() || low < 0) {
                Fail("expected the second hexadecimal digit of a byte but found " + Found());
            }
            Advance();
            bytes.push_back(static_cast<BYTE>(high * 16 + low));
        }
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

} // namespace

AnsiString LayoutString::ToAnsi() const {
    if (kind == LayoutStringKind::Bytes) {
        return AnsiString(bytes);
    }
    if (units.empty()) {
        return {};
    }
    return AnsiString(Platform::WideToCodePage(units, CP_ACP));
}

LayoutObject ParseLayout(std::string_view text, std::string_view source) {
    return Parser(text, source).ParseDocument();
}

const char* LayoutValueKindName(LayoutValueKind kind) {
    switch (kind) {
    case LayoutValueKind::Integer:
        return "an integer";
    case LayoutValueKind::String:
        return "a string";
    case LayoutValueKind::Identifier:
        return "an identifier";
    case LayoutValueKind::Set:
        return "a set";
    case LayoutValueKind::Binary:
        return "binary data";
    case LayoutValueKind::List:
        return "a list";
    }
    return "a value";
}

AnsiString LayoutErrorText(std::string_view source, LayoutPosition position,
                           std::string_view message) {
    return AnsiString(std::string(source) + ", line " + std::to_string(position.line) +
                      ", column " + std::to_string(position.column) + ": " + std::string(message));
}

} // namespace Platform
