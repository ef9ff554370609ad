/*
 * Encodes, checks and decodes the fixed-size packets of the channel protocol in both directions. A
 * packet is a type byte and a little-endian 32-bit channel id, followed by a payload whose size is
 * fixed per type and direction by the two size tables. Encoding runs packetFault first and returns
 * an empty array for a packet that fails it; otherwise Writer zero-fills and cuts the fixed text
 * fields. Decoding checks framing (a type known for the direction and the exact size) before
 * Reader reads anything, parses by type, and then runs the same packetFault the encoder uses.
 */
#include "net/channel/channel_packets.h"

#include <QtEndian>
#include <type_traits>

namespace tessel::channel {

namespace {

// Merges several lambdas into one callable overload set, so std::visit can pick a lambda by the
// variant's active type.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// The deduction guide lets Overloaded{...} be built from lambdas without naming their types.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Payload sizes after the header.
constexpr int CharacterFieldsSize = SkillCodeSize + EquipmentCodeSize + 3 * WeaponSetCodeSize + AssigneeSize +
                                    CharacterTextSize + AssignmentKeySize;

// The payload size of each type a client may send. nullopt marks a type clients never send, which
// framingFault then reports. For example, type 22 carries one slot byte plus three weapon set
// fields. Types 2, 5, 6, 254 and 255 are header only.
std::optional<int> clientPayloadSize(std::uint8_t type) {
    switch (type) {
    case 1:
        return ChannelNameSize + NicknameSize + PasswordHashSize;
    case 2:
    case 5:
    case 6:
    case 254:
    case 255:
        return 0;
    case 3:
        return ChatTextSize;
    case 10:
    case 11:
        return 1;
    case 12:
    case 13:
    case 14:
        return 2;
    case 15:
        return 1 + CharacterFieldsSize;
    case 20:
        return 1 + SkillCodeSize;
    case 21:
        return 1 + EquipmentCodeSize;
    case 22:
        return 1 + 3 * WeaponSetCodeSize;
    case 23:
        return 1 + AssigneeSize + CharacterTextSize;
    case 24:
        return 1 + AssignmentKeySize;
    default:
        return std::nullopt;
    }
}

// The payload size of each type a server sends. Type 1 carries one 32-bit outcome, and type 254
// carries four 32-bit counters, which makes 16 bytes. Types 3 and 5 include one unused byte.
std::optional<int> serverPayloadSize(std::uint8_t type) {
    switch (type) {
    case 1:
        return 4;
    case 3:
        return 1 + NicknameSize + ChatTextSize;
    case 5:
        return 2 + NicknameSize;
    case 6:
        return 3 + CharacterFieldsSize; // changer, slot and count bytes
    case 254:
        return 16;
    case 255:
        return 0;
    default:
        return std::nullopt;
    }
}

// ---- Writing -------------------------------------------------------------------

class Writer {
public:
    // The header is written first, so every encoded packet, even a header-only one, starts with
    // the type byte and then the channel id.
    Writer(std::uint8_t type, std::int32_t channelId) {
        bytes_.append(static_cast<char>(type));
        appendInt(channelId);
    }
    // Only the low 8 bits are kept, so 300 would become 44. Slots and indices are range-checked
    // before encoding.
    void appendByte(int value) { bytes_.append(static_cast<char>(static_cast<std::uint8_t>(value))); }
    void appendInt(std::int32_t value) {
        char raw[4];
        // The int is written little-endian, whatever the host byte order.
        qToLittleEndian(value, raw);
        bytes_.append(raw, 4);
    }
    // A zero-filled field of size bytes; a longer text is cut.
    void appendFixed(const QByteArray& text, int size) {
        // A 3-byte text in an 8-byte field gives the 3 bytes and 5 zeros. A 10-byte text keeps its
        // first 8 bytes. A text exactly as long as the field has no terminating zero, and
        // Reader::fixed handles that case.
        const qsizetype used = std::min<qsizetype>(text.size(), size);
        bytes_.append(text.constData(), used);
        bytes_.append(size - used, '\0');
    }
    // Moves the bytes out, so each Writer is taken only once.
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

// The order is skill code, equipment code, then the weapon set codes. readCharacterCodes reads
// them in this same order, and both the All change and CharacterState use this block.
void writeCharacterCodes(Writer& out, const CharacterFields& fields) {
    out.appendFixed(fields.skillCode, SkillCodeSize);
    out.appendFixed(fields.equipmentCode, EquipmentCodeSize);
    for (const QByteArray& code : fields.weaponSetCodes)
        out.appendFixed(code, WeaponSetCodeSize);
}

// ---- Reading -------------------------------------------------------------------

class Reader {
public:
    // No read is bounds-checked. The Reader must only be built on bytes that framingFault has
    // already accepted, so the exact size for the type is known to be there.
    explicit Reader(QByteArrayView bytes) : bytes_(bytes), position_(HeaderSize) {}
    std::uint8_t type() const { return static_cast<std::uint8_t>(bytes_[0]); }
    // The channel id occupies bytes 1 to 4, right after the type byte.
    std::int32_t channelId() const { return qFromLittleEndian<std::int32_t>(bytes_.data() + 1); }
    int byte() { return static_cast<std::uint8_t>(bytes_[position_++]); }
    std::int32_t int32() {
        const auto value = qFromLittleEndian<std::int32_t>(bytes_.data() + position_);
        position_ += 4;
        return value;
    }
    // The field's bytes up to its first zero, never past its end.
    QByteArray fixed(int size) {
        // The slice and the advance cover the whole field, even when the text inside it is
        // shorter. "abc" followed by zeros gives "abc", and a field with no zero is returned
        // whole.
        const QByteArrayView field = bytes_.sliced(position_, size);
        position_ += size;
        const qsizetype end = field.indexOf('\0');
        return (end < 0 ? field : field.first(end)).toByteArray();
    }

private:
    QByteArrayView bytes_;
    qsizetype position_;
};

// This must stay in step with writeCharacterCodes, or the fields would shift against each other.
void readCharacterCodes(Reader& in, CharacterFields& fields) {
    fields.skillCode = in.fixed(SkillCodeSize);
    fields.equipmentCode = in.fixed(EquipmentCodeSize);
    for (QByteArray& code : fields.weaponSetCodes)
        code = in.fixed(WeaponSetCodeSize);
}

// ---- Checks --------------------------------------------------------------------

std::optional<QString> slotFault(int slot) {
    // The range is FirstSlot to MaxSlots, which the message gives as 1 to 12.
    if (slot < FirstSlot || slot > MaxSlots)
        return QStringLiteral("slot %1 is outside 1 to 12").arg(slot);
    return std::nullopt;
}

std::optional<QString> channelFault(std::int32_t channelId) {
    // Packets bound to a channel need a positive id. Zero is what a join request carries before it
    // has a channel.
    if (channelId <= 0)
        return QStringLiteral("channel id %1 is not a channel's").arg(channelId);
    return std::nullopt;
}

std::optional<QString> anyChannelFault(std::int32_t channelId) {
    // Used where id 0 is allowed as well: statistics, keep-alives, pings and failed join results.
    if (channelId < 0)
        return QStringLiteral("channel id %1 is negative").arg(channelId);
    return std::nullopt;
}

// Length is checked before the alphabet. A code longer than its field would be cut on writing, so
// it is rejected instead. An empty code passes both checks.
std::optional<QString> codeFault(const QByteArray& code, int size, const char* what) {
    if (code.size() > size)
        return QStringLiteral("%1 code is longer than %2 characters").arg(QLatin1StringView(what)).arg(size);
    if (!isTemplateAlphabet(code))
        return QStringLiteral("%1 code has characters outside the template alphabet")
            .arg(QLatin1StringView(what));
    return std::nullopt;
}

// Returns the first fault in list order. All the checks are evaluated anyway, since they are
// arguments of the list.
std::optional<QString> firstFault(std::initializer_list<std::optional<QString>> faults) {
    for (const auto& fault : faults)
        if (fault)
            return fault;
    return std::nullopt;
}

// All checks all four codes. Each other aspect checks only its own field. Assignee and text are
// not checked here, so AssigneeAndText matches no branch.
std::optional<QString> aspectFault(CharacterAspect aspect, const CharacterFields& fields) {
    const bool all = aspect == CharacterAspect::All;
    if (all || aspect == CharacterAspect::SkillTemplate)
        if (auto fault = codeFault(fields.skillCode, SkillCodeSize, "skill"))
            return fault;
    if (all || aspect == CharacterAspect::Equipment)
        if (auto fault = codeFault(fields.equipmentCode, EquipmentCodeSize, "equipment"))
            return fault;
    if (all || aspect == CharacterAspect::WeaponSets)
        for (const QByteArray& code : fields.weaponSetCodes)
            if (auto fault = codeFault(code, WeaponSetCodeSize, "weapon set"))
                return fault;
    if (all || aspect == CharacterAspect::AssignmentKey)
        if (auto fault = codeFault(fields.assignmentKey, AssignmentKeySize, "assignment key"))
            return fault;
    return std::nullopt;
}

bool isPasswordHash(const QByteArray& hash) {
    // The hash must have exactly PasswordHashSize characters, all of them 0 to 9 or a to f.
    // Upper-case digits are rejected.
    if (hash.size() != PasswordHashSize)
        return false;
    for (const char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool isCharacterAspect(std::uint8_t type) {
    // These are the client packet types that carry character fields: 15 for all of them, and 20 to
    // 24 for one aspect each.
    return type == 15 || (type >= 20 && type <= 24);
}

// What keeps `bytes` from being one whole packet sent in `direction`: none,
// an unknown type, a type of the other direction, or the wrong size.
std::optional<QString> framingFault(Direction direction, QByteArrayView bytes) {
    // An empty view is rejected before bytes[0] is read.
    if (bytes.isEmpty())
        return QStringLiteral("no packet");
    const auto type = static_cast<std::uint8_t>(bytes[0]);
    const std::optional<int> size = packetSize(direction, type);
    if (!size) {
        const bool fromClient = direction == Direction::ClientToServer;
        // A type unknown in this direction is looked up in the other direction to give a clearer
        // message. A server packet of type 10 reports "type 10 is sent only by clients".
        if (packetSize(fromClient ? Direction::ServerToClient : Direction::ClientToServer, type))
            return QStringLiteral("type %1 is sent only by %2")
                .arg(type)
                .arg(fromClient ? QStringLiteral("servers") : QStringLiteral("clients"));
        return QStringLiteral("unknown packet type %1").arg(type);
    }
    // The size must match exactly, not just be large enough, so trailing bytes are rejected too.
    if (bytes.size() != *size)
        return QStringLiteral("a packet of type %1 needs %2 bytes, not %3")
            .arg(type)
            .arg(*size)
            .arg(bytes.size());
    return std::nullopt;
}

} // namespace

std::optional<int> packetSize(Direction direction, std::uint8_t type) {
    const std::optional<int> payload =
        direction == Direction::ClientToServer ? clientPayloadSize(type) : serverPayloadSize(type);
    if (!payload)
        return std::nullopt;
    // The size is the header plus the payload. nullopt stays nullopt, so callers can tell a known
    // type from an unknown one.
    return HeaderSize + *payload;
}

// ---- Client packets ------------------------------------------------------------

std::uint8_t packetType(const ClientPacket& packet) {
    // Most alternatives map to a fixed type. SlotOperationRequest and CharacterChange cast their
    // enum to the type byte, so an enum value outside 12 to 14, or outside 15 and 20 to 24, is
    // caught by packetFault and not here.
    return std::visit(
        Overloaded{
            [](const JoinRequest&) -> std::uint8_t { return 1; },
            [](const LeaveRequest&) -> std::uint8_t { return 2; },
            [](const ChatRequest&) -> std::uint8_t { return 3; },
            [](const UserListRequest&) -> std::uint8_t { return 5; },
            [](const TeamRequest&) -> std::uint8_t { return 6; },
            [](const AddSlotRequest&) -> std::uint8_t { return 10; },
            [](const RemoveSlotRequest&) -> std::uint8_t { return 11; },
            [](const SlotOperationRequest& p) { return static_cast<std::uint8_t>(p.operation); },
            [](const CharacterChange& p) { return static_cast<std::uint8_t>(p.aspect); },
            [](const StatisticsRequest&) -> std::uint8_t { return 254; },
            [](const KeepAlive&) -> std::uint8_t { return 255; },
        },
        packet);
}

std::optional<QString> packetFault(const ClientPacket& packet) {
    return std::visit(
        Overloaded{
            [](const JoinRequest& p) -> std::optional<QString> {
                // The channel id of a join is not checked, because encoding always writes 0 for
                // it.
                if (!isPasswordHash(p.passwordHash))
                    return QStringLiteral("the password hash is not 32 lower-case hexadecimal digits");
                return std::nullopt;
            },
            [](const LeaveRequest& p) { return channelFault(p.channelId); },
            [](const ChatRequest& p) { return channelFault(p.channelId); },
            [](const UserListRequest& p) { return channelFault(p.channelId); },
            [](const TeamRequest& p) { return channelFault(p.channelId); },
            [](const AddSlotRequest& p) {
                return firstFault({channelFault(p.channelId), slotFault(p.slot)});
            },
            [](const RemoveSlotRequest& p) {
                return firstFault({channelFault(p.channelId), slotFault(p.slot)});
            },
            [](const SlotOperationRequest& p) -> std::optional<QString> {
                const int type = static_cast<int>(p.operation);
                // The operation must be one of types 12 to 14 before its slots are checked.
                if (type < 12 || type > 14)
                    return QStringLiteral("no such slot operation");
                return firstFault({channelFault(p.channelId), slotFault(p.fromSlot), slotFault(p.toSlot)});
            },
            [](const CharacterChange& p) -> std::optional<QString> {
                // The aspect value is checked first. aspectFault would otherwise pass an unknown
                // aspect silently, since no branch would apply to it.
                if (!isCharacterAspect(static_cast<std::uint8_t>(p.aspect)))
                    return QStringLiteral("no such character aspect");
                return firstFault(
                    {channelFault(p.channelId), slotFault(p.slot), aspectFault(p.aspect, p.fields)});
            },
            [](const StatisticsRequest& p) { return anyChannelFault(p.channelId); },
            [](const KeepAlive& p) { return anyChannelFault(p.channelId); },
        },
        packet);
}

QByteArray encodePacket(const ClientPacket& packet) {
    // An invalid packet gives an empty array. A valid one always has at least its header, so
    // callers can test with isEmpty.
    if (packetFault(packet))
        return {};
    const std::uint8_t type = packetType(packet);
    return std::visit(Overloaded{
                          [&](const JoinRequest& p) {
                              // A join always carries channel id 0, which decodeClientPacket
                              // requires.
                              Writer out(type, 0);
                              out.appendFixed(p.channelName, ChannelNameSize);
                              out.appendFixed(p.nickname, NicknameSize);
                              out.appendFixed(p.passwordHash, PasswordHashSize);
                              return out.take();
                          },
                          [&](const ChatRequest& p) {
                              Writer out(type, p.channelId);
                              out.appendFixed(p.text, ChatTextSize);
                              return out.take();
                          },
                          [&](const AddSlotRequest& p) {
                              Writer out(type, p.channelId);
                              out.appendByte(p.slot);
                              return out.take();
                          },
                          [&](const RemoveSlotRequest& p) {
                              Writer out(type, p.channelId);
                              out.appendByte(p.slot);
                              return out.take();
                          },
                          [&](const SlotOperationRequest& p) {
                              Writer out(type, p.channelId);
                              out.appendByte(p.fromSlot);
                              out.appendByte(p.toSlot);
                              return out.take();
                          },
                          [&](const CharacterChange& p) {
                              Writer out(type, p.channelId);
                              out.appendByte(p.slot);
                              const CharacterFields& f = p.fields;
                              // The field order is codes, assignee, text, key. This is not the
                              // order of a server CharacterState, where the assignee comes before
                              // the slot bytes.
                              switch (p.aspect) {
                              case CharacterAspect::All:
                                  writeCharacterCodes(out, f);
                                  out.appendFixed(f.assignee, AssigneeSize);
                                  out.appendFixed(f.text, CharacterTextSize);
                                  out.appendFixed(f.assignmentKey, AssignmentKeySize);
                                  break;
                              case CharacterAspect::SkillTemplate:
                                  out.appendFixed(f.skillCode, SkillCodeSize);
                                  break;
                              case CharacterAspect::Equipment:
                                  out.appendFixed(f.equipmentCode, EquipmentCodeSize);
                                  break;
                              case CharacterAspect::WeaponSets:
                                  for (const QByteArray& code : f.weaponSetCodes)
                                      out.appendFixed(code, WeaponSetCodeSize);
                                  break;
                              case CharacterAspect::AssigneeAndText:
                                  out.appendFixed(f.assignee, AssigneeSize);
                                  out.appendFixed(f.text, CharacterTextSize);
                                  break;
                              case CharacterAspect::AssignmentKey:
                                  out.appendFixed(f.assignmentKey, AssignmentKeySize);
                                  break;
                              }
                              return out.take();
                          },
                          // The packets that are only a header.
                          [&](const auto& p) { return Writer(type, p.channelId).take(); },
                      },
                      packet);
}

Decoded<ClientPacket> decodeClientPacket(QByteArrayView bytes) {
    // Framing comes first, so that every read below stays within the bytes.
    if (std::optional<QString> fault = framingFault(Direction::ClientToServer, bytes))
        return {std::nullopt, *fault};
    const auto type = static_cast<std::uint8_t>(bytes[0]);

    Reader in(bytes);
    const std::int32_t channelId = in.channelId();
    ClientPacket packet;
    switch (type) {
    case 1: {
        // Only a join is required to carry id 0. A non-zero id is reported together with its
        // value.
        if (channelId != 0)
            return {std::nullopt, QStringLiteral("a join names channel id %1 instead of 0").arg(channelId)};
        JoinRequest join;
        join.channelName = in.fixed(ChannelNameSize);
        join.nickname = in.fixed(NicknameSize);
        join.passwordHash = in.fixed(PasswordHashSize);
        packet = join;
        break;
    }
    case 2:
        packet = LeaveRequest{channelId};
        break;
    case 3:
        packet = ChatRequest{channelId, in.fixed(ChatTextSize)};
        break;
    case 5:
        packet = UserListRequest{channelId};
        break;
    case 6:
        packet = TeamRequest{channelId};
        break;
    case 10:
        packet = AddSlotRequest{channelId, in.byte()};
        break;
    case 11:
        packet = RemoveSlotRequest{channelId, in.byte()};
        break;
    case 12:
    case 13:
    case 14: {
        // The type byte becomes the operation, since types 12 to 14 are the operation values.
        SlotOperationRequest operation{static_cast<SlotOperation>(type), channelId, 0, 0};
        operation.fromSlot = in.byte();
        operation.toSlot = in.byte();
        packet = operation;
        break;
    }
    case 254:
        packet = StatisticsRequest{channelId};
        break;
    case 255:
        packet = KeepAlive{channelId};
        break;
    default: { // 15, 20 to 24
        // Framing leaves only types 15 and 20 to 24 for this branch. The slot byte follows the
        // header in each of them.
        CharacterChange change{static_cast<CharacterAspect>(type), channelId, in.byte(), {}};
        CharacterFields& f = change.fields;
        switch (change.aspect) {
        case CharacterAspect::All:
            readCharacterCodes(in, f);
            f.assignee = in.fixed(AssigneeSize);
            f.text = in.fixed(CharacterTextSize);
            f.assignmentKey = in.fixed(AssignmentKeySize);
            break;
        case CharacterAspect::SkillTemplate:
            f.skillCode = in.fixed(SkillCodeSize);
            break;
        case CharacterAspect::Equipment:
            f.equipmentCode = in.fixed(EquipmentCodeSize);
            break;
        case CharacterAspect::WeaponSets:
            for (QByteArray& code : f.weaponSetCodes)
                code = in.fixed(WeaponSetCodeSize);
            break;
        case CharacterAspect::AssigneeAndText:
            f.assignee = in.fixed(AssigneeSize);
            f.text = in.fixed(CharacterTextSize);
            break;
        case CharacterAspect::AssignmentKey:
            f.assignmentKey = in.fixed(AssignmentKeySize);
            break;
        }
        packet = change;
        break;
    }
    }
    // The same checks as in encoding run after parsing. A slot byte of 0, for example, gives "type
    // 10: slot 0 is outside 1 to 12".
    if (auto fault = packetFault(packet))
        return {std::nullopt, QStringLiteral("type %1: %2").arg(type).arg(*fault)};
    return {std::move(packet), {}};
}

// ---- Server packets ------------------------------------------------------------

std::uint8_t packetType(const ServerPacket& packet) {
    return std::visit(Overloaded{
                          [](const JoinResult&) -> std::uint8_t { return 1; },
                          [](const ChatLine&) -> std::uint8_t { return 3; },
                          [](const UserEntry&) -> std::uint8_t { return 5; },
                          [](const CharacterState&) -> std::uint8_t { return 6; },
                          [](const Statistics&) -> std::uint8_t { return 254; },
                          [](const Ping&) -> std::uint8_t { return 255; },
                      },
                      packet);
}

std::optional<QString> packetFault(const ServerPacket& packet) {
    return std::visit(
        Overloaded{
            [](const JoinResult& p) -> std::optional<QString> {
                // A joined result needs a real, positive channel. The refusals may carry 0.
                switch (p.outcome) {
                case JoinOutcome::Joined:
                    return channelFault(p.channelId);
                case JoinOutcome::NicknameInUse:
                case JoinOutcome::WrongPassword:
                case JoinOutcome::ChannelFull:
                    return anyChannelFault(p.channelId);
                }
                // This is reached for an outcome value outside the four listed, such as an int32
                // decoded from the wire that names no outcome.
                return QStringLiteral("join result %1 means nothing").arg(static_cast<int>(p.outcome));
            },
            [](const ChatLine& p) { return channelFault(p.channelId); },
            [](const UserEntry& p) -> std::optional<QString> {
                if (p.userIndex < FirstUserIndex || p.userIndex > MaxUsers)
                    return QStringLiteral("user index %1 is outside 1 to 64").arg(p.userIndex);
                return channelFault(p.channelId);
            },
            [](const CharacterState& p) -> std::optional<QString> {
                // A changer index of 0 is allowed here, while a user entry needs at least
                // FirstUserIndex.
                if (p.changerIndex < 0 || p.changerIndex > MaxUsers)
                    return QStringLiteral("changer index %1 is outside 0 to 64").arg(p.changerIndex);
                if (p.slotCount < MinSlotCount || p.slotCount > MaxSlots)
                    return QStringLiteral("slot count %1 is outside 4 to 12").arg(p.slotCount);
                // The slot must lie within the channel's slot count. Slot 9 with a count of 8 is
                // rejected, and slotFault below still checks the lower bound.
                if (p.slot > p.slotCount)
                    return QStringLiteral("slot %1 is beyond the slot count %2").arg(p.slot).arg(p.slotCount);
                return firstFault({channelFault(p.channelId), slotFault(p.slot),
                                   aspectFault(CharacterAspect::All, p.fields)});
            },
            [](const Statistics& p) -> std::optional<QString> {
                // Any negative counter rejects the whole packet.
                if (p.channels < 0 || p.users < 0 || p.packetsSentPerSecond < 0 ||
                    p.packetsReceivedPerSecond < 0)
                    return QStringLiteral("negative statistics");
                return anyChannelFault(p.channelId);
            },
            [](const Ping& p) { return anyChannelFault(p.channelId); },
        },
        packet);
}

QByteArray encodePacket(const ServerPacket& packet) {
    if (packetFault(packet))
        return {};
    const std::uint8_t type = packetType(packet);
    return std::visit(Overloaded{
                          [&](const JoinResult& p) {
                              Writer out(type, p.channelId);
                              // The outcome goes on the wire as a 32-bit little-endian int.
                              out.appendInt(static_cast<std::int32_t>(p.outcome));
                              return out.take();
                          },
                          [&](const ChatLine& p) {
                              Writer out(type, p.channelId);
                              // The unused byte is written as 0. decodeServerPacket skips it
                              // without looking at it.
                              out.appendByte(0);
                              out.appendFixed(p.sender, NicknameSize);
                              out.appendFixed(p.text, ChatTextSize);
                              return out.take();
                          },
                          [&](const UserEntry& p) {
                              Writer out(type, p.channelId);
                              out.appendByte(p.userIndex);
                              // Another unused byte, which decoding skips.
                              out.appendByte(0);
                              out.appendFixed(p.name, NicknameSize);
                              return out.take();
                          },
                          [&](const CharacterState& p) {
                              Writer out(type, p.channelId);
                              // The field order must match decodeServerPacket case 6: changer,
                              // assignee, slot, count, codes, text, key.
                              out.appendByte(p.changerIndex);
                              out.appendFixed(p.fields.assignee, AssigneeSize);
                              out.appendByte(p.slot);
                              out.appendByte(p.slotCount);
                              writeCharacterCodes(out, p.fields);
                              out.appendFixed(p.fields.text, CharacterTextSize);
                              out.appendFixed(p.fields.assignmentKey, AssignmentKeySize);
                              return out.take();
                          },
                          [&](const Statistics& p) {
                              Writer out(type, p.channelId);
                              out.appendInt(p.channels);
                              out.appendInt(p.users);
                              out.appendInt(p.packetsSentPerSecond);
                              out.appendInt(p.packetsReceivedPerSecond);
                              return out.take();
                          },
                          [&](const Ping& p) { return Writer(type, p.channelId).take(); },
                      },
                      packet);
}

Decoded<ServerPacket> decodeServerPacket(QByteArrayView bytes) {
    if (std::optional<QString> fault = framingFault(Direction::ServerToClient, bytes))
        return {std::nullopt, *fault};
    const auto type = static_cast<std::uint8_t>(bytes[0]);

    Reader in(bytes);
    const std::int32_t channelId = in.channelId();
    ServerPacket packet;
    switch (type) {
    case 1:
        // The outcome is cast without a check. packetFault below rejects a value that is not an
        // outcome.
        packet = JoinResult{channelId, static_cast<JoinOutcome>(in.int32())};
        break;
    case 3: {
        ChatLine line{channelId, {}, {}};
        in.byte(); // unused
        line.sender = in.fixed(NicknameSize);
        line.text = in.fixed(ChatTextSize);
        packet = line;
        break;
    }
    case 5: {
        // The user index is read first and the unused byte next, because braced initialisation and
        // the following statements run in source order.
        UserEntry entry{channelId, in.byte(), {}};
        in.byte(); // unused
        entry.name = in.fixed(NicknameSize);
        packet = entry;
        break;
    }
    case 6: {
        CharacterState state;
        state.channelId = channelId;
        state.changerIndex = in.byte();
        state.fields.assignee = in.fixed(AssigneeSize);
        state.slot = in.byte();
        state.slotCount = in.byte();
        readCharacterCodes(in, state.fields);
        state.fields.text = in.fixed(CharacterTextSize);
        state.fields.assignmentKey = in.fixed(AssignmentKeySize);
        packet = state;
        break;
    }
    case 254: {
        Statistics statistics;
        statistics.channelId = channelId;
        statistics.channels = in.int32();
        statistics.users = in.int32();
        statistics.packetsSentPerSecond = in.int32();
        statistics.packetsReceivedPerSecond = in.int32();
        packet = statistics;
        break;
    }
    // Framing leaves only 255 at this point, so every other server type has its own case.
    default: // 255
        packet = Ping{channelId};
        break;
    }
    if (auto fault = packetFault(packet))
        return {std::nullopt, QStringLiteral("type %1: %2").arg(type).arg(*fault)};
    return {std::move(packet), {}};
}

// ---- Text helpers --------------------------------------------------------------

QByteArray lowerCaseAnsi(QByteArrayView text) {
    QByteArray lower = text.toByteArray();
    for (char& c : lower) {
        const auto b = static_cast<std::uint8_t>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            c = static_cast<char>(b + 0x20);
        else if (b == 0x8A || b == 0x8C || b == 0x8E) // Š Œ Ž
            c = static_cast<char>(b + 0x10);
        else if (b == 0x9F) // Ÿ
            c = static_cast<char>(0xFF);
    }
    return lower;
}

// These are the Base64 letters, digits, '+' and '/', without the '=' padding. A byte above 0x7F
// fails, and an empty text passes.
bool isTemplateAlphabet(QByteArrayView text) {
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace tessel::channel
