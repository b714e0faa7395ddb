// Text from pages, and from the user, as it goes into the program's lines on standard error:
// read a UTF-8 character at a time, and written with its control characters as escapes, so
// that every line stays one line and none reaches a terminal as a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// The length of the UTF-8 character that starts at `at`, or 0 where the bytes are no such
// character (a stray continuation byte, a sequence cut short, an overlong form, a surrogate).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

// The text with every control character as an escape: C0 controls and DEL as \n, \r, \t or
// \xHH, the C1 controls (U+0080 to U+009F), which some terminals obey as commands too, as
// \uHHHH, and bytes that are no UTF-8 as \xHH.
std::string EscapedForLine(std::string_view text);

} // namespace Platform
