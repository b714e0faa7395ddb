// Text as the toolkit's widgets hold it, UTF-8 with LF line breaks, against the components'
// narrow text in the ANSI code page with CR LF.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Buffer text (UTF-8, any line break) to narrow text in the ANSI code page with CR LF: every
// line break of the buffer, LF, CR, CR LF or U+2029, reads as one CR LF.
std::string BufferToNarrow(std::string_view utf8);
// The memo's narrow text (MemoTextOf: CR LF breaks, no zero characters) to buffer text: each
// CR LF becomes the buffer's LF.
std::string NarrowToBuffer(std::string_view narrow);
// Bytes pasted from the clipboard, which should be UTF-8, as the buffer takes them: each byte
// of a malformed sequence becomes U+FFFD, and zero bytes are left out, as an edit holds none.
std::string PastedText(std::string_view bytes);
// A caption's "&" access-key marks in the toolkit's "_" form.
std::string CaptionToMnemonic(std::string_view utf8);

} // namespace Platform
