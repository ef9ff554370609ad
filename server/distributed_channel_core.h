#pragma once

// The channel service of one server process among several: the channels
// themselves live in a SharedChannelStore; this keeps the connections of this
// process (limits, idle time, which channels they are members of) and hands
// what the store reports to the members connected here. Like ChannelCore it
// does no I/O itself.

#include "channel_core.h"
#include "channel_service.h"
#include "rates.h"
#include "shared_channel_store.h"

#include <map>

namespace tessel::channeld {

class DistributedChannelCore : public ChannelService {
public:
    using Log = std::function<void(const QString& line)>;

    // The store must outlive the core; the core takes its event handler.
    DistributedChannelCore(CoreLimits limits, SharedChannelStore& store, Log log = {});
    ~DistributedChannelCore() override;
    DistributedChannelCore(const DistributedChannelCore&) = delete;
    DistributedChannelCore& operator=(const DistributedChannelCore&) = delete;

    void connectionOpened(ConnectionId connection, std::int64_t nowMs) override;
    void packetReceived(ConnectionId connection, const channel::ClientPacket& packet,
                        std::int64_t nowMs) override;
    void connectionClosed(ConnectionId connection, std::int64_t nowMs) override;
    void tick(std::int64_t nowMs) override;
    std::vector<CoreAction> takeActions() override;

    // What the store reports; the handler the store calls.
    void eventReceived(const ChannelEvent& event);

    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // Members connected to this process, in all channels.
    int localMemberCount() const;

private:
    struct Connection {
        std::int64_t lastHeardMs = 0;
        std::map<std::int32_t, int> memberships; // channel id -> user index
        int pendingJoins = 0;
        RateBucket packets;
        RateBucket chatLines;
        RateBucket joins;
    };

    void join(ConnectionId id, Connection& connection, const channel::JoinRequest& request);
    void leave(ConnectionId id, Connection& connection, std::int32_t channelId);
    void close(ConnectionId id, Connection& connection, const QString& reason);
    void send(ConnectionId to, channel::ServerPacket packet);
    void deliver(std::int32_t channelId, const channel::ServerPacket& packet, int exceptIndex = 0);
    bool isMember(ConnectionId connection, std::int32_t channelId) const;
    void log(const QString& line) const;

    CoreLimits limits_;
    SharedChannelStore& store_;
    Log log_;
    std::map<ConnectionId, Connection> connections_;
    std::map<std::int32_t, std::map<int, ConnectionId>> members_; // channel id -> user index -> connection
    std::vector<CoreAction> actions_;
    std::int64_t nowMs_ = 0;
    RateWindow sent_;
    RateWindow received_;
};

} // namespace tessel::channeld
