// Reading a page by running script in it, for tests that check what the engine shows.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <string>

namespace GuiTests {

// Runs a script in the view's page and answers its result as a string; nothing when the
// script fails or the page doesn't answer in time.
std::optional<std::string>
EvaluateScript(WebKitWebView* view, const std::string& script,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Evaluates until the script answers `expected` or the time is up.
bool WaitForScript(WebKitWebView* view, const std::string& script, const std::string& expected,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A script answering the text of the element with the id, or "" while there is none.
std::string TextOfElement(const std::string& id);

} // namespace GuiTests
