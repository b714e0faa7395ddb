// The browser control's class: every instance gets a WebKitGTK engine of its own.
#include "browser/WebBrowserClass.h"
#include "browser/WebBrowserControl.h"
#include "com/Ole.h"

namespace Platform {

void RegisterWebBrowserClass() {
    RegisterComClass(CLSID_WebBrowser, [](REFIID riid, void** object) -> HRESULT {
        InterfacePtr<WebBrowserControl> control;
        try {
            control = InterfacePtr<WebBrowserControl>::Adopt(
                NewComObject<WebBrowserControl>(CreateWebKitEngine()));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (!control) {
            return E_OUTOFMEMORY;
        }
        return control->QueryInterface(riid, object);
    });
}

} // namespace Platform
