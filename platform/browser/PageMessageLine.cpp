// Writing a page's console messages as lines of standard error.
#include "browser/PageMessageLine.h"

#include "browser/DocumentAddress.h"
#include "browser/LineText.h"
#include "browser/MessageRelay.h"

namespace Platform {

namespace {

// What stands before the text: nothing for an uncaught exception or a syntax error, whose
// text begins with the error's name ("TypeError: ..."), else the level as compilers word it.
std::string_view LevelWord(const PageMessage& message) {
    if (message.source == MessageSource::JavaScript && message.level == MessageLevel::Error) {
        return "";
    }
    switch (message.level) {
    case MessageLevel::Info:
        return "info: ";
    case MessageLevel::Warning:
        return "warning: ";
    case MessageLevel::Error:
        return "error: ";
    case MessageLevel::Debug:
        return "debug: ";
    case MessageLevel::Log:
        break;
    }
    return "";
}

// Where the message comes from: "page:5", "page", or another address with its line.
std::string Location(std::string_view scheme, const PageMessage& message) {
    // The engine names code with no address of its own (eval's) "undefined".
    const bool noAddress = message.address.empty() || message.address == "undefined";
    if (noAddress) {
        return std::string(PageName);
    }
    std::string location = DocumentLoadOf(message.address, scheme)
                               ? std::string(PageName)
                               : EscapedForLine(message.address);
    if (message.line != 0) {
        location += ':';
        location += std::to_string(message.line);
    }
    return location;
}

} // namespace

std::string PageMessageLine(std::string_view program, std::string_view scheme,
                            const PageMessage& message) {
    std::string line(program);
    line += ": ";
    line += Location(scheme, message);
    line += ": ";
    line += LevelWord(message);
    line += EscapedForLine(MessageRelay::Text(message.text));
    return line;
}

std::string DroppedMessagesLine(std::string_view program) {
    std::string line(program);
    line += ": the page sends more than " + std::to_string(MessageRelay::PerSecond) +
            " messages a second; they are left out until it sends fewer for a while";
    return line;
}

std::string PageTextForLine(std::string_view text) {
    return EscapedForLine(MessageRelay::Text(text));
}

} // namespace Platform
