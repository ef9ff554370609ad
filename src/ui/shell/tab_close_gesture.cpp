/*
 * Detects the two-press tab close by comparing each press with the one remembered before it.
 */
#include "ui/shell/tab_close_gesture.h"

namespace tessel {

bool TabCloseGesture::press(QPoint position, std::int64_t nowMs, std::uint64_t activeTab) {
    // A clock that went backwards (a negative difference) never counts as within the wait.
    const bool second = waiting_ && position == position_ && activeTab == tab_ && nowMs - pressedAt_ >= 0 &&
                        nowMs - pressedAt_ < WaitMs;
    if (second) {
        waiting_ = false;
        return true;
    }
    waiting_ = true;
    position_ = position;
    pressedAt_ = nowMs;
    tab_ = activeTab;
    return false;
}

} // namespace tessel
