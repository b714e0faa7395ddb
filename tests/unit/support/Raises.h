// What a piece of code raises, checked so that the check can't pass by never running: the test
// fails where the code raises nothing.
#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <utility>

namespace TestRaises {

// Runs `body` and hands the exception of type E that it raised to `check`. Where `body` raises
// nothing, the test fails at the caller's line; an exception of another type goes on out of
// here, and the test fails with it as with any exception it didn't expect.
template <class E, class Body, class Check>
void ExpectRaises(Body&& body, Check&& check,
                  std::source_location where = std::source_location::current()) {
    try {
        std::forward<Body>(body)();
    } catch (const E& raised) {
        std::forward<Check>(check)(raised);
        return;
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "nothing was raised";
}

} // namespace TestRaises
