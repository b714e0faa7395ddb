#include "Document.h"
#include "Recording.h"

#include <cstdio>
#include <map>
#include <string>

namespace Standin {

namespace {

// The class of the system's HTML documents, which is what this one stands in for.
constexpr CLSID HtmlDocumentClass = {
    0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// The documents whose kept streams are still to be read, by their timers.
std::map<UINT_PTR, Document*>& PendingReads() {
    static std::map<UINT_PTR, Document*> pending;
    return pending;
}

} // namespace

Document::Document() {
    ModuleAddRef();
}

Document::~Document() {
    ModuleRelease();
}

HRESULT STDMETHODCALLTYPE Document::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else if (riid == IID_IPersistStreamInit || riid == IID_IPersist) {
        *object = static_cast<IPersistStreamInit*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE Document::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE Document::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE Document::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Document::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE Document::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID,
                                                  DISPID* ids) {
    for (UINT i = 0; ids != nullptr && i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE Document::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                           EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE Document::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) {
        return E_POINTER;
    }
    *clsid = HtmlDocumentClass;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Document::IsDirty() {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE Document::Load(IStream* stream) {
    if (stream == nullptr) {
        LogLine("Load null");
        return E_POINTER;
    }
    if (NextLoadFails()) {
        LogLine("Load fails");
        return E_FAIL;
    }
    DropKeptStream();
    // Kept, with the document, until the message loop comes round to read it.
    timer_ = SetTimer(nullptr, 0, 0, ReadLater);
    if (timer_ == 0) {
        LogLine("Load without a timer");
        return E_OUTOFMEMORY;
    }
    stream->AddRef();
    kept_ = stream;
    AddRef();
    PendingReads()[timer_] = this;
    LogLine("Load");
    return S_OK;
}

void CALLBACK Document::ReadLater(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    const auto found = PendingReads().find(timer);
    if (found != PendingReads().end()) {
        found->second->ReadKeptStream();
    }
}

void Document::ReadKeptStream() {
    IStream* stream = kept_;
    kept_ = nullptr;
    PendingReads().erase(timer_);
    timer_ = 0;
    std::string bytes;
    const HRESULT read = ReadAll(stream, bytes);
    stream->Release();
    if (FAILED(read)) {
        char line[64];
        std::snprintf(line, sizeof line, "Load unreadable 0x%08lx",
                      static_cast<unsigned long>(read));
        LogLine(line);
    } else {
        LogLine("Load " + std::to_string(bytes.size()));
        if (!WriteOutput(bytes)) {
            LogLine("Load unwritable");
        }
    }
    Release();
}

// A new load, or a reset, abandons the one not yet read.
void Document::DropKeptStream() {
    if (kept_ == nullptr) {
        return;
    }
    KillTimer(nullptr, timer_);
    PendingReads().erase(timer_);
    timer_ = 0;
    kept_->Release();
    kept_ = nullptr;
    LogLine("Load abandoned");
    Release();
}

HRESULT STDMETHODCALLTYPE Document::Save(IStream*, BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE Document::GetSizeMax(ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE Document::InitNew() {
    DropKeptStream();
    LogLine("InitNew");
    return S_OK;
}

} // namespace Standin
