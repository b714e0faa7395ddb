// The fake control: a hand-written COM object, so that interfaces can be left out per test.
#include "FakeControl.h"

#include "ToolkitTesting.h"
#include "com/ComObject.h"

#ifdef _WIN32
#include <olectl.h>
#endif

#include <algorithm>

namespace GuiTests {

bool FakeControlLog::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::vector<std::string> FakeControlLog::Only(const std::vector<std::string>& wanted) const {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        if (std::find(wanted.begin(), wanted.end(), call) != wanted.end()) {
            kept.push_back(call);
        }
    }
    return kept;
}

namespace {

class FakePoint final : public Platform::ComObject<IConnectionPoint> {
public:
    explicit FakePoint(FakeControlLog& log) : log_(log) {}
    ~FakePoint() override { Drop(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        *iid = DIID_DWebBrowserEvents2;
        return S_OK;
    }
#ifdef _WIN32
    // The rest of the system's interface, which a container doesn't call.
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(
        IConnectionPointContainer** container) override {
        *container = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override {
        *connections = nullptr;
        return E_NOTIMPL;
    }
#endif
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        log_.calls.push_back("Advise");
        // A real connection point asks the sink for the events interface.
        IUnknown* events = nullptr;
        if (FAILED(
                sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&events)))) {
            return E_NOINTERFACE;
        }
        Drop();
        sink_ = events;
        ++log_.sinksHeld;
        *cookie = 42;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        log_.calls.push_back("Unadvise");
        if (cookie != 42 || sink_ == nullptr) {
            return CONNECT_E_NOCONNECTION;
        }
        Drop();
        return S_OK;
    }

private:
    void Drop() {
        if (sink_ != nullptr) {
            sink_->Release();
            sink_ = nullptr;
            --log_.sinksHeld;
        }
    }

    FakeControlLog& log_;
    IUnknown* sink_ = nullptr;
};

class FakeBrowser final
    : public Platform::ComObject<IOleObject, IOleInPlaceObject, IPersistStreamInit,
                                 IConnectionPointContainer, IDispatch> {
public:
    FakeBrowser(FakeControlOptions& options, FakeControlLog& log) : options_(options), log_(log) {
        ++log_.created;
    }

    // The interfaces a test leaves out are refused before the usual answer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        bool offered = true;
        if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow) {
            log_.calls.push_back("QI IOleInPlaceObject");
            offered = options_.inPlaceObject;
        } else if (riid == IID_IPersistStreamInit || riid == IID_IPersist) {
            log_.calls.push_back("QI IPersistStreamInit");
            offered = options_.persistence;
        } else if (riid == IID_IConnectionPointContainer) {
            offered = options_.events;
        }
        if (!offered) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return ComObject::QueryInterface(riid, object);
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        log_.calls.push_back(site != nullptr ? "SetClientSite" : "SetClientSite(null)");
        if (site != nullptr) {
            site->AddRef();
            log_.siteGiven = true;
        }
        if (site_ != nullptr) {
            site_->Release();
        }
        site_ = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override {
        *site = site_;
        if (site_ != nullptr) {
            site_->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(DWORD option) override {
        log_.calls.push_back(option == OLECLOSE_NOSAVE ? "Close(NOSAVE)" : "Close");
        RemoveWindow();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent,
                                     LPCRECT position) override {
        log_.calls.push_back(verb == OLEIVERB_INPLACEACTIVATE ? "DoVerb(INPLACEACTIVATE)"
                                                              : "DoVerb");
        log_.activationParent = parent;
        log_.activationRect = *position;
        if (!window_) {
            // Like the real control, it shows itself in the container's window.
            window_ = std::make_unique<ComponentTests::ObjectWindow>(parent, *position);
            log_.window = window_->Handle();
            log_.windowParent = window_->Parent();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* size) override {
        log_.calls.push_back("SetExtent");
        log_.extents.push_back(*size);
        if (SUCCEEDED(options_.setExtentResult)) {
            extent_ = *size;
        }
        return options_.setExtentResult;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* size) override {
        log_.calls.push_back("GetExtent");
        *size = options_.reportOwnExtent ? options_.ownExtent : extent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
        *status = options_.miscStatus;
        return S_OK;
    }
#ifdef _WIN32
    // The rest of the system's interface, which the container never calls: it is logged, so
    // that a test would see it called.
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override {
        return Unused("SetHostNames");
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return Unused("SetMoniker"); }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return Unused("GetMoniker");
    }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override {
        return Unused("InitFromData");
    }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** data) override {
        *data = nullptr;
        return Unused("GetClipboardData");
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override {
        *verbs = nullptr;
        return Unused("EnumVerbs");
    }
    HRESULT STDMETHODCALLTYPE Update() override { return Unused("Update"); }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return Unused("IsUpToDate"); }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override {
        *clsid = CLSID_WebBrowser;
        return Unused("GetUserClassID");
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* name) override {
        *name = nullptr;
        return Unused("GetUserType");
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* connection) override {
        *connection = 0;
        return Unused("Advise(IAdviseSink)");
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return Unused("Unadvise(IAdviseSink)"); }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override {
        *advises = nullptr;
        return Unused("EnumAdvise");
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override {
        return Unused("SetColorScheme");
    }
    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override {
        *points = nullptr;
        return Unused("EnumConnectionPoints");
    }
#endif

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = window_ ? window_->Handle() : nullptr;
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
        log_.calls.push_back("InPlaceDeactivate");
        RemoveWindow();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT) override {
        log_.calls.push_back("SetObjectRects");
        log_.objectRects.push_back(*position);
        if (window_) {
            window_->SetSize(position->right - position->left, position->bottom - position->top);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
        *clsid = CLSID_WebBrowser;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override {
        log_.calls.push_back("Load");
        BYTE buffer[64];
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) {
            log_.loaded.insert(log_.loaded.end(), buffer, buffer + read);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() override {
        log_.calls.push_back("InitNew");
        return S_OK;
    }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        log_.calls.push_back("FindConnectionPoint");
        *point = nullptr;
        if (riid != DIID_DWebBrowserEvents2) {
            return CONNECT_E_NOCONNECTION;
        }
        if (point_ == nullptr) {
            point_ = Platform::NewComObject<FakePoint>(log_);
        }
        point_->AddRef();
        *point = point_;
        return S_OK;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* info,
                                     UINT*) override {
        log_.calls.push_back("Invoke " + std::to_string(member) + " locale " +
                             std::to_string(locale));
        if (!options_.invoke) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return options_.invoke(member, flags, parameters, result, info);
    }

protected:
    void* QueryMore(REFIID riid) override {
        if (riid == IID_IOleWindow) {
            return static_cast<IOleInPlaceObject*>(this);
        }
        if (riid == IID_IPersist) {
            return static_cast<IPersistStreamInit*>(this);
        }
        if (riid == IID_IWebBrowser2) {
            return static_cast<IDispatch*>(this);
        }
        return nullptr;
    }

private:
    ~FakeBrowser() override {
        RemoveWindow();
        ++log_.destroyed;
        if (site_ != nullptr) {
            site_->Release();
        }
        if (point_ != nullptr) {
            point_->Release();
        }
    }

#ifdef _WIN32
    HRESULT Unused(const char* call) {
        log_.calls.push_back(call);
        return E_NOTIMPL;
    }
#endif

    void RemoveWindow() {
        window_.reset();
        log_.window = nullptr;
        log_.windowParent = nullptr;
    }

    FakeControlOptions& options_;
    FakeControlLog& log_;
    IOleClientSite* site_ = nullptr;
    FakePoint* point_ = nullptr;
    std::unique_ptr<ComponentTests::ObjectWindow> window_;
    SIZEL extent_{0, 0};
};

} // namespace

void RegisterFakeBrowser(FakeControlOptions& options, FakeControlLog& log) {
    ComponentTests::RegisterClassFactory(CLSID_WebBrowser, [&options, &log](REFIID riid, void** object) {
        IOleObject* created = Platform::NewComObject<FakeBrowser>(options, log);
        if (created == nullptr) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = created->QueryInterface(riid, object);
        created->Release();
        return result;
    });
}

void UnregisterFakeBrowser() {
    ComponentTests::UnregisterClassFactory(CLSID_WebBrowser);
}

} // namespace GuiTests
