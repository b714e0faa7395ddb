// The text of a multi-line edit: narrow text in the ANSI code page whose line breaks are CR LF,
// and the lines it splits into. The backends' edits hold it as their toolkit does; what the
// text is and where its lines are is decided here.
#pragma once

#include "rtl/AnsiString.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The text as an edit takes it: every line break, CR LF, a lone LF or a lone CR, becomes one
// CR LF, and zero characters are left out, as an edit holds none.
std::string MemoTextOf(std::string_view text);

// The lines of an edit's text, as its line list counts them: split at CR LF, LF or a lone CR,
// with no further line after a break at the very end (SplitLines).
std::vector<AnsiString> MemoLinesOf(std::string_view text);

} // namespace Platform
