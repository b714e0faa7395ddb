// The smart pointer for COM interfaces: releases what it holds exactly once, on every path.
#pragma once

#include "com/Unknown.h"

#include <cassert>
#include <utility>

// Construction or assignment from a raw pointer takes a new reference of its own; the address
// operator hands out the slot for an out-argument, whose reference the pointer then adopts.
template <class T>
class DelphiInterface {
public:
    DelphiInterface() noexcept = default;
    DelphiInterface(T* raw) : intf_(raw) {
        if (intf_ != nullptr) {
            intf_->AddRef();
        }
    }
    DelphiInterface(const DelphiInterface& other) : DelphiInterface(other.intf_) {}
    DelphiInterface(DelphiInterface&& other) noexcept
        : intf_(std::exchange(other.intf_, nullptr)) {}
    ~DelphiInterface() { Clear(); }

    DelphiInterface& operator=(T* raw) {
        DelphiInterface(raw).Swap(*this);
        return *this;
    }
    DelphiInterface& operator=(const DelphiInterface& other) {
        DelphiInterface(other).Swap(*this);
        return *this;
    }
    DelphiInterface& operator=(DelphiInterface&& other) noexcept {
        DelphiInterface(std::move(other)).Swap(*this);
        return *this;
    }

    // Takes over a reference that was handed to the caller, without adding one.
    static DelphiInterface Adopt(T* raw) noexcept {
        DelphiInterface result;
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
    bool Supports(DelphiInterface<U>& other) const {
        other.Clear();
        return intf_ != nullptr &&
               SUCCEEDED(intf_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(&other)));
    }

    void Swap(DelphiInterface& other) noexcept { std::swap(intf_, other.intf_); }
    friend void swap(DelphiInterface& a, DelphiInterface& b) noexcept { a.Swap(b); }

private:
    T* intf_ = nullptr;
};

using _di_IUnknown = DelphiInterface<IUnknown>;
