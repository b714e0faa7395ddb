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

// Where a message or a frame comes from: "page:5", "page", or another address with its line.
std::string Location(std::string_view scheme, const std::string& address, unsigned line) {
    // The engine names code with no address of its own (eval's) "undefined".
    const bool noAddress = address.empty() || address == "undefined";
    if (noAddress) {
        return std::string(PageName);
    }
    std::string location =
        DocumentLoadOf(address, scheme) ? std::string(PageName) : EscapedForLine(address);
    if (line != 0) {
        location += ':';
        location += std::to_string(line);
    }
    return location;
}

// A frame as the browsers' consoles write it: "at draw (page:12:5)", or "at page:3:1" for
// code outside any named function.
std::string FrameText(std::string_view scheme, const StackFrame& frame) {
    std::string place = Location(scheme, frame.address, frame.line);
    if (frame.line != 0 && frame.column != 0) {
        place += ':';
        place += std::to_string(frame.column);
    }
    if (frame.function.empty()) {
        return "at " + place;
    }
    return "at " + EscapedForLine(MessageRelay::Text(frame.function)) + " (" + place + ")";
}

} // namespace

std::string PageMessageLine(std::string_view program, std::string_view scheme,
                            const PageMessage& message) {
    const std::string start = std::string(program) + ": " +
                              Location(scheme, message.address, message.line) + ": " +
                              std::string(2 * message.depth, ' ');
    std::string lines = start;
    lines += LevelWord(message);
    lines += EscapedForLine(MessageRelay::Text(message.text));
    for (const std::string& more : message.more) {
        lines += '\n';
        lines += start;
        lines += EscapedForLine(MessageRelay::Text(more));
    }
    for (const StackFrame& frame : message.stack) {
        lines += '\n';
        lines += start;
        lines += "  ";
        lines += FrameText(scheme, frame);
    }
    return lines;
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
