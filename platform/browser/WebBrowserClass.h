// Registration of the HTML browser control's class with the platform's class registry.
#pragma once

namespace Platform {

// Makes CLSID_WebBrowser creatable through CoCreateInstance. The program's process entry calls
// it once, before start-up; tests that host the control call it themselves.
void RegisterWebBrowserClass();

} // namespace Platform
