// Driving the main loop from a test: the loop helper the benchmarks share, under the tests'
// own names.
#pragma once

#include "EventLoop.h"

namespace GuiTests {

using namespace std::chrono_literals;
using EventLoop::RunFor;
using EventLoop::RunUntil;

} // namespace GuiTests
