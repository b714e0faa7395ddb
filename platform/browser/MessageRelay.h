// What the engine's web process passes on of the messages a page sends to its console: how
// long a message's text may be, and how many messages may go at what rate. A page that logs in
// a tight loop would otherwise keep the program's window busy with nothing but its messages.
// Plain values only: the web process's extension compiles this file into itself and asks it
// about every message before it sends one.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

class MessageRelay {
public:
    // Up to this many messages go at once...
    static constexpr unsigned Burst = 500;
    // ...and the budget grows back by this many a second.
    static constexpr unsigned PerSecond = 100;
    // A message's text is cut at this many bytes.
    static constexpr std::size_t TextLimit = 4000;
    // What stands at the end of a text that was cut.
    static constexpr std::string_view CutMark = " [...]";

    // The budget, as it stands after the last message.
    struct State {
        double budget = Burst;
        std::chrono::microseconds last{0};
        bool started = false;
        // From the first message left out until the budget has grown back whole.
        bool dropping = false;
        bool operator==(const State&) const = default;
    };

    enum class Verdict {
        Pass,
        // The first message left out since messages last went: the view is told that messages
        // are being left out, once.
        DropAndSaySo,
        Drop,
    };

    struct Step {
        State state;
        Verdict verdict;
    };

    // A message sent at `now` (any steady clock): whether it goes. Every message spends one from
    // the budget, those left out too, so a page that keeps logging faster than PerSecond stays
    // left out until it has logged slower for long enough to earn the whole budget back.
    static Step Next(State state, std::chrono::microseconds now);

    // The text as it is sent: cut at TextLimit bytes, not inside a character of UTF-8, and
    // marked with CutMark where it was cut.
    static std::string Text(std::string_view text);
};

} // namespace Platform
