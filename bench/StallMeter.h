// The longest time the main loop went without handling a timer tick: how long a key press or
// a click would have waited.
#pragma once

#include <glib.h>

#include <cstdint>

namespace Bench {

class StallMeter {
public:
    explicit StallMeter(unsigned intervalMs = 5);
    ~StallMeter();
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    // A span of the loop's time that is not to count as a stall, such as the program's own
    // read of the memo; a gap that holds it is shortened by its length.
    void Exclude(std::int64_t beginNs, std::int64_t endNs);
    // The longest gap between ticks beyond the tick interval, in milliseconds.
    double LongestMs() const;
    double LongestAtMs(std::int64_t originNs) const;

private:
    static gboolean Tick(gpointer self);

    guint source_ = 0;
    unsigned intervalMs_;
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
    std::int64_t longestEnd_ = 0;
    std::int64_t excludedBegin_ = 0;
    std::int64_t excludedEnd_ = 0;
};

} // namespace Bench
