// Owns one reference to a GObject: sinks a floating reference on adoption, unrefs once.
#pragma once

#include <glib-object.h>

#include <utility>

namespace Platform {

template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    // Takes over the caller's reference; a floating reference is sunk into it.
    explicit GObjectPtr(T* object) : object_(object) {
        if (object_ != nullptr && g_object_is_floating(object_)) {
            g_object_ref_sink(object_);
        }
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        GObjectPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ~GObjectPtr() { Reset(); }

    void Reset() {
        if (T* held = std::exchange(object_, nullptr)) {
            g_object_unref(held);
        }
    }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void Swap(GObjectPtr& other) noexcept { std::swap(object_, other.object_); }

private:
    T* object_ = nullptr;
};

} // namespace Platform
