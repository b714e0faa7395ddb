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

// Texts a person pastes into the memo, each one line long unless it says otherwise, UTF-8 with
// LF breaks: "minified", a library's minified build (about 280 kB of code on one line, with
// the few spaces such code has); "nested", a page of 10,000 elements nested on one line
// (about 110 kB, no space in it); "unbroken", one run of 300,000 letters with no break
// opportunity at all; "1mb" and "10mb", the generated page's ordinary short lines.
std::string PastedText(const std::string& kind);
// The same text with a line break after every 80 characters of a longer line: what the user
// sees of a long line once it wraps, as lines of the text's own.
std::string FoldedAt80(const std::string& text);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace Bench
