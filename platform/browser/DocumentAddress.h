// The addresses that documents given as streams are served under: one address per document
// load, made and read in this one place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The scheme of the running program's document addresses: its name in the characters a scheme
// allows, then "-document" ("htmlmemo-document").
const std::string& DocumentScheme();
// The same for any program name: letters in lower case, characters a scheme can't hold left
// out, and "program" in front where what is left does not begin with a letter.
std::string DocumentSchemeFor(std::string_view programName);

// The address of the document load `load` (counted from 1) under `scheme`:
// "<scheme>:///<load>".
std::string DocumentAddress(std::string_view scheme, unsigned load);
// Which document load an address names. Nothing when the address is not one of `scheme`'s
// document addresses at all; 0 when it is of their form but names no load (a page's relative
// link, say, or a number out of range). The load's number may be followed by a query or a
// fragment, which a page's own links within its document add.
std::optional<unsigned> DocumentLoadOf(std::string_view address, std::string_view scheme);

} // namespace Platform
