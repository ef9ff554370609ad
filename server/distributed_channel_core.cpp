/*
 * A channel service whose channels live in a SharedChannelStore. packetReceived checks rates,
 * names and the channel limit locally, then passes requests to the store. eventReceived turns the
 * store's events, in the store's order, into packets for this process's connections. members_
 * (channel id to user index to connection) holds only local members and mirrors each Connection's
 * memberships; leave, MemberJoined and MemberLeft change both together. pendingJoins counts joins
 * the store has not yet answered, and after each event the socket layer is told that actions are
 * ready.
 */
#include "distributed_channel_core.h"

#include "channel_rules.h"

namespace tessel::channeld {

using namespace tessel::channel;

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Every packet type except JoinRequest must have a channelId for this visit to compile; a
// JoinRequest gives 0.
std::int32_t channelIdOf(const ClientPacket& packet) {
    return std::visit(Overloaded{[](const JoinRequest&) { return std::int32_t{0}; },
                                 [](const auto& p) { return p.channelId; }},
                      packet);
}

} // namespace

DistributedChannelCore::DistributedChannelCore(CoreLimits limits, SharedChannelStore& store, Log log)
    : ConnectionKeeper(limits, std::move(log)), store_(store) {
    // store_ is held by reference and must outlive this object; the destructor clears the handler
    // so the store cannot call into it afterwards.
    store_.setEventHandler([this](const ChannelEvent& event) {
        eventReceived(event);
        notifyActionsReady();
    });
}

DistributedChannelCore::~DistributedChannelCore() {
    store_.setEventHandler({});
}

int DistributedChannelCore::localMemberCount() const {
    // Counts each local member once per channel, so one connection in three channels counts three
    // times.
    int count = 0;
    for (const auto& [channelId, members] : members_)
        count += static_cast<int>(members.size());
    return count;
}

void DistributedChannelCore::packetReceived(ConnectionId id, const ClientPacket& packet, std::int64_t nowMs) {
    Connection* heard = heardFrom(id, nowMs);
    if (!heard)
        return;
    Connection& connection = *heard;
    if (const auto* joinRequest = std::get_if<JoinRequest>(&packet)) {
        join(id, connection, *joinRequest);
        return;
    }
    if (const auto* statistics = std::get_if<StatisticsRequest>(&packet)) {
        // Answered in turn with what this connection asked the store before.
        store_.echo(id, statistics->channelId);
        return;
    }
    if (std::holds_alternative<KeepAlive>(packet))
        return;

    // Every remaining packet needs a membership of its channel; a packet for a channel this
    // connection is not in is ignored.
    const std::int32_t channelId = channelIdOf(packet);
    const auto membership = connection.memberships.find(channelId);
    if (membership == connection.memberships.end())
        return;
    const int userIndex = membership->second;

    if (std::holds_alternative<LeaveRequest>(packet)) {
        leave(id, connection, channelId);
        log(QStringLiteral("connection %1 left channel %2").arg(id).arg(channelId));
    } else if (const auto* characterChange = std::get_if<CharacterChange>(&packet)) {
        // The assignee is checked only for the aspects that carry one.
        const bool carriesAssignee = characterChange->aspect == CharacterAspect::All ||
                                     characterChange->aspect == CharacterAspect::AssigneeAndText;
        if (carriesAssignee && hasControlCharacters(characterChange->fields.assignee))
            store_.sendSlots(id, channelId, userIndex,
                             characterChange->slot); // refused: the slot as it stands
        else
            store_.change(id, channelId, userIndex, *characterChange);
    } else if (std::holds_alternative<AddSlotRequest>(packet) ||
               std::holds_alternative<RemoveSlotRequest>(packet) ||
               std::holds_alternative<SlotOperationRequest>(packet)) {
        store_.slotOperation(id, channelId, userIndex, packet);
    } else if (const auto* chat = std::get_if<ChatRequest>(&packet)) {
        if (chat->text.isEmpty())
            return;
        // Lines over the rate are dropped but the connection stays open; with the default of 5,
        // the bucket allows a burst of 10.
        if (!connection.chatLines.take(limits_.chatLinesPerSecond, 2 * limits_.chatLinesPerSecond, nowMs))
            return;
        store_.chat(id, channelId, userIndex, chat->text);
    } else if (std::holds_alternative<UserListRequest>(packet)) {
        store_.sendUsers(id, channelId, userIndex);
    } else if (std::holds_alternative<TeamRequest>(packet)) {
        store_.sendSlots(id, channelId, userIndex, 0);
    }
}

void DistributedChannelCore::join(ConnectionId id, Connection& connection, const JoinRequest& request) {
    // Too many joins close the connection; with the default of 2 a second, the burst is 10.
    if (!connection.joins.take(limits_.joinsPerSecond, 5 * limits_.joinsPerSecond, nowMs_)) {
        close(id, connection, QStringLiteral("more than %1 joins a second").arg(limits_.joinsPerSecond));
        return;
    }
    // The channel name is lower-cased before it is checked and sent to the store.
    const QByteArray name = lowerCaseAnsi(request.channelName);
    if (!isAcceptableName(name) || !isAcceptableName(request.nickname)) {
        log(QStringLiteral("connection %1 not joined: empty name or control characters").arg(id));
        // A refusal of either name is answered NicknameInUse with channel 0.
        send(id, JoinResult{0, JoinOutcome::NicknameInUse});
        return;
    }
    // Joins still on the way count against the limit: with the default of 16, fifteen memberships
    // and one pending join refuse the next join.
    if (static_cast<int>(connection.memberships.size()) + connection.pendingJoins >=
        limits_.channelsPerConnection) {
        log(QStringLiteral("connection %1 not joined: in %2 channels already")
                .arg(id)
                .arg(limits_.channelsPerConnection));
        send(id, JoinResult{0, JoinOutcome::ChannelFull});
        return;
    }
    // Taken back when the store answers, through MemberJoined or JoinRefused.
    ++connection.pendingJoins;
    store_.join(id, name, request.nickname, request.passwordHash);
}

void DistributedChannelCore::leave(ConnectionId id, Connection& connection, std::int32_t channelId) {
    // Also reached through close and connectionClosed, once for each membership.
    const auto membership = connection.memberships.find(channelId);
    if (membership == connection.memberships.end())
        return;
    const int index = membership->second;
    connection.memberships.erase(membership);
    if (const auto channel = members_.find(channelId); channel != members_.end()) {
        channel->second.erase(index);
        // A channel with no local member left is removed, so members_ holds only channels that
        // have members here.
        if (channel->second.empty())
            members_.erase(channel);
    }
    store_.leave(id, channelId, index);
}

void DistributedChannelCore::eventReceived(const ChannelEvent& event) {
    std::visit(
        Overloaded{
            [&](const MemberJoined& joined) {
                // Only a join from this process changes local state.
                if (joined.here) {
                    const auto it = connections_.find(joined.connection);
                    if (it == connections_.end()) {
                        // Gone while its join was on the way: the place is given back.
                        store_.leave(joined.connection, joined.channelId, joined.userIndex);
                        return;
                    }
                    Connection& connection = it->second;
                    connection.pendingJoins = std::max(0, connection.pendingJoins - 1);
                    connection.memberships[joined.channelId] = joined.userIndex;
                    members_[joined.channelId][joined.userIndex] = joined.connection;
                    send(joined.connection, JoinResult{joined.channelId, JoinOutcome::Joined});
                    log(QStringLiteral("connection %1 joined channel %2 as user %3")
                            .arg(joined.connection)
                            .arg(joined.channelId)
                            .arg(joined.userIndex));
                }
                // The channel's local members hear of the joiner. A joiner from this process,
                // already in members_, is left out by its own index; for a remote joiner, 0 is
                // passed.
                deliver(joined.channelId, UserEntry{joined.channelId, joined.userIndex, joined.nickname},
                        joined.here ? joined.userIndex : 0);
            },
            [&](const JoinRefused& refused) {
                const auto it = connections_.find(refused.connection);
                if (it == connections_.end())
                    return;
                it->second.pendingJoins = std::max(0, it->second.pendingJoins - 1);
                log(QStringLiteral("connection %1 not joined: outcome %2")
                        .arg(refused.connection)
                        .arg(static_cast<int>(refused.outcome)));
                // The refusal goes out with channel 0 and the store's outcome.
                send(refused.connection, JoinResult{0, refused.outcome});
            },
            [&](const MemberLeft& left) {
                // A member of this process that the store let go without being
                // asked (it took this process for dead) is no member any more:
                // its client must learn that, so its connection ends.
                if (const auto channel = members_.find(left.channelId); channel != members_.end()) {
                    if (const auto member = channel->second.find(left.userIndex);
                        member != channel->second.end()) {
                        const ConnectionId id = member->second;
                        channel->second.erase(member);
                        if (channel->second.empty())
                            members_.erase(channel);
                        if (const auto it = connections_.find(id); it != connections_.end()) {
                            // Erased first so that close's leaveAll does not ask the store to
                            // release a place it has already taken away.
                            it->second.memberships.erase(left.channelId);
                            close(id, it->second,
                                  QStringLiteral("removed from channel %1 by the shared store")
                                      .arg(left.channelId));
                        }
                    }
                }
                // Every remaining local member gets an entry with no nickname for the member that
                // left.
                deliver(left.channelId, UserEntry{left.channelId, left.userIndex, {}});
            },
            [&](const ChatSent& chat) {
                deliver(chat.channelId, ChatLine{chat.channelId, chat.sender, chat.text});
            },
            [&](const SlotsChanged& slots) {
                // An answer for one connection is sent only if that connection is still a member
                // of the channel; otherwise each slot goes to every local member.
                if (slots.to != 0 && !isMember(slots.to, slots.channelId))
                    return;
                for (const auto& [slot, fields] : slots.slots) {
                    CharacterState state{slots.channelId, slots.changerIndex, slot, slots.slotCount, fields};
                    if (slots.to != 0)
                        send(slots.to, std::move(state));
                    else
                        deliver(slots.channelId, state);
                }
            },
            [&](const Echoed& echoed) {
                if (!connections_.contains(echoed.connection))
                    return;
                // The counts come from the store, and the rates from this process as of nowMs_,
                // the time of the last call from the socket layer.
                send(echoed.connection,
                     Statistics{echoed.channelId, store_.channelCount(), store_.userCount(),
                                sent_.perSecond(nowMs_), received_.perSecond(nowMs_)});
            },
            [&](const UserList& list) {
                // Dropped when the asker has left the channel or closed since asking.
                if (!isMember(list.to, list.channelId))
                    return;
                for (const auto& [index, nickname] : list.users)
                    send(list.to, UserEntry{list.channelId, index, nickname});
            },
        },
        event);
}

bool DistributedChannelCore::isMember(ConnectionId connection, std::int32_t channelId) const {
    const auto it = connections_.find(connection);
    return it != connections_.end() && it->second.memberships.contains(channelId);
}

void DistributedChannelCore::deliver(std::int32_t channelId, const ServerPacket& packet, int exceptIndex) {
    // A channel without local members has no entry, so nothing is sent.
    const auto channel = members_.find(channelId);
    if (channel == members_.end())
        return;
    for (const auto& [index, connection] : channel->second)
        if (index != exceptIndex)
            send(connection, packet);
}

} // namespace tessel::channeld
