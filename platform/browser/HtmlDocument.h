// The document that the browser control shows: it loads HTML from a stream.
#pragma once

#include "browser/BrowserEngine.h"
#include "com/ComObject.h"
#include "com/Dispatch.h"
#include "com/PersistStreamInit.h"

#include <memory>

namespace Platform {

// CLSID of HTML documents, as GetClassID answers it.
inline constexpr CLSID CLSID_HTMLDocument = MakeGuid("{25336920-03F9-11CF-8FD0-00AA00686F13}");

// The document reaches the engine through a weak reference: once the control is closed, its
// document answers RPC_E_DISCONNECTED instead of touching a view that is gone.
class HtmlDocument final : public ComObject<IDispatch, IPersistStreamInit> {
public:
    explicit HtmlDocument(std::weak_ptr<BrowserEngine> engine) : engine_(std::move(engine)) {}

    // IDispatch: the document offers no members of its own through automation.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

protected:
    void* QueryMore(REFIID riid) override;

private:
    std::weak_ptr<BrowserEngine> engine_;
};

} // namespace Platform
