// Class references: what `__classid(TForm1)` names. A metaclass knows its class's name, makes
// instances owned by a component, and knows the published names a form class lists.
#pragma once

#include "vcl/components/Component.h"
#include "vcl/components/ComponentErrors.h"
#include "vcl/layout/Published.h"

#include <concepts>
#include <memory>
#include <typeinfo>

class TMetaClass {
public:
    using Factory = TComponent* (*)(TComponent* owner);
    using Caster = void* (*)(TComponent* instance);
    using InstanceTest = bool (*)(const TObject* object);
    using PublishedTable = const TPublishedTable& (*)();

    TMetaClass(const std::type_info& type, Factory create, Caster cast, InstanceTest isInstance,
               PublishedTable published)
        : type_(type), create_(create), cast_(cast), isInstance_(isInstance),
          published_(published) {}
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    AnsiString ClassName() const { return Platform::ClassNameOf(type_); }
    const std::type_info& Type() const { return type_; }

    // A new instance owned by `owner`; EInvalidOperation for a class that can't be made from an
    // owner alone.
    TComponent* Create(TComponent* owner) const;
    // The instance as a pointer to this very class, as a `T**` reference receives it.
    void* Cast(TComponent* instance) const { return cast_(instance); }
    // Whether the object is of this class or one derived from it.
    bool IsInstance(const TObject* object) const { return isInstance_(object); }
    // The published names the class lists; null for a class that lists none.
    const TPublishedTable* Published() const { return published_ ? &published_() : nullptr; }

private:
    const std::type_info& type_;
    Factory create_;
    Caster cast_;
    InstanceTest isInstance_;
    PublishedTable published_;
};

using TClass = TMetaClass*;
using TComponentClass = TMetaClass*;

namespace Platform {

template <class T>
TMetaClass* ClassOf() {
    static_assert(std::derived_from<T, TComponent>, "a class reference names a component class");
    static TMetaClass meta(
        typeid(T),
        []() -> TMetaClass::Factory {
            if constexpr (std::constructible_from<T, TComponent*> && !std::is_abstract_v<T>) {
                return [](TComponent* owner) -> TComponent* {
                    // The owner takes the instance over as it is constructed.
                    return std::make_unique<T>(owner).release();
                };
            } else {
                return nullptr;
            }
        }(),
        [](TComponent* instance) -> void* { return static_cast<void*>(static_cast<T*>(instance)); },
        [](const TObject* object) { return dynamic_cast<const T*>(object) != nullptr; },
        []() -> TMetaClass::PublishedTable {
            if constexpr (requires {
                              { T::Published() } -> std::same_as<const TPublishedTable&>;
                          }) {
                return &T::Published;
            } else {
                return nullptr;
            }
        }());
    return &meta;
}

} // namespace Platform

#define __classid(T) (::Platform::ClassOf<T>())

// The classes a stored layout may name. The layer's own controls are registered already.
void RegisterClass(TMetaClass* componentClass);
// Null when no class of that name is registered.
TMetaClass* GetClass(const AnsiString& className);
