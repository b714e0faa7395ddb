// The message table: the system's own English texts for the codes this platform can raise.
#include "kernel/SystemMessages.h"
#include "kernel/LastError.h"

#include <cstring>
#include <string_view>

namespace {

struct MessageEntry {
    DWORD code;
    std::string_view text;
};

// Win32 error codes, and the COM results that have texts of their own.
constexpr MessageEntry Messages[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {14, "Not enough memory resources are available to complete this operation."},
    {87, "The parameter is incorrect."},
    {122, "The data area passed to a system call is too small."},
    {126, "The specified module could not be found."},
    {1004, "Invalid flags."},
    {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {1814, "The specified resource name cannot be found in the image file."},
    {0x8000FFFF, "Catastrophic failure"},
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x80010106, "Cannot change thread mode after it is set."},
    {0x80010108, "The object invoked has disconnected from its clients."},
    {0x80020001, "Unknown interface."},
    {0x80020003, "Member not found."},
    {0x80020004, "Parameter not found."},
    {0x80020005, "Type mismatch."},
    {0x80020006, "Unknown name."},
    {0x80020007, "No named arguments."},
    {0x80020008, "Bad variable type."},
    {0x80020009, "Exception occurred."},
    {0x8002000E, "Invalid number of parameters."},
    {0x8002000F, "Parameter not optional."},
    {0x80030001, "Unable to perform requested operation."},
    {0x80030008, "There is insufficient memory available to complete operation."},
    {0x80030009, "Invalid pointer error."},
    {0x80030057, "Invalid parameter error."},
    {0x80030070, "There is insufficient disk space to complete operation."},
    {0x80040004, "There is no connection for this connection ID"},
    {0x80040005, "Need to run the object to perform this operation"},
    {0x80040007, "Uninitialized object"},
    {0x80040010, "Object is not in any of the inplace active states"},
    {0x80040110, "Class does not support aggregation (or class object is remote)"},
    {0x80040154, "Class not registered"},
    {0x800401F0, "CoInitialize has not been called."},
};

constexpr DWORD FacilityWin32Mask = 0xFFFF0000;
constexpr DWORD FacilityWin32 = 0x80070000;

const std::string_view* Find(DWORD code) {
    for (const MessageEntry& entry : Messages) {
        if (entry.code == code) {
            return &entry.text;
        }
    }
    // A Win32 error wrapped as a COM result reads as the error itself.
    if ((code & FacilityWin32Mask) == FacilityWin32) {
        return Find(code & 0xFFFF);
    }
    return nullptr;
}

} // namespace

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                            void*) {
    if ((flags & ~(FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK)) !=
            FORMAT_MESSAGE_FROM_SYSTEM ||
        !(flags & FORMAT_MESSAGE_IGNORE_INSERTS) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string_view* text = Find(messageId);
    if (text == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    const std::size_t length = text->size() + 2;
    if (length + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text->data(), text->size());
    std::memcpy(buffer + text->size(), "\r\n", 3);
    return static_cast<DWORD>(length);
}
