/*
 * Keeps the bookkeeping shared by the channel services: each open connection's last-heard time,
 * memberships and rate buckets, plus the queue of actions the socket layer takes. A derived
 * service calls heardFrom for each packet and send for each reply. close and connectionClosed both
 * end every membership through the derived leave before forgetting the connection, and only close
 * queues a CloseConnection. Each entry point stores its time in nowMs_, which send uses to count
 * sent packets.
 */
#include "connection_keeper.h"

namespace tessel::channeld {

ConnectionKeeper::ConnectionKeeper(CoreLimits limits, Log log) : limits_(limits), log_(std::move(log)) {}

void ConnectionKeeper::connectionOpened(ConnectionId id, std::int64_t nowMs) {
    nowMs_ = nowMs;
    connections_[id].lastHeardMs = nowMs;
}

void ConnectionKeeper::connectionClosed(ConnectionId id, std::int64_t nowMs) {
    nowMs_ = nowMs;
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    leaveAll(id, it->second);
    connections_.erase(it);
}

void ConnectionKeeper::tick(std::int64_t nowMs) {
    nowMs_ = nowMs;
    // Ids are gathered first because close erases from connections_. With the default of 90000, a
    // connection last heard at 10000 is closed by any tick later than 100000.
    std::vector<ConnectionId> silent;
    for (const auto& [id, connection] : connections_)
        if (nowMs - connection.lastHeardMs > limits_.idleTimeoutMs)
            silent.push_back(id);
    for (const ConnectionId id : silent)
        close(id, connections_.at(id),
              QStringLiteral("silent for more than %1 s").arg(limits_.idleTimeoutMs / 1000));
}

std::vector<CoreAction> ConnectionKeeper::takeActions() {
    return std::exchange(actions_, {});
}

ConnectionKeeper::Connection* ConnectionKeeper::heardFrom(ConnectionId id, std::int64_t nowMs) {
    nowMs_ = nowMs;
    received_.add(nowMs);
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return nullptr; // closed already; the rest of its bytes mean nothing
    Connection& connection = it->second;
    connection.lastHeardMs = nowMs;
    if (!connection.packets.take(limits_.packetsPerSecond, limits_.packetsPerSecond, nowMs)) {
        close(id, connection, QStringLiteral("more than %1 packets a second").arg(limits_.packetsPerSecond));
        return nullptr;
    }
    return &connection;
}

void ConnectionKeeper::close(ConnectionId id, Connection& connection, const QString& reason) {
    log(QStringLiteral("connection %1 closed: %2").arg(id).arg(reason));
    leaveAll(id, connection);
    connections_.erase(id);
    actions_.push_back(CloseConnection{id, reason});
}

void ConnectionKeeper::leaveAll(ConnectionId id, Connection& connection) {
    // Always takes the first membership, since leave erases the one it ends.
    while (!connection.memberships.empty())
        leave(id, connection, connection.memberships.begin()->first);
}

void ConnectionKeeper::send(ConnectionId to, channel::ServerPacket packet) {
    sent_.add(nowMs_);
    actions_.push_back(SendPacket{to, std::move(packet)});
}

void ConnectionKeeper::log(const QString& line) const {
    if (log_)
        log_(line);
}

} // namespace tessel::channeld
