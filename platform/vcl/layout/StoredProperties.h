// The properties a stored layout may set on each class, looked up by name with the kind of
// value each one takes. C++ keeps no record of a class's properties, so each component class
// lists its own and chains to its base class's list.
#pragma once

#include "vcl/components/Component.h"
#include "vcl/components/ComponentErrors.h"
#include "vcl/components/Strings.h"
#include "vcl/layout/LayoutText.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// What the layout reader offers the properties while it sets them.
class LayoutBinding {
public:
    // The form's method of the name the value holds, bound to the form as an event handler.
    virtual TNotifyEvent Method(const LayoutValue& name) = 0;
    // Raises EReadError at the value's position.
    [[noreturn]] void Invalid(const LayoutValue& value, std::string_view message) {
        RaiseInvalid(value, message);
        std::terminate(); // RaiseInvalid always raises
    }

protected:
    ~LayoutBinding() = default;
    virtual void RaiseInvalid(const LayoutValue& value, std::string_view message) = 0;
};

// Names of an enumeration or of the elements of a set, and their values.
using NamedValues = std::vector<std::pair<std::string_view, int>>;

class PropertyTable {
public:
    using Apply = std::function<void(TComponent&, const LayoutValue&, LayoutBinding&)>;

    struct Entry {
        std::string name;
        std::vector<LayoutValueKind> kinds; // the kinds of value the property takes
        Apply apply;
    };

    // A class's table; its base class's table answers the names it doesn't list.
    explicit PropertyTable(const PropertyTable* base) : base_(base) {}

    // Letter case is ignored, as the component library's names compare; null when the class
    // has no such property.
    const Entry* Find(std::string_view name) const;

    template <class C>
    PropertyTable& Integer(std::string name, void (C::*setter)(int)) {
        return Add(std::move(name), {LayoutValueKind::Integer},
                   [setter](TComponent& c, const LayoutValue& v, LayoutBinding& b) {
                       (Self<C>(c).*setter)(ToInt(v, b));
                   });
    }

    template <class C>
    PropertyTable& Boolean(std::string name, void (C::*setter)(bool)) {
        return Add(std::move(name), {LayoutValueKind::Identifier},
                   [setter](TComponent& c, const LayoutValue& v, LayoutBinding& b) {
                       (Self<C>(c).*setter)(ToBool(v, b));
                   });
    }

    template <class C>
    PropertyTable& String(std::string name, void (C::*setter)(const AnsiString&)) {
        return Add(std::move(name), {LayoutValueKind::String},
                   [setter](TComponent& c, const LayoutValue& v, LayoutBinding&) {
                       (Self<C>(c).*setter)(v.string.ToAnsi());
                   });
    }

    // An identifier out of `names`; with `integers`, a number is taken as well.
    template <class C>
    PropertyTable& Enumeration(std::string name, void (C::*setter)(int), const NamedValues& names,
                               bool integers = false) {
        std::vector<LayoutValueKind> kinds{LayoutValueKind::Identifier};
        if (integers) {
            kinds.push_back(LayoutValueKind::Integer);
        }
        return Add(std::move(name), std::move(kinds),
                   [setter, names](TComponent& c, const LayoutValue& v, LayoutBinding& b) {
                       (Self<C>(c).*setter)(v.kind == LayoutValueKind::Integer
                                                ? ToInt(v, b)
                                                : Lookup(names, v.identifier, v, b));
                   });
    }

    // A set of names out of `names`, whose values are bit numbers.
    template <class C>
    PropertyTable& Set(std::string name, void (C::*setter)(unsigned), const NamedValues& names) {
        return Add(std::move(name), {LayoutValueKind::Set},
                   [setter, names](TComponent& c, const LayoutValue& v, LayoutBinding& b) {
                       unsigned bits = 0;
                       for (const std::string& element : v.set) {
                           bits |= 1u << Lookup(names, element, v, b);
                       }
                       (Self<C>(c).*setter)(bits);
                   });
    }

    template <class C>
    PropertyTable& Binary(std::string name, void (C::*setter)(const std::vector<BYTE>&)) {
        return Add(std::move(name), {LayoutValueKind::Binary},
                   [setter](TComponent& c, const LayoutValue& v, LayoutBinding&) {
                       (Self<C>(c).*setter)(v.binary);
                   });
    }

    // A list of strings that replaces the lines of the list the getter answers.
    template <class C>
    PropertyTable& Strings(std::string name, TStrings* (C::*getter)() const) {
        return Add(std::move(name), {LayoutValueKind::List},
                   [getter](TComponent& c, const LayoutValue& v, LayoutBinding& b) {
                       for (const LayoutValue& item : v.list) {
                           if (item.kind != LayoutValueKind::String) {
                               b.Invalid(item, std::string("expected a string but found ") +
                                                   LayoutValueKindName(item.kind));
                           }
                       }
                       TStrings* strings = (Self<C>(c).*getter)();
                       strings->Clear();
                       for (const LayoutValue& item : v.list) {
                           strings->Add(item.string.ToAnsi());
                       }
                   });
    }

    // An event: the name of a method of the form.
    template <class C>
    PropertyTable& Event(std::string name, void (C::*setter)(TNotifyEvent)) {
        return Add(std::move(name), {LayoutValueKind::Identifier},
                   [setter](TComponent& c, const LayoutValue& v, LayoutBinding& b) {
                       (Self<C>(c).*setter)(b.Method(v));
                   });
    }

    // A property that is read and checked but has no effect here.
    PropertyTable& Ignored(std::string name, std::vector<LayoutValueKind> kinds);

private:
    PropertyTable& Add(std::string name, std::vector<LayoutValueKind> kinds, Apply apply);

    template <class C>
    static C& Self(TComponent& component) {
        // The table is looked up through the component's own class, so it is at least a C.
        return static_cast<C&>(component);
    }
    static int ToInt(const LayoutValue& value, LayoutBinding& binding);
    static bool ToBool(const LayoutValue& value, LayoutBinding& binding);
    static int Lookup(const NamedValues& names, const std::string& name, const LayoutValue& value,
                      LayoutBinding& binding);

    const PropertyTable* base_;
    std::vector<Entry> entries_;
};

} // namespace Platform
