// The registry of classes that stored layouts may name.
#include "vcl/components/MetaClass.h"

#include <vector>

namespace Platform {
// Defined with the controls, so that asking for any class brings the layer's own ones in.
void RegisterStandardClasses();
} // namespace Platform

namespace {

std::vector<TMetaClass*>& Registry() {
    static std::vector<TMetaClass*> classes;
    return classes;
}

// Registering the standard classes comes back here through RegisterClass, so the flag is set
// first. Layouts are read on the toolkit's thread only.
void EnsureStandardClasses() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Platform::RegisterStandardClasses();
    }
}

} // namespace

TComponent* TMetaClass::Create(TComponent* owner) const {
    if (create_ == nullptr) {
        throw EInvalidOperation("Cannot create an instance of " + ClassName());
    }
    return create_(owner);
}

void RegisterClass(TMetaClass* componentClass) {
    EnsureStandardClasses();
    for (TMetaClass*& known : Registry()) {
        if (known == componentClass) {
            return;
        }
        if (Platform::SameText(known->ClassName().str(), componentClass->ClassName().str())) {
            known = componentClass;
            return;
        }
    }
    Registry().push_back(componentClass);
}

TMetaClass* GetClass(const AnsiString& className) {
    EnsureStandardClasses();
    for (TMetaClass* known : Registry()) {
        if (Platform::SameText(known->ClassName().str(), className.str())) {
            return known;
        }
    }
    return nullptr;
}
