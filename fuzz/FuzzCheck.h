// A check that holds in every build of a fuzz target, release included.
#pragma once

#include <cstdio>
#include <cstdlib>

// Names the broken expectation before aborting, so a finding says what went wrong.
#define Check(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition);           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
