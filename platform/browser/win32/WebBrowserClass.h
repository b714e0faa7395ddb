// The HTML browser control's class: on Windows the system's own, registered with the system.
#pragma once

namespace Platform {

// Nothing to do: the system's browser control is registered by the system.
inline void RegisterWebBrowserClass() {}

} // namespace Platform
