// The one funnel of the layer's COM entries (webview's api_filter idea): an entry's work runs
// inside it, and an exception that leaves the work becomes the entry's result by one rule,
// instead of crossing the caller's frames, which know no C++ exceptions.
#pragma once

#include "com/Dispatch.h"

#include <exception>
#include <utility>

namespace Platform {

// The result an exception answers at a COM entry: E_OUTOFMEMORY for a failed allocation,
// E_FAIL for anything else.
HRESULT ResultOfException(const std::exception_ptr& error) noexcept;

// The same at an automation entry (IDispatch::Invoke), where the caller can be told why: an
// exception of the standard library's family, other than a failed allocation, answers
// DISP_E_EXCEPTION, its message (UTF-8, as the layer's and the standard library's messages
// are) the description in `exception` where the caller gave one, with `source` as its source.
HRESULT AutomationResultOfException(const std::exception_ptr& error, EXCEPINFO* exception,
                                    const OLECHAR* source) noexcept;

// Runs a COM entry's work, which answers the entry's result.
template <class Work>
HRESULT ComEntry(Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return ResultOfException(std::current_exception());
    }
}

// Runs an automation entry's work, which answers the entry's result.
template <class Work>
HRESULT AutomationEntry(EXCEPINFO* exception, const OLECHAR* source, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return AutomationResultOfException(std::current_exception(), exception, source);
    }
}

} // namespace Platform
