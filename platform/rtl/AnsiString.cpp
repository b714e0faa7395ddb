// Narrow text on its way to the toolkit, which keeps its text in UTF-8.
#include "rtl/AnsiString.h"
#include "kernel/CodePages.h"

namespace Platform {

std::string AnsiToUtf8(const AnsiString& text) {
    return CodePageToUtf8(text.str(), CP_ACP);
}

} // namespace Platform
