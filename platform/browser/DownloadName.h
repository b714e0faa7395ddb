// The file name a download is offered under in the save dialog, made from the name the engine
// suggests, which a page chooses: the dialog opens in the user's download folder, and a name
// the user accepts unread must not reach another folder, hide itself or end up empty.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The name offered when nothing of the suggested one is left.
inline constexpr std::string_view FallbackDownloadName = "download";

// The longest name offered, in bytes: what file systems allow for a single name.
inline constexpr std::size_t LongestDownloadName = 255;

// `suggested` made safe to offer: only what follows its last folder separator ("/", and "\"
// as other systems write it); control characters and bytes that are no UTF-8 each become
// "_"; spaces and dots at its start and spaces at its end go, so the name is neither hidden
// nor "." or ".."; cut to LongestDownloadName bytes at a character's boundary, its extension
// kept where it is short; FallbackDownloadName where nothing is left.
std::string SafeDownloadName(std::string_view suggested);

} // namespace Platform
