/*
 * Encodes and decodes the length-prefixed messages that carry channel events. Each field is
 * written as its decimal byte length, a colon, then the bytes, so a field may hold colons or any
 * byte. splitFields and joinFields convert between a message and its fields. A character record's
 * eight fields are nested inside one field by packCharacter and unpackCharacter.
 * decodeChannelEvent reads the kind from the first field, checks the field count and the range of
 * every number, and builds the matching event; any malformed part makes the whole message decode
 * to nothing.
 */
#include "channel_events.h"

#include <limits>

namespace tessel::channeld {

using namespace tessel::channel;

namespace {

constexpr int CharacterFieldCount = 8;

// Rejects text that toLongLong cannot read, or any value outside min..max inclusive.
std::optional<std::int64_t> number(const QByteArray& field, std::int64_t min, std::int64_t max) {
    bool ok = false;
    const qlonglong value = field.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// Any value that fits an unsigned 64-bit number is accepted, 0 included.
std::optional<ConnectionId> connectionOf(const QByteArray& field) {
    bool ok = false;
    const qulonglong value = field.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Channel ids are 1 or more; 0 is refused here.
std::optional<std::int32_t> channelOf(const QByteArray& field) {
    const auto id = number(field, 1, std::numeric_limits<std::int32_t>::max());
    if (!id)
        return std::nullopt;
    return static_cast<std::int32_t>(*id);
}

} // namespace

std::optional<std::vector<QByteArray>> splitFields(QByteArrayView message) {
    std::vector<QByteArray> fields;
    qsizetype at = 0;
    while (at < message.size()) {
        const qsizetype colon = message.indexOf(':', at);
        // A missing colon (-1) or an empty prefix fails. At most nine digits keeps the length
        // below 10^9, so the sum cannot overflow. Example: "3:abc2:de" gives "abc" and "de".
        if (colon <= at || colon - at > 9)
            return std::nullopt;
        qsizetype length = 0;
        for (qsizetype i = at; i < colon; ++i) {
            const char c = message[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            length = length * 10 + (c - '0');
        }
        // The length must fit in the bytes that remain, so "5:ab" fails.
        if (length > message.size() - colon - 1)
            return std::nullopt;
        fields.push_back(message.sliced(colon + 1, length).toByteArray());
        at = colon + 1 + length;
    }
    return fields;
}

// An empty field is written as "0:", and no fields give an empty message.
QByteArray joinFields(const std::vector<QByteArray>& fields) {
    QByteArray message;
    for (const QByteArray& field : fields)
        message += QByteArray::number(field.size()) + ':' + field;
    return message;
}

QByteArray packCharacter(const CharacterFields& fields) {
    return joinFields({fields.skillCode, fields.equipmentCode, fields.weaponSetCodes[0],
                       fields.weaponSetCodes[1], fields.weaponSetCodes[2], fields.assignee, fields.text,
                       fields.assignmentKey});
}

std::optional<CharacterFields> unpackCharacter(QByteArrayView packed) {
    const auto fields = splitFields(packed);
    // An empty record is a slot nobody has filled yet.
    if (!fields || (!fields->empty() && fields->size() != CharacterFieldCount))
        return std::nullopt;
    CharacterFields character;
    if (fields->empty())
        return character;
    const auto& f = *fields;
    character.skillCode = f[0];
    character.equipmentCode = f[1];
    character.weaponSetCodes = {f[2], f[3], f[4]};
    character.assignee = f[5];
    character.text = f[6];
    character.assignmentKey = f[7];
    return character;
}

std::optional<ChannelEvent> decodeChannelEvent(QByteArrayView message, QByteArrayView node) {
    const auto parsed = splitFields(message);
    if (!parsed || parsed->empty())
        return std::nullopt;
    const std::vector<QByteArray>& f = *parsed;
    const QByteArray& kind = f[0];

    // The connection is kept only when the joiner is on this node; otherwise it is 0.
    if (kind == "J" && f.size() == 6) { // channel, index, nickname, node, connection
        const auto channelId = channelOf(f[1]);
        const auto index = number(f[2], FirstUserIndex, MaxUsers);
        const auto connection = connectionOf(f[5]);
        if (!channelId || !index || !connection)
            return std::nullopt;
        const bool here = f[4] == node;
        return MemberJoined{*channelId, static_cast<int>(*index), f[3], here, here ? *connection : 0};
    }
    if (kind == "R" && f.size() == 3) { // connection, outcome
        const auto connection = connectionOf(f[1]);
        // Only outcomes -3..-1 are cast to JoinOutcome.
        const auto outcome = number(f[2], -3, -1);
        if (!connection || !outcome)
            return std::nullopt;
        return JoinRefused{*connection, static_cast<JoinOutcome>(*outcome)};
    }
    if (kind == "E" && f.size() == 3) { // connection, channel (0 or an id)
        const auto connection = connectionOf(f[1]);
        // Unlike the other kinds, E accepts channel 0.
        const auto channelId = number(f[2], 0, std::numeric_limits<std::int32_t>::max());
        if (!connection || !channelId)
            return std::nullopt;
        return Echoed{*connection, static_cast<std::int32_t>(*channelId)};
    }
    if (kind == "L" && f.size() == 3) { // channel, index
        const auto channelId = channelOf(f[1]);
        const auto index = number(f[2], FirstUserIndex, MaxUsers);
        if (!channelId || !index)
            return std::nullopt;
        return MemberLeft{*channelId, static_cast<int>(*index)};
    }
    if (kind == "C" && f.size() == 4) { // channel, sender, text
        const auto channelId = channelOf(f[1]);
        if (!channelId)
            return std::nullopt;
        return ChatSent{*channelId, f[2], f[3]};
    }
    // An odd count of at least 5 means the slot/record pairs come whole.
    if (kind == "S" && f.size() >= 5 &&
        f.size() % 2 == 1) { // channel, changer, count, connection, (slot, record)...
        const auto channelId = channelOf(f[1]);
        const auto changer = number(f[2], 0, MaxUsers);
        const auto count = number(f[3], MinSlotCount, MaxSlots);
        const auto to = connectionOf(f[4]);
        if (!channelId || !changer || !count || !to)
            return std::nullopt;
        SlotsChanged event{*channelId, static_cast<int>(*changer), static_cast<int>(*count), *to, {}};
        for (std::size_t i = 5; i < f.size(); i += 2) {
            // Each slot must lie between FirstSlot and the count carried by this same message.
            const auto slot = number(f[i], FirstSlot, *count);
            auto character = unpackCharacter(f[i + 1]);
            if (!slot || !character)
                return std::nullopt;
            event.slots.emplace_back(static_cast<int>(*slot), std::move(*character));
        }
        return event;
    }
    // Index/nickname pairs follow the connection; every index must be in the user range.
    if (kind == "U" && f.size() >= 3 && f.size() % 2 == 1) { // channel, connection, (index, nickname)...
        const auto channelId = channelOf(f[1]);
        const auto to = connectionOf(f[2]);
        if (!channelId || !to)
            return std::nullopt;
        UserList event{*channelId, *to, {}};
        for (std::size_t i = 3; i < f.size(); i += 2) {
            const auto index = number(f[i], FirstUserIndex, MaxUsers);
            if (!index)
                return std::nullopt;
            event.users.emplace_back(static_cast<int>(*index), f[i + 1]);
        }
        return event;
    }
    // An unknown kind or the wrong field count for a kind gives nothing.
    return std::nullopt;
}

} // namespace tessel::channeld
