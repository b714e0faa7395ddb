// Lookup of a form class's published names.
#include "vcl/layout/Published.h"

namespace {

// Finds a published entry by a linear scan that ignores letter case and returns the first match;
// the method flag keeps fields and methods apart, so a name listed as both still resolves
// correctly.
const TPublishedEntry* Find(const std::vector<TPublishedEntry>& entries, const std::string& name,
                            bool method) {
    for (const TPublishedEntry& entry : entries) {
        if (entry.IsMethod() == method && Platform::SameText(entry.Name(), name)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const TPublishedEntry* TPublishedTable::FindField(const std::string& name) const {
    return Find(entries_, name, false);
}

const TPublishedEntry* TPublishedTable::FindMethod(const std::string& name) const {
    return Find(entries_, name, true);
}
