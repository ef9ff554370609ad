#pragma once

#include "net/channel/channel_packets.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tessel::channel {

// Cuts a byte stream of one direction into whole packets: feed it bytes as they
// arrive, take packets while there are any. A half packet waits for the rest.
// A type the direction does not have, or a packet with a field out of range,
// breaks the stream for good: the framer keeps its error and gives no further
// packets, and its owner closes the connection.
template <typename Packet> class PacketFramer {
public:
    void feed(QByteArrayView bytes);

    // The next whole packet; nothing while one is incomplete or after an error.
    std::optional<Packet> next();

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Bytes received and not yet taken as packets.
    qsizetype bufferedBytes() const { return buffer_.size() - position_; }

private:
    QByteArray buffer_;
    qsizetype position_ = 0;
    QString error_;
};

// What a server reads from a client, and what a client reads from the server.
using ClientPacketFramer = PacketFramer<ClientPacket>;
using ServerPacketFramer = PacketFramer<ServerPacket>;

extern template class PacketFramer<ClientPacket>;
extern template class PacketFramer<ServerPacket>;

} // namespace tessel::channel
