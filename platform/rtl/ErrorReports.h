// The texts of the two error reports that the user can see.
#pragma once

#include "rtl/AnsiString.h"

#include <cstdint>

// An exception that escaped a handler: its message, with "." appended when the message is not
// empty and its last character's code is greater than that of ".".
AnsiString MessageLoopReportText(const AnsiString& message);

// An exception that ended start-up: "Exception %s in module %s at %p.\n%s%s", with the code
// address as eight upper-case hexadecimal digits and "." when the message is not empty and
// doesn't end in one.
AnsiString StartupReportText(const AnsiString& className, const AnsiString& moduleName,
                             std::uintptr_t address, const AnsiString& message);

namespace Platform {

struct CodeOrigin {
    AnsiString moduleName; // file name without directory
    std::uintptr_t offset; // relative to the module's load address
};

// Where a code address lies. Null, or an address in no module, gives the executable's own
// name and offset 0.
CodeOrigin OriginOf(const void* address);

} // namespace Platform
