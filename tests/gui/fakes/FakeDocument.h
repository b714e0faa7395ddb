// A stand-in for the browser's document, which records every reference taken and released,
// what it was asked to do and the bytes it was handed. Its IPersistStreamInit is a separate
// object, so the log tells the two references apart.
#pragma once

#include <ole2.h>

#include "kernel/testing/GlobalMemoryTesting.h"

#include <string>
#include <vector>

namespace GuiTests {

struct FakeDocumentOptions {
    bool offersPersistence = true; // answers IPersistStreamInit
    HRESULT initNewResult = S_OK;
    HRESULT loadResult = S_OK;
};

class FakeDocument;

class FakePersist final : public IPersistStreamInit {
public:
    explicit FakePersist(FakeDocument& document) : document_(document) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() override;

    ULONG references = 0;

private:
    FakeDocument& document_;
};

class FakeDocument final : public IDispatch {
public:
    explicit FakeDocument(FakeDocumentOptions options = {}) : options(options), persist(*this) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

    // Log lines: "AddRef document", "Release persist", "InitNew", "Load", and, when the last
    // reference of either goes, whether the load's block was still allocated then
    // ("... block alive" / "... block freed").
    std::vector<std::string> log;
    FakeDocumentOptions options;
    FakePersist persist;
    ULONG references = 0;

    // What Load found: the stream's bytes, whether the stream is a view of a global block,
    // and that block's size.
    std::string received;
    bool streamOverBlock = false;
    SIZE_T blockSize = 0;
    // Global blocks alive before the click; compared when references go.
    std::size_t blocksBefore = 0;

    void NoteRelease(const std::string& who, ULONG left);
};

} // namespace GuiTests
