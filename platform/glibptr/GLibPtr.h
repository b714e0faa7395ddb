// Owners of what GLib's C functions hand over: GObjects in GObjectPtr, memory and other C
// values in GLibPtr with the function that frees them. gtkmm objects go in Glib::RefPtr.
#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace Platform {

// Owns one reference to a GObject: sinks a floating reference on adoption, unrefs once. A
// holder that connected handlers to the object disconnects them before the last reference
// goes, so no handler reaches a holder that is half destroyed.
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
    // Takes a reference of its own to an object the caller keeps; a floating reference stays
    // the caller's.
    static GObjectPtr Ref(T* object) {
        GObjectPtr held;
        held.object_ = object != nullptr ? static_cast<T*>(g_object_ref(object)) : nullptr;
        return held;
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

// Calls GLib's function that frees or unrefs a C value of its kind.
template <auto Free>
struct GLibFree {
    template <class T>
    void operator()(T* value) const {
        Free(value);
    }
};

// Owns a C value that `Free` gives back: g_free for memory, g_error_free, g_bytes_unref and
// the like for GLib's boxed and counted types.
template <class T, auto Free>
using GLibPtr = std::unique_ptr<T, GLibFree<Free>>;

// Text and other memory from g_malloc: what g_strdup, g_utf16_to_utf8 and
// jsc_value_to_string answer.
using GCharPtr = GLibPtr<gchar, g_free>;
using GErrorPtr = GLibPtr<GError, g_error_free>;
using GBytesPtr = GLibPtr<GBytes, g_bytes_unref>;

} // namespace Platform
