// The fake control: a hand-written COM object, so that interfaces can be left out per test.
#include "FakeControl.h"

#include "com/ComObject.h"
#include "glibptr/GLibPtr.h"
#include "gtkhandle/WindowHandle.h"
#include "rtl/Exceptions.h"

#include <gtk/gtk.h>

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
        RemoveWidget();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent,
                                     LPCRECT position) override {
        log_.calls.push_back(verb == OLEIVERB_INPLACEACTIVATE ? "DoVerb(INPLACEACTIVATE)"
                                                              : "DoVerb");
        log_.activationParent = parent;
        log_.activationRect = *position;
        if (!widget_) {
            // Like the real control, it shows itself in the container's window.
            widget_ = Platform::GObjectPtr<GtkWidget>(gtk_drawing_area_new());
            gtk_widget_set_can_focus(widget_.get(), TRUE);
            gtk_widget_set_size_request(widget_.get(), position->right - position->left,
                                        position->bottom - position->top);
            gtk_fixed_put(GTK_FIXED(Platform::WidgetOf(parent)), widget_.get(), position->left,
                          position->top);
            gtk_widget_show(widget_.get());
            log_.widget = widget_.get();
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

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = Platform::HandleOf(widget_.get());
        return widget_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
        log_.calls.push_back("InPlaceDeactivate");
        RemoveWidget();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT) override {
        log_.calls.push_back("SetObjectRects");
        log_.objectRects.push_back(*position);
        if (widget_) {
            gtk_widget_set_size_request(widget_.get(), position->right - position->left,
                                        position->bottom - position->top);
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
        RemoveWidget();
        ++log_.destroyed;
        if (site_ != nullptr) {
            site_->Release();
        }
        if (point_ != nullptr) {
            point_->Release();
        }
    }

    void RemoveWidget() {
        if (widget_) {
            if (GtkWidget* parent = gtk_widget_get_parent(widget_.get())) {
                gtk_container_remove(GTK_CONTAINER(parent), widget_.get());
            }
            widget_.Reset();
            log_.widget = nullptr;
        }
    }

    FakeControlOptions& options_;
    FakeControlLog& log_;
    IOleClientSite* site_ = nullptr;
    FakePoint* point_ = nullptr;
    Platform::GObjectPtr<GtkWidget> widget_;
    SIZEL extent_{0, 0};
};

} // namespace

void RegisterFakeBrowser(FakeControlOptions& options, FakeControlLog& log) {
    Platform::RegisterComClass(CLSID_WebBrowser, [&options, &log](REFIID riid, void** object) {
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
    Platform::UnregisterComClass(CLSID_WebBrowser);
}

} // namespace GuiTests
