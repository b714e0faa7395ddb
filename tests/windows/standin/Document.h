// The document the stand-in control holds after a navigation: it takes what a container loads
// into it through IPersistStreamInit and writes those bytes out for the tests. Like the real
// document, it keeps the stream and reads it later, from the message loop, once Load has
// returned: a container that frees or rewinds the stream's block after the load shows.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <oleidl.h>

namespace Standin {

class Document final : public IDispatch, public IPersistStreamInit {
public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no members of its own.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IPersist, IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

private:
    ~Document();

    // Reads the stream that Load kept, from where it stands, and lets it go.
    void ReadKeptStream();
    void DropKeptStream();
    static void CALLBACK ReadLater(HWND, UINT, UINT_PTR timer, DWORD);

    LONG references_ = 1;
    IStream* kept_ = nullptr;
    UINT_PTR timer_ = 0;
};

} // namespace Standin
