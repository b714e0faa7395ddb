// The smart pointer for COM interfaces: releases what it holds exactly once, on every path.
#pragma once

#include "com/Unknown.h"

#include <cassert>
#include <utility>

// Construction or assignment from a raw pointer takes a new reference of its own; the address
// operator hands out the slot for an out-argument, whose reference the pointer then adopts.
template <class T>
class InterfacePtr {
public:
    InterfacePtr() noexcept = default;
    InterfacePtr(T* raw) : intf_(raw) {
        if (intf_ != nullptr) {
            intf_->AddRef();
        }
    }
    InterfacePtr(const InterfacePtr& other) : InterfacePtr(other.intf_) {}
    InterfacePtr(InterfacePtr&& other) noexcept : intf_(std::exchange(other.intf_, nullptr)) {}
    ~InterfacePtr() { Clear(); }

    InterfacePtr& operator=(T* raw) {
        InterfacePtr(raw).Swap(*this);
        return *this;
    }
    InterfacePtr& operator=(const InterfacePtr& other) {
        InterfacePtr(other).Swap(*this);
        return *this;
    }
    InterfacePtr& operator=(InterfacePtr&& other) noexcept {
        InterfacePtr(std::move(other)).Swap(*this);
        return *this;
    }

    // Takes over a reference that was handed to the caller, without adding one.
    static InterfacePtr Adopt(T* raw) noexcept {
        InterfacePtr result;
        result.intf_ = raw;
        return result;
    }
    // Hands the reference over to the caller, who must release it.
    T* Detach() noexcept { return std::exchange(intf_, nullptr); }

    // Releases the reference now, before the pointer goes.
    void Clear() noexcept {
        if (T* held = std::exchange(intf_, nullptr)) {
            held->Release();
        }
    }

    // The slot for an out-argument: whatever was held is released first.
    T** operator&() {
        Clear();
        return &intf_;
    }

    T* operator->() const {
        assert(intf_ != nullptr && "call through a null interface");
        return intf_;
    }
    T& operator*() const {
        assert(intf_ != nullptr && "call through a null interface");
        return *intf_;
    }
    operator T*() const noexcept { return intf_; }
    bool operator!() const noexcept { return intf_ == nullptr; }

    // Asks the held object for another interface; false, and `other` empty, when it has none.
    template <class U>
    bool Supports(InterfacePtr<U>& other) const {
        other.Clear();
        return intf_ != nullptr &&
               SUCCEEDED(intf_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(&other)));
    }

    void Swap(InterfacePtr& other) noexcept { std::swap(intf_, other.intf_); }
    friend void swap(InterfacePtr& a, InterfacePtr& b) noexcept { a.Swap(b); }

private:
    T* intf_ = nullptr;
};

using _di_IUnknown = InterfacePtr<IUnknown>;
