// The document's COM surface. Engine failures never leave as exceptions: they become results.
#include "browser/HtmlDocument.h"

namespace Platform {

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
    const std::shared_ptr<BrowserEngine> engine = engine_.lock();
    if (!engine) {
        return RPC_E_DISCONNECTED;
    }
    try {
        engine->LoadDocument(stream);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT STDMETHODCALLTYPE HtmlDocument::Save(LPSTREAM, BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::GetSizeMax(ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE HtmlDocument::InitNew() {
    const std::shared_ptr<BrowserEngine> engine = engine_.lock();
    if (!engine) {
        return RPC_E_DISCONNECTED;
    }
    try {
        engine->ResetDocument();
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

void* HtmlDocument::QueryMore(REFIID riid) {
    return riid == IID_IPersist ? static_cast<IPersist*>(this) : nullptr;
}

} // namespace Platform
