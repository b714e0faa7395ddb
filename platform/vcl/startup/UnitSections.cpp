// The list of registered units, kept in a function so that it exists before any static
// registration object in any translation unit.
#include "vcl/startup/UnitSections.h"

#include <exception>
#include <vector>

namespace {

struct Unit {
    const char* name;
    UnitSections::Section initialization;
    UnitSections::Section finalization;
    bool initialized;
};

std::vector<Unit>& Units() {
    static std::vector<Unit> units;
    return units;
}

} // namespace

UnitSections::UnitSections(const char* unitName, Section initialization, Section finalization) {
    Units().push_back({unitName, initialization, finalization, false});
}

namespace Platform {

void RunUnitInitializations() {
    // By index: an initialization might register a unit of its own.
    for (std::size_t i = 0; i < Units().size(); ++i) {
        if (Units()[i].initialized) {
            continue;
        }
        if (Units()[i].initialization != nullptr) {
            Units()[i].initialization();
        }
        Units()[i].initialized = true;
    }
}

void RunUnitFinalizations() {
    // Every unit gets its turn even if an earlier one fails; the first failure goes on after.
    std::exception_ptr first;
    for (std::size_t i = Units().size(); i-- > 0;) {
        Unit& unit = Units()[i];
        if (!unit.initialized) {
            continue;
        }
        unit.initialized = false;
        try {
            if (unit.finalization != nullptr) {
                unit.finalization();
            }
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

} // namespace Platform
