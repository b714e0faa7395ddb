// The memo's text, one table for the rule itself (MemoTextTest) and for the memo of each
// backend (tests/gui/vcl/components/MemoTest.cpp): the narrow text a program gives the memo, the text it
// reads back, the lines the line list counts, and what the memo shows.
#pragma once

#include <string>
#include <vector>

namespace MemoTextTable {

struct MemoTextCase {
    const char* name;
    // The ANSI code page the case is written in; 0 for text that reads the same in every one.
    unsigned codePage;
    std::string given; // the narrow text the program sets
    std::string text;  // what the memo's text reads back, byte for byte
    std::vector<std::string> lines;
    std::string shown; // what the edit shows, in UTF-8, each line break a "\n"
};

inline const std::vector<MemoTextCase>& Cases() {
    static const std::vector<MemoTextCase> cases{
        {"CrLfStays", 0, "a\r\nb\r\n", "a\r\nb\r\n", {"a", "b"}, "a\nb\n"},
        {"LfBecomesCrLf", 0, "a\nb", "a\r\nb", {"a", "b"}, "a\nb"},
        {"LoneCrIsABreak", 0, "a\rb", "a\r\nb", {"a", "b"}, "a\nb"},
        {"LfThenCrAreTwo", 0, "a\n\rb", "a\r\n\r\nb", {"a", "", "b"}, "a\n\nb"},
        {"CrThenCrLfAreTwo", 0, "a\r\r\nb", "a\r\n\r\nb", {"a", "", "b"}, "a\n\nb"},
        {"EmptyLines", 0, "\r\n\r\n", "\r\n\r\n", {"", ""}, "\n\n"},
        {"OneBreak", 0, "\n", "\r\n", {""}, "\n"},
        {"Empty", 0, "", "", {}, ""},
        {"NoFinalBreak", 0, "x", "x", {"x"}, "x"},
        {"ZerosLeftOut", 0, std::string("a\0b\0\r\n", 6), "ab\r\n", {"ab"}, "ab\n"},
        {"Windows1252", 1252, "caf\xE9\r\n<p>\x80</p>\r\n", "caf\xE9\r\n<p>\x80</p>\r\n",
         {"caf\xE9", "<p>\x80</p>"}, "caf\xC3\xA9\n<p>\xE2\x82\xAC</p>\n"},
        {"Gbk", 936, "\xB9\xD8 \xBF\xAA\r\n\r\n", "\xB9\xD8 \xBF\xAA\r\n\r\n",
         {"\xB9\xD8 \xBF\xAA", ""}, "\xE5\x85\xB3 \xE5\xBC\x80\n\n"},
        {"Utf8", 65001, "\xE5\x85\xB3\r\nx\r\n", "\xE5\x85\xB3\r\nx\r\n", {"\xE5\x85\xB3", "x"},
         "\xE5\x85\xB3\nx\n"},
    };
    return cases;
}

// What the user typed or pasted into the edit, in UTF-8 with "\n" for each line break, and
// the narrow text the program reads from it.
struct TypedCase {
    const char* name;
    unsigned codePage;
    std::string typed;
    std::string text;
    int lines;
};

inline const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases{
        {"Lines", 0, "a\nb", "a\r\nb", 2},
        {"FinalBreak", 0, "a\nb\n", "a\r\nb\r\n", 2},
        {"EmptyLine", 0, "a\n\nb", "a\r\n\r\nb", 3},
        {"Windows1252", 1252, "\xE2\x82\xAC caf\xC3\xA9\n", "\x80 caf\xE9\r\n", 1},
        // What the code page lacks reads as question marks.
        {"MissingFrom1252", 1252, "\xE5\x85\xB3\xE5\xBC\x80 \xC3\xA9", "?? \xE9", 1},
        {"Gbk", 936, "\xE5\x85\xB3\n\xE5\xBC\x80", "\xB9\xD8\r\n\xBF\xAA", 2},
    };
    return cases;
}

} // namespace MemoTextTable
