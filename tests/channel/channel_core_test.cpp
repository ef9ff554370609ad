/*
 * Checks a channel core that is driven only by connection events, client packets and a millisecond
 * clock value, and that queues its effects as actions (packets to send, connections to close)
 * until takeActions drains them. The fixture builds a core, opens connections 1 to 70 at now_, and
 * sends every packet through a helper that drains the queue at once, so each batch holds one
 * call's effects. Small filters pick out the packets for one connection or the closed connections.
 * The tests cover join rules, member announcements, the team of slots and its changes, slot
 * operations, statistics, idle closing, flood limits and the password hasher.
 */
#include "channel_core.h"

#include <QByteArrayList>
#include <gtest/gtest.h>
#include <memory>

using namespace tessel::channel;
using namespace tessel::channeld;

namespace {

// Two distinct 32-character lowercase hex digests, passed as the join password; join defaults to
// EmptyHash, so channels created without a given hash share it.
const QByteArray EmptyHash = "d41d8cd98f00b204e9800998ecf8427e";
const QByteArray OtherHash = "5f4dcc3b5aa765d61d8327deb882cf99";

// Keeps the packets for one connection in the order they were queued and skips close actions and
// packets for others, so an empty result means that connection was sent nothing.
std::vector<ServerPacket> sentTo(const std::vector<CoreAction>& actions, ConnectionId connection) {
    std::vector<ServerPacket> packets;
    for (const CoreAction& action : actions)
        if (const auto* send = std::get_if<SendPacket>(&action); send && send->connection == connection)
            packets.push_back(send->packet);
    return packets;
}

// Lists closed connections in action order, without removing repeats, so tests can compare the
// whole list with an exact expected vector.
std::vector<ConnectionId> closedIn(const std::vector<CoreAction>& actions) {
    std::vector<ConnectionId> closed;
    for (const CoreAction& action : actions)
        if (const auto* close = std::get_if<CloseConnection>(&action))
            closed.push_back(close->connection);
    return closed;
}

// Text and a 32-byte assignment key are fixed, so two calls with equal arguments compare equal and
// tests need only vary the skill code and the assignee.
CharacterFields character(const QByteArray& skill, const QByteArray& assignee = {}) {
    CharacterFields fields;
    fields.skillCode = skill;
    fields.assignee = assignee;
    fields.text = "Name\nDescription";
    fields.assignmentKey = QByteArray(32, 'A');
    return fields;
}

// Arguments in the packet's order: channel, changer index, slot, slot count, fields; state(id, 2,
// 5, 8, f) reads as "member index 2 changed slot 5 of 8".
CharacterState state(std::int32_t channel, int changer, int slot, int count, const CharacterFields& fields) {
    return CharacterState{channel, changer, slot, count, fields};
}

class ChannelCoreTest : public ::testing::Test {
protected:
    // Starts with default limits; a test that needs other limits calls start again, which replaces
    // this core.
    ChannelCoreTest() { start({}); }

    // Replacing core_ drops every channel and membership of the previous core, then reopens
    // connections 1 to 70 at the current clock, so each start leaves 70 idle, channel-less
    // connections; the idle test opens 71 itself.
    void start(CoreLimits limits) {
        core_ = std::make_unique<ChannelCore>(limits, hasher_);
        for (ConnectionId id = 1; id <= 70; ++id)
            core_->connectionOpened(id, now_);
    }
    // Dereferences without a check, so it is only valid after start has run, which the constructor
    // ensures.
    ChannelCore& core() { return *core_; }

    // Draining right after the packet keeps its actions out of the next batch; a test that ignores
    // the result still clears the queue this way.
    std::vector<CoreAction> send(ConnectionId from, const ClientPacket& packet) {
        core_->packetReceived(from, packet, now_);
        return core_->takeActions();
    }
    JoinResult join(ConnectionId from, const QByteArray& channel, const QByteArray& nickname,
                    const QByteArray& hash = EmptyHash) {
        // A join answers the joiner with exactly one packet, its JoinResult; whatever else the
        // join caused for other members is dropped by the filter.
        const std::vector<ServerPacket> answer =
            sentTo(send(from, JoinRequest{channel, nickname, hash}), from);
        EXPECT_EQ(answer.size(), 1u);
        // A default JoinResult when no answer came lets the caller's expectations fail instead of
        // std::get throwing.
        return answer.empty() ? JoinResult{} : std::get<JoinResult>(answer.front());
    }
    // Several connections in one channel as nicknames "user<id>"; the channel's id.
    std::int32_t channelOf(std::initializer_list<ConnectionId> members, const QByteArray& name = "guild") {
        // Each member joins under "user" plus its id, so connection 3 is "user3", which the chat
        // and user-list checks rely on; the id of the last join is returned, and since every join
        // must be Joined, it is the id of the shared channel.
        std::int32_t id = 0;
        for (const ConnectionId member : members) {
            const JoinResult result = join(member, name, "user" + QByteArray::number(member));
            EXPECT_EQ(result.outcome, JoinOutcome::Joined);
            id = result.channelId;
        }
        return id;
    }

    PasswordHasher hasher_{1, 8192}; // the cheapest hash: the tests join often
    std::unique_ptr<ChannelCore> core_;
    // Milliseconds: the tests add 1000 for a second and 60000 for a minute, and every core call
    // receives this value, so all timing is set by the test.
    std::int64_t now_ = 1000;
};

} // namespace

TEST_F(ChannelCoreTest, JoinsFollowThePasswordTheSlotsAndTheNicknames) {
    struct Step {
        ConnectionId from;
        QByteArray channel;
        QByteArray nickname;
        QByteArray hash;
        JoinOutcome outcome;
    };
    // Rows share one core and run in order, so each depends on the ones before: connection 1
    // creates the channel with OtherHash, and later refusals leave connection 2 or 3 free to try
    // again.
    const std::vector<Step> steps = {
        {1, "Guild", "Ann", OtherHash, JoinOutcome::Joined}, // the first joiner's password is the channel's
        {2, "guild", "Bob", EmptyHash, JoinOutcome::WrongPassword},   // not without it
        {2, "guild", "ann", OtherHash, JoinOutcome::NicknameInUse},   // nicknames regardless of case
        {2, "guild", "Ann", EmptyHash, JoinOutcome::WrongPassword},   // the password before the nickname
        {2, "GUILD", "Bob", OtherHash, JoinOutcome::Joined},          // channel names regardless of case
        {1, "guild", "Ann2", OtherHash, JoinOutcome::NicknameInUse},  // one membership per connection
        {3, "guild", "", OtherHash, JoinOutcome::NicknameInUse},      // no empty nickname
        {3, "guild", "C\x01", OtherHash, JoinOutcome::NicknameInUse}, // no control characters
        {3, "", "Cid", OtherHash, JoinOutcome::NicknameInUse},        // no empty channel name
        {3, "gu\x7Fild", "Cid", OtherHash, JoinOutcome::NicknameInUse},
        {3, "\xC4rger", "Cid", EmptyHash, JoinOutcome::Joined}, // another channel
        {4, "\xE4rger", "Dan", EmptyHash, JoinOutcome::Joined}, // the same one: Windows-1252 lower case
        {1, "\xE4RGER", "Ann", OtherHash, JoinOutcome::WrongPassword},
    };
    // Holds the id of the first successful join to a channel named "guild" in any case; every
    // later such join must return the same id.
    std::int32_t guild = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.channel.toStdString() + " " + step.nickname.toStdString());
        const JoinResult result = join(step.from, step.channel, step.nickname, step.hash);
        EXPECT_EQ(result.outcome, step.outcome);
        if (step.outcome == JoinOutcome::Joined) {
            EXPECT_GT(result.channelId, 0);
            if (step.channel.toLower() == "guild") {
                if (guild == 0)
                    guild = result.channelId;
                EXPECT_EQ(result.channelId, guild);
            }
        } else {
            // A refused join never carries a channel id.
            EXPECT_EQ(result.channelId, 0);
        }
    }
    // The "guild" channel holds connections 1 and 2, the other channel 3 and 4; no refused join
    // counts as a user.
    EXPECT_EQ(core().channelCount(), 2);
    EXPECT_EQ(core().userCount(), 4);
}

TEST_F(ChannelCoreTest, ANewMemberIsAnnouncedToTheOthersAndGetsTheLowestFreeIndex) {
    // Members get indices 1, 2 and 3 in join order.
    const std::int32_t id = channelOf({1, 2, 3});
    // Leaving tells the rest, not the one who left.
    const auto left = send(2, LeaveRequest{id});
    EXPECT_TRUE(sentTo(left, 2).empty());
    for (const ConnectionId other : {1, 3})
        EXPECT_EQ(sentTo(left, other), std::vector<ServerPacket>{(UserEntry{id, 2, {}})});

    // The newcomer takes index 2; the others hear of it, the newcomer only of its join.
    const auto joined = send(4, JoinRequest{"guild", "Dora", EmptyHash});
    EXPECT_EQ(sentTo(joined, 4), std::vector<ServerPacket>{(JoinResult{id, JoinOutcome::Joined})});
    for (const ConnectionId other : {1, 3})
        EXPECT_EQ(sentTo(joined, other), std::vector<ServerPacket>{(UserEntry{id, 2, "Dora"})});

    // The user list goes to the one who asks: every member in index order, itself included.
    const auto list = send(4, UserListRequest{id});
    // Sent in index order, so the newcomer at the freed index 2 sits between indices 1 and 3.
    EXPECT_EQ(sentTo(list, 4), (std::vector<ServerPacket>{UserEntry{id, 1, "user1"}, UserEntry{id, 2, "Dora"},
                                                          UserEntry{id, 3, "user3"}}));
    // Only the asker gets the list; no other member hears of the request.
    EXPECT_TRUE(sentTo(list, 1).empty());
}

TEST_F(ChannelCoreTest, AChannelIsFullAt64AndFullComesBeforeTheNickname) {
    for (ConnectionId member = 1; member <= 64; ++member)
        ASSERT_EQ(join(member, "big", "n" + QByteArray::number(member), OtherHash).outcome,
                  JoinOutcome::Joined);
    // The password is checked before fullness, fullness before the nickname: a taken nickname "n1"
    // still gets ChannelFull, but a wrong hash gets WrongPassword even when full.
    EXPECT_EQ(join(65, "big", "late", OtherHash).outcome, JoinOutcome::ChannelFull);
    EXPECT_EQ(join(65, "big", "n1", OtherHash).outcome, JoinOutcome::ChannelFull);
    EXPECT_EQ(join(65, "big", "late", EmptyHash).outcome, JoinOutcome::WrongPassword);
    // Channel id 1 is "big", the first channel this core created; connection 64 leaves and frees
    // index 64.
    send(64, LeaveRequest{1});
    const JoinResult result = join(65, "big", "late", OtherHash);
    EXPECT_EQ(result.outcome, JoinOutcome::Joined);
    const auto list = sentTo(send(65, UserListRequest{result.channelId}), 65);
    ASSERT_EQ(list.size(), 64u);
    // With indices 1 to 63 taken, the lowest free index is 64, so the newcomer's entry comes last
    // in the list.
    EXPECT_EQ(std::get<UserEntry>(list.back()), (UserEntry{result.channelId, 64, "late"}));
}

TEST_F(ChannelCoreTest, AnEmptyChannelEndsAndItsIdIsNeverUsedAgain) {
    const std::int32_t first = join(1, "guild", "Ann", OtherHash).channelId;
    send(1, LeaveRequest{first});
    EXPECT_EQ(core().channelCount(), 0);
    // team returns null for an ended channel, not an empty team.
    EXPECT_EQ(core().team(first), nullptr);
    // A new channel of the same name: a new id, and its first joiner's password.
    const JoinResult again = join(2, "guild", "Bob", EmptyHash);
    EXPECT_EQ(again.outcome, JoinOutcome::Joined);
    // Ids only grow: the reopened name gets an id above the ended one, and the next new channel
    // one above that.
    EXPECT_GT(again.channelId, first);
    const std::int32_t other = join(3, "other", "Cid").channelId;
    EXPECT_GT(other, again.channelId);
}

TEST_F(ChannelCoreTest, OnlyMembersMayAskChatOrChange) {
    const std::int32_t id = channelOf({1, 2});
    // Connection 3 is a member of a channel, just not of id, so a refusal cannot come from not
    // being a member of any.
    channelOf({3}, "elsewhere");
    const std::vector<ClientPacket> requests = {
        ChatRequest{id, "hello"},
        UserListRequest{id},
        TeamRequest{id},
        CharacterChange{CharacterAspect::SkillTemplate, id, 1, character("AB")},
        AddSlotRequest{id, 9},
        RemoveSlotRequest{id, 1},
        SlotOperationRequest{SlotOperation::Swap, id, 1, 2},
        LeaveRequest{id},
    };
    for (const ClientPacket& packet : requests)
        EXPECT_TRUE(send(3, packet).empty()) << int(packetType(packet));
    // The slot count still at the default of 8 and slot 1 still empty show the change and slot
    // requests did nothing.
    EXPECT_EQ(core().team(id)->slotCount, 8);
    EXPECT_EQ(core().team(id)->characters[0], CharacterFields{});
    // The LeaveRequest did not remove anyone: 1 and 2 in one channel, 3 in the other.
    EXPECT_EQ(core().userCount(), 3);
}

TEST_F(ChannelCoreTest, TheTeamGoesToTheOneWhoAsksSlotBySlot) {
    const std::int32_t id = channelOf({1, 2});
    send(2, CharacterChange{CharacterAspect::All, id, 3, character("OQBD", "Bob")});
    // Eight CharacterState packets, one per slot of the default team, in slot order.
    const auto team = sentTo(send(1, TeamRequest{id}), 1);
    ASSERT_EQ(team.size(), 8u);
    for (int slot = 1; slot <= 8; ++slot) {
        const auto& sent = std::get<CharacterState>(team[static_cast<std::size_t>(slot - 1)]);
        EXPECT_EQ(sent.slot, slot);
        EXPECT_EQ(sent.slotCount, 8);
        // Changer index 0 marks a state sent to the one who asks rather than one caused by a
        // member's change, as in the refused-change reply.
        EXPECT_EQ(sent.changerIndex, 0);
        EXPECT_EQ(sent.fields, slot == 3 ? character("OQBD", "Bob") : CharacterFields{});
    }
}

TEST_F(ChannelCoreTest, ChatGoesToEveryMemberWithTheSendersNameFromTheServer) {
    const std::int32_t id = channelOf({1, 2, 3});
    channelOf({4}, "elsewhere");
    const auto actions = send(2, ChatRequest{id, "hello"});
    for (const ConnectionId member : {1, 2, 3})
        EXPECT_EQ(sentTo(actions, member), std::vector<ServerPacket>{(ChatLine{id, "user2", "hello"})});
    EXPECT_TRUE(sentTo(actions, 4).empty());
    // An empty chat line queues no action at all.
    EXPECT_TRUE(send(2, ChatRequest{id, ""}).empty());
}

TEST_F(ChannelCoreTest, EachChangeMergesItsAspectAndIsSentOnceToEveryMember) {
    const std::int32_t id = channelOf({1, 2, 3});
    CharacterFields all = character("OQBDAcsEOLgTcFgUAEA", "Ann");
    all.equipmentCode = "PkpxFP9FzSqIlpI5K";
    all.weaponSetCodes = {QByteArray("AB"), QByteArray("CD"), QByteArray("EF")};
    // Slot 5 starts with every field filled by member 1, so each later case shows which field it
    // replaced.
    send(1, CharacterChange{CharacterAspect::All, id, 5, all});

    struct Case {
        CharacterAspect aspect;
        CharacterFields sent;
        std::function<void(CharacterFields&)> expected;
    };
    // Every field of in is set and differs from slot 5's, so each case can only pass if the core
    // takes just its aspect.
    CharacterFields in;
    in.skillCode = "OwBj";
    in.equipmentCode = "PkEQ";
    in.weaponSetCodes = {QByteArray("Q1"), QByteArray(), QByteArray("Q3")};
    in.assignee = "Bob";
    in.text = "Healer\n";
    in.assignmentKey = QByteArray(31, 'g');
    const std::vector<Case> cases = {
        {CharacterAspect::SkillTemplate, in, [&](CharacterFields& f) { f.skillCode = in.skillCode; }},
        {CharacterAspect::Equipment, in, [&](CharacterFields& f) { f.equipmentCode = in.equipmentCode; }},
        {CharacterAspect::WeaponSets, in, [&](CharacterFields& f) { f.weaponSetCodes = in.weaponSetCodes; }},
        {CharacterAspect::AssigneeAndText, in,
         [&](CharacterFields& f) {
             f.assignee = in.assignee;
             f.text = in.text;
         }},
        {CharacterAspect::AssignmentKey, in, [&](CharacterFields& f) { f.assignmentKey = in.assignmentKey; }},
        {CharacterAspect::All, character("Zz", ""), [&](CharacterFields& f) { f = character("Zz", ""); }},
    };
    // Each case applies its aspect to expected and leaves it there, so the changes add up in the
    // table's order; the last, All, replaces the whole character.
    CharacterFields expected = all;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.aspect));
        // What a change that carries one aspect decodes to: the other fields empty.
        const QByteArray wire = encodePacket(CharacterChange{c.aspect, id, 5, c.sent});
        const auto decoded = std::get<CharacterChange>(*decodeClientPacket(wire).packet);
        const auto actions = send(2, decoded);
        c.expected(expected);
        for (const ConnectionId member : {1, 2, 3})
            EXPECT_EQ(sentTo(actions, member), std::vector<ServerPacket>{state(id, 2, 5, 8, expected)});
        EXPECT_EQ(core().team(id)->characters[4], expected);
    }
}

TEST_F(ChannelCoreTest, InterleavedChangesReachEveryMemberInOneOrder) {
    const std::int32_t id = channelOf({1, 2, 3, 4});
    std::map<ConnectionId, std::vector<ServerPacket>> received;
    QByteArray last;
    for (int round = 0; round < 30; ++round) {
        // Senders rotate over connections 1 to 3 and slots over 1 and 2; the rounds where round %
        // 5 is 4 (4, 9, ... 29) swap slots 1 and 2 instead of changing one.
        const ConnectionId from = static_cast<ConnectionId>(1 + round % 3);
        const int slot = 1 + round % 2;
        last = "R" + QByteArray::number(round);
        const ClientPacket packet =
            round % 5 == 4
                ? ClientPacket{SlotOperationRequest{SlotOperation::Swap, id, 1, 2}}
                : ClientPacket{CharacterChange{CharacterAspect::SkillTemplate, id, slot, character(last)}};
        const auto actions = send(from, packet);
        for (ConnectionId member = 1; member <= 4; ++member)
            for (const ServerPacket& p : sentTo(actions, member))
                received[member].push_back(p);
    }
    // 24 change rounds send one state each and 6 swaps send two (slots 1 and 2), so member 1 gets
    // 24 + 12 = 36 packets.
    ASSERT_EQ(received[1].size(), 24u + 6u * 2u);
    // Every member got the same packets in the same order, so clients replaying them end with the
    // same team.
    for (ConnectionId member = 2; member <= 4; ++member)
        EXPECT_EQ(received[member], received[1]);
    // The team is what the last packets for each slot said.
    for (int slot = 1; slot <= 2; ++slot) {
        // The last CharacterState for a slot in member 1's stream must match what the core stored
        // for it.
        const CharacterState* lastForSlot = nullptr;
        for (const ServerPacket& p : received[1])
            if (const auto* s = std::get_if<CharacterState>(&p); s && s->slot == slot)
                lastForSlot = s;
        ASSERT_TRUE(lastForSlot);
        EXPECT_EQ(core().team(id)->characters[static_cast<std::size_t>(slot - 1)], lastForSlot->fields);
    }
}

TEST_F(ChannelCoreTest, ARefusedChangeGivesTheSenderTheSlotAsItStands) {
    const std::int32_t id = channelOf({1, 2});
    send(1, CharacterChange{CharacterAspect::All, id, 2, character("Good", "Ann")});
    // An assignee with a line break would break every client's lists.
    const auto refused =
        send(2, CharacterChange{CharacterAspect::AssigneeAndText, id, 2, character({}, "Bo\nb")});
    // The sender alone gets the slot as stored, with changer index 0; the others hear nothing and
    // slot 2 keeps its old character.
    EXPECT_EQ(sentTo(refused, 2), std::vector<ServerPacket>{state(id, 0, 2, 8, character("Good", "Ann"))});
    EXPECT_TRUE(sentTo(refused, 1).empty());
    EXPECT_EQ(core().team(id)->characters[1], character("Good", "Ann"));
    // A slot beyond the count has no state to give back.
    EXPECT_TRUE(send(2, CharacterChange{CharacterAspect::SkillTemplate, id, 9, character("X")}).empty());
}

class SlotOperationTest : public ChannelCoreTest {
protected:
    // Grows the team one AddSlotRequest at a time naming the next slot, or shrinks it from the
    // top, then puts skill code "S<slot>" into each slot; teamOf(4) removes 8 to 5, teamOf(12)
    // adds 9 to 12.
    std::int32_t teamOf(int count) {
        const std::int32_t id = channelOf({1, 2});
        // Starts from the slot count the new channel has, 8 by default.
        const int start = core().team(id)->slotCount;
        for (int slot = start + 1; slot <= count; ++slot)
            send(1, AddSlotRequest{id, slot});
        for (int slot = start; slot > count; --slot)
            send(1, RemoveSlotRequest{id, slot});
        for (int slot = 1; slot <= count; ++slot)
            send(1, CharacterChange{CharacterAspect::SkillTemplate, id, slot,
                                    character("S" + QByteArray::number(slot))});
        EXPECT_EQ(core().team(id)->slotCount, count);
        return id;
    }
    // The skill codes of the team, as "S1 S2 ...".
    QByteArray codes(std::int32_t id) {
        QByteArrayList list;
        for (int slot = 1; slot <= core().team(id)->slotCount; ++slot)
            list << core().team(id)->characters[static_cast<std::size_t>(slot - 1)].skillCode;
        // An empty skill code joins as an empty word, so a team of S1 to S4 and one empty slot
        // reads "S1 S2 S3 S4 " with a trailing blank.
        return list.join(' ');
    }
    // The slots and counts of the type 6 packets a member got.
    std::vector<std::pair<int, int>> slotsSent(const std::vector<CoreAction>& actions, ConnectionId member) {
        std::vector<std::pair<int, int>> slots;
        for (const ServerPacket& p : sentTo(actions, member)) {
            // std::get throws on anything but a CharacterState, so a stray packet of another kind
            // fails the test.
            const auto& s = std::get<CharacterState>(p);
            // The table's operations are all sent by connection 2, the member at index 2.
            EXPECT_EQ(s.changerIndex, 2);
            slots.emplace_back(s.slot, s.slotCount);
        }
        return slots;
    }
};

TEST_F(SlotOperationTest, SlotOperationsAtFourAndTwelveSlots) {
    using Slots = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        int count;
        ClientPacket (*packet)(std::int32_t);
        QByteArray codes;
        Slots sent;
    };
    // An add must name exactly count + 1 and up to 12, a remove keeps at least 4 slots; a remove
    // shifts later slots down and resends them with the new count, a move resends every slot
    // between its ends, a copy resends the target only, and refused operations send nothing.
    const std::vector<Case> cases = {
        {"add the fifth",
         4,
         [](std::int32_t id) -> ClientPacket {
             return AddSlotRequest{id, 5};
         },
         "S1 S2 S3 S4 ",
         {{5, 5}}},
        {"add a thirteenth",
         12,
         [](std::int32_t id) -> ClientPacket {
             return AddSlotRequest{id, 13};
         },
         "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12",
         {}},
        {"add a stale slot",
         4,
         [](std::int32_t id) -> ClientPacket {
             return AddSlotRequest{id, 4};
         },
         "S1 S2 S3 S4",
         {}},
        {"remove below four",
         4,
         [](std::int32_t id) -> ClientPacket {
             return RemoveSlotRequest{id, 2};
         },
         "S1 S2 S3 S4",
         {}},
        {"remove the second of twelve",
         12,
         [](std::int32_t id) -> ClientPacket {
             return RemoveSlotRequest{id, 2};
         },
         "S1 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12",
         {{2, 11}, {3, 11}, {4, 11}, {5, 11}, {6, 11}, {7, 11}, {8, 11}, {9, 11}, {10, 11}, {11, 11}}},
        {"remove the last of twelve",
         12,
         [](std::int32_t id) -> ClientPacket {
             return RemoveSlotRequest{id, 12};
         },
         "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11",
         {{11, 11}}},
        {"remove beyond the count",
         5,
         [](std::int32_t id) -> ClientPacket {
             return RemoveSlotRequest{id, 6};
         },
         "S1 S2 S3 S4 S5",
         {}},
        {"swap first and last of four",
         4,
         [](std::int32_t id) -> ClientPacket {
             return SlotOperationRequest{SlotOperation::Swap, id, 1, 4};
         },
         "S4 S2 S3 S1",
         {{1, 4}, {4, 4}}},
        {"move first to last of twelve",
         12,
         [](std::int32_t id) -> ClientPacket {
             return SlotOperationRequest{SlotOperation::Move, id, 1, 12};
         },
         "S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S1",
         {{1, 12},
          {2, 12},
          {3, 12},
          {4, 12},
          {5, 12},
          {6, 12},
          {7, 12},
          {8, 12},
          {9, 12},
          {10, 12},
          {11, 12},
          {12, 12}}},
        {"move last to second of four",
         4,
         [](std::int32_t id) -> ClientPacket {
             return SlotOperationRequest{SlotOperation::Move, id, 4, 2};
         },
         "S1 S4 S2 S3",
         {{2, 4}, {3, 4}, {4, 4}}},
        {"copy third to twelfth",
         12,
         [](std::int32_t id) -> ClientPacket {
             return SlotOperationRequest{SlotOperation::Copy, id, 3, 12};
         },
         "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S3",
         {{12, 12}}},
        {"swap with a slot beyond the count",
         4,
         [](std::int32_t id) -> ClientPacket {
             return SlotOperationRequest{SlotOperation::Swap, id, 1, 5};
         },
         "S1 S2 S3 S4",
         {}},
        {"copy onto itself",
         4,
         [](std::int32_t id) -> ClientPacket {
             return SlotOperationRequest{SlotOperation::Copy, id, 2, 2};
         },
         "S1 S2 S3 S4",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh core for each row, since the previous row changed the team; the channel thus
        // gets id 1 again.
        start({});
        const std::int32_t id = teamOf(c.count);
        const auto actions = send(2, c.packet(id));
        EXPECT_EQ(codes(id), c.codes);
        // Both members must get the same states in the same order.
        EXPECT_EQ(slotsSent(actions, 1), c.sent);
        EXPECT_EQ(slotsSent(actions, 2), c.sent);
    }
}

TEST_F(SlotOperationTest, ASecondAddForTheSameSlotAddsNothing) {
    const std::int32_t id = teamOf(8);
    EXPECT_FALSE(send(1, AddSlotRequest{id, 9}).empty());
    // Once slot 9 exists, another add naming 9 is stale and changes nothing, whichever member
    // sends it.
    EXPECT_TRUE(send(2, AddSlotRequest{id, 9}).empty());
    EXPECT_EQ(core().team(id)->slotCount, 9);
    // A slot added again after a removal is empty, not the removed character.
    send(1, RemoveSlotRequest{id, 9});
    send(1, AddSlotRequest{id, 9});
    // The removed slot's character is gone: re-adding slot 9 gives an empty character.
    EXPECT_EQ(core().team(id)->characters[8], CharacterFields{});
}

TEST_F(ChannelCoreTest, StatisticsCountChannelsUsersAndPacketsPerSecondOverTenSeconds) {
    channelOf({1, 2});
    channelOf({3}, "other");
    // 3 joins and 1 announcement of a newcomer so far; now 10 seconds of one
    // chat line a second to two members.
    for (int second = 0; second < 10; ++second) {
        now_ += 1000;
        // Channel id 1 is "guild", the first channel, with members 1 and 2; each line goes to
        // both.
        send(1, ChatRequest{1, "x"});
    }
    // Connection 3 asks with channel id 0; the reply echoes that id.
    const auto stats = sentTo(send(3, StatisticsRequest{0}), 3);
    ASSERT_EQ(stats.size(), 1u);
    const auto& s = std::get<Statistics>(stats.front());
    EXPECT_EQ(s.channelId, 0);
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.users, 3);
    EXPECT_EQ(s.packetsSentPerSecond, 2);     // 20 lines in the last ten seconds
    EXPECT_EQ(s.packetsReceivedPerSecond, 1); // 10 lines and this request
    // A minute later none of the chat lines fall within the ten-second window, so the sent rate is
    // back to 0.
    now_ += 60000;
    const auto later = std::get<Statistics>(sentTo(send(3, StatisticsRequest{2}), 3).front());
    // The id 2 asked for comes back in the reply; it is the "other" channel's id.
    EXPECT_EQ(later.channelId, 2);
    EXPECT_EQ(later.packetsSentPerSecond, 0);
}

TEST_F(ChannelCoreTest, SilentConnectionsAreClosedAfterTheIdleLimitAndKeepAlivesAreNotAnswered) {
    const std::int32_t id = channelOf({1, 2});
    now_ += 60000;
    // Keep-alives with channel 0 or a channel id get no reply, yet count as activity for
    // connection 1.
    EXPECT_TRUE(send(1, KeepAlive{id}).empty());
    EXPECT_TRUE(send(1, KeepAlive{0}).empty());
    now_ += 30001; // connection 2 silent for 90 s and a bit, connection 1 for 30 s
    core().tick(now_);
    const auto actions = core().takeActions();
    std::vector<ConnectionId> closed = closedIn(actions);
    // Connection 2's last packet was its join 90001 ms earlier, connection 1's a keep-alive 30001
    // ms earlier, so the idle limit lies between these two.
    EXPECT_NE(std::find(closed.begin(), closed.end(), 2u), closed.end());
    EXPECT_EQ(std::find(closed.begin(), closed.end(), 1u), closed.end());
    // Closing connection 2 makes it leave the channel, and member 1 is told its index 2 is free.
    EXPECT_EQ(sentTo(actions, 1), std::vector<ServerPacket>{(UserEntry{id, 2, {}})});
    // Its nickname is free again.
    core().connectionOpened(71, now_);
    EXPECT_EQ(join(71, "guild", "user2").outcome, JoinOutcome::Joined);
}

TEST_F(ChannelCoreTest, AClosedConnectionLeavesAllItsChannels) {
    const std::int32_t a = channelOf({1, 2}, "a");
    const std::int32_t b = channelOf({3, 2}, "b");
    // Connection 2 holds index 2 in both channels; closing it must leave both, not just the first.
    core().connectionClosed(2, now_);
    const auto actions = core().takeActions();
    // Each remaining member hears only of its own channel's departure.
    EXPECT_EQ(sentTo(actions, 1), std::vector<ServerPacket>{(UserEntry{a, 2, {}})});
    EXPECT_EQ(sentTo(actions, 3), std::vector<ServerPacket>{(UserEntry{b, 2, {}})});
    // Connections 1 and 3 remain; connection 2 no longer counts as a user.
    EXPECT_EQ(core().userCount(), 2);
    // Late packets of a closed connection do nothing.
    EXPECT_TRUE(send(2, ChatRequest{a, "late"}).empty());
}

TEST_F(ChannelCoreTest, LimitsAgainstFloods) {
    CoreLimits limits;
    limits.packetsPerSecond = 10;
    limits.chatLinesPerSecond = 2;
    limits.channelsPerConnection = 2;
    limits.maxChannels = 3;
    limits.joinsPerSecond = 1;
    start(limits);

    // Channels per connection and in all: "full".
    EXPECT_EQ(join(1, "a", "n").outcome, JoinOutcome::Joined);
    EXPECT_EQ(join(1, "b", "n").outcome, JoinOutcome::Joined);
    // Connection 1 is at its limit of two channels, so a third join is refused with the same
    // outcome as a full channel.
    EXPECT_EQ(join(1, "c", "n").outcome, JoinOutcome::ChannelFull);
    EXPECT_EQ(join(2, "c", "n").outcome, JoinOutcome::Joined);
    // "a", "b" and "c" reach the limit of three channels, so a new name is refused.
    EXPECT_EQ(join(2, "d", "n").outcome, JoinOutcome::ChannelFull);
    EXPECT_EQ(join(2, "a", "m").outcome, JoinOutcome::Joined); // an existing channel is no new one

    // Chat lines beyond a burst of twice the rate are dropped, then flow again.
    now_ += 1000;
    // Counts lines that reached connection 1; with 2 lines a second and a burst of twice that, 4
    // of the 8 lines sent in one instant get through.
    int delivered = 0;
    for (int line = 0; line < 8; ++line)
        delivered += !sentTo(send(2, ChatRequest{1, "spam"}), 1).empty();
    EXPECT_EQ(delivered, 4);
    now_ += 1000;
    // One second later the allowance has grown again, so a line is delivered.
    EXPECT_FALSE(sentTo(send(2, ChatRequest{1, "again"}), 1).empty());

    // Packets beyond the rate close the connection, and it leaves its channels.
    now_ += 5000;
    std::vector<ConnectionId> closed;
    std::vector<ServerPacket> toOther;
    // At most 11 keep-alives at the same instant, one above the limit of 10, stopping at the first
    // batch that closes a connection.
    for (int i = 0; i < 11 && closed.empty(); ++i) {
        const auto actions = send(2, KeepAlive{0});
        closed = closedIn(actions);
        toOther = sentTo(actions, 1);
    }
    EXPECT_EQ(closed, std::vector<ConnectionId>{2});
    // Connection 2 was the second member of "a", channel id 1, so member 1 hears that index 2 is
    // free.
    EXPECT_EQ(toOther, std::vector<ServerPacket>{(UserEntry{1, 2, {}})});

    // Join floods close the connection too: a burst of five, then one a second.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(closedIn(send(3, JoinRequest{"z" + QByteArray::number(i), "n", EmptyHash})).empty());
    // The five joins at the same instant only use up the burst, whatever their outcome; the sixth
    // closes connection 3.
    EXPECT_EQ(closedIn(send(3, JoinRequest{"zz", "n", EmptyHash})), std::vector<ConnectionId>{3});
}

TEST(PasswordHasher, KeepsASaltedSlowHashNeverTheDigest) {
    // The same cheapest parameters as the fixture's hasher.
    const PasswordHasher hasher(1, 8192);
    const QByteArray first = hasher.record(EmptyHash);
    const QByteArray second = hasher.record(EmptyHash);
    // record stores an argon2id string, and the digest given never appears in it.
    EXPECT_TRUE(first.startsWith("$argon2id$")) << first.toStdString();
    EXPECT_FALSE(first.contains(EmptyHash));
    // Two records of the same digest differ, yet each matches that digest.
    EXPECT_NE(first, second); // salted
    EXPECT_TRUE(hasher.matches(first, EmptyHash));
    EXPECT_TRUE(hasher.matches(second, EmptyHash));
    EXPECT_FALSE(hasher.matches(first, OtherHash));
    // An empty or malformed record never matches.
    EXPECT_FALSE(hasher.matches({}, EmptyHash));
    EXPECT_FALSE(hasher.matches("$argon2id$garbage", EmptyHash));
}
