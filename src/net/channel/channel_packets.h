#pragma once

// The packets of the program's channel server: fixed-size binary records, a
// five-byte header (type byte, channel id as int32 little-endian) and a payload
// whose size follows from the type and the direction. There is no length field,
// so a reader that meets a type it does not know cannot find the next packet:
// such a stream is broken and its connection is closed by its owner.
//
// Text fields are the program's 8-bit text (Windows-1252), kept here as the raw
// bytes: a field of N bytes is zero-filled; a text of N bytes fills it with no
// terminator; reading takes the bytes up to the first zero, never past N.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace tessel::channel {

inline constexpr int HeaderSize = 5;

// Sizes of the fixed text fields, in bytes.
inline constexpr int ChannelNameSize = 32;
inline constexpr int NicknameSize = 32;
inline constexpr int PasswordHashSize = 32;
inline constexpr int ChatTextSize = 256;
inline constexpr int SkillCodeSize = 37;
inline constexpr int EquipmentCodeSize = 47;
inline constexpr int WeaponSetCodeSize = 17;
inline constexpr int AssigneeSize = 32;
inline constexpr int CharacterTextSize = 256;
inline constexpr int AssignmentKeySize = 32;

inline constexpr int FirstSlot = 1;
inline constexpr int MaxSlots = 12;
inline constexpr int MinSlotCount = 4;
inline constexpr int FirstUserIndex = 1;
inline constexpr int MaxUsers = 64;

// Answers to a join.
enum class JoinOutcome : std::int32_t {
    Joined = 1,
    NicknameInUse = -1,
    WrongPassword = -2,
    ChannelFull = -3,
};

// What a character of the shared team is made of, as the wire carries it: the
// codes in the game's template alphabet (empty, or three characters or fewer,
// means "not present"), the assignee, the name and description text, and the
// first 32 characters of the bonus block.
struct CharacterFields {
    QByteArray skillCode;
    QByteArray equipmentCode;
    std::array<QByteArray, 3> weaponSetCodes; // sets 2, 3 and 4
    QByteArray assignee;
    QByteArray text;
    QByteArray assignmentKey;
    friend bool operator==(const CharacterFields&, const CharacterFields&) = default;
};

// ---- Client to server --------------------------------------------------------

struct JoinRequest {        // type 1, header channel id 0
    QByteArray channelName; // lower case
    QByteArray nickname;
    QByteArray passwordHash; // 32 lower-case hexadecimal digits (MD5)
    friend bool operator==(const JoinRequest&, const JoinRequest&) = default;
};
struct LeaveRequest { // type 2
    std::int32_t channelId = 0;
    friend bool operator==(const LeaveRequest&, const LeaveRequest&) = default;
};
struct ChatRequest { // type 3
    std::int32_t channelId = 0;
    QByteArray text;
    friend bool operator==(const ChatRequest&, const ChatRequest&) = default;
};
struct UserListRequest { // type 5
    std::int32_t channelId = 0;
    friend bool operator==(const UserListRequest&, const UserListRequest&) = default;
};
struct TeamRequest { // type 6
    std::int32_t channelId = 0;
    friend bool operator==(const TeamRequest&, const TeamRequest&) = default;
};
struct AddSlotRequest { // type 10: slot is the new slot, count + 1
    std::int32_t channelId = 0;
    int slot = 0;
    friend bool operator==(const AddSlotRequest&, const AddSlotRequest&) = default;
};
struct RemoveSlotRequest { // type 11
    std::int32_t channelId = 0;
    int slot = 0;
    friend bool operator==(const RemoveSlotRequest&, const RemoveSlotRequest&) = default;
};
enum class SlotOperation { Swap = 12, Move = 13, Copy = 14 };
struct SlotOperationRequest { // types 12, 13, 14
    SlotOperation operation = SlotOperation::Swap;
    std::int32_t channelId = 0;
    int fromSlot = 0;
    int toSlot = 0;
    friend bool operator==(const SlotOperationRequest&, const SlotOperationRequest&) = default;
};

// Which aspects of a character a change carries: type 15 carries all of them,
// types 20 to 24 one each.
enum class CharacterAspect {
    All = 15,
    SkillTemplate = 20,
    Equipment = 21,
    WeaponSets = 22,
    AssigneeAndText = 23,
    AssignmentKey = 24,
};
struct CharacterChange { // types 15, 20 to 24; fields outside the aspect stay empty
    CharacterAspect aspect = CharacterAspect::All;
    std::int32_t channelId = 0;
    int slot = 0;
    CharacterFields fields;
    friend bool operator==(const CharacterChange&, const CharacterChange&) = default;
};
struct StatisticsRequest { // type 254, channel id 0 or a channel's
    std::int32_t channelId = 0;
    friend bool operator==(const StatisticsRequest&, const StatisticsRequest&) = default;
};
struct KeepAlive { // type 255 from a client: keep-alive, or the answer to a ping
    std::int32_t channelId = 0;
    friend bool operator==(const KeepAlive&, const KeepAlive&) = default;
};

using ClientPacket =
    std::variant<JoinRequest, LeaveRequest, ChatRequest, UserListRequest, TeamRequest, AddSlotRequest,
                 RemoveSlotRequest, SlotOperationRequest, CharacterChange, StatisticsRequest, KeepAlive>;

// ---- Server to client --------------------------------------------------------

struct JoinResult { // type 1; the channel id is the channel's when joined, else 0
    std::int32_t channelId = 0;
    JoinOutcome outcome = JoinOutcome::Joined;
    friend bool operator==(const JoinResult&, const JoinResult&) = default;
};
struct ChatLine { // type 3
    std::int32_t channelId = 0;
    QByteArray sender;
    QByteArray text;
    friend bool operator==(const ChatLine&, const ChatLine&) = default;
};
struct UserEntry { // type 5; an empty name frees the index
    std::int32_t channelId = 0;
    int userIndex = 0;
    QByteArray name;
    friend bool operator==(const UserEntry&, const UserEntry&) = default;
};
struct CharacterState { // type 6
    std::int32_t channelId = 0;
    int changerIndex = 0; // the user whose change this is, 0 for none
    int slot = 0;
    int slotCount = 0;
    CharacterFields fields;
    friend bool operator==(const CharacterState&, const CharacterState&) = default;
};
struct Statistics { // type 254
    std::int32_t channelId = 0;
    std::int32_t channels = 0;
    std::int32_t users = 0;
    std::int32_t packetsSentPerSecond = 0;     // "FPS"
    std::int32_t packetsReceivedPerSecond = 0; // "RPS"
    friend bool operator==(const Statistics&, const Statistics&) = default;
};
struct Ping { // type 255 from the server; the client answers with a KeepAlive
    std::int32_t channelId = 0;
    friend bool operator==(const Ping&, const Ping&) = default;
};

using ServerPacket = std::variant<JoinResult, ChatLine, UserEntry, CharacterState, Statistics, Ping>;

// ---- Sizes, encoding, decoding -----------------------------------------------

enum class Direction { ClientToServer, ServerToClient };

// The whole size (header included) of a packet of this type, or nothing when
// the direction has no such type.
std::optional<int> packetSize(Direction direction, std::uint8_t type);

// The wire bytes of a packet. Text fields longer than their field are cut to it
// (a text of exactly the field's size is sent whole, unterminated). A packet
// that cannot be sent as it stands (a slot, count, index or id out of range,
// a code too long or outside the template alphabet, a malformed password hash)
// gives an empty array; packetFault says why.
QByteArray encodePacket(const ClientPacket& packet);
QByteArray encodePacket(const ServerPacket& packet);

// Why a packet cannot be sent, or nothing when it can.
std::optional<QString> packetFault(const ClientPacket& packet);
std::optional<QString> packetFault(const ServerPacket& packet);

// Decoding one whole packet whose type byte is bytes[0] and whose size the
// caller has checked with packetSize.
template <typename Packet> struct Decoded {
    std::optional<Packet> packet;
    QString error; // when there is no packet
};
Decoded<ClientPacket> decodeClientPacket(QByteArrayView bytes);
Decoded<ServerPacket> decodeServerPacket(QByteArrayView bytes);

// The type byte a packet is sent with.
std::uint8_t packetType(const ClientPacket& packet);
std::uint8_t packetType(const ServerPacket& packet);

// ---- Text helpers --------------------------------------------------------------

// Lower case of Windows-1252 bytes, as the system lower-cases channel names:
// A-Z, the accented capitals 0xC0 to 0xDE (but 0xD7, the multiplication sign),
// and Š, Œ, Ž, Ÿ.
QByteArray lowerCaseAnsi(QByteArrayView text);

// Whether every byte is one of the template alphabet's (A-Z, a-z, 0-9, "+", "/").
bool isTemplateAlphabet(QByteArrayView text);

} // namespace tessel::channel
