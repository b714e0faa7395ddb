// Text as the toolkit's widgets hold it, UTF-8 with LF line breaks, against the components'
// narrow text in the ANSI code page with CR LF.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Buffer text (UTF-8, any line break) to narrow text in the ANSI code page with CR LF: every
// line break of the buffer, LF, CR, CR LF or U+2029, reads as one CR LF.
std::string BufferToNarrow(std::string_view utf8);
// Narrow text to buffer text: CR LF and lone CR become LF; zero characters are dropped.
std::string NarrowToBuffer(std::string_view narrow);
// A caption's "&" access-key marks in the toolkit's "_" form.
std::string CaptionToMnemonic(std::string_view utf8);

} // namespace Platform
