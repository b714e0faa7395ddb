// Component ownership, names, and the string lists.
#include "vcl/components/Classes.h"

#include <algorithm>
#include <cassert>
#include <memory>

EStreamError::EStreamError(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}
EFilerError::EFilerError(const AnsiString& message) : EStreamError(message, RAISING_ADDRESS) {}
EReadError::EReadError(const AnsiString& message) : EFilerError(message, RAISING_ADDRESS) {}
EClassNotFound::EClassNotFound(const AnsiString& message) : EFilerError(message, RAISING_ADDRESS) {}
EComponentError::EComponentError(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}
EInvalidOperation::EInvalidOperation(const AnsiString& message)
    : Exception(message, RAISING_ADDRESS) {}
EStringListError::EStringListError(const AnsiString& message)
    : Exception(message, RAISING_ADDRESS) {}
EResNotFound::EResNotFound(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}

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

AnsiString TStrings::GetText() const {
    std::string text;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        text += GetStrings(i).str();
        text += "\r\n";
    }
    return AnsiString(std::move(text));
}

void TStrings::SetText(const AnsiString& text) {
    Clear();
    for (const AnsiString& line : Platform::SplitLines(text.str())) {
        Add(line);
    }
}

int TStrings::IndexOf(const AnsiString& S) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (Platform::SameText(GetStrings(i).str(), S.str())) {
            return i;
        }
    }
    return -1;
}

void TStrings::Error(const char* message, int index) const {
    throw EStringListError(AnsiString(message) + " (" + AnsiString(std::to_string(index)) + ")");
}

int TStringList::Add(const AnsiString& S) {
    items_.push_back(S);
    return GetCount() - 1;
}

AnsiString TStringList::GetStrings(int Index) const {
    if (Index < 0 || Index >= GetCount()) {
        Error("List index out of bounds", Index);
    }
    return items_[static_cast<std::size_t>(Index)];
}

namespace Platform {

std::vector<AnsiString> SplitLines(std::string_view text) {
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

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
