// Navigate and Document through IDispatch::Invoke, as the browser's automation interface
// defines them.
#include "vcl/components/SHDocVw.h"
#include "com/Variant.h"
#include "vcl/components/DispatchCall.h"

TWebBrowser::TWebBrowser(TComponent* AOwner)
    : TOleControl(AOwner, CLSID_WebBrowser, DIID_DWebBrowserEvents2) {}

void TWebBrowser::Navigate(const WideString& URL) {
    // Navigate(URL, Flags, TargetFrameName, PostData, Headers), the last argument first.
    std::vector<VARIANT> arguments(5, Platform::MissingArgument());
    VARIANT& url = arguments[4];
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = URL.c_bstr();
    VARIANT result;
    VariantInit(&result);
    // The URL stays the caller's; only the result is ours to free. Whatever the failure, it
    // raises EOleException, with the control's description where it gave one.
    Platform::DispatchInvoke(GetControlDispatch(), DISPID_WEBBROWSER_NAVIGATE, DISPATCH_METHOD,
                             arguments, &result, Platform::DispatchFailure::Described);
    VariantClear(&result);
}

_di_IDispatch TWebBrowser::GetDocument() {
    std::vector<VARIANT> none;
    VARIANT result;
    VariantInit(&result);
    Platform::DispatchInvoke(GetControlDispatch(), DISPID_WEBBROWSER_DOCUMENT, DISPATCH_PROPERTYGET,
                             none, &result);
    return Platform::TakeDispatchResult(result);
}
