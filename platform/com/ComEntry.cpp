// The rule by which exceptions become results at COM entries.
#include "com/ComEntry.h"

#include "kernel/CodePages.h"

#include <new>
#include <string>

namespace Platform {

namespace {

enum class Kind { OutOfMemory, Described, Other };

Kind KindOf(const std::exception_ptr& error, std::string* message) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return Kind::OutOfMemory;
    } catch (const std::exception& described) {
        if (message != nullptr) {
            *message = described.what();
        }
        return Kind::Described;
    } catch (...) {
        return Kind::Other;
    }
}

} // namespace

HRESULT ResultOfException(const std::exception_ptr& error) noexcept {
    return KindOf(error, nullptr) == Kind::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
}

HRESULT AutomationResultOfException(const std::exception_ptr& error, EXCEPINFO* exception,
                                    const OLECHAR* source) noexcept {
    try {
        std::string message;
        switch (KindOf(error, &message)) {
        case Kind::OutOfMemory:
            return E_OUTOFMEMORY;
        case Kind::Other:
            return E_FAIL;
        case Kind::Described:
            break;
        }
        if (exception != nullptr) {
            const WideText description = CodePageToWide(message, CP_UTF8);
            *exception = EXCEPINFO{};
            exception->scode = E_FAIL;
            exception->bstrSource = SysAllocString(source);
            exception->bstrDescription =
                SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
        }
        return DISP_E_EXCEPTION;
    } catch (...) {
        // Only the message's copy can fail here, for want of memory.
        return E_OUTOFMEMORY;
    }
}

} // namespace Platform
