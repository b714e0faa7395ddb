// The component model: persistent objects, components that own components, and the events
// they fire.
#pragma once

#include "rtl/AnsiString.h"
#include "rtl/Exceptions.h"
#include "rtl/Sysmac.h"
#include "rtl/TObject.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;

namespace Platform {
class PropertyTable;
} // namespace Platform

// An event handler as the component library calls it: the component that fired it is the
// sender. Handlers are bound methods of a form, so a plain function object holds them.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
};

// A component belongs to its owner: destroying the owner destroys what it owns, the last
// created first. Components are made with `new` and handed to their owner at construction;
// one without an owner belongs to whoever made it.
class TComponent : public TPersistent {
public:
    explicit __fastcall TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* GetOwner() const { return owner_; }
    const AnsiString& GetName() const { return name_; }
    // Names are identifiers, unique among the components of one owner (letter case ignored).
    virtual void SetName(const AnsiString& name);

    int GetComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* GetComponents(int index) const;
    // Null when the owner has no component of that name.
    TComponent* FindComponent(const AnsiString& name) const;

    // Destroys every owned component, the last created first.
    void DestroyComponents();

    // The properties a stored layout may set on this kind of component.
    virtual const Platform::PropertyTable& StoredProperties() const;

    // The layout reader calls these around the properties it sets.
    virtual void Loading() { loading_ = true; }
    virtual void Loaded() { loading_ = false; }
    bool IsLoading() const { return loading_; }
    bool IsDestroying() const { return destroying_; }

protected:
    // Lets a subclass that holds windows of the toolkit take its owned components down while
    // those windows still exist.
    void BeginDestruction() { destroying_ = true; }

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_ = nullptr;
    AnsiString name_;
    std::vector<TComponent*> components_;
    bool loading_ = false;
    bool destroying_ = false;
};

namespace Platform {

// A component identifier: a letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view name);

} // namespace Platform
