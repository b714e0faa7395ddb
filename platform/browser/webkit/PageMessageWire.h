// How the engine's web process extension hands a page's console messages to the view: user
// messages between the extension and WebKitEngine, which both include this.
#pragma once

namespace Platform {

// A message: parameters (source, level, line, address, text, depth, more lines, stack), the
// first two the numbers of MessageSource and MessageLevel, each frame of the stack (function,
// address, line, column); as PageMessage holds them.
inline constexpr const char* PageMessageName = "page-message";
inline constexpr const char* PageMessageType = "(uuussuasa(ssuu))";
// Messages are being left out from now on (MessageRelay); no parameters.
inline constexpr const char* MessagesDroppedName = "page-messages-dropped";

} // namespace Platform
