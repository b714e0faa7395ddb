// Exception messages as the system words them, and the helpers that raise them.
#include "rtl/Exceptions.h"
#include "kernel/LastError.h"
#include "kernel/SystemMessages.h"

#include <cstdio>

namespace {

AnsiString OleSysErrorMessage(const AnsiString& message, HRESULT errorCode) {
    if (!message.IsEmpty()) {
        return message;
    }
    AnsiString text = SysErrorMessage(static_cast<DWORD>(errorCode));
    if (!text.IsEmpty()) {
        return text;
    }
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "OLE error %.8X", static_cast<unsigned>(errorCode));
    return fallback;
}

AnsiString OSErrorMessage(DWORD errorCode) {
    if (errorCode == 0) {
        return "A call to an OS function failed";
    }
    const AnsiString text = SysErrorMessage(errorCode);
    char head[64];
    std::snprintf(head, sizeof head, "System Error.  Code: %u.\r\n",
                  static_cast<unsigned>(errorCode));
    return AnsiString(head) + text;
}

} // namespace

Exception::Exception(const AnsiString& message) : Message(message), address_(RAISING_ADDRESS) {}

EOSError::EOSError(const AnsiString& message, DWORD errorCode)
    : Exception(message, RAISING_ADDRESS), ErrorCode(errorCode) {}

EOleError::EOleError(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}

EOleSysError::EOleSysError(const AnsiString& message, HRESULT errorCode, int)
    : EOleError(OleSysErrorMessage(message, errorCode), RAISING_ADDRESS), ErrorCode(errorCode) {}

EOleSysError::EOleSysError(const AnsiString& message, HRESULT errorCode, void* address)
    : EOleError(OleSysErrorMessage(message, errorCode), address), ErrorCode(errorCode) {}

EOleException::EOleException(const AnsiString& message, HRESULT errorCode, const AnsiString& source,
                             const AnsiString& helpFile, int)
    : EOleSysError(message, errorCode, RAISING_ADDRESS), Source(source), HelpFile(helpFile) {}

AnsiString SysErrorMessage(DWORD errorCode) {
    // The system's longest texts run to several hundred characters; a buffer too small for a
    // text gets none of it.
    char buffer[4096];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, errorCode, 0, buffer, sizeof buffer, nullptr);
    while (length > 0 &&
           (static_cast<unsigned char>(buffer[length - 1]) <= ' ' || buffer[length - 1] == '.')) {
        --length;
    }
    return AnsiString(buffer, static_cast<int>(length));
}

void RaiseLastOSError() {
    RaiseLastOSError(GetLastError());
}

void RaiseLastOSError(DWORD lastError) {
    throw EOSError(OSErrorMessage(lastError), lastError);
}

HRESULT OleCheck(HRESULT result) {
    if (FAILED(result)) {
        OleError(result);
    }
    return result;
}

void OleError(HRESULT errorCode) {
    throw EOleSysError("", errorCode, 0);
}
