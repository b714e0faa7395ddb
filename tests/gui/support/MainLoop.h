// Driving the main loop from a test: iterate until a condition holds, with a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace GuiTests {

using namespace std::chrono_literals;

// Handles pending and arriving events until `done` answers true or `timeout` passes; answers
// whether `done` came true.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

// Handles events for the given time.
void RunFor(std::chrono::milliseconds duration);

} // namespace GuiTests
