// A read-only property: a member that reads like a field and answers through a getter, for
// the few places where programs written for the component library read a property directly.
//
//   _di_IDispatch Document = WebBrowser1->Document;
#pragma once

template <class Owner, class T, T (Owner::*Getter)()>
class ReadOnlyProperty {
public:
    explicit ReadOnlyProperty(Owner* owner) : owner_(owner) {}
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;
    ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

    operator T() const { return (owner_->*Getter)(); }
    T Get() const { return (owner_->*Getter)(); }

private:
    Owner* owner_;
};
