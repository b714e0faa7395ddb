// The document's COM surface. Engine failures never leave as exceptions: the entries that
// reach the engine run through the layer's funnel, which makes them results.
#include "browser/HtmlDocument.h"

#include "com/ComEntry.h"

namespace Platform {

namespace {

// Runs a document entry's work on the engine, while the control that made the document is open.
template <class Work>
HRESULT OnEngine(const std::weak_ptr<BrowserEngine>& engine, Work work) {
    const std::shared_ptr<BrowserEngine> open = engine.lock();
    if (!open) {
        return RPC_E_DISCONNECTED;
    }
    return ComEntry([&] {
        work(*open);
        return S_OK;
    });
}

} // namespace

HRESULT STDMETHODCALLTYPE HtmlDocument::GetTypeInfoCount(UINT* count) {
    return NoTypeInfoCount(count);
}

HRESULT STDMETHODCALLTYPE HtmlDocument::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return NoTypeInfo(info);
}

HRESULT STDMETHODCALLTYPE HtmlDocument::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID,
                                                      DISPID* ids) {
    for (UINT i = 0; ids != nullptr && i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                               EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) {
        return E_POINTER;
    }
    *clsid = CLSID_HTMLDocument;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::IsDirty() {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::Load(LPSTREAM stream) {
    if (stream == nullptr) {
        return E_POINTER;
    }
    return OnEngine(engine_, [&](BrowserEngine& engine) { engine.LoadDocument(stream); });
}

HRESULT STDMETHODCALLTYPE HtmlDocument::Save(LPSTREAM, BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::GetSizeMax(ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::InitNew() {
    return OnEngine(engine_, [](BrowserEngine& engine) { engine.ResetDocument(); });
}

void* HtmlDocument::QueryMore(REFIID riid) {
    return riid == IID_IPersist ? static_cast<IPersist*>(this) : nullptr;
}

} // namespace Platform
