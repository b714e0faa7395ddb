// The rate and the size at which a page's console messages leave the web process.
#include "browser/MessageRelay.h"

#include <algorithm>

namespace Platform {

MessageRelay::Step MessageRelay::Next(State state, std::chrono::microseconds now) {
    if (!state.started) {
        state.started = true;
        state.last = now;
    }
    const std::chrono::duration<double> elapsed = std::max(now - state.last, now - now);
    state.last = now;
    state.budget = std::min<double>(Burst, state.budget + elapsed.count() * PerSecond);
    if (state.dropping && state.budget >= Burst) {
        state.dropping = false;
    }
    if (!state.dropping && state.budget >= 1) {
        state.budget -= 1;
        return {state, Verdict::Pass};
    }
    const bool first = !state.dropping;
    state.dropping = true;
    state.budget = std::max(0.0, state.budget - 1);
    return {state, first ? Verdict::DropAndSaySo : Verdict::Drop};
}

std::string MessageRelay::Text(std::string_view text) {
    if (text.size() <= TextLimit) {
        return std::string(text);
    }
    // A byte 10xxxxxx continues a character of UTF-8 begun before it.
    std::size_t cut = TextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    std::string shortened(text.substr(0, cut));
    shortened += CutMark;
    return shortened;
}

} // namespace Platform
