// The component library's exception classes, each with the message the system words for it.
#pragma once

#include "com/HResult.h"
#include "rtl/TObject.h"

#include <exception>

// In a public constructor of an exception class, the code address that raised it: where its
// caller goes on. Such constructors are not inlined, so that there is a caller to name.
#define RAISING_ADDRESS __builtin_extract_return_addr(__builtin_return_address(0))

// Every public constructor notes the code address that raised the exception, as the start-up
// error report names it; the protected ones take it from a derived class's constructor.
class Exception : public TObject, public std::exception {
public:
    [[gnu::noinline]] explicit Exception(const AnsiString& message);

    AnsiString Message;

    const char* what() const noexcept override { return Message.c_str(); }
    // The code that raised the exception; null where it is not known.
    void* ExceptAddress() const { return address_; }

protected:
    Exception(const AnsiString& message, void* address) : Message(message), address_(address) {}

private:
    void* address_;
};

// A failed call into the system, carrying its last error code.
class EOSError : public Exception {
public:
    [[gnu::noinline]] EOSError(const AnsiString& message, DWORD errorCode);

    DWORD ErrorCode;

protected:
    EOSError(const AnsiString& message, DWORD errorCode, void* address)
        : Exception(message, address), ErrorCode(errorCode) {}
};

class EOleError : public Exception {
public:
    [[gnu::noinline]] explicit EOleError(const AnsiString& message);

protected:
    EOleError(const AnsiString& message, void* address) : Exception(message, address) {}
};

// A failing COM result. An empty message becomes the system's text for the result, or
// "OLE error %.8X" where the system has none.
class EOleSysError : public EOleError {
public:
    [[gnu::noinline]] EOleSysError(const AnsiString& message, HRESULT errorCode, int helpContext);

    HRESULT ErrorCode;

protected:
    EOleSysError(const AnsiString& message, HRESULT errorCode, void* address);
};

// An automation error that the object described itself.
class EOleException : public EOleSysError {
public:
    [[gnu::noinline]] EOleException(const AnsiString& message, HRESULT errorCode,
                                    const AnsiString& source, const AnsiString& helpFile,
                                    int helpContext);

    AnsiString Source;
    AnsiString HelpFile;
};

// The system's message text for an error code or COM result, without trailing spaces,
// control characters and periods; empty when the system has none.
AnsiString SysErrorMessage(DWORD errorCode);

// Raises EOSError for the calling thread's last error.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD lastError);

// Raises EOleSysError for a failing result; zero and every positive result pass.
HRESULT OleCheck(HRESULT result);
[[noreturn]] void OleError(HRESULT errorCode);
