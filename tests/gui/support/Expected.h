// What the machine running the tests is declared to offer: HTMLMEMO_EXPECTED, a list of words
// separated by spaces, which CI sets for the machines it runs on. A test that finds a declared
// ability missing fails; one that finds an undeclared ability missing skips, saying why.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace GuiTests {

inline bool Expected(std::string_view ability) {
    const char* declared = std::getenv("HTMLMEMO_EXPECTED");
    std::istringstream words(declared != nullptr ? declared : "");
    for (std::string word; words >> word;) {
        if (word == ability) {
            return true;
        }
    }
    return false;
}

} // namespace GuiTests
