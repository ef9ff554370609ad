#pragma once

// What a shared channel store tells a server process about the channels its
// members are in, in the one order the store applied them. The store sends
// each as one message: a list of fields, each written as its length in
// decimal digits, a colon and its bytes ("1:J2:17..."). A character record is
// one such field holding the eight fields of CharacterFields the same way.

#include "channel_service.h"
#include "net/channel/channel_packets.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tessel::channeld {

// A member joined. `here` is set when the member's connection is on this
// server process; `connection` is meaningful only then.
struct MemberJoined {
    std::int32_t channelId = 0;
    int userIndex = 0;
    QByteArray nickname;
    bool here = false;
    ConnectionId connection = 0;
};
// A join from this process was refused.
struct JoinRefused {
    ConnectionId connection = 0;
    channel::JoinOutcome outcome = channel::JoinOutcome::ChannelFull;
};
struct MemberLeft {
    std::int32_t channelId = 0;
    int userIndex = 0;
};
struct ChatSent {
    std::int32_t channelId = 0;
    QByteArray sender;
    QByteArray text;
};
// Slots of a team as they now are: after a change (to every member, changer
// set), or asked for by one connection of this process (changer 0).
struct SlotsChanged {
    std::int32_t channelId = 0;
    int changerIndex = 0;
    int slotCount = 0;
    ConnectionId to = 0; // 0: every member
    std::vector<std::pair<int, channel::CharacterFields>> slots;
};
// The user list, asked for by one connection of this process.
struct UserList {
    std::int32_t channelId = 0;
    ConnectionId to = 0;
    std::vector<std::pair<int, QByteArray>> users;
};

// The answer to echo(): everything asked for by that connection before has
// been reported.
struct Echoed {
    ConnectionId connection = 0;
    std::int32_t channelId = 0;
};

using ChannelEvent =
    std::variant<MemberJoined, JoinRefused, MemberLeft, ChatSent, SlotsChanged, UserList, Echoed>;

// The fields of a message, or nothing when it is not a well-formed list.
std::optional<std::vector<QByteArray>> splitFields(QByteArrayView message);
QByteArray joinFields(const std::vector<QByteArray>& fields);

QByteArray packCharacter(const channel::CharacterFields& fields);
std::optional<channel::CharacterFields> unpackCharacter(QByteArrayView packed);

// The event of a message for the process `node`; nothing when the message is
// malformed or any number in it is out of range.
std::optional<ChannelEvent> decodeChannelEvent(QByteArrayView message, QByteArrayView node);

} // namespace tessel::channeld
