// Driving the main loop from code that runs outside it, or inside one of its callbacks: a GUI
// test or a bench scenario. Iterates until a condition holds, with a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace EventLoop {

using namespace std::chrono_literals;

// Handles pending and arriving events until `done` answers true or `timeout` passes; answers
// whether `done` came true.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

// Handles events for the given time.
void RunFor(std::chrono::milliseconds duration);

// Runs the loop until nothing but idle work of the lowest priority is left, such as after a
// large text has been laid out; answers how long that took in milliseconds.
double RunUntilQuiet(std::chrono::milliseconds timeout);

} // namespace EventLoop
