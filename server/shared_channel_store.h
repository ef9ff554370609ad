#pragma once

// Channels kept outside the server process, shared by every process that
// serves them: the store applies each request in one order for all of them
// and tells every process with members in the channel what came of it, as
// ChannelEvents through the event handler, in that order. Requests return at
// once; nothing here waits on the store.

#include "channel_events.h"

#include <QByteArray>
#include <functional>

namespace tessel::channeld {

class SharedChannelStore {
public:
    using EventHandler = std::function<void(const ChannelEvent& event)>;

    virtual ~SharedChannelStore() = default;

    virtual void setEventHandler(EventHandler handler) = 0;

    // Joins the channel of that (lower-case) name, made on first use with this
    // password; the answer is MemberJoined (here) or JoinRefused.
    virtual void join(ConnectionId connection, const QByteArray& channelName, const QByteArray& nickname,
                      const QByteArray& passwordHash) = 0;
    // The requests of a member: its connection, channel and user index. The
    // store ignores those of one who is no member (any more).
    virtual void leave(ConnectionId connection, std::int32_t channelId, int userIndex) = 0;
    virtual void chat(ConnectionId connection, std::int32_t channelId, int userIndex,
                      const QByteArray& text) = 0;
    // A change or slot operation; SlotsChanged to every member when it applies.
    virtual void change(ConnectionId connection, std::int32_t channelId, int userIndex,
                        const channel::CharacterChange& change) = 0;
    virtual void slotOperation(ConnectionId connection, std::int32_t channelId, int userIndex,
                               const channel::ClientPacket& operation) = 0;
    // The user list, or the team's slots (slot 0: all of them), to the member
    // itself, in order with the changes.
    virtual void sendUsers(ConnectionId connection, std::int32_t channelId, int userIndex) = 0;
    virtual void sendSlots(ConnectionId connection, std::int32_t channelId, int userIndex, int slot) = 0;

    // Echoed to this connection after everything it asked for before: what
    // is answered here comes in order with what the store answers.
    virtual void echo(ConnectionId connection, std::int32_t channelId) = 0;

    // The service's channels and users as last heard (for statistics).
    virtual int channelCount() const = 0;
    virtual int userCount() const = 0;
};

} // namespace tessel::channeld
