/*
 * Applies the channel server's rules to decoded client packets. A packet first marks its
 * connection as heard; joins, statistics and keep-alives are handled on their own, and every other
 * request goes to a channel the connection belongs to. channels_ holds channels by a growing id
 * and channelIds_ maps their lower-case names back. Both are filled together in join and emptied
 * together in leave when the last member goes. Each channel has member slots and a shared team.
 * Each accepted team change goes out through sendSlot, so that members see the same records.
 */
#include "channel_core.h"

#include "channel_rules.h"

#include <algorithm>
#include <limits>

namespace tessel::channeld {

using namespace tessel::channel;

namespace {

// Merges lambdas into one visitor so std::visit can choose JoinRequest's overload over the generic
// one; the deduction guide lets the brace form deduce the lambda types.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Every alternative other than JoinRequest must have a channelId member, or this does not compile.
// JoinRequest yields 0, which no channel gets, because the first id handed out is 1.
std::int32_t channelIdOf(const ClientPacket& packet) {
    return std::visit(Overloaded{[](const JoinRequest&) { return std::int32_t{0}; },
                                 [](const auto& p) { return p.channelId; }},
                      packet);
}

} // namespace

// ---- Connections ---------------------------------------------------------------

ChannelCore::ChannelCore(CoreLimits limits, const PasswordHasher& hasher, Log log)
    : ConnectionKeeper(limits, std::move(log)), hasher_(hasher) {}

// Adds up the member counts, so a connection that is in three channels counts three times.
int ChannelCore::userCount() const {
    int users = 0;
    for (const auto& [id, channel] : channels_)
        users += channel.memberCount;
    return users;
}

// Null for an unknown or closed channel. The pointer stays valid only until that channel is
// erased.
const ChannelCore::Team* ChannelCore::team(std::int32_t channelId) const {
    const auto it = channels_.find(channelId);
    return it == channels_.end() ? nullptr : &it->second.team;
}

// ---- Packets -------------------------------------------------------------------

void ChannelCore::packetReceived(ConnectionId id, const ClientPacket& packet, std::int64_t nowMs) {
    // A null result from heardFrom ends the handling here, with no answer.
    Connection* heard = heardFrom(id, nowMs);
    if (!heard)
        return;
    Connection& connection = *heard;

    if (const auto* joinRequest = std::get_if<JoinRequest>(&packet)) {
        join(id, connection, *joinRequest);
        return;
    }
    if (const auto* statistics = std::get_if<StatisticsRequest>(&packet)) {
        // This is answered before the membership check, so any connection may ask, even about a
        // channel it is not in; the asked id is only echoed back.
        send(id, Statistics{statistics->channelId, channelCount(), userCount(), sent_.perSecond(nowMs),
                            received_.perSecond(nowMs)});
        return;
    }
    if (std::holds_alternative<KeepAlive>(packet))
        return; // heard; never answered with a ping, or the client would answer that

    // Everything else is a member's request in one of its channels. A request
    // for a channel it is not in (left a moment ago, or never) is dropped.
    const std::int32_t channelId = channelIdOf(packet);
    const auto membership = connection.memberships.find(channelId);
    if (membership == connection.memberships.end())
        return;
    // at() finds the channel because leave erases a membership before it can close the channel, so
    // a membership always names a live channel.
    Channel& channel = channels_.at(channelId);
    // The membership's value is this connection's user index in the channel.
    const int userIndex = membership->second;

    if (std::holds_alternative<LeaveRequest>(packet)) {
        // leave may erase the channel, so channel must not be used after this call.
        leave(id, connection, channelId);
        log(QStringLiteral("connection %1 left channel %2").arg(id).arg(channelId));
    } else if (const auto* characterChange = std::get_if<CharacterChange>(&packet)) {
        change(id, *characterChange, channel, userIndex);
    } else if (std::holds_alternative<AddSlotRequest>(packet) ||
               std::holds_alternative<RemoveSlotRequest>(packet) ||
               std::holds_alternative<SlotOperationRequest>(packet)) {
        slotOperation(packet, channel, userIndex);
    } else if (const auto* chat = std::get_if<ChatRequest>(&packet)) {
        if (chat->text.isEmpty())
            return;
        // Unlike excess joins, an excess chat line is only dropped; the connection stays open.
        if (!connection.chatLines.take(limits_.chatLinesPerSecond, 2 * limits_.chatLinesPerSecond, nowMs))
            return; // a flood of lines: the excess is dropped
        // No connection is excluded, so the sender receives its own line too.
        broadcast(channel, ChatLine{channelId, channel.users[userIndex]->nickname, chat->text});
    } else {
        // Only user-list and team requests get an answer there; other kinds fall through silently.
        request(id, packet, channel, userIndex);
    }
}

void ChannelCore::join(ConnectionId id, Connection& connection, const JoinRequest& request) {
    // Too many joins close the connection outright. The burst allowance passed to take is five
    // times the per-second limit. The time comes from nowMs_, not from a parameter.
    if (!connection.joins.take(limits_.joinsPerSecond, 5 * limits_.joinsPerSecond, nowMs_)) {
        close(id, connection, QStringLiteral("more than %1 joins a second").arg(limits_.joinsPerSecond));
        return;
    }
    // Every refusal reports channel 0 and logs why. It returns void, so callers write return
    // refuse(...).
    const auto refuse = [&](JoinOutcome outcome, const QString& why) {
        log(QStringLiteral("connection %1 not joined: %2").arg(id).arg(why));
        send(id, JoinResult{0, outcome});
    };
    // Names are compared in lower case, so "Team" and "team" are one channel.
    const QByteArray name = lowerCaseAnsi(request.channelName);
    // The answers have no code for a bad name; the one for the nickname asks
    // the user to pick another, which fits both.
    if (!isAcceptableName(name) || !isAcceptableName(request.nickname))
        return refuse(JoinOutcome::NicknameInUse, QStringLiteral("empty name or control characters"));

    Channel* channel = nullptr;
    // Checks for an existing channel, in this order: password, capacity, existing membership,
    // nickname clash, then this connection's channel limit.
    if (const auto found = channelIds_.find(name); found != channelIds_.end()) {
        channel = &channels_.at(found->second);
        // The password first, so a protected channel tells a stranger nothing
        // of its members.
        if (!hasher_.matches(channel->passwordRecord, request.passwordHash))
            return refuse(JoinOutcome::WrongPassword,
                          QStringLiteral("wrong password for channel %1").arg(channel->id));
        if (channel->memberCount >= MaxUsers)
            return refuse(JoinOutcome::ChannelFull, QStringLiteral("channel %1 is full").arg(channel->id));
        if (connection.memberships.contains(channel->id))
            return refuse(JoinOutcome::NicknameInUse,
                          QStringLiteral("already in channel %1").arg(channel->id));
        // Nicknames are compared case-insensitively but stored as sent.
        const QByteArray nickname = lowerCaseAnsi(request.nickname);
        for (const auto& member : channel->users)
            if (member && lowerCaseAnsi(member->nickname) == nickname)
                return refuse(JoinOutcome::NicknameInUse,
                              QStringLiteral("nickname in use in channel %1").arg(channel->id));
        // The per-connection limit is checked in both branches, after the channel-specific
        // refusals here and first when creating.
        if (static_cast<int>(connection.memberships.size()) >= limits_.channelsPerConnection)
            return refuse(JoinOutcome::ChannelFull,
                          QStringLiteral("in %1 channels already").arg(limits_.channelsPerConnection));
    } else {
        if (static_cast<int>(connection.memberships.size()) >= limits_.channelsPerConnection)
            return refuse(JoinOutcome::ChannelFull,
                          QStringLiteral("in %1 channels already").arg(limits_.channelsPerConnection));
        // Ids are never reused, so once lastChannelId_ reaches the int32 maximum no new channel
        // can be made, because ++ would overflow.
        if (channelCount() >= limits_.maxChannels ||
            lastChannelId_ == std::numeric_limits<std::int32_t>::max())
            return refuse(JoinOutcome::ChannelFull,
                          QStringLiteral("the server holds %1 channels").arg(channelCount()));
        // An empty record counts as failure.
        QByteArray record = hasher_.record(request.passwordHash);
        if (record.isEmpty())
            return refuse(JoinOutcome::ChannelFull, QStringLiteral("no password hash (out of memory)"));
        // The first joiner's password becomes the channel's.
        const std::int32_t channelId = ++lastChannelId_;
        Channel created;
        created.id = channelId;
        created.name = name;
        created.passwordRecord = std::move(record);
        // The key is always new because ids only grow.
        channel = &channels_.emplace(channelId, std::move(created)).first->second;
        channelIds_.emplace(name, channelId);
        log(QStringLiteral("channel %1 created").arg(channelId));
    }

    // Takes the lowest free index. One exists: a new channel is empty, and an existing one was
    // checked to have fewer than MaxUsers members.
    int index = FirstUserIndex;
    while (channel->users[index])
        ++index;
    channel->users[index] = Member{id, request.nickname};
    ++channel->memberCount;
    connection.memberships[channel->id] = index;
    // The joiner gets its result first and is left out of the UserEntry broadcast. It learns the
    // others through a UserListRequest.
    send(id, JoinResult{channel->id, JoinOutcome::Joined});
    broadcast(*channel, UserEntry{channel->id, index, request.nickname}, id);
    log(QStringLiteral("connection %1 joined channel %2 as user %3").arg(id).arg(channel->id).arg(index));
}

// Overrides ConnectionKeeper's leave. A channel the connection is not in is a no-op.
void ChannelCore::leave(ConnectionId id, Connection& connection, std::int32_t channelId) {
    const auto membership = connection.memberships.find(channelId);
    if (membership == connection.memberships.end())
        return;
    const int index = membership->second;
    connection.memberships.erase(membership);
    Channel& channel = channels_.at(channelId);
    // The freed index can go to the next joiner.
    channel.users[index].reset();
    --channel.memberCount;
    // An empty nickname announces that the index is now free. The leaver is not told.
    broadcast(channel, UserEntry{channelId, index, {}}, id);
    if (channel.memberCount == 0) {
        // An empty channel ends with its team and password; its id is not used again.
        channelIds_.erase(channel.name);
        // The name entry is erased first, because channel refers into channels_ and is destroyed
        // by this erase.
        channels_.erase(channelId);
        log(QStringLiteral("channel %1 closed").arg(channelId));
    }
}

// The user index is unused. Other packet kinds are ignored.
void ChannelCore::request(ConnectionId id, const ClientPacket& packet, Channel& channel, int) {
    if (std::holds_alternative<UserListRequest>(packet)) {
        // Indices run from FirstUserIndex to MaxUsers inclusive; the array has MaxUsers + 1
        // entries. One UserEntry goes to the asker for each present member.
        for (int index = FirstUserIndex; index <= MaxUsers; ++index)
            if (channel.users[index])
                send(id, UserEntry{channel.id, index, channel.users[index]->nickname});
    } else if (std::holds_alternative<TeamRequest>(packet)) {
        // Slots go only to the asker, with changer index 0.
        for (int slot = FirstSlot; slot <= channel.team.slotCount; ++slot)
            sendSlot(channel, slot, 0, id);
    }
}

void ChannelCore::change(ConnectionId id, const CharacterChange& change, Channel& channel, int userIndex) {
    Team& team = channel.team;
    // A slot past the current count, for example one removed since the client sent this, is
    // ignored.
    if (change.slot > team.slotCount)
        return; // no such slot (any more): nothing to answer with
    const CharacterFields& in = change.fields;
    const bool carriesAssignee =
        change.aspect == CharacterAspect::All || change.aspect == CharacterAspect::AssigneeAndText;
    // The assignee is checked only when this aspect carries it.
    if (carriesAssignee && hasControlCharacters(in.assignee)) {
        // Refused: the sender gets the slot as it stands and drops its own change at once.
        sendSlot(channel, change.slot, 0, id);
        return;
    }
    // Slots are numbered from 1; slot s is array entry s - 1.
    CharacterFields& character = team.characters[static_cast<std::size_t>(change.slot - 1)];
    switch (change.aspect) {
    case CharacterAspect::All:
        // All replaces every field, assignee and text included.
        character = in;
        break;
    case CharacterAspect::SkillTemplate:
        character.skillCode = in.skillCode;
        break;
    case CharacterAspect::Equipment:
        character.equipmentCode = in.equipmentCode;
        break;
    case CharacterAspect::WeaponSets:
        character.weaponSetCodes = in.weaponSetCodes;
        break;
    case CharacterAspect::AssigneeAndText:
        character.assignee = in.assignee;
        character.text = in.text;
        break;
    case CharacterAspect::AssignmentKey:
        character.assignmentKey = in.assignmentKey;
        break;
    }
    // An accepted change goes to every member, the sender included, tagged with the changer's user
    // index.
    sendSlot(channel, change.slot, userIndex);
}

void ChannelCore::slotOperation(const ClientPacket& packet, Channel& channel, int userIndex) {
    Team& team = channel.team;
    auto& characters = team.characters;
    const auto at = [&](int slot) -> CharacterFields& {
        return characters[static_cast<std::size_t>(slot - 1)];
    };
    const auto inTeam = [&](int slot) { return slot >= FirstSlot && slot <= team.slotCount; };

    if (const auto* add = std::get_if<AddSlotRequest>(&packet)) {
        // Only the next slot: a second request for the same slot, sent before
        // the first one's answer arrived, adds nothing.
        if (add->slot != team.slotCount + 1 || add->slot > MaxSlots)
            return;
        team.slotCount = add->slot;
        // The new slot starts as an empty record.
        at(add->slot) = {};
        sendSlot(channel, add->slot, userIndex);
    } else if (const auto* remove = std::get_if<RemoveSlotRequest>(&packet)) {
        // The team never shrinks below MinSlotCount.
        if (team.slotCount <= MinSlotCount || !inTeam(remove->slot))
            return;
        // Example: with 8 slots, removing 3 moves 4→3 … 8→7, clears 8 and leaves 7, then sends
        // 3..7. Removing 8 clears it and sends slot 7 alone, which carries the new count.
        for (int slot = remove->slot; slot < team.slotCount; ++slot)
            at(slot) = std::move(at(slot + 1));
        at(team.slotCount) = {};
        --team.slotCount;
        // Every slot that moved up; at least one, so that clients learn the new count.
        for (int slot = std::min(remove->slot, team.slotCount); slot <= team.slotCount; ++slot)
            sendSlot(channel, slot, userIndex);
    } else if (const auto* operation = std::get_if<SlotOperationRequest>(&packet)) {
        const int from = operation->fromSlot;
        const int to = operation->toSlot;
        // Equal or out-of-team slots are ignored.
        if (from == to || !inTeam(from) || !inTeam(to))
            return;
        switch (operation->operation) {
        case SlotOperation::Swap:
            std::swap(at(from), at(to));
            sendSlot(channel, from, userIndex);
            sendSlot(channel, to, userIndex);
            break;
        case SlotOperation::Move: {
            // One exchange with each neighbour on the way: the characters in
            // between move by one place.
            const int step = from < to ? 1 : -1;
            // Example: from 2 to 5 swaps (2,3), (3,4), (4,5). The character from 2 ends at 5, the
            // old 3..5 each move up one, and slots 2..5 are sent.
            for (int slot = from; slot != to; slot += step)
                std::swap(at(slot), at(slot + step));
            for (int slot = std::min(from, to); slot <= std::max(from, to); ++slot)
                sendSlot(channel, slot, userIndex);
            break;
        }
        case SlotOperation::Copy:
            // Copy overwrites the destination and leaves the source as it is.
            at(to) = at(from);
            sendSlot(channel, to, userIndex);
            break;
        }
    }
}

// ---- Sending -------------------------------------------------------------------

void ChannelCore::broadcast(const Channel& channel, const ServerPacket& packet, ConnectionId except) {
    // Skips empty user entries and the excepted connection. With the default of 0, every member
    // whose connection id is not 0 gets the packet.
    for (const auto& member : channel.users)
        if (member && member->connection != except)
            send(member->connection, packet);
}

// A nonzero to sends to that connection alone; 0 broadcasts. changerIndex is 0 for answers that no
// change caused.
void ChannelCore::sendSlot(const Channel& channel, int slot, int changerIndex, ConnectionId to) {
    CharacterState state;
    state.channelId = channel.id;
    state.changerIndex = changerIndex;
    state.slot = slot;
    state.slotCount = channel.team.slotCount;
    // slot must lie within 1..MaxSlots, since it indexes the array directly.
    state.fields = channel.team.characters[static_cast<std::size_t>(slot - 1)];
    if (to != 0)
        send(to, std::move(state));
    else
        broadcast(channel, state);
}

} // namespace tessel::channeld
