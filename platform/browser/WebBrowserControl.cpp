// The control's COM surface. Every entry point answers a result; no exception leaves it: the
// entries that allocate or reach the engine run through the layer's funnel (ComEntry.h).
#include "browser/WebBrowserControl.h"

#include "com/Bstr.h"
#include "com/ComEntry.h"
#include "com/Variant.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace Platform {

namespace {

// {B0A5C2D8-7E41-4F36-9A0D-3C58E2F1A764}: lets tests of the platform find the engine behind
// a control; no other caller asks for it.
constexpr IID IID_WebBrowserControlIdentity = MakeGuid("{B0A5C2D8-7E41-4F36-9A0D-3C58E2F1A764}");

// A control that was never saved starts 300 by 150 pixels at 96 pixels per inch.
constexpr SIZEL DefaultExtent{7938, 3969};

constexpr DWORD MiscStatus =
    OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_SETCLIENTSITEFIRST;

const VARIANT* Dereferenced(const VARIANT& argument) {
    if (argument.vt == (VT_VARIANT | VT_BYREF) && argument.pvarVal != nullptr) {
        return argument.pvarVal;
    }
    return &argument;
}

// The source that the control's automation errors name.
constexpr const OLECHAR* ErrorSource = u"WebBrowser";

} // namespace

WebBrowserControl::WebBrowserControl(std::unique_ptr<BrowserEngine> engine)
    : engine_(std::move(engine)), state_(ControlState::Default(DefaultExtent)) {
    events_ = InterfacePtr<EventConnection>::Adopt(
        NewComObject<EventConnection>(DIID_DWebBrowserEvents2));
}

WebBrowserControl::~WebBrowserControl() = default;

BrowserEngine* WebBrowserControl::EngineOf(IUnknown* control) {
    void* identity = nullptr;
    if (control == nullptr ||
        FAILED(control->QueryInterface(IID_WebBrowserControlIdentity, &identity))) {
        return nullptr;
    }
    auto* self = static_cast<WebBrowserControl*>(identity);
    BrowserEngine* engine = self->engine_.get();
    self->Release();
    return engine;
}

void* WebBrowserControl::QueryMore(REFIID riid) {
    if (riid == IID_IDispatch) {
        return static_cast<IDispatch*>(static_cast<IWebBrowser2*>(this));
    }
    if (riid == IID_IOleWindow) {
        return static_cast<IOleWindow*>(this);
    }
    if (riid == IID_IPersist) {
        return static_cast<IPersist*>(this);
    }
    if (riid == IID_WebBrowserControlIdentity) {
        return this;
    }
    return nullptr;
}

// ---- IDispatch --------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetTypeInfoCount(UINT* count) {
    return NoTypeInfoCount(count);
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return NoTypeInfo(info);
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count,
                                                           LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) {
        return E_INVALIDARG;
    }
    return ComEntry([&] {
        HRESULT result = S_OK;
        for (UINT i = 0; i < count; ++i) {
            std::string name;
            for (const OLECHAR* at = names[i]; at != nullptr && *at != 0; ++at) {
                name.push_back(*at < 0x80 ? static_cast<char>(*at) : '?');
            }
            ids[i] = DISPID_UNKNOWN;
            // Only the first name is a member; further ones would name its arguments.
            if (i == 0 && strcasecmp(name.c_str(), "Navigate") == 0) {
                ids[i] = DISPID_WEBBROWSER_NAVIGATE;
            } else if (i == 0 && strcasecmp(name.c_str(), "Document") == 0) {
                ids[i] = DISPID_WEBBROWSER_DOCUMENT;
            } else {
                result = DISP_E_UNKNOWNNAME;
            }
        }
        return result;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::Invoke(DISPID member, REFIID, LCID, WORD flags,
                                                    DISPPARAMS* parameters, VARIANT* result,
                                                    EXCEPINFO* exception, UINT* argumentError) {
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    if (!engine_) {
        return OLE_E_NOTRUNNING;
    }
    return AutomationEntry(exception, ErrorSource, [&] {
        switch (member) {
        case DISPID_WEBBROWSER_NAVIGATE:
            if ((flags & DISPATCH_METHOD) == 0) {
                return DISP_E_MEMBERNOTFOUND;
            }
            return Navigate(parameters, argumentError);
        case DISPID_WEBBROWSER_DOCUMENT:
            if ((flags & DISPATCH_PROPERTYGET) == 0) {
                return DISP_E_MEMBERNOTFOUND;
            }
            return GetDocument(parameters, result);
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    });
}

HRESULT WebBrowserControl::Navigate(DISPPARAMS* parameters, UINT* argumentError) {
    // URL, Flags, TargetFrameName, PostData, Headers: only the URL is used; the others may
    // be given as missing.
    if (parameters->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    if (parameters->cArgs < 1 || parameters->cArgs > 5 || parameters->rgvarg == nullptr) {
        return DISP_E_BADPARAMCOUNT;
    }
    const UINT urlIndex = parameters->cArgs - 1;
    const VARIANT* url = Dereferenced(parameters->rgvarg[urlIndex]);
    BSTR text = nullptr;
    if (url->vt == VT_BSTR) {
        text = url->bstrVal;
    } else if (url->vt == (VT_BSTR | VT_BYREF)) {
        text = url->pbstrVal != nullptr ? *url->pbstrVal : nullptr;
    } else {
        if (argumentError != nullptr) {
            *argumentError = urlIndex;
        }
        return DISP_E_TYPEMISMATCH;
    }
    // A navigation the engine refuses to start throws NavigationError, whose description the
    // caller gets with DISP_E_EXCEPTION.
    engine_->Navigate(std::u16string(text == nullptr ? u"" : text, SysStringLen(text)));
    return S_OK;
}

HRESULT WebBrowserControl::GetDocument(DISPPARAMS* parameters, VARIANT* result) {
    if (parameters->cArgs != 0) {
        return DISP_E_BADPARAMCOUNT;
    }
    if (result == nullptr) {
        return E_POINTER;
    }
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = nullptr;
    if (!engine_->HasDocument()) {
        return S_OK;
    }
    if (!document_) {
        document_ = InterfacePtr<HtmlDocument>::Adopt(NewComObject<HtmlDocument>(engine_));
        if (!document_) {
            return E_OUTOFMEMORY;
        }
    }
    IDispatch* document = static_cast<IDispatch*>(document_);
    document->AddRef();
    result->pdispVal = document;
    return S_OK;
}

// ---- IOleObject -------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserControl::SetClientSite(IOleClientSite* site) {
    site_ = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) {
        return E_POINTER;
    }
    *site = InterfacePtr<IOleClientSite>(site_).Detach();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::Close(DWORD) {
    // Nothing of the control is worth saving, so every close option closes without saving.
    return ComEntry([&] {
        InPlaceDeactivate();
        if (events_) {
            events_->DisconnectAll();
        }
        site_.Clear();
        document_.Clear();
        engine_.reset();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG,
                                                    HWND parent, LPCRECT position) {
    if (!engine_) {
        return OLE_E_NOTRUNNING;
    }
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        break;
    case OLEIVERB_HIDE:
        return InPlaceDeactivate();
    default:
        return E_NOTIMPL;
    }
    if (active_) {
        return position != nullptr ? SetObjectRects(position, position) : S_OK;
    }
    if (parent == nullptr || position == nullptr) {
        return E_INVALIDARG;
    }
    if (site != nullptr && !site_) {
        site_ = site;
    }
    return ComEntry([&] {
        engine_->Activate(parent, *position);
        active_ = true;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr) {
        return E_POINTER;
    }
    if (aspect != DVASPECT_CONTENT) {
        return E_INVALIDARG;
    }
    // An empty or negative extent would leave nothing to show the page in.
    if (size->cx <= 0 || size->cy <= 0) {
        return E_FAIL;
    }
    state_.SetExtent(*size);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr) {
        return E_POINTER;
    }
    if (aspect != DVASPECT_CONTENT) {
        return E_INVALIDARG;
    }
    *size = state_.Extent();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetMiscStatus(DWORD, DWORD* status) {
    if (status == nullptr) {
        return E_POINTER;
    }
    *status = MiscStatus;
    return S_OK;
}

// ---- IOleInPlaceObject ------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = nullptr;
    if (!active_ || !engine_) {
        return E_FAIL;
    }
    return ComEntry([&] {
        *window = engine_->View();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::InPlaceDeactivate() {
    return ComEntry([&] {
        if (active_ && engine_) {
            engine_->Deactivate();
        }
        active_ = false;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::UIDeactivate() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (position == nullptr) {
        return E_INVALIDARG;
    }
    if (!active_ || !engine_) {
        return OLE_E_NOT_INPLACEACTIVE;
    }
    return ComEntry([&] {
        engine_->SetPosition(*position);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::ReactivateAndUndo() {
    return E_NOTIMPL;
}

// ---- IPersistStreamInit -----------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) {
        return E_POINTER;
    }
    *clsid = CLSID_WebBrowser;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::IsDirty() {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::Load(LPSTREAM stream) {
    if (stream == nullptr) {
        return E_POINTER;
    }
    return ComEntry([&] {
        // The stored state is small; read what the stream holds from its position on, up to a
        // bound far above any state this control writes.
        constexpr ULONG Bound = 64 * 1024;
        std::vector<BYTE> bytes(Bound);
        ULONG got = 0;
        const HRESULT read = stream->Read(bytes.data(), Bound, &got);
        if (FAILED(read)) {
            return read;
        }
        bytes.resize(got);
        std::optional<ControlState> parsed = ControlState::Parse(bytes);
        if (!parsed) {
            return E_FAIL;
        }
        // Leave the stream positioned just past the state, as a reader of a larger stream
        // expects.
        const std::size_t used = parsed->Bytes().size();
        LARGE_INTEGER back{};
        back.QuadPart = static_cast<LONGLONG>(used) - static_cast<LONGLONG>(got);
        stream->Seek(back, STREAM_SEEK_CUR, nullptr);
        state_ = std::move(*parsed);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::Save(LPSTREAM stream, BOOL) {
    if (stream == nullptr) {
        return E_POINTER;
    }
    return ComEntry([&] {
        const std::vector<BYTE> bytes = state_.Bytes();
        return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (size == nullptr) {
        return E_POINTER;
    }
    return ComEntry([&] {
        size->QuadPart = state_.Bytes().size();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserControl::InitNew() {
    return ComEntry([&] {
        state_ = ControlState::Default(DefaultExtent);
        return S_OK;
    });
}

// ---- IConnectionPointContainer ----------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserControl::FindConnectionPoint(REFIID riid,
                                                                 IConnectionPoint** point) {
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    if (riid != DIID_DWebBrowserEvents2 || !events_) {
        return CONNECT_E_NOCONNECTION;
    }
    *point = InterfacePtr<IConnectionPoint>(static_cast<IConnectionPoint*>(events_)).Detach();
    return S_OK;
}

} // namespace Platform
