// The component model: persistent objects, components that own components, events and lists
// of strings.
#pragma once

#include "rtl/AnsiString.h"
#include "rtl/Exceptions.h"
#include "rtl/Sysmac.h"
#include "rtl/TObject.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;

namespace Platform {
class PropertyTable;
} // namespace Platform

// An event handler as the component library calls it: the component that fired it is the
// sender. Handlers are bound methods of a form, so a plain function object holds them.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Failures of the stream classes and the layout reader.
class EStreamError : public Exception {
public:
    [[gnu::noinline]] explicit EStreamError(const AnsiString& message);

protected:
    EStreamError(const AnsiString& message, void* address) : Exception(message, address) {}
};

class EFilerError : public EStreamError {
public:
    [[gnu::noinline]] explicit EFilerError(const AnsiString& message);

protected:
    EFilerError(const AnsiString& message, void* address) : EStreamError(message, address) {}
};

// A layout that is well formed but names what doesn't exist or gives a value of the wrong kind.
class EReadError : public EFilerError {
public:
    [[gnu::noinline]] explicit EReadError(const AnsiString& message);
};

// A layout whose class no factory is registered for.
class EClassNotFound : public EFilerError {
public:
    [[gnu::noinline]] explicit EClassNotFound(const AnsiString& message);
};

class EComponentError : public Exception {
public:
    [[gnu::noinline]] explicit EComponentError(const AnsiString& message);
};

class EInvalidOperation : public Exception {
public:
    [[gnu::noinline]] explicit EInvalidOperation(const AnsiString& message);
};

class EStringListError : public Exception {
public:
    [[gnu::noinline]] explicit EStringListError(const AnsiString& message);
};

class EResNotFound : public Exception {
public:
    [[gnu::noinline]] explicit EResNotFound(const AnsiString& message);
};

class TPersistent : public TObject {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
};

// A component belongs to its owner: destroying the owner destroys what it owns, the last
// created first. Components are made with `new` and handed to their owner at construction;
// one without an owner belongs to whoever made it.
class TComponent : public TPersistent {
public:
    explicit __fastcall TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* GetOwner() const { return owner_; }
    const AnsiString& GetName() const { return name_; }
    // Names are identifiers, unique among the components of one owner (letter case ignored).
    virtual void SetName(const AnsiString& name);

    int GetComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* GetComponents(int index) const;
    // Null when the owner has no component of that name.
    TComponent* FindComponent(const AnsiString& name) const;

    // Destroys every owned component, the last created first.
    void DestroyComponents();

    // The properties a stored layout may set on this kind of component.
    virtual const Platform::PropertyTable& StoredProperties() const;

    // The layout reader calls these around the properties it sets.
    virtual void Loading() { loading_ = true; }
    virtual void Loaded() { loading_ = false; }
    bool IsLoading() const { return loading_; }
    bool IsDestroying() const { return destroying_; }

protected:
    // Lets a subclass that holds windows of the toolkit take its owned components down while
    // those windows still exist.
    void BeginDestruction() { destroying_ = true; }

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_ = nullptr;
    AnsiString name_;
    std::vector<TComponent*> components_;
    bool loading_ = false;
    bool destroying_ = false;
};

// Lines of text. Lines end in CR LF in the text form.
class TStrings : public TPersistent {
public:
    // Adds a line at the end; answers its index.
    virtual int Add(const AnsiString& S) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const = 0;
    virtual AnsiString GetStrings(int Index) const = 0;
    // Every line followed by CR LF.
    virtual AnsiString GetText() const;
    // Splits at CR LF, LF or CR.
    virtual void SetText(const AnsiString& text);
    // -1 when no line equals S (letter case ignored, as the component library compares).
    int IndexOf(const AnsiString& S) const;

protected:
    [[noreturn]] void Error(const char* message, int index) const;
};

class TStringList : public TStrings {
public:
    int Add(const AnsiString& S) override;
    void Clear() override { items_.clear(); }
    int GetCount() const override { return static_cast<int>(items_.size()); }
    AnsiString GetStrings(int Index) const override;

private:
    std::vector<AnsiString> items_;
};

namespace Platform {

// Splits narrow text into lines at CR LF, LF or a lone CR; a line break at the very end starts
// no further line.
std::vector<AnsiString> SplitLines(std::string_view text);

// A component identifier: a letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view name);

} // namespace Platform
