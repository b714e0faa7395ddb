// The fake document's COM methods, each of which writes its line to the log.
#include "FakeDocument.h"

namespace GuiTests {

// Answers COM calls for two objects that count references separately but share the document's log.
// FakePersist answers for its own interfaces and passes other requests to the document, so asking
// either one for IUnknown gives the same pointer. Neither is deleted when its count reaches zero,
// so the log stays readable afterwards.
HRESULT STDMETHODCALLTYPE FakePersist::QueryInterface(REFIID riid, void** object) {
    if (riid == IID_IPersistStreamInit || riid == IID_IPersist) {
        *object = this;
        AddRef();
        return S_OK;
    }
    return document_.QueryInterface(riid, object);
}

ULONG STDMETHODCALLTYPE FakePersist::AddRef() {
    document_.log.push_back("AddRef persist");
    return ++references;
}

ULONG STDMETHODCALLTYPE FakePersist::Release() {
    document_.NoteRelease("persist", --references);
    return references;
}

HRESULT STDMETHODCALLTYPE FakePersist::GetClassID(CLSID* clsid) {
    *clsid = GUID_NULL;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakePersist::InitNew() {
    document_.log.push_back("InitNew");
    return document_.options.initNewResult;
}

HRESULT STDMETHODCALLTYPE FakePersist::Load(LPSTREAM stream) {
    document_.log.push_back("Load");
    HGLOBAL block = nullptr;
    // This fails for a stream that isn't built on a global block; block then stays null and the
    // size is recorded as 0.
    document_.streamOverBlock = SUCCEEDED(GetHGlobalFromStream(stream, &block));
    document_.blockSize = block != nullptr ? GlobalSize(block) : 0;
    char chunk[4096];
    ULONG got = 0;
    // A short read isn't the end, only an empty one is: 5000 bytes may arrive as 4096, 904 and 0.
    do {
        if (FAILED(stream->Read(chunk, sizeof chunk, &got))) {
            break;
        }
        document_.received.append(chunk, got);
    } while (got > 0);
    return document_.options.loadResult;
}

HRESULT STDMETHODCALLTYPE FakeDocument::QueryInterface(REFIID riid, void** object) {
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    if ((riid == IID_IPersistStreamInit || riid == IID_IPersist) && options.offersPersistence) {
        *object = static_cast<IPersistStreamInit*>(&persist);
        // The reference is counted on persist, so the caller must release it there, not on the
        // document.
        persist.AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FakeDocument::AddRef() {
    log.push_back("AddRef document");
    return ++references;
}

ULONG STDMETHODCALLTYPE FakeDocument::Release() {
    NoteRelease("document", --references);
    return references;
}

HRESULT STDMETHODCALLTYPE FakeDocument::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

void FakeDocument::NoteRelease(const std::string& who, ULONG left) {
    log.push_back("Release " + who);
    if (left == 0) {
        // Compares totals, not one particular block: with 3 blocks before, 4 now means "alive" and
        // 3 means "freed".
        const bool alive = KernelTesting::LiveGlobalBlocks() > blocksBefore;
        log.push_back(who + " gone, block " + (alive ? "alive" : "freed"));
    }
}

} // namespace GuiTests
