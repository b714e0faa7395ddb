// The reference-counted base of this platform's COM objects, and the count of those alive.
#pragma once

#include "com/Unknown.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace Platform {

// COM objects of this platform alive right now, over all threads.
std::size_t LiveComObjects();

namespace Detail {
void CountObjectCreated();
void CountObjectDestroyed();
} // namespace Detail

// Implements IUnknown once for all of `Interfaces`: QueryInterface answers IUnknown and each
// listed interface; a subclass answers further ones (base interfaces such as IPersist, say)
// through QueryMore. The object deletes itself when its last reference goes.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (riid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        } else {
            *object = FindListed<Interfaces...>(riid);
        }
        if (*object == nullptr) {
            *object = QueryMore(riid);
        }
        if (*object == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    ComObject() { Detail::CountObjectCreated(); }
    virtual ~ComObject() { Detail::CountObjectDestroyed(); }

    // Further interfaces this object answers; the returned pointer is not yet AddRef'd.
    virtual void* QueryMore(REFIID) { return nullptr; }

    ULONG References() const { return references_; }

private:
    template <class Head, class... Tail>
    void* FindListed(REFIID riid) {
        if (riid == __uuidof(Head)) {
            return static_cast<Head*>(this);
        }
        if constexpr (sizeof...(Tail) > 0) {
            return FindListed<Tail...>(riid);
        } else {
            return nullptr;
        }
    }

    template <class Head, class...>
    struct FirstOf {
        using type = Head;
    };
    using First = typename FirstOf<Interfaces...>::type;

    // Objects start with one reference, which their creator adopts.
    std::atomic<ULONG> references_{1};
};

// Creates a COM object; the caller adopts its one reference. A failed allocation gives null,
// so COM functions can answer E_OUTOFMEMORY; any other exception of the object's constructor
// goes on to the caller, whose COM entry turns it into a result (ComEntry.h).
template <class T, class... Args>
T* NewComObject(Args&&... args) {
    try {
        return new T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace Platform
