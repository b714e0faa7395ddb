// Component ownership and names.
#include "vcl/components/Component.h"
#include "vcl/components/ComponentErrors.h"

#include <algorithm>
#include <cassert>
#include <memory>

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) {
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    destroying_ = true;
    DestroyComponents();
    if (owner_ != nullptr) {
        owner_->RemoveComponent(this);
    }
}

void TComponent::InsertComponent(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
    const auto found = std::find(components_.begin(), components_.end(), component);
    if (found != components_.end()) {
        components_.erase(found);
    }
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        RemoveComponent(last);
        // The owner held the one reference to what it owns.
        std::unique_ptr<TComponent> owned(last);
    }
}

TComponent* TComponent::GetComponents(int index) const {
    if (index < 0 || index >= GetComponentCount()) {
        throw EComponentError("List index out of bounds (" + AnsiString(std::to_string(index)) +
                              ")");
    }
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    if (name.IsEmpty()) {
        return nullptr;
    }
    for (TComponent* component : components_) {
        if (Platform::SameText(component->name_.str(), name.str())) {
            return component;
        }
    }
    return nullptr;
}

void TComponent::SetName(const AnsiString& name) {
    if (name == name_) {
        return;
    }
    if (!name.IsEmpty() && !Platform::IsValidIdent(name.str())) {
        throw EComponentError("\"" + name + "\" is not a valid component name");
    }
    if (owner_ != nullptr && !name.IsEmpty()) {
        const TComponent* other = owner_->FindComponent(name);
        if (other != nullptr && other != this) {
            throw EComponentError("A component named " + name + " already exists");
        }
    }
    name_ = name;
}

namespace Platform {

bool IsValidIdent(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!letter(name[0])) {
        return false;
    }
    return std::all_of(name.begin() + 1, name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

} // namespace Platform
