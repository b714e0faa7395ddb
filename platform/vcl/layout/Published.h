// The published names of a form class: its fields that a stored layout fills with the
// components it creates, and its methods that the layout binds to events. C++ keeps no
// record of a class's members, so the form class lists them:
//
//   const TPublishedTable& TForm1::Published() {
//       static const TPublishedTable table{
//           {"Memo1", &TForm1::Memo1},
//           {"BitBtn1Click", &TForm1::BitBtn1Click},
//       };
//       return table;
//   }
#pragma once

#include "vcl/components/Component.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

class TPublishedEntry {
public:
    // A field that holds a component of class T (or one derived from it).
    template <class Form, class T>
    TPublishedEntry(const char* name, T* Form::*field)
        : name_(name), isMethod_(false), fieldType_(&typeid(T)),
          bindField_([field](TComponent& form, TComponent* component) {
              T* typed = dynamic_cast<T*>(component);
              if (typed == nullptr) {
                  return false;
              }
              dynamic_cast<Form&>(form).*field = typed;
              return true;
          }) {}

    // A method that handles events.
    template <class Form>
    TPublishedEntry(const char* name, void (Form::*method)(TObject*))
        : name_(name), isMethod_(true), fieldType_(nullptr),
          bindMethod_([method](TComponent& form) -> TNotifyEvent {
              Form* self = &dynamic_cast<Form&>(form);
              return [self, method](TObject* sender) { (self->*method)(sender); };
          }) {}

    const std::string& Name() const { return name_; }
    bool IsMethod() const { return isMethod_; }
    // The class of component the field holds.
    const std::type_info& FieldType() const { return *fieldType_; }
    // Stores the component in the form's field; false when it is not of the field's class.
    bool BindField(TComponent& form, TComponent* component) const {
        return bindField_(form, component);
    }
    // The method bound to the form.
    TNotifyEvent BindMethod(TComponent& form) const { return bindMethod_(form); }

private:
    std::string name_;
    bool isMethod_;
    const std::type_info* fieldType_;
    std::function<bool(TComponent&, TComponent*)> bindField_;
    std::function<TNotifyEvent(TComponent&)> bindMethod_;
};

class TPublishedTable {
public:
    TPublishedTable() = default;
    TPublishedTable(std::initializer_list<TPublishedEntry> entries) : entries_(entries) {}

    template <class Form, class T>
    TPublishedTable& Field(const char* name, T* Form::*field) {
        entries_.emplace_back(name, field);
        return *this;
    }
    template <class Form>
    TPublishedTable& Method(const char* name, void (Form::*method)(TObject*)) {
        entries_.emplace_back(name, method);
        return *this;
    }

    // Letter case ignored; null when the class lists no field (or method) of that name.
    const TPublishedEntry* FindField(const std::string& name) const;
    const TPublishedEntry* FindMethod(const std::string& name) const;

private:
    std::vector<TPublishedEntry> entries_;
};
