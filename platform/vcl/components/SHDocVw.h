// The web browser control: an OLE control of class CLSID_WebBrowser, driven through its
// automation interface.
#pragma once

#include "browser/WebBrowserIds.h"
#include "rtl/WideString.h"
#include "vcl/components/OleCtrls.h"
#include "vcl/components/Property.h"

class TWebBrowser : public TOleControl {
public:
    explicit __fastcall TWebBrowser(TComponent* AOwner);

    // Starts loading the URL; the optional arguments (flags, frame, post data, headers) are
    // left out.
    void __fastcall Navigate(const WideString& URL);

    // The document loaded, or null while there is none.
    _di_IDispatch GetDocument();
    ReadOnlyProperty<TWebBrowser, _di_IDispatch, &TWebBrowser::GetDocument> Document{this};
};
