// The engine's lines on standard error.
#pragma once

#include <string>

namespace Platform {

// Writes the line and a line break in one write, so that lines of two processes sharing
// standard error don't mix.
void WriteLine(const std::string& line);

} // namespace Platform
