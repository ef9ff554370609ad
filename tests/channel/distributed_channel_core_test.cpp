/*
 * Tests DistributedChannelCore against a store that only records what it is asked. The fixture
 * builds a core over RecordingStore and opens connections 1 to 5. It then drives the core two
 * ways: send() delivers a client packet, and report() plays a store event through the handler the
 * core registered. Each step reads back the CoreActions it caused. Store calls become text lines
 * such as "chat 2 7 2 hi", so expectations compare plain byte strings. The last two tests check
 * decodeChannelEvent, packCharacter and unpackCharacter on the store's length-prefixed message
 * fields.
 */
#include "distributed_channel_core.h"

#include <QByteArrayList>
#include <gtest/gtest.h>
#include <memory>

using namespace tessel::channel;
using namespace tessel::channeld;

namespace {

// A store that only writes down what it is asked; the tests play its answers.
class RecordingStore : public SharedChannelStore {
public:
    // Each store call as one line "<what> <connection> <rest>", appended in call order; take()
    // hands them over and empties the list.
    QByteArrayList calls;
    // Returned by channelCount() and userCount(); the statistics test expects exactly these 3 and
    // 40 in the Statistics answer.
    int channels = 3;
    int users = 40;

    // The core installs its event handler here; report() below forwards events to it, which is how
    // the tests play the store's answers.
    void setEventHandler(EventHandler handler) override { handler_ = std::move(handler); }
    // The password argument is ignored, so a join is recorded as "join <connection> <name>
    // <nickname>".
    void join(ConnectionId c, const QByteArray& name, const QByteArray& nickname,
              const QByteArray&) override {
        record("join", c, name + ' ' + nickname);
    }
    void leave(ConnectionId c, std::int32_t channel, int index) override {
        record("leave", c, channel, index);
    }
    void chat(ConnectionId c, std::int32_t channel, int index, const QByteArray& text) override {
        record("chat", c, channel, index, text);
    }
    void change(ConnectionId c, std::int32_t channel, int index, const CharacterChange& change) override {
        // Only the slot number of the change is recorded, not its fields or aspect.
        record("change", c, channel, index, QByteArray::number(change.slot));
    }
    void slotOperation(ConnectionId c, std::int32_t channel, int index,
                       const ClientPacket& operation) override {
        // The operation is recorded by its numeric packet type, so different slot operations are
        // told apart only by that number.
        record("slots", c, channel, index, QByteArray::number(static_cast<int>(packetType(operation))));
    }
    void sendUsers(ConnectionId c, std::int32_t channel, int index) override {
        record("users", c, channel, index);
    }
    void sendSlots(ConnectionId c, std::int32_t channel, int index, int slot) override {
        // Recorded under "team", the same word the TeamRequest case expects, with the slot always
        // written, so slot 0 still shows as "0".
        record("team", c, channel, index, QByteArray::number(slot));
    }
    void echo(ConnectionId c, std::int32_t channel) override { record("echo", c, channel); }
    int channelCount() const override { return channels; }
    int userCount() const override { return users; }

    void report(const ChannelEvent& event) { handler_(event); }
    // std::exchange returns the calls so far and leaves the list empty, so each check sees only
    // the calls of its own step.
    QByteArrayList take() { return std::exchange(calls, {}); }

private:
    void record(const char* what, ConnectionId c, const QByteArray& rest) {
        calls.append(QByteArray(what) + ' ' + QByteArray::number(static_cast<qulonglong>(c)) + ' ' + rest);
    }
    // Index 0 and an empty rest are left out of the line: record("echo", 2, 0) gives "echo 2 0",
    // record("users", 2, 7, 2) gives "users 2 7 2".
    void record(const char* what, ConnectionId c, std::int32_t channel, int index = 0,
                const QByteArray& rest = {}) {
        QByteArray line = QByteArray::number(channel);
        if (index)
            line += ' ' + QByteArray::number(index);
        if (!rest.isEmpty())
            line += ' ' + rest;
        record(what, c, line);
    }
    EventHandler handler_;
};

// The one channel id the tests' members join and the store's events name.
constexpr std::int32_t Channel = 7;

// Fields that differ only in skill code, so two characters compare equal exactly when their codes
// do.
CharacterFields character(const QByteArray& skill) {
    CharacterFields fields;
    fields.skillCode = skill;
    fields.text = "Name\nDescription";
    return fields;
}

class DistributedChannelCoreTest : public ::testing::Test {
protected:
    // Every test starts with default limits; one test calls start() again with its own.
    DistributedChannelCoreTest() { start({}); }

    // Replaces any earlier core, so the old core and its connections are dropped. ready_ counts
    // calls of the actions-ready handler.
    void start(CoreLimits limits) {
        // store_ is declared before core_, so it is destroyed after the core that holds it.
        core_ = std::make_unique<DistributedChannelCore>(limits, store_);
        core_->setActionsReadyHandler([this] { ++ready_; });
        for (ConnectionId id = 1; id <= 5; ++id)
            core_->connectionOpened(id, 0);
    }
    std::vector<CoreAction> send(ConnectionId from, const ClientPacket& packet) {
        core_->packetReceived(from, packet, 0);
        return core_->takeActions();
    }
    std::vector<CoreAction> report(const ChannelEvent& event) {
        store_.report(event);
        return core_->takeActions();
    }
    // Connections joined to the channel here as user index = connection id.
    void members(std::initializer_list<ConnectionId> connections) {
        for (const ConnectionId c : connections) {
            // A join request, then the store's confirmation with here = true and the connection
            // id. Afterwards the member's user index equals its connection id.
            send(c, JoinRequest{"guild", "user" + QByteArray::number(static_cast<int>(c)), {}});
            report(MemberJoined{Channel, static_cast<int>(c),
                                "user" + QByteArray::number(static_cast<int>(c)), true, c});
        }
        // Drops the recorded join calls so the test starts from an empty call list.
        store_.take();
    }

    RecordingStore store_;
    std::unique_ptr<DistributedChannelCore> core_;
    int ready_ = 0;
};

// Packets to each connection, in the order sent.
std::map<ConnectionId, std::vector<ServerPacket>> byConnection(const std::vector<CoreAction>& actions) {
    std::map<ConnectionId, std::vector<ServerPacket>> packets;
    for (const CoreAction& action : actions)
        if (const auto* send = std::get_if<SendPacket>(&action))
            packets[send->connection].push_back(send->packet);
    return packets;
}

std::vector<ConnectionId> closedIn(const std::vector<CoreAction>& actions) {
    std::vector<ConnectionId> closed;
    for (const CoreAction& action : actions)
        if (const auto* close = std::get_if<CloseConnection>(&action))
            closed.push_back(close->connection);
    return closed;
}

TEST_F(DistributedChannelCoreTest, WhatTheStoreReportsReachesTheMembersHereInItsOrder) {
    // The name is sent as "Guild"; the expectation below checks it arrives lowercased.
    send(1, JoinRequest{"Guild", "Ann", {}});
    EXPECT_EQ(store_.take(), QByteArrayList{"join 1 guild Ann"})
        << "the name goes to the store in lower case";
    // The store reports connection 1 as here, which ties user index 1 to that connection.
    const auto joined = byConnection(report(MemberJoined{Channel, 1, "Ann", true, 1}));
    EXPECT_EQ(joined.at(1), (std::vector<ServerPacket>{JoinResult{Channel, JoinOutcome::Joined}}))
        << "the joiner gets its result, not its own entry";
    // Only the report path is checked: store events arrive outside any packet call, so the core
    // has to signal that actions wait.
    EXPECT_GT(ready_, 0) << "the socket layer is told to carry out what the store's report caused";
    members({2});

    // A member joining on another process, a change, a chat line: to both
    // members here (and nobody else), in the order reported.
    std::vector<CoreAction> actions = report(MemberJoined{Channel, 9, "Bob", false, 0});
    // The fourth field 0 sends to every member; each slot pair becomes one CharacterState carrying
    // changer 9 and slot count 8.
    const auto more = report(SlotsChanged{Channel, 9, 8, 0, {{3, character("AAA")}, {4, character("BBB")}}});
    actions.insert(actions.end(), more.begin(), more.end());
    const auto chat = report(ChatSent{Channel, "Bob", "hello"});
    actions.insert(actions.end(), chat.begin(), chat.end());
    const std::vector<ServerPacket> expected{
        UserEntry{Channel, 9, "Bob"}, CharacterState{Channel, 9, 3, 8, character("AAA")},
        CharacterState{Channel, 9, 4, 8, character("BBB")}, ChatLine{Channel, "Bob", "hello"}};
    const auto packets = byConnection(actions);
    // Exactly connections 1 and 2 receive packets; connections 3 to 5 are open but not members.
    EXPECT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets.at(1), expected);
    EXPECT_EQ(packets.at(2), expected);

    // Events of a channel nobody here is in go nowhere.
    EXPECT_TRUE(report(ChatSent{Channel + 1, "Bob", "elsewhere"}).empty());
}

TEST_F(DistributedChannelCoreTest, RequestsReachTheStoreOnlyFromMembersWithTheirIndex) {
    members({2});
    // An assignee holding a control byte, which the core refuses without asking the store.
    CharacterChange refused{CharacterAspect::AssigneeAndText, Channel, 5, {}};
    refused.fields.assignee = "bad\x01name";
    const struct {
        ClientPacket packet;
        QByteArray call; // from connection 2, the member
    } cases[] = {
        {ChatRequest{Channel, "hi"}, "chat 2 7 2 hi"},
        {ChatRequest{Channel, ""}, ""},
        {CharacterChange{CharacterAspect::SkillTemplate, Channel, 3, character("AAA")}, "change 2 7 2 3"},
        // Refused at once: the sender gets the slot as the store has it.
        {refused, "team 2 7 2 5"},
        {AddSlotRequest{Channel, 9}, "slots 2 7 2 10"},
        {SlotOperationRequest{SlotOperation::Move, Channel, 1, 4}, "slots 2 7 2 13"},
        {UserListRequest{Channel}, "users 2 7 2"},
        {TeamRequest{Channel}, "team 2 7 2 0"},
        {StatisticsRequest{0}, "echo 2 0"},
        {KeepAlive{Channel}, ""},
        {LeaveRequest{Channel}, "leave 2 7 2"},
    };
    // Each case goes first from connection 3, which never joined, then from member 2. LeaveRequest
    // is last, so member 2 is still a member for every earlier case.
    for (const auto& c : cases) {
        send(3, c.packet); // no member
        // From a stranger, only the statistics request reaches the store, as an echo that keeps
        // the request's channel 0.
        EXPECT_EQ(store_.take(), std::holds_alternative<StatisticsRequest>(c.packet)
                                     ? QByteArrayList{"echo 3 0"}
                                     : QByteArrayList{})
            << "type " << int(packetType(c.packet)) << " from a stranger";
        send(2, c.packet);
        // An empty chat line and a keep-alive make no store call at all.
        EXPECT_EQ(store_.take(), c.call.isEmpty() ? QByteArrayList{} : QByteArrayList{c.call})
            << "type " << int(packetType(c.packet));
    }
    // Member 2 left in the last case, so its chat no longer reaches the store.
    send(2, ChatRequest{Channel, "after leaving"});
    EXPECT_TRUE(store_.take().isEmpty());
}

TEST_F(DistributedChannelCoreTest, AConnectionGoneWhileItsJoinWasOnTheWayGivesItsPlaceBack) {
    members({1});
    send(2, JoinRequest{"guild", "Ann", {}});
    store_.take();
    // The connection closes while its join is still unanswered by the store.
    core_->connectionClosed(2, 0);
    // Nobody here hears of a member who is gone already.
    EXPECT_TRUE(report(MemberJoined{Channel, 2, "Ann", true, 2}).empty());
    // When the late confirmation arrives, the core tells the store to leave for that connection,
    // so its index is freed.
    EXPECT_EQ(store_.take(), QByteArrayList{"leave 2 7 2"});

    // A refusal for a connection that is gone is dropped; one for a living one is answered.
    EXPECT_TRUE(report(JoinRefused{2, JoinOutcome::WrongPassword}).empty());
    send(3, JoinRequest{"guild", "Ann", {}});
    // A refusal carries channel 0 in the JoinResult, since no channel was joined.
    EXPECT_EQ(byConnection(report(JoinRefused{3, JoinOutcome::NicknameInUse})).at(3),
              (std::vector<ServerPacket>{JoinResult{0, JoinOutcome::NicknameInUse}}));
}

TEST_F(DistributedChannelCoreTest, AMemberTheStoreLetGoWithoutBeingAskedIsDisconnected) {
    // The store let the members of this process go (it took the process for
    // dead): the client must not go on believing it is in the channel.
    members({1, 2});
    // A MemberLeft that no LeaveRequest asked for closes the connection, and the remaining member
    // gets the index with an empty name.
    const auto actions = report(MemberLeft{Channel, 1});
    EXPECT_EQ(closedIn(actions), std::vector<ConnectionId>{1});
    EXPECT_EQ(byConnection(actions).at(2), (std::vector<ServerPacket>{UserEntry{Channel, 1, {}}}));
    // A member who left by asking is simply gone from the list of the rest.
    send(2, LeaveRequest{Channel});
    EXPECT_EQ(store_.take(), QByteArrayList{"leave 2 7 2"});
    // After a LeaveRequest, the store's MemberLeft produces no action at all.
    EXPECT_TRUE(report(MemberLeft{Channel, 2}).empty());
}

TEST_F(DistributedChannelCoreTest, AnswersForOneConnectionGoOnlyToItWhileItIsAMember) {
    members({1, 2});
    // The fourth field 2 sends the slot state only to member 2, the connection that index belongs
    // to.
    const auto slots = byConnection(report(SlotsChanged{Channel, 0, 8, 2, {{1, character("AAA")}}}));
    EXPECT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots.at(2), (std::vector<ServerPacket>{CharacterState{Channel, 0, 1, 8, character("AAA")}}));
    // A user list for index 1 becomes one UserEntry per listed user, sent only to member 1.
    const auto users = byConnection(report(UserList{Channel, 1, {{1, "user1"}, {9, "Bob"}}}));
    EXPECT_EQ(users.at(1),
              (std::vector<ServerPacket>{UserEntry{Channel, 1, "user1"}, UserEntry{Channel, 9, "Bob"}}));

    send(2, LeaveRequest{Channel});
    store_.take();
    // Once member 2 has left, answers addressed to it are dropped.
    EXPECT_TRUE(report(SlotsChanged{Channel, 0, 8, 2, {{1, character("AAA")}}}).empty());
    EXPECT_TRUE(report(UserList{Channel, 2, {{1, "user1"}}}).empty());

    // Statistics come when the store echoes, with its counts.
    send(1, StatisticsRequest{Channel});
    EXPECT_EQ(store_.take(), QByteArrayList{"echo 1 7"});
    // The Echoed event triggers the Statistics answer, filled from the store's channelCount() and
    // userCount().
    const auto statistics = byConnection(report(Echoed{1, Channel}));
    ASSERT_EQ(statistics.at(1).size(), 1u);
    const auto& answer = std::get<Statistics>(statistics.at(1).front());
    EXPECT_EQ(answer.channelId, Channel);
    EXPECT_EQ(answer.channels, 3);
    EXPECT_EQ(answer.users, 40);
    // Echoes for a closed connection are dropped.
    core_->connectionClosed(1, 0);
    EXPECT_TRUE(report(Echoed{1, Channel}).empty());
}

TEST_F(DistributedChannelCoreTest, JoinsOnTheWayCountAgainstTheChannelsOfAConnection) {
    CoreLimits limits;
    // With a limit of two, the third join below is refused even though neither earlier join was
    // confirmed.
    limits.channelsPerConnection = 2;
    start(limits);
    send(1, JoinRequest{"a", "Ann", {}});
    send(1, JoinRequest{"b", "Ann", {}});
    // Both joins in flight reach the store.
    EXPECT_EQ(store_.take().size(), 2);
    EXPECT_EQ(byConnection(send(1, JoinRequest{"c", "Ann", {}})).at(1),
              (std::vector<ServerPacket>{JoinResult{0, JoinOutcome::ChannelFull}}));
    EXPECT_TRUE(store_.take().isEmpty());
    // Names the store must never see.
    EXPECT_EQ(byConnection(send(2, JoinRequest{"guild", "A\nB", {}})).at(2),
              (std::vector<ServerPacket>{JoinResult{0, JoinOutcome::NicknameInUse}}));
    EXPECT_TRUE(store_.take().isEmpty());
}

// ---- The store's messages -------------------------------------------------------

TEST(ChannelEventsTest, MessagesDecodeWithFieldsOfAnyBytes) {
    // A long skill code, plus an assignee holding the field separator characters and a zero byte.
    CharacterFields fields = character("OwFj0xfzITOMMMHMie4O0kxZ6P");
    fields.assignee = QByteArray("a:1:b\0c", 7); // colons, digits and a zero byte
    fields.weaponSetCodes[1] = "XYZ";
    const QByteArray packed = packCharacter(fields);
    EXPECT_EQ(unpackCharacter(packed), fields);
    // An empty record unpacks to default fields.
    EXPECT_EQ(unpackCharacter(""), CharacterFields{}) << "a slot never filled";

    // The second argument is this process's node name.
    const auto slots = decodeChannelEvent(joinFields({"S", "7", "2", "9", "0", "9", packed}), "node");
    ASSERT_TRUE(slots);
    const auto& event = std::get<SlotsChanged>(*slots);
    EXPECT_EQ(event.slotCount, 9);
    ASSERT_EQ(event.slots.size(), 1u);
    EXPECT_EQ(event.slots[0].second, fields);

    // A MemberJoined event is marked here only when its node field equals this process's node;
    // only then is its connection kept. The largest 64-bit value round-trips whole.
    const auto here =
        decodeChannelEvent(joinFields({"J", "7", "64", "Ann", "node", "18446744073709551615"}), "node");
    ASSERT_TRUE(here);
    EXPECT_TRUE(std::get<MemberJoined>(*here).here);
    EXPECT_EQ(std::get<MemberJoined>(*here).connection, 18446744073709551615ull);
    const auto elsewhere = decodeChannelEvent(joinFields({"J", "7", "1", "Ann", "other", "5"}), "node");
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(std::get<MemberJoined>(*elsewhere).here);
    // From another node the connection is set to 0, whatever the message says.
    EXPECT_EQ(std::get<MemberJoined>(*elsewhere).connection, 0u);
}

TEST(ChannelEventsTest, MalformedMessagesAndNumbersOutOfRangeAreRefused) {
    const QByteArray record = packCharacter(character("AAA"));
    // Framing errors come first, then out-of-range values in otherwise well-formed messages. Each
    // must make decodeChannelEvent return nothing.
    const QByteArray cases[] = {
        "",
        "1:J",
        "5:J",          // length past the end
        "x:J",          // no length
        "1J",           // no colon
        "1234567890:J", // a length of ten digits
        "-1:J",
        joinFields({"J", "7", "0", "Ann", "n", "1"}),  // index 0
        joinFields({"J", "7", "65", "Ann", "n", "1"}), // index 65
        joinFields({"J", "0", "1", "Ann", "n", "1"}),  // channel 0
        joinFields({"J", "7", "1", "Ann", "n", "-1"}), // connection
        joinFields({"J", "7", "1", "Ann", "n"}),       // a field short
        joinFields({"R", "1", "-4"}),                  // no such outcome
        joinFields({"R", "1", "1"}),
        joinFields({"S", "7", "0", "8", "0", "9", record}),  // slot beyond the count
        joinFields({"S", "7", "0", "13", "0", "1", record}), // count beyond 12
        joinFields({"S", "7", "0", "3", "0", "1", record}),  // count below 4
        joinFields({"S", "7", "65", "8", "0", "1", record}), // changer
        joinFields({"S", "7", "0", "8", "0", "1"}),          // a slot without its record
        joinFields({"S", "7", "0", "8", "0", "1", "3:abc"}), // a record of one field
        joinFields({"U", "7", "1", "0", "Ann"}),
        joinFields({"E", "1", "-1"}),
        joinFields({"X", "1"}),
    };
    for (const QByteArray& message : cases)
        EXPECT_FALSE(decodeChannelEvent(message, "n")) << message.toStdString();
}

} // namespace
