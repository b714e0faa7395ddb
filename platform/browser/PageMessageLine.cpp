// Writing a page's console messages as lines of standard error.
#include "browser/PageMessageLine.h"

#include "browser/DocumentAddress.h"
#include "browser/MessageRelay.h"

#include <cstdio>

namespace Platform {

namespace {

// The length of the UTF-8 character that starts at `at`, or 0 where the bytes are no such
// character (a stray continuation byte, a sequence cut short, an overlong form, a surrogate).
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// The text with every control character as an escape: C0 controls and DEL as \n, \r, \t or
// \xHH, the C1 controls (U+0080 to U+009F), which some terminals obey as commands too, as
// \uHHHH, and bytes that are no UTF-8 as \xHH.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = CharacterLength(text, at);
        if (length == 0) {
            AppendEscape(out, "\\x%02x", lead);
            at += 1;
        } else if (lead == '\n') {
            out += "\\n";
            at += 1;
        } else if (lead == '\r') {
            out += "\\r";
            at += 1;
        } else if (lead == '\t') {
            out += "\\t";
            at += 1;
        } else if (lead < 0x20 || lead == 0x7F) {
            AppendEscape(out, "\\x%02x", lead);
            at += 1;
        } else if (lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            AppendEscape(out, "\\u%04x", static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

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
                               : Escaped(message.address);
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
    line += Escaped(MessageRelay::Text(message.text));
    return line;
}

std::string DroppedMessagesLine(std::string_view program) {
    std::string line(program);
    line += ": the page sends more than " + std::to_string(MessageRelay::PerSecond) +
            " messages a second; they are left out until it sends fewer for a while";
    return line;
}

std::string LineText(std::string_view text) {
    return Escaped(MessageRelay::Text(text));
}

} // namespace Platform
