// Registration of the HTML browser control's class with the platform's class registry.
#pragma once

namespace Platform {

// Makes CLSID_WebBrowser creatable through CoCreateInstance. The platform's start-up calls it
// once, before the program's own start-up steps.
void RegisterWebBrowserClass();

} // namespace Platform
