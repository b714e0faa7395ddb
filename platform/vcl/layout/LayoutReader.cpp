// The runtime reader: one pass over the parsed layout, creating and binding as it goes.
#include "vcl/layout/LayoutReader.h"
#include "vcl/components/Controls.h"
#include "vcl/components/Resources.h"
#include "vcl/layout/StoredProperties.h"

#include <cctype>

namespace Platform {

namespace {

class Reader final : public LayoutBinding {
public:
    Reader(TComponent& root, std::string_view source, const TPublishedTable* published)
        : root_(root), source_(source), published_(published) {}

    void ReadRoot(const LayoutObject& object) {
        if (!SameText(object.className, root_.ClassName().str())) {
            Fail(object.classPosition, "the layout is for class " + object.className +
                                           ", not for " + root_.ClassName().str());
        }
        root_.Loading();
        loading_.push_back(&root_);
        SetName(root_, object);
        ReadProperties(root_, object);
        for (const LayoutObject& child : object.children) {
            ReadChild(child);
        }
        for (TComponent* component : loading_) {
            component->Loaded();
        }
    }

    TNotifyEvent Method(const LayoutValue& name) override {
        const TPublishedEntry* method =
            published_ != nullptr ? published_->FindMethod(name.identifier) : nullptr;
        if (method == nullptr) {
            Fail(name.position,
                 "method " + name.identifier + " not found in class " + root_.ClassName().str());
        }
        return method->BindMethod(root_);
    }

    void RaiseInvalid(const LayoutValue& value, std::string_view message) override {
        Fail(value.position, "invalid property value: " + std::string(message));
    }

private:
    [[noreturn]] void Fail(LayoutPosition position, const std::string& message) const {
        throw EReadError(LayoutErrorText(source_, position, message));
    }

    void SetName(TComponent& component, const LayoutObject& object) {
        try {
            component.SetName(object.name);
        } catch (const EComponentError& e) {
            Fail(object.position, e.Message.str());
        }
    }

    void ReadChild(const LayoutObject& object) {
        TMetaClass* componentClass = GetClass(object.className);
        if (componentClass == nullptr) {
            throw EClassNotFound(LayoutErrorText(source_, object.classPosition,
                                                 "class " + object.className + " not found"));
        }
        if (!object.children.empty()) {
            Fail(object.children.front().position,
                 object.name + " (" + object.className + ") can't hold other components");
        }
        // The new component belongs to the root at once, so a failure below leaves nothing
        // that the root's destruction would not take down.
        TComponent* component = componentClass->Create(&root_);
        component->Loading();
        loading_.push_back(component);
        SetName(*component, object);
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* parent = dynamic_cast<TWinControl*>(&root_);
            if (parent == nullptr) {
                Fail(object.position, object.name + " is a control, but " +
                                          root_.ClassName().str() + " can't hold controls");
            }
            control->SetParent(parent);
        }
        BindField(*component, object);
        ReadProperties(*component, object);
    }

    void BindField(TComponent& component, const LayoutObject& object) {
        const TPublishedEntry* field =
            published_ != nullptr ? published_->FindField(object.name) : nullptr;
        if (field == nullptr) {
            return; // a component without a field of its own is found by FindComponent
        }
        if (!field->BindField(root_, &component)) {
            Fail(object.classPosition, "field " + object.name + " of " + root_.ClassName().str() +
                                           " holds a " + ClassNameOf(field->FieldType()).str() +
                                           ", not a " + object.className);
        }
    }

    void ReadProperties(TComponent& component, const LayoutObject& object) {
        const PropertyTable& table = component.StoredProperties();
        for (const LayoutProperty& property : object.properties) {
            const PropertyTable::Entry* entry = table.Find(property.name);
            if (entry == nullptr) {
                Fail(property.position, "property " + property.name + " does not exist in " +
                                            component.ClassName().str());
            }
            bool fits = false;
            for (const LayoutValueKind kind : entry->kinds) {
                fits = fits || kind == property.value.kind;
            }
            if (!fits) {
                std::string expected;
                for (const LayoutValueKind kind : entry->kinds) {
                    expected += expected.empty() ? "" : " or ";
                    expected += LayoutValueKindName(kind);
                }
                Fail(property.value.position, "invalid property value: " + property.name +
                                                  " takes " + expected + ", not " +
                                                  LayoutValueKindName(property.value.kind));
            }
            entry->apply(component, property.value, *this);
        }
    }

    TComponent& root_;
    std::string_view source_;
    const TPublishedTable* published_;
    std::vector<TComponent*> loading_;
};

} // namespace

void ReadComponentLayout(TComponent& root, std::string_view text, std::string_view source,
                         const TPublishedTable* published) {
    const LayoutObject layout = ParseLayout(text, source);
    Reader(root, source, published).ReadRoot(layout);
}

} // namespace Platform
