#pragma once

// The channel service of one server process among several: the channels
// themselves live in a SharedChannelStore; this keeps the connections of this
// process (limits, idle time, which channels they are members of) and hands
// what the store reports to the members connected here. Like ChannelCore it
// does no I/O itself.

#include "channel_core.h"
#include "connection_keeper.h"
#include "rates.h"
#include "shared_channel_store.h"

#include <map>

namespace tessel::channeld {

class DistributedChannelCore : public ConnectionKeeper {
public:
    // The store must outlive the core; the core takes its event handler.
    DistributedChannelCore(CoreLimits limits, SharedChannelStore& store, Log log = {});
    ~DistributedChannelCore() override;
    DistributedChannelCore(const DistributedChannelCore&) = delete;
    DistributedChannelCore& operator=(const DistributedChannelCore&) = delete;

    void packetReceived(ConnectionId connection, const channel::ClientPacket& packet,
                        std::int64_t nowMs) override;

    // What the store reports; the handler the store calls.
    void eventReceived(const ChannelEvent& event);

    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // Members connected to this process, in all channels.
    int localMemberCount() const;

private:
    void join(ConnectionId id, Connection& connection, const channel::JoinRequest& request);
    void leave(ConnectionId id, Connection& connection, std::int32_t channelId) override;
    void deliver(std::int32_t channelId, const channel::ServerPacket& packet, int exceptIndex = 0);
    bool isMember(ConnectionId connection, std::int32_t channelId) const;

    SharedChannelStore& store_;
    std::map<std::int32_t, std::map<int, ConnectionId>> members_; // channel id -> user index -> connection
};

} // namespace tessel::channeld
