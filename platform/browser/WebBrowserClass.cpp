// The browser control's class: every instance gets an engine of its own.
#include "browser/WebBrowserClass.h"
#include "browser/WebBrowserControl.h"
#include "com/ComEntry.h"
#include "com/Ole.h"

namespace Platform {

void RegisterWebBrowserClass() {
    RegisterComClass(CLSID_WebBrowser, [](REFIID riid, void** object) {
        return ComEntry([&] {
            const auto control = InterfacePtr<WebBrowserControl>::Adopt(
                NewComObject<WebBrowserControl>(CreateBrowserEngine()));
            if (!control) {
                return E_OUTOFMEMORY;
            }
            return control->QueryInterface(riid, object);
        });
    });
}

} // namespace Platform
