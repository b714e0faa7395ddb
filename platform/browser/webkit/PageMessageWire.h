// How the engine's web process extension hands a page's console messages to the view: user
// messages between the extension and WebKitEngine, which both include this.
#pragma once

namespace Platform {

// A message: parameters (source, level, line, address, text), the first two the numbers of
// MessageSource and MessageLevel.
inline constexpr const char* PageMessageName = "page-message";
inline constexpr const char* PageMessageType = "(uuuss)";
// Messages are being left out from now on (MessageRelay); no parameters.
inline constexpr const char* MessagesDroppedName = "page-messages-dropped";

} // namespace Platform
