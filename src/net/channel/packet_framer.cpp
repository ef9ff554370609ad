/*
 * Splits one direction's byte stream into whole packets: feed appends to a single buffer and next
 * reads at position_, asking packetSize for the length of the type byte found there and the
 * matching decoder for the packet. Once error_ is set, both calls do nothing.
 */
#include "net/channel/packet_framer.h"

#include <type_traits>

namespace tessel::channel {

namespace {

template <typename Packet> constexpr Direction directionOf() {
    if constexpr (std::is_same_v<Packet, ClientPacket>)
        return Direction::ClientToServer;
    else
        return Direction::ServerToClient;
}

template <typename Packet> Decoded<Packet> decode(QByteArrayView bytes) {
    if constexpr (std::is_same_v<Packet, ClientPacket>)
        return decodeClientPacket(bytes);
    else
        return decodeServerPacket(bytes);
}

} // namespace

template <typename Packet> void PacketFramer<Packet>::feed(QByteArrayView bytes) {
    if (failed() || bytes.isEmpty())
        return;
    // Drop what has been taken before the buffer grows again.
    if (position_ > 0 && position_ >= buffer_.size() / 2) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    buffer_.append(bytes);
}

template <typename Packet> std::optional<Packet> PacketFramer<Packet>::next() {
    if (failed() || bufferedBytes() < 1)
        return std::nullopt;
    const auto type = static_cast<std::uint8_t>(buffer_[position_]);
    const std::optional<int> size = packetSize(directionOf<Packet>(), type);
    if (!size) {
        // Without the size of this type the rest of the stream cannot be read.
        error_ = decode<Packet>(QByteArrayView(buffer_).sliced(position_, 1)).error;
        return std::nullopt;
    }
    if (bufferedBytes() < *size)
        return std::nullopt;
    Decoded<Packet> decoded = decode<Packet>(QByteArrayView(buffer_).sliced(position_, *size));
    // A failed decode leaves position_ unchanged, so the bad packet stays buffered.
    if (!decoded.packet) {
        error_ = decoded.error;
        return std::nullopt;
    }
    position_ += *size;
    if (position_ == buffer_.size()) {
        buffer_.clear();
        position_ = 0;
    }
    return std::move(decoded.packet);
}

// The member definitions exist only in this file, so these instantiations back the header's extern
// declarations.
template class PacketFramer<ClientPacket>;
template class PacketFramer<ServerPacket>;

} // namespace tessel::channel
