#pragma once

#include <QPoint>
#include <cstdint>

namespace tessel {

// Closing a tab with two left presses: a press remembers its position and
// starts a one-second wait; a second press at exactly that position within the
// wait, with the same tab still active, asks to close it. Any other press
// starts over. Times are passed in, so tests need no clock.
class TabCloseGesture {
public:
    static constexpr std::int64_t WaitMs = 1000;

    // True when this press completes the gesture.
    bool press(QPoint position, std::int64_t nowMs, std::uint64_t activeTab);

private:
    bool waiting_ = false;
    QPoint position_;
    std::int64_t pressedAt_ = 0;
    std::uint64_t tab_ = 0;
};

} // namespace tessel
