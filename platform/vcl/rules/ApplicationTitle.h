// The application's default title, made from the executable's file name.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The file name up to its first ".", with every character after the first one in lower case:
// "MyApp.Tool" gives "Myapp", "htmlmemo" gives "htmlmemo". Takes and answers UTF-8; letters
// beyond ASCII are lowered as the system lowers them (LowerCaseUtf8, from the backend).
std::string ApplicationTitleFromFileName(std::string_view fileName);

// The title, UTF-8, as narrow text in the ANSI code page, taken there from the OEM code page:
// a character of the name that the OEM code page lacks comes out as that code page would
// have it (its default character, "?"), even where the ANSI code page has the character.
std::string ApplicationTitleInAnsi(std::string_view utf8Title);

} // namespace Platform
