// The report texts of the message loop and of start-up.
#include "rtl/ErrorReports.h"

#include <cstdio>
#include <string>

AnsiString MessageLoopReportText(const AnsiString& message) {
    if (!message.IsEmpty() && static_cast<unsigned char>(message[message.Length()]) > '.') {
        return message + ".";
    }
    return message;
}

AnsiString StartupReportText(const AnsiString& className, const AnsiString& moduleName,
                             std::uintptr_t address, const AnsiString& message) {
    const bool needsPeriod = !message.IsEmpty() && message[message.Length()] != '.';
    char addressText[17];
    std::snprintf(addressText, sizeof addressText, "%08llX",
                  static_cast<unsigned long long>(address));
    return "Exception " + className + " in module " + moduleName + " at " +
           AnsiString(addressText) + ".\n" + message + (needsPeriod ? "." : "");
}
