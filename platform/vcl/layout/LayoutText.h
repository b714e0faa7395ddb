// The text of a stored form layout, parsed into objects, properties and values. Nothing here
// knows the component classes; LayoutReader puts the parsed layout onto components.
//
// The format follows the text form files of the component library:
//
//   object Form1: TForm1
//     Left = 192                       integer (negative too, or $hex)
//     Caption = 'It''s ' + #9'here'    string: quoted parts, #nnn codes, optional +
//     Color = clBtnFace                identifier
//     Font.Style = [fsBold]            set of identifiers
//     ControlData = {4C000000 0200}    binary, hexadecimal bytes
//     Lines.Strings = ('a' utf8 'b')   list of values
//     object Memo1: TMemo ... end      owned objects
//   end
//
// A string may carry a kind in front of it: none for 8-bit text, whose bytes stand as they are
// and whose #nnn codes must be below 256; `utf8` for UTF-8 text, whose #nnn codes may be any
// Unicode code point; `wide` for UTF-16 text, likewise.
#pragma once

#include "kernel/CodePages.h"
#include "kernel/WinTypes.h"
#include "rtl/AnsiString.h"
#include "rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A layout text that is not well formed.
class EParserError : public Exception {
public:
    [[gnu::noinline]] explicit EParserError(const AnsiString& message);
};

namespace Platform {

struct LayoutPosition {
    int line = 1;
    int column = 1;
};

enum class LayoutStringKind { Bytes, Utf8, Wide };

struct LayoutString {
    LayoutStringKind kind = LayoutStringKind::Bytes;
    std::string bytes;    // 8-bit text
    Platform::WideText units; // UTF-8 and UTF-16 text, decoded to UTF-16

    // The text in the ANSI code page; characters the page lacks become "?".
    AnsiString ToAnsi() const;
};

enum class LayoutValueKind { Integer, String, Identifier, Set, Binary, List };

struct LayoutValue {
    LayoutValueKind kind = LayoutValueKind::Integer;
    LayoutPosition position;
    std::int64_t integer = 0;
    LayoutString string;
    std::string identifier;
    std::vector<std::string> set;
    std::vector<BYTE> binary;
    std::vector<LayoutValue> list; // items are never lists themselves
};

struct LayoutProperty {
    std::string name; // dotted, as written: "Font.Height"
    LayoutPosition position;
    LayoutValue value;
};

struct LayoutObject {
    std::string name;
    std::string className;
    LayoutPosition position;      // of the object's name
    LayoutPosition classPosition; // of its class name
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};

// Parses a whole layout: one object and nothing after its `end` but white space. Any failure
// raises EParserError naming `source`, the line and the column (counted in bytes from 1).
LayoutObject ParseLayout(std::string_view text, std::string_view source);

// "integer", "string", ... as error messages name the kinds of values.
const char* LayoutValueKindName(LayoutValueKind kind);

// "<source>, line L, column C: <message>", the way every layout error is worded.
AnsiString LayoutErrorText(std::string_view source, LayoutPosition position,
                           std::string_view message);

// Objects may nest this deep, the root counting as one; deeper layouts are refused rather
// than risking the stack.
inline constexpr int MaxLayoutDepth = 32;

} // namespace Platform
