/*
 * Checks the fixed wire format of channel packets: each packet is a type byte and fixed-size
 * fields, little-endian numbers and zero-filled text, its length set by type and direction.
 * encodePacket writes a packet or nothing when it is invalid, and the per-direction decoders
 * return the packet or an error text. Round trips of every kind and a table of sizes pin the
 * layout; byte-level edits probe text fields and range checks on both sides. Framers that cut byte
 * streams into packets must handle any split and stop for good at the first bad packet. Byte case
 * folding for names is checked last.
 */
#include "net/channel/channel_packets.h"
#include "net/channel/packet_framer.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace tessel::channel;

namespace {

QByteArray repeated(char c, int n) {
    return QByteArray(n, c);
}

// Fills each field to its size, with high bytes in the text and an empty weapon set between filled
// ones, so round trips cover the widest values.
CharacterFields fullCharacter() {
    CharacterFields f;
    f.skillCode = repeated('S', SkillCodeSize); // a code that fills its field
    f.equipmentCode = repeated('e', EquipmentCodeSize);
    f.weaponSetCodes = {QByteArray("PkpxFP9FzSqIlpI5K"), QByteArray(),
                        QByteArray("+/09")}; // one fills its field
    f.assignee = "Gwen";
    f.text = "Monk\nHeals the frontline \xE9\xE8";
    f.assignmentKey = repeated('A', AssignmentKeySize);
    return f;
}

// The same 32-character lowercase hex form the join check demands.
const QByteArray EmptyHash = "d41d8cd98f00b204e9800998ecf8427e";

// Covers each client packet type, with edge values: a full channel name, full and empty chat, the
// highest int channel id, slots 1 and 12, and each aspect carrying only its own field.
std::vector<ClientPacket> everyClientPacket() {
    const CharacterFields f = fullCharacter();
    CharacterFields skillOnly;
    skillOnly.skillCode = "OQBDAcsEOLgTcFgUAEA";
    CharacterFields equipmentOnly;
    equipmentOnly.equipmentCode = "PkpxFP9FzSqIlpI5KJ";
    CharacterFields weaponsOnly;
    weaponsOnly.weaponSetCodes = {QByteArray("AB"), QByteArray("CD"), QByteArray(WeaponSetCodeSize, 'z')};
    CharacterFields textOnly;
    textOnly.assignee = repeated('n', AssigneeSize);
    textOnly.text = repeated('t', CharacterTextSize);
    CharacterFields keyOnly;
    keyOnly.assignmentKey = "gAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    return {
        JoinRequest{repeated('c', ChannelNameSize), "Nick \xC4", EmptyHash},
        LeaveRequest{7},
        ChatRequest{7, repeated('x', ChatTextSize)},
        ChatRequest{7, ""},
        UserListRequest{7},
        TeamRequest{0x7fffffff},
        AddSlotRequest{7, 12},
        RemoveSlotRequest{7, 1},
        SlotOperationRequest{SlotOperation::Swap, 7, 1, 12},
        SlotOperationRequest{SlotOperation::Move, 7, 12, 1},
        SlotOperationRequest{SlotOperation::Copy, 7, 3, 4},
        CharacterChange{CharacterAspect::All, 7, 12, f},
        CharacterChange{CharacterAspect::SkillTemplate, 7, 1, skillOnly},
        CharacterChange{CharacterAspect::Equipment, 7, 2, equipmentOnly},
        CharacterChange{CharacterAspect::WeaponSets, 7, 3, weaponsOnly},
        CharacterChange{CharacterAspect::AssigneeAndText, 7, 4, textOnly},
        CharacterChange{CharacterAspect::AssignmentKey, 7, 5, keyOnly},
        StatisticsRequest{0},
        StatisticsRequest{7},
        KeepAlive{0},
        KeepAlive{7},
    };
}

// Covers each server packet kind and outcome, a leave announcement (empty nickname), the lowest
// slot count 4 with changer 0, and a full character at index 64, slot 12 of 12.
std::vector<ServerPacket> everyServerPacket() {
    const CharacterFields f = fullCharacter();
    return {
        JoinResult{9, JoinOutcome::Joined},
        JoinResult{0, JoinOutcome::NicknameInUse},
        JoinResult{0, JoinOutcome::WrongPassword},
        JoinResult{0, JoinOutcome::ChannelFull},
        ChatLine{9, repeated('s', NicknameSize), repeated('x', ChatTextSize)},
        UserEntry{9, 1, "first"},
        UserEntry{9, 64, ""},
        CharacterState{9, 0, 1, 4, {}},
        CharacterState{9, 64, 12, 12, f},
        Statistics{0, 3, 17, 120, 95},
        Ping{0},
        Ping{9},
    };
}

// All client packets back to back, as one connection would send them, for the framer tests.
QByteArray encodedStream(const std::vector<ClientPacket>& packets) {
    QByteArray stream;
    for (const ClientPacket& packet : packets)
        stream += encodePacket(packet);
    return stream;
}

// A valid packet of the given type with one byte changed.
QByteArray withByte(QByteArray packet, int offset, int value) {
    // The value is cast to char, so 0xC4 or 255 fit; the offset must lie inside the packet.
    packet[offset] = static_cast<char>(value);
    return packet;
}
QByteArray withChannelId(QByteArray packet, std::int32_t id) {
    // The channel id is the 4 bytes after the type byte, written little-endian in place.
    qToLittleEndian(id, packet.data() + 1);
    return packet;
}

} // namespace

TEST(ChannelPackets, EveryClientPacketHasItsWireSizeAndComesBackUnchanged) {
    for (const ClientPacket& packet : everyClientPacket()) {
        const QByteArray bytes = encodePacket(packet);
        const std::uint8_t type = packetType(packet);
        SCOPED_TRACE(type);
        // value() throws for a type with no known size, so an unknown type fails here.
        ASSERT_EQ(bytes.size(), packetSize(Direction::ClientToServer, type).value());
        ASSERT_EQ(static_cast<std::uint8_t>(bytes[0]), type);
        const Decoded<ClientPacket> decoded = decodeClientPacket(bytes);
        ASSERT_TRUE(decoded.packet) << decoded.error.toStdString();
        // Packets compare field by field, so any lost or altered field fails.
        EXPECT_EQ(*decoded.packet, packet);
    }
}

TEST(ChannelPackets, EveryServerPacketHasItsWireSizeAndComesBackUnchanged) {
    for (const ServerPacket& packet : everyServerPacket()) {
        const QByteArray bytes = encodePacket(packet);
        const std::uint8_t type = packetType(packet);
        SCOPED_TRACE(type);
        ASSERT_EQ(bytes.size(), packetSize(Direction::ServerToClient, type).value());
        const Decoded<ServerPacket> decoded = decodeServerPacket(bytes);
        ASSERT_TRUE(decoded.packet) << decoded.error.toStdString();
        EXPECT_EQ(*decoded.packet, packet);
    }
}

// Type 3 is 261 bytes: the type byte, a 4-byte channel id and a 256-byte text field; type 254 from
// the server is 21, the type and five 4-byte numbers.
TEST(ChannelPackets, WireSizesAreTheProtocolsFixedOnes) {
    const std::vector<std::pair<int, int>> client = {
        {1, 101}, {2, 5},    {3, 261}, {5, 5},   {6, 5},   {10, 6},   {11, 6},  {12, 7},  {13, 7},
        {14, 7},  {15, 461}, {20, 43}, {21, 53}, {22, 57}, {23, 294}, {24, 38}, {254, 5}, {255, 5}};
    for (const auto& [type, size] : client)
        EXPECT_EQ(packetSize(Direction::ClientToServer, static_cast<std::uint8_t>(type)), size) << type;
    const std::vector<std::pair<int, int>> server = {{1, 9},   {3, 294},  {5, 39},
                                                     {6, 463}, {254, 21}, {255, 5}};
    for (const auto& [type, size] : server)
        EXPECT_EQ(packetSize(Direction::ServerToClient, static_cast<std::uint8_t>(type)), size) << type;
}

TEST(ChannelPackets, FixedTextFieldsAreZeroFilledCutAndNeverReadPastTheirEnd) {
    // A full field has no terminator; the next field starts right after it.
    const QByteArray full = encodePacket(ChatRequest{7, repeated('x', ChatTextSize)});
    // The last byte of the packet is the text's last character, with no terminator after it.
    EXPECT_EQ(full.back(), 'x');

    // A longer text is cut to the field.
    const QByteArray tooLong = encodePacket(ChatRequest{7, repeated('y', 300)});
    // Still 261: a 300-byte text is cut to the field size, never lengthens the packet.
    ASSERT_EQ(tooLong.size(), 261);
    const auto cut = decodeClientPacket(tooLong);
    EXPECT_EQ(std::get<ChatRequest>(*cut.packet).text, repeated('y', ChatTextSize));

    // A short text is zero-filled; what follows a zero inside a field is not text.
    QByteArray shortText = encodePacket(ChatRequest{7, "hi"});
    // "hi" fills bytes 5 and 6; bytes 7 to 260, 254 of them, are zero.
    EXPECT_EQ(shortText.mid(7), QByteArray(254, '\0'));
    // Byte 10 lies after the first zero of the text field, so the decoder must stop at that zero.
    shortText[10] = 'z';
    EXPECT_EQ(std::get<ChatRequest>(*decodeClientPacket(shortText).packet).text, "hi");

    // A full nickname does not run into the text after it.
    const QByteArray line = encodePacket(ChatLine{9, repeated('s', NicknameSize), "text"});
    const auto decoded = std::get<ChatLine>(*decodeServerPacket(line).packet);
    EXPECT_EQ(decoded.sender, repeated('s', NicknameSize));
    EXPECT_EQ(decoded.text, "text");
}

TEST(ChannelPackets, FieldsOutsideTheirRangeAreRefusedAndTheirBoundsAccepted) {
    // In the add request the slot is byte 5; in the swap the two slots are bytes 5 and 6; in the
    // change the slot is byte 5 and the skill code starts at 6.
    const QByteArray add = encodePacket(AddSlotRequest{7, 5});
    const QByteArray swap = encodePacket(SlotOperationRequest{SlotOperation::Swap, 7, 1, 2});
    const QByteArray change = encodePacket(CharacterChange{CharacterAspect::SkillTemplate, 7, 1, {}});
    const QByteArray join = encodePacket(JoinRequest{"c", "n", EmptyHash});
    const QByteArray leave = encodePacket(LeaveRequest{7});
    const QByteArray keepAlive = encodePacket(KeepAlive{0});
    struct Case {
        const char* what;
        QByteArray bytes;
        bool valid;
    };
    // The 32-byte hash starts at 5 + 64 and ends the 101-byte join; the code accepts letters,
    // digits, '+' and '/', but not a blank, '=' or high bytes; a join must carry channel id 0, a
    // leave a positive one.
    const std::vector<Case> cases = {
        {"slot 0", withByte(add, 5, 0), false},
        {"slot 1", withByte(add, 5, 1), true},
        {"slot 12", withByte(add, 5, 12), true},
        {"slot 13", withByte(add, 5, 13), false},
        {"slot 255", withByte(add, 5, 255), false},
        {"swap to 0", withByte(swap, 6, 0), false},
        {"swap from 13", withByte(swap, 5, 13), false},
        {"change slot 13", withByte(change, 5, 13), false},
        {"change slot 0", withByte(change, 5, 0), false},
        {"code with a blank", withByte(withByte(change, 6, 'A'), 7, ' '), false},
        {"code with =", withByte(change, 6, '='), false},
        {"code with a high byte", withByte(change, 6, 0xC4), false},
        {"code of 37 characters",
         encodePacket(CharacterChange{CharacterAspect::SkillTemplate, 7, 1,
                                      CharacterFields{repeated('/', 37), {}, {}, {}, {}, {}}}),
         true},
        {"leave channel 0", withChannelId(leave, 0), false},
        {"leave channel -1", withChannelId(leave, -1), false},
        {"leave channel 1", withChannelId(leave, 1), true},
        {"keep-alive channel 0", keepAlive, true},
        {"keep-alive channel -5", withChannelId(keepAlive, -5), false},
        {"join naming a channel", withChannelId(join, 3), false},
        {"hash in capitals", withByte(join, 5 + 64, 'D'), false},
        {"hash with a zero", withByte(join, 5 + 64 + 31, 0), false},
        {"hash not hex", withByte(join, 5 + 64 + 3, 'g'), false},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeClientPacket(c.bytes);
        EXPECT_EQ(decoded.packet.has_value(), c.valid) << c.what << ": " << decoded.error.toStdString();
        if (!c.valid) {
            // Every refusal must come with an error text.
            EXPECT_FALSE(decoded.error.isEmpty()) << c.what;
        }
    }
}

TEST(ChannelPackets, ServerFieldsOutsideTheirRangeAreRefused) {
    const QByteArray user = encodePacket(UserEntry{9, 5, "x"});
    // A CharacterState of slot 4 of 8 from changer 3, edited byte by byte below.
    const QByteArray character = encodePacket(CharacterState{9, 3, 4, 8, {}});
    const QByteArray result = encodePacket(JoinResult{9, JoinOutcome::Joined});
    // Five 4-byte numbers after the type; byte 8 is the top byte of the field at 5 to 8, so 0x80
    // there makes it negative.
    const QByteArray stats = encodePacket(Statistics{0, 1, 1, 1, 1});
    struct Case {
        const char* what;
        QByteArray bytes;
        bool valid;
    };
    // Offsets in a type 6 packet: changer 5, assignee 6..37, slot 38, count 39, skill code 40.
    const std::vector<Case> cases = {
        {"user index 0", withByte(user, 5, 0), false},
        {"user index 64", withByte(user, 5, 64), true},
        {"user index 65", withByte(user, 5, 65), false},
        {"changer 0", withByte(character, 5, 0), true},
        {"changer 65", withByte(character, 5, 65), false},
        {"slot 0", withByte(character, 38, 0), false},
        {"slot beyond the count", withByte(character, 38, 9), false},
        {"count 3", withByte(withByte(character, 39, 3), 38, 1), false},
        {"count 4", withByte(withByte(character, 39, 4), 38, 1), true},
        {"count 13", withByte(character, 39, 13), false},
        {"code outside the alphabet", withByte(character, 40, '-'), false},
        {"character of channel 0", withChannelId(character, 0), false},
        {"joined without a channel", withChannelId(result, 0), false},
        {"result 0", withByte(result, 5, 0), false},
        {"result 2", withByte(result, 5, 2), false},
        {"negative statistics", withByte(stats, 8, 0x80), false},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeServerPacket(c.bytes);
        EXPECT_EQ(decoded.packet.has_value(), c.valid) << c.what << ": " << decoded.error.toStdString();
    }
}

TEST(ChannelPackets, PacketsThatCannotBeSentEncodeToNothing) {
    const std::vector<ClientPacket> client = {
        AddSlotRequest{7, 13},
        LeaveRequest{0},
        JoinRequest{"c", "n", "not a hash"},
        CharacterChange{CharacterAspect::Equipment, 7, 1,
                        CharacterFields{{}, repeated('A', 48), {}, {}, {}, {}}},
        CharacterChange{CharacterAspect::All, 7, 1, CharacterFields{"a b", {}, {}, {}, {}, {}}},
    };
    for (const ClientPacket& packet : client) {
        // A packet that fails the decoder's checks is never written: the encoder returns empty
        // bytes and packetFault reports a fault.
        EXPECT_TRUE(encodePacket(packet).isEmpty()) << int(packetType(packet));
        EXPECT_TRUE(packetFault(packet));
    }
    // Index 0, slot 5 above a count of 4, and Joined without a channel are all refused on the
    // server side too.
    const std::vector<ServerPacket> server = {UserEntry{9, 0, "x"}, CharacterState{9, 0, 5, 4, {}},
                                              JoinResult{0, JoinOutcome::Joined}};
    for (const ServerPacket& packet : server)
        EXPECT_TRUE(encodePacket(packet).isEmpty()) << int(packetType(packet));

    // A code outside the aspect a change carries is not sent and not checked.
    CharacterFields stray;
    stray.skillCode = "not a code";
    stray.assignee = "x";
    // A bad skill code does not stop an AssigneeAndText change, since that aspect neither sends
    // nor checks it.
    EXPECT_FALSE(encodePacket(CharacterChange{CharacterAspect::AssigneeAndText, 7, 1, stray}).isEmpty());
}

TEST(ChannelPacketFramer, PacketsSplitAnywhereAcrossFeedsComeOutWholeAndInOrder) {
    const std::vector<ClientPacket> packets = everyClientPacket();
    const QByteArray stream = encodedStream(packets);
    // Chunk sizes from 1 byte up; 461 and 462 fall around the largest client packet, 100000 feeds
    // the whole stream at once.
    for (const int chunk : {1, 2, 3, 4, 5, 7, 100, 461, 462, 100000}) {
        SCOPED_TRACE(chunk);
        ClientPacketFramer framer;
        std::vector<ClientPacket> received;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            framer.feed(QByteArrayView(stream).sliced(at, std::min<qsizetype>(chunk, stream.size() - at)));
            // Drains after each feed, so a packet is handed out as soon as its last byte arrives.
            while (auto packet = framer.next())
                received.push_back(*packet);
        }
        EXPECT_FALSE(framer.failed()) << framer.error().toStdString();
        EXPECT_EQ(received, packets);
        // Nothing remains buffered once the last packet is out.
        EXPECT_EQ(framer.bufferedBytes(), 0);
    }
}

TEST(ChannelPacketFramer, AHalfPacketWaitsForItsRest) {
    const QByteArray state = encodePacket(ServerPacket{CharacterState{9, 1, 2, 8, fullCharacter()}});
    ServerPacketFramer framer;
    // A 463-byte state fed one byte short stays buffered whole, neither handed out nor an error.
    framer.feed(state.first(462));
    EXPECT_FALSE(framer.next());
    EXPECT_FALSE(framer.failed());
    EXPECT_EQ(framer.bufferedBytes(), 462);
    // The last byte completes the packet, which then comes out once.
    framer.feed(state.last(1));
    ASSERT_TRUE(framer.next());
    EXPECT_FALSE(framer.next());
}

TEST(ChannelPacketFramer, UnknownTypesWrongDirectionsAndBadFieldsBreakTheStreamForGood) {
    const QByteArray valid = encodePacket(KeepAlive{0});
    struct Case {
        const char* what;
        QByteArray bytes;
        bool clientStream;
    };
    const std::vector<Case> cases = {
        {"type 0", QByteArray(1, '\0'), true},
        {"type 4", QByteArray(1, '\x04'), true},
        {"an HTTP request", "GET / HTTP/1.1\r\n\r\n", true},
        {"type 100 to a client", QByteArray(1, 'd'), false},
        {"a slot change sent by a server", encodePacket(AddSlotRequest{7, 5}), false},
        {"a character change sent by a server",
         encodePacket(CharacterChange{CharacterAspect::AssignmentKey, 7, 1, {}}), false},
        {"a bad field", withByte(encodePacket(AddSlotRequest{7, 5}), 5, 13), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.clientStream) {
            ClientPacketFramer framer;
            // Valid, bad, valid: the first packet is still read, the bad one fails the framer, and
            // the packet after it is never handed out.
            framer.feed(valid + c.bytes + valid);
            EXPECT_TRUE(framer.next()); // the packet before is still read
            EXPECT_FALSE(framer.next());
            EXPECT_TRUE(framer.failed());
            // A failed framer ignores later bytes, even a valid packet.
            framer.feed(valid);
            EXPECT_FALSE(framer.next());
        } else {
            ServerPacketFramer framer;
            // A server stream is checked against the server's types, so client-only types and
            // unknown types fail it.
            framer.feed(encodePacket(Ping{0}) + c.bytes);
            EXPECT_TRUE(framer.next());
            EXPECT_FALSE(framer.next());
            EXPECT_TRUE(framer.failed());
            EXPECT_FALSE(framer.error().isEmpty());
        }
    }
    ServerPacketFramer framer;
    // Type 10, a client's slot request, in a server stream must fail with an error saying it is
    // sent only by clients.
    framer.feed(QByteArray(1, '\x0a'));
    framer.next();
    EXPECT_TRUE(framer.error().contains(QStringLiteral("only by clients"))) << framer.error().toStdString();
}

TEST(ChannelText, LowerCaseFollowsWindows1252) {
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"MyChan", "mychan"},
        {"abc-123_ []", "abc-123_ []"},
        {"\xC4\xD6\xDC\xC0\xDE", "\xE4\xF6\xFC\xE0\xFE"}, // ÄÖÜÀÞ
        {"\xD7\xDF", "\xD7\xDF"},                         // × and ß stay
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"},         // Š Œ Ž Ÿ
        {"\xE4\xFF", "\xE4\xFF"},
    };
    for (const auto& [text, lower] : cases)
        EXPECT_EQ(lowerCaseAnsi(text), lower) << text.toHex().toStdString();
}
