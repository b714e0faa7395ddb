// What a bench process measured, as "name value" lines appended to the file the driver names;
// each line is flushed at once, so a process that dies still leaves what it had measured.
#pragma once

#include <string>

namespace Bench {

void Record(const std::string& name, double value);

// A message for the person running the bench, on standard error.
void Note(const std::string& text);

// Ends the process after a failed measurement, naming what failed.
[[noreturn]] void Fail(const std::string& what);

} // namespace Bench
