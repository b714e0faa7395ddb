// Late-bound calls through IDispatch, with failures raised as the component library's
// exceptions.
#pragma once

#include "com/Dispatch.h"

#include <vector>

namespace Platform {

// What a failing call raises.
enum class DispatchFailure {
    // DISP_E_EXCEPTION raises EOleException with what the object said (its description, or the
    // system's text for its code); any other failure raises EOleSysError.
    Reported,
    // Every failure raises EOleException: with the description the object gave in the
    // exception information or, for another failure, in the thread's error information where
    // it says it leaves one; lacking both, with the system's text for the result.
    Described,
};

// Calls `member` with locale 0 and no named arguments; `arguments` are in the order DISPPARAMS
// holds them, the last argument first. `result` may be null.
void DispatchInvoke(IDispatch* target, DISPID member, WORD flags, std::vector<VARIANT>& arguments,
                    VARIANT* result, DispatchFailure failure = DispatchFailure::Reported);

// The value of an optional argument left out.
VARIANT MissingArgument();

// The dispatch interface a result holds, taking over its reference; null for an empty or null
// result. Any other result is cleared.
_di_IDispatch TakeDispatchResult(VARIANT& result);

} // namespace Platform
