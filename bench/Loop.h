// Driving the main loop from a bench scenario, which runs inside one of the loop's own
// callbacks: iterate until a condition holds, with a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace Bench {

// Handles events until `done` answers true or `timeout` passes; answers whether it came true.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
void RunFor(std::chrono::milliseconds duration);

// Runs the loop until nothing but idle work of the lowest priority is left, such as after a
// large text has been laid out; answers how long that took in milliseconds.
double RunUntilQuiet(std::chrono::milliseconds timeout);

} // namespace Bench
