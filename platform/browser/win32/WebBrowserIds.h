// Identifiers of the system's HTML browser control: its class, its automation interface and
// events, from the system's headers, and the member ids the components call it by.
#pragma once

#include "com/Dispatch.h"

#include <exdisp.h>

// Member ids of IWebBrowser2.
constexpr DISPID DISPID_WEBBROWSER_NAVIGATE = 104;
constexpr DISPID DISPID_WEBBROWSER_DOCUMENT = 203;

using _di_IWebBrowser2 = InterfacePtr<IWebBrowser2>;
