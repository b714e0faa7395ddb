// IUnknown: reference counting and interface discovery, the base of every COM interface.
#pragma once

#include "com/Guid.h"
#include "com/HResult.h"

#include <type_traits>

// Binds an interface type to its identifier, so __uuidof(IStream) names IID_IStream.
template <class Interface>
struct InterfaceId;

#define DECLARE_INTERFACE_ID(Interface, text)                                                      \
    inline constexpr IID IID_##Interface = Platform::MakeGuid(text);                               \
    template <>                                                                                    \
    struct InterfaceId<Interface> {                                                                \
        static constexpr const IID& value = IID_##Interface;                                       \
    }

#define __uuidof(Interface) (InterfaceId<std::remove_cv_t<std::remove_pointer_t<Interface>>>::value)

struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    // Objects end through Release, never through a delete on an interface pointer.
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

DECLARE_INTERFACE_ID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
