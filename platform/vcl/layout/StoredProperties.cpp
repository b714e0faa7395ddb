// Lookup by name along the class chain, the checks shared by the typed setters, and the
// table every component's chain ends in.
#include "vcl/layout/StoredProperties.h"

#include <limits>

// Resolves a stored property's name to its entry and converts layout values to what the setters
// take. Find walks from a class's own table through its bases, ending at the component table built
// here, whose base is null. An entry's Apply then uses ToInt, ToBool or Lookup, which either
// return a usable value or raise through the binding, so the setter isn't called with a rejected
// one.
const Platform::PropertyTable& TComponent::StoredProperties() const {
    static const Platform::PropertyTable table = [] {
        Platform::PropertyTable properties(nullptr);
        properties.String("Name", &TComponent::SetName);
        return properties;
    }();
    return table;
}

namespace Platform {

const PropertyTable::Entry* PropertyTable::Find(std::string_view name) const {
    // A class's own entries are searched before its base's, so a name listed in both takes the
    // derived entry.
    for (const PropertyTable* table = this; table != nullptr; table = table->base_) {
        for (const Entry& entry : table->entries_) {
            if (SameText(entry.name, name)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

PropertyTable& PropertyTable::Add(std::string name, std::vector<LayoutValueKind> kinds,
                                  Apply apply) {
    entries_.push_back({std::move(name), std::move(kinds), std::move(apply)});
    return *this;
}

PropertyTable& PropertyTable::Ignored(std::string name, std::vector<LayoutValueKind> kinds) {
    // The entry lets Find succeed for the name, while its Apply does nothing.
    return Add(std::move(name), std::move(kinds),
               [](TComponent&, const LayoutValue&, LayoutBinding&) {});
}

int PropertyTable::ToInt(const LayoutValue& value, LayoutBinding& binding) {
    if (value.integer < std::numeric_limits<int>::min() ||
        value.integer > std::numeric_limits<int>::max()) {
        // Invalid doesn't return, so the cast below sees only values that fit an int.
        binding.Invalid(value, "the value is out of range");
    }
    return static_cast<int>(value.integer);
}

bool PropertyTable::ToBool(const LayoutValue& value, LayoutBinding& binding) {
    if (SameText(value.identifier, "True")) {
        return true;
    }
    if (SameText(value.identifier, "False")) {
        return false;
    }
    binding.Invalid(value, "expected True or False but found '" + value.identifier + "'");
}

// For a Set property the number is a bit position: 3 becomes 1u << 3, which is 8.
int PropertyTable::Lookup(const NamedValues& names, const std::string& name,
                          const LayoutValue& value, LayoutBinding& binding) {
    for (const auto& [known, number] : names) {
        if (SameText(known, name)) {
            return number;
        }
    }
    binding.Invalid(value, "'" + name + "' is not a valid value here");
}

} // namespace Platform
