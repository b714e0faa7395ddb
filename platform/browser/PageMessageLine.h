// A message that a page sent to the engine's console, and the line it becomes on standard
// error: in the form compilers use, which editors and terminals recognise, so that a person who
// started the program from a terminal finds the page's script errors and console output there.
//
//   htmlmemo: page:5: Error: boom                    an uncaught exception or a syntax error
//   htmlmemo: page:12: warning: check the input      console.warn (info:, error:, debug: alike)
//   htmlmemo: page:3: hello                          console.log
//   htmlmemo: about:blank:1: hello                   a message from another document
//   htmlmemo: page:12: Trace: here                   console.trace, a frame a line after it
//   htmlmemo: page:12:   at draw (page:12:5)
//
// "page" is the text box's page, whose line 1 is the text box's first line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A call on the stack of a message (console.trace's, an uncaught exception's).
struct StackFrame {
    std::string function; // empty for code outside any named function
    std::string address;
    unsigned line = 0;
    unsigned column = 0;
    bool operator==(const StackFrame&) const = default;
};

struct PageMessage {
    MessageSource source = MessageSource::ConsoleApi;
    MessageLevel level = MessageLevel::Log;
    std::string text;
    // The line in the document or script that sent it; 0 where the engine names none.
    unsigned line = 0;
    // The address of that document or script; empty where the engine names none.
    std::string address;
    // How many console groups the message stands in: each indents its lines by two spaces.
    unsigned depth = 0;
    // The lines that follow the text (a table's rows), and then the stack, a frame a line.
    std::vector<std::string> more;
    std::vector<StackFrame> stack;
    bool operator==(const PageMessage&) const = default;
};

// The name a message from one of `scheme`'s document addresses goes by: the text box's page.
inline constexpr std::string_view PageName = "page";

// The lines for `message`, separated by line breaks and without a last one, for the program
// named `program` whose
// documents are served under `scheme`. A message from one of the scheme's document addresses
// names the page; one with no address (code a page made itself, with eval, say) names the page
// without a line; any other names its address. Control characters of the text and the
// address are written as escapes (\n, \t, \x1b, \u009b), so every line the page gave is one
// line and none reaches the terminal as a command; each is cut as MessageRelay::Text cuts it.
// The text's line carries the level's word; the further lines and the frames ("  at f
// (page:3:5)", each named as a message's place is) carry the message's place alone.
std::string PageMessageLine(std::string_view program, std::string_view scheme,
                            const PageMessage& message);

// The line that says, once, that messages are being left out (MessageRelay).
std::string DroppedMessagesLine(std::string_view program);

// A page's text as the program's lines carry it: its control characters as escapes and cut as
// MessageRelay::Text cuts it, as in a page message.
std::string PageTextForLine(std::string_view text);

} // namespace Platform
