// Pages of a given size for the loads, the same bytes for the program and the bare engine.
#pragma once

#include <cstddef>
#include <string>

namespace Bench {

// A page of exactly `bytes` bytes (at least 16 kB): a long article of sections, each a heading
// and paragraphs of four lines, with CR LF line breaks, the form the memo hands its text out
// in, and plain ASCII, which reads the same in every ANSI code page. Paragraphs of a few lines
// keep the engine's layout work per byte moderate: pages of one-line paragraphs cost it
// several times the time and memory.
std::string GeneratedPage(std::size_t bytes);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace Bench
