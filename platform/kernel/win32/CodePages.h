// The system's code page conversions, and whole-text helpers over them.
#pragma once

#include "kernel/System.h"

#include <string>
#include <string_view>

namespace Platform {

using WideText = std::basic_string<WCHAR>;
using WideTextView = std::basic_string_view<WCHAR>;

// As MultiByteToWideChar and WideCharToMultiByte with no flags and the default "?", for a whole
// text at once.
WideText CodePageToWide(std::string_view narrow, UINT codePage);
std::string WideToCodePage(WideTextView wide, UINT codePage);
// Through UTF-16, for the texts that come and go as UTF-8.
std::string Utf8ToCodePage(std::string_view utf8, UINT codePage);
std::string CodePageToUtf8(std::string_view narrow, UINT codePage);
// True when the text is UTF-8 that the conversions above would leave as it is.
bool IsWellFormedUtf8(std::string_view text);

} // namespace Platform
