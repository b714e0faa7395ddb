// IPersistStreamInit: how an object saves itself to a stream and loads itself from one.
#pragma once

#include "com/InterfacePtr.h"
#include "com/Stream.h"

struct IPersist : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

struct IPersistStreamInit : IPersist {
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

DECLARE_INTERFACE_ID(IPersist, "{0000010C-0000-0000-C000-000000000046}");
DECLARE_INTERFACE_ID(IPersistStreamInit, "{7FD52380-4E07-101B-AE2D-08002B2EC713}");

using _di_IStream = InterfacePtr<IStream>;
using _di_IPersistStreamInit = InterfacePtr<IPersistStreamInit>;
