// TObject: the root of the component library's classes, which know their own class name.
#pragma once

#include "rtl/AnsiString.h"

#include <typeinfo>

namespace Platform {
// The unqualified source name of a C++ type: "EOleSysError", not "N3Vcl12EOleSysErrorE".
AnsiString ClassNameOf(const std::type_info& type);
} // namespace Platform

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    AnsiString ClassName() const { return Platform::ClassNameOf(typeid(*this)); }
};
