#pragma once

// Checks on what clients send that every kind of channel service makes alike.

#include <QByteArray>
#include <algorithm>
#include <cstdint>

namespace tessel::channeld {

inline bool hasControlCharacters(const QByteArray& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<std::uint8_t>(c);
        return b < 0x20 || b == 0x7F;
    });
}

// Channel names and nicknames: not empty, no control characters.
inline bool isAcceptableName(const QByteArray& name) {
    return !name.isEmpty() && !hasControlCharacters(name);
}

} // namespace tessel::channeld
