#pragma once

// The channel server's logic without any I/O: packets come in from numbered
// connections, packets go out to numbered connections, and connections are
// closed, all as actions the caller carries out in order. Time is passed in
// (milliseconds of a monotonic clock), so tests drive it by hand.

#include "channel_service.h"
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

// Limits against clients that misbehave; every one is a command-line option.
struct CoreLimits {
    int packetsPerSecond = 200;         // more (over a burst of as many) closes the connection
    int chatLinesPerSecond = 5;         // more (over a burst of twice as many) are dropped
    int joinsPerSecond = 2;             // more (over a burst of five times as many) close the connection
    int channelsPerConnection = 16;     // joins beyond are answered "channel full"
    int maxChannels = 10000;            // new channels beyond are answered "channel full"
    std::int64_t idleTimeoutMs = 90000; // a connection silent this long is closed
};

class ChannelCore : public ChannelService {
public:
    using Log = std::function<void(const QString& line)>;

    ChannelCore(CoreLimits limits, const PasswordHasher& hasher, Log log = {});

    void connectionOpened(ConnectionId connection, std::int64_t nowMs) override;
    void packetReceived(ConnectionId connection, const channel::ClientPacket& packet,
                        std::int64_t nowMs) override;
    void connectionClosed(ConnectionId connection, std::int64_t nowMs) override;
    void tick(std::int64_t nowMs) override;
    std::vector<CoreAction> takeActions() override;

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
    struct Connection {
        std::int64_t lastHeardMs = 0;
        std::map<std::int32_t, int> memberships; // channel id -> user index
        RateBucket packets;
        RateBucket chatLines;
        RateBucket joins;
        bool closing = false;
    };
    void join(ConnectionId id, Connection& connection, const channel::JoinRequest& request);
    void leave(ConnectionId id, Connection& connection, std::int32_t channelId);
    void request(ConnectionId id, const channel::ClientPacket& packet, Channel& channel, int userIndex);
    void change(ConnectionId id, const channel::CharacterChange& change, Channel& channel, int userIndex);
    void slotOperation(const channel::ClientPacket& packet, Channel& channel, int userIndex);

    void send(ConnectionId to, channel::ServerPacket packet);
    void broadcast(const Channel& channel, const channel::ServerPacket& packet, ConnectionId except = 0);
    void sendSlot(const Channel& channel, int slot, int changerIndex, ConnectionId to = 0); // 0: every member
    void close(ConnectionId id, Connection& connection, const QString& reason);
    void log(const QString& line) const;

    CoreLimits limits_;
    const PasswordHasher& hasher_;
    Log log_;
    std::map<ConnectionId, Connection> connections_;
    std::map<std::int32_t, Channel> channels_;
    std::map<QByteArray, std::int32_t> channelIds_; // by lower-case name
    std::int32_t lastChannelId_ = 0;
    std::vector<CoreAction> actions_;
    std::int64_t nowMs_ = 0;
    RateWindow sent_;
    RateWindow received_;
};

} // namespace tessel::channeld
