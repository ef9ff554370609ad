/*
 * Turns one server packet into one compact JSON line. head writes the keys every packet shares,
 * and the visitor in serverPacketJson then adds the keys of whichever alternative the variant
 * holds. Every byte string goes through text, so all texts are converted in one way. outcomeName
 * gives the word that goes beside a join result's number.
 */
#include "app/cli/channel_json.h"

#include "app/cli/ordered_json.h"
#include "platform/ansi_text.h"

#include <QJsonArray>

namespace tessel::cli {

namespace {

using namespace channel;

// Each text field of every packet passes through here, so a change to how wire bytes become JSON
// strings is made in this one place.
QJsonValue text(const QByteArray& bytes) {
    return ansiToText(bytes);
}

// A value outside the four enumerators falls through to an empty string, so such a join gives
// "outcome": "" while "result" still shows its raw number.
QString outcomeName(JoinOutcome outcome) {
    switch (outcome) {
    case JoinOutcome::Joined:
        return QStringLiteral("joined");
    case JoinOutcome::NicknameInUse:
        return QStringLiteral("nickname in use");
    case JoinOutcome::WrongPassword:
        return QStringLiteral("wrong password");
    case JoinOutcome::ChannelFull:
        return QStringLiteral("channel full");
    }
    return {};
}

// Callers chain their own add calls onto the returned object, so these three keys always come
// before the keys of a packet's kind.
OrderedJsonObject head(const char* type, const ServerPacket& packet, std::int32_t channelId) {
    OrderedJsonObject object;
    object.add(QStringLiteral("type"), QLatin1StringView(type));
    object.add(QStringLiteral("packet"), int(packetType(packet)));
    object.add(QStringLiteral("channel"), channelId);
    return object;
}

} // namespace

QByteArray serverPacketJson(const ServerPacket& packet) {
    // The whole variant is captured as well as the alternative, because head reads the type byte
    // from the variant through packetType.
    return std::visit(
        [&packet](const auto& p) -> QByteArray {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, JoinResult>) {
                // The outcome goes out twice: "result" as the enumerator's integer and "outcome"
                // as its word from outcomeName.
                return head("join", packet, p.channelId)
                    .add(QStringLiteral("result"), int(p.outcome))
                    .add(QStringLiteral("outcome"), outcomeName(p.outcome))
                    .toJson();
            } else if constexpr (std::is_same_v<T, ChatLine>) {
                return head("chat", packet, p.channelId)
                    .add(QStringLiteral("sender"), text(p.sender))
                    .add(QStringLiteral("text"), text(p.text))
                    .toJson();
            } else if constexpr (std::is_same_v<T, UserEntry>) {
                return head("user", packet, p.channelId)
                    .add(QStringLiteral("index"), p.userIndex)
                    .add(QStringLiteral("name"), text(p.name))
                    .toJson();
            } else if constexpr (std::is_same_v<T, CharacterState>) {
                const CharacterFields& f = p.fields;
                // "sets" is always a three-element array built from indices 0, 1 and 2 of
                // weaponSetCodes, in that order.
                return head("character", packet, p.channelId)
                    .add(QStringLiteral("changer"), p.changerIndex)
                    .add(QStringLiteral("slot"), p.slot)
                    .add(QStringLiteral("count"), p.slotCount)
                    .add(QStringLiteral("skill"), text(f.skillCode))
                    .add(QStringLiteral("equipment"), text(f.equipmentCode))
                    .add(QStringLiteral("sets"),
                         QJsonArray{text(f.weaponSetCodes[0]), text(f.weaponSetCodes[1]),
                                    text(f.weaponSetCodes[2])})
                    .add(QStringLiteral("assignee"), text(f.assignee))
                    .add(QStringLiteral("text"), text(f.text))
                    .add(QStringLiteral("key"), text(f.assignmentKey))
                    .toJson();
            } else if constexpr (std::is_same_v<T, Statistics>) {
                return head("statistics", packet, p.channelId)
                    .add(QStringLiteral("channels"), p.channels)
                    .add(QStringLiteral("users"), p.users)
                    .add(QStringLiteral("fps"), p.packetsSentPerSecond)
                    .add(QStringLiteral("rps"), p.packetsReceivedPerSecond)
                    .toJson();
            } else {
                // The assertion makes the last branch accept Ping alone, so a new ServerPacket
                // alternative without its own branch stops compilation instead of being printed as
                // a ping.
                static_assert(std::is_same_v<T, Ping>);
                return head("ping", packet, p.channelId).toJson();
            }
        },
        packet);
}

} // namespace tessel::cli
