// Ticks at the default priority, the priority of input events, so a tick waits exactly as
// long as input would.
#include "StallMeter.h"
#include "Clock.h"

#include <algorithm>

namespace Bench {

// A repeating timer measures how late its own ticks come: Tick takes the time since the tick
// before, subtracts an excluded span and the interval, and keeps the largest remainder with the
// moment it ended. The source holds a bare pointer to the meter, so the destructor removes it.
StallMeter::StallMeter(unsigned intervalMs) : intervalMs_(intervalMs), last_(MonotonicNs()) {
    source_ = g_timeout_add_full(G_PRIORITY_DEFAULT, intervalMs, Tick, this, nullptr);
}

StallMeter::~StallMeter() {
    g_source_remove(source_);
}

void StallMeter::Exclude(std::int64_t beginNs, std::int64_t endNs) {
    excludedBegin_ = beginNs;
    excludedEnd_ = endNs;
}

gboolean StallMeter::Tick(gpointer self) {
    auto* meter = static_cast<StallMeter*>(self);
    const std::int64_t now = MonotonicNs();
    std::int64_t gap = now - meter->last_;
    // Only a span that lies wholly within the gap is taken off: with a 5 ms interval, a 40 ms gap
    // holding a 30 ms span counts as 5 ms. One span is kept at a time, so a later Exclude replaces
    // it.
    if (meter->excludedEnd_ > meter->excludedBegin_ && meter->last_ <= meter->excludedBegin_ &&
        now >= meter->excludedEnd_) {
        gap -= meter->excludedEnd_ - meter->excludedBegin_;
    }
    gap -= static_cast<std::int64_t>(meter->intervalMs_) * 1'000'000;
    if (gap > meter->longest_) {
        meter->longest_ = gap;
        meter->longestEnd_ = now;
    }
    meter->last_ = now;
    return G_SOURCE_CONTINUE;
}

double StallMeter::LongestMs() const {
    return Ms(std::max<std::int64_t>(longest_, 0));
}

double StallMeter::LongestAtMs(std::int64_t originNs) const {
    return Ms(longestEnd_ - originNs);
}

} // namespace Bench
