#pragma once

// The channel server's logic without any I/O: packets come in from numbered
// connections, packets go out to numbered connections, and connections are
// closed, all as actions the caller carries out in order. Time is passed in
// (milliseconds of a monotonic clock), so tests drive it by hand.

#include "connection_keeper.h"
#include "net/channel/channel_packets.h"
#include "password_hasher.h"
#include "rates.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tessel::channeld {

class ChannelCore : public ConnectionKeeper {
public:
    ChannelCore(CoreLimits limits, const PasswordHasher& hasher, Log log = {});

    void packetReceived(ConnectionId connection, const channel::ClientPacket& packet,
                        std::int64_t nowMs) override;

    // For statistics, logs and tests.
    int channelCount() const { return static_cast<int>(channels_.size()); }
    int userCount() const;
    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // Packets sent and received per second over the last ten seconds.
    int packetsSentPerSecond(std::int64_t nowMs) const { return sent_.perSecond(nowMs); }
    int packetsReceivedPerSecond(std::int64_t nowMs) const { return received_.perSecond(nowMs); }

    // The shared team of a channel, for tests: slot count and the 12 records.
    struct Team {
        int slotCount = 8;
        std::array<channel::CharacterFields, channel::MaxSlots> characters{};
    };
    const Team* team(std::int32_t channelId) const;

private:
    struct Member {
        ConnectionId connection = 0;
        QByteArray nickname;
    };
    struct Channel {
        std::int32_t id = 0;
        QByteArray name; // lower case
        QByteArray passwordRecord;
        std::array<std::optional<Member>, channel::MaxUsers + 1> users{}; // index 1..64
        int memberCount = 0;
        Team team;
    };
    void join(ConnectionId id, Connection& connection, const channel::JoinRequest& request);
    void leave(ConnectionId id, Connection& connection, std::int32_t channelId) override;
    void request(ConnectionId id, const channel::ClientPacket& packet, Channel& channel, int userIndex);
    void change(ConnectionId id, const channel::CharacterChange& change, Channel& channel, int userIndex);
    void slotOperation(const channel::ClientPacket& packet, Channel& channel, int userIndex);

    void broadcast(const Channel& channel, const channel::ServerPacket& packet, ConnectionId except = 0);
    void sendSlot(const Channel& channel, int slot, int changerIndex, ConnectionId to = 0); // 0: every member

    const PasswordHasher& hasher_;
    std::map<std::int32_t, Channel> channels_;
    std::map<QByteArray, std::int32_t> channelIds_; // by lower-case name
    std::int32_t lastChannelId_ = 0;
};

} // namespace tessel::channeld
