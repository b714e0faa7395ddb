// A message that a page sent to the engine's console, and the line it becomes on standard
// error: in the form compilers use, which editors and terminals recognise, so that a person who
// started the program from a terminal finds the page's script errors and console output there.
//
//   htmlmemo: page:5: Error: boom                    an uncaught exception or a syntax error
//   htmlmemo: page:12: warning: check the input      console.warn (info:, error:, debug: alike)
//   htmlmemo: page:3: hello                          console.log
//   htmlmemo: about:blank:1: hello                   a message from another document
//
// "page" is the text box's page, whose line 1 is the text box's first line.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Where a message comes from, as the engine tells it.
enum class MessageSource {
    JavaScript, // an uncaught exception or a syntax error
    Network,
    ConsoleApi, // console.log, console.warn and their like
    Security,
    Other,
};

enum class MessageLevel { Info, Log, Warning, Error, Debug };

struct PageMessage {
    MessageSource source = MessageSource::ConsoleApi;
    MessageLevel level = MessageLevel::Log;
    std::string text;
    // The line in the document or script that sent it; 0 where the engine names none.
    unsigned line = 0;
    // The address of that document or script; empty where the engine names none.
    std::string address;
    bool operator==(const PageMessage&) const = default;
};

// The name a message from one of `scheme`'s document addresses goes by: the text box's page.
inline constexpr std::string_view PageName = "page";

// The line for `message`, without its line break, for the program named `program` whose
// documents are served under `scheme`. A message from one of the scheme's document addresses
// names the page; one with no address (code a page made itself, with eval, say) names the page
// without a line; any other names its address. Control characters of the text and the
// address are written as escapes (\n, \t, \x1b, \u009b), so every message is one line and
// none reaches the terminal as a command; the text is cut as MessageRelay::Text cuts it.
std::string PageMessageLine(std::string_view program, std::string_view scheme,
                            const PageMessage& message);

// The line that says, once, that messages are being left out (MessageRelay).
std::string DroppedMessagesLine(std::string_view program);

// A page's text as the program's lines carry it: its control characters as escapes and cut as
// MessageRelay::Text cuts it, as in a page message.
std::string PageTextForLine(std::string_view text);

} // namespace Platform
