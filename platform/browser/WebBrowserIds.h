// Identifiers of the HTML browser control: its class, its automation interface and events.
#pragma once

#include "com/Dispatch.h"

// The automation interface of the browser, reached through IDispatch.
struct IWebBrowser2 : IDispatch {
protected:
    ~IWebBrowser2() = default;
};

DECLARE_INTERFACE_ID(IWebBrowser2, "{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}");

inline constexpr CLSID CLSID_WebBrowser =
    Platform::MakeGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");
inline constexpr IID DIID_DWebBrowserEvents2 =
    Platform::MakeGuid("{34A715A0-6587-11D0-924A-0020AFC7AC4D}");

// Member ids of IWebBrowser2.
constexpr DISPID DISPID_WEBBROWSER_NAVIGATE = 104;
constexpr DISPID DISPID_WEBBROWSER_DOCUMENT = 203;

using _di_IWebBrowser2 = InterfacePtr<IWebBrowser2>;
