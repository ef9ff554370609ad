#pragma once

// What the socket layer talks to: packets in from numbered connections, actions
// (packets to send, connections to close) out. Two kinds exist: ChannelCore
// keeps every channel in this process; DistributedChannelCore keeps them in a
// store shared by several server processes.

#include "net/channel/channel_packets.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace tessel::channeld {

using ConnectionId = std::uint64_t;

struct SendPacket {
    ConnectionId connection = 0;
    channel::ServerPacket packet;
};
struct CloseConnection {
    ConnectionId connection = 0;
    QString reason;
};
using CoreAction = std::variant<SendPacket, CloseConnection>;

class ChannelService {
public:
    virtual ~ChannelService() = default;

    virtual void connectionOpened(ConnectionId connection, std::int64_t nowMs) = 0;
    virtual void packetReceived(ConnectionId connection, const channel::ClientPacket& packet,
                                std::int64_t nowMs) = 0;
    // The connection is gone (closed by either side); its memberships end.
    virtual void connectionClosed(ConnectionId connection, std::int64_t nowMs) = 0;
    // Closes connections silent for longer than the idle limit; call about once a second.
    virtual void tick(std::int64_t nowMs) = 0;

    // What to do, in order, since the last call.
    virtual std::vector<CoreAction> takeActions() = 0;

    // A service whose actions can also arise between calls (answers from a
    // shared store) calls this when there are some to take.
    void setActionsReadyHandler(std::function<void()> handler) { actionsReady_ = std::move(handler); }

protected:
    void notifyActionsReady() const {
        if (actionsReady_)
            actionsReady_();
    }

private:
    std::function<void()> actionsReady_;
};

} // namespace tessel::channeld
