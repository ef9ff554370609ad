#pragma once

#include "channel_service.h"
#include "rates.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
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

// What every channel service keeps of its connections: when each was last
// heard, the channels it is a member of and its rate counters; the idle limit;
// the actions waiting for the socket layer and the packets sent and received
// per second. Where the channels themselves live is the derived service's.
class ConnectionKeeper : public ChannelService {
public:
    using Log = std::function<void(const QString& line)>;

    void connectionOpened(ConnectionId connection, std::int64_t nowMs) override;
    void connectionClosed(ConnectionId connection, std::int64_t nowMs) override;
    void tick(std::int64_t nowMs) override;
    std::vector<CoreAction> takeActions() override;

protected:
    struct Connection {
        std::int64_t lastHeardMs = 0;
        std::map<std::int32_t, int> memberships; // channel id -> user index
        int pendingJoins = 0;                    // joins sent on and not answered yet
        RateBucket packets;
        RateBucket chatLines;
        RateBucket joins;
    };

    ConnectionKeeper(CoreLimits limits, Log log);

    // Ends the connection's membership of one channel.
    virtual void leave(ConnectionId id, Connection& connection, std::int32_t channelId) = 0;

    // A packet from a connection that is still open: counts it and checks the
    // packet limit; the connection, or null when it is closed (already, or now
    // for exceeding the limit).
    Connection* heardFrom(ConnectionId id, std::int64_t nowMs);
    // Ends every membership, forgets the connection and asks the sockets to close it.
    void close(ConnectionId id, Connection& connection, const QString& reason);
    void send(ConnectionId to, channel::ServerPacket packet);
    void log(const QString& line) const;

    CoreLimits limits_;
    std::map<ConnectionId, Connection> connections_;
    std::int64_t nowMs_ = 0;
    RateWindow sent_;
    RateWindow received_;

private:
    void leaveAll(ConnectionId id, Connection& connection);

    Log log_;
    std::vector<CoreAction> actions_;
};

} // namespace tessel::channeld
