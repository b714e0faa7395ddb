// Test seam of the streams over global memory: forced creation failures.
#pragma once

#include "com/HResult.h"

namespace ComTesting {

// The next `count` CreateStreamOnHGlobal calls on this thread fail with `result`.
void FailCreateStreamOnHGlobal(HRESULT result, int count = 1);

} // namespace ComTesting
