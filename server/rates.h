/*
 * Two rate measures, each given the current time in milliseconds by its caller and reading no
 * clock itself. RateBucket decides whether one more event may pass now. RateWindow reports an
 * average per second over the last ten seconds.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace tessel::channeld {

// A token bucket: rate a second, up to burst saved up.
struct RateBucket {
    double tokens = 0;
    std::int64_t lastMs = 0;
    bool started = false;

    // The first call fills the bucket to burst. Later calls add rate tokens per 1000 ms elapsed,
    // capped at burst. With rate 5 and burst 10, an empty bucket 300 ms later holds 1.5 tokens, so
    // one event passes and 0.5 remains.
    bool take(int rate, int burst, std::int64_t nowMs) {
        if (!started) {
            started = true;
            tokens = burst;
        } else {
            tokens = std::min<double>(burst, tokens + static_cast<double>(nowMs - lastMs) * rate / 1000.0);
        }
        lastMs = nowMs;
        if (tokens < 1)
            return false;
        tokens -= 1;
        return true;
    }
};

// Counts per second over a sliding window of ten one-second buckets.
class RateWindow {
public:
    // Each slot keeps its own second number. A slot last used ten or more seconds ago is zeroed
    // before counting, so old counts never mix in.
    void add(std::int64_t nowMs, int count = 1) {
        const std::int64_t second = nowMs / 1000;
        const auto slot = static_cast<std::size_t>(second % 10);
        if (seconds_[slot] != second) {
            seconds_[slot] = second;
            counts_[slot] = 0;
        }
        counts_[slot] += count;
    }
    // Only slots whose second lies in the last ten count, and the sum is divided by 10. For
    // example, 25 events over the window report 2.
    int perSecond(std::int64_t nowMs) const {
        const std::int64_t second = nowMs / 1000;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i)
            if (seconds_[i] > second - 10 && seconds_[i] <= second)
                total += counts_[i];
        return static_cast<int>(std::min<std::int64_t>(total / 10, std::numeric_limits<std::int32_t>::max()));
    }

private:
    std::array<std::int64_t, 10> counts_{};
    std::array<std::int64_t, 10> seconds_{};
};

} // namespace tessel::channeld
