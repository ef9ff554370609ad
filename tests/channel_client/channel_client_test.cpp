/*
 * Tests ChannelClient over a real loopback TCP connection to a TestServer. The server decodes the
 * client's bytes with ClientPacketFramer and writes server packets with encodePacket. Session
 * connects in its constructor and collects what the client's signals report into vectors. Tests
 * poll with waitUntil, which runs the Qt event loop, since every socket step is asynchronous.
 * markAndWait is used as a barrier: TCP keeps order, so once its keep-alive arrives, every packet
 * the client sent before it has arrived too.
 */
#include "net/channel_client/channel_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>

namespace tessel::channel {
namespace {

using namespace std::chrono_literals;

// Gives up with false after the given milliseconds; each turn processes events for at most 10 ms
// before checking again.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A channel server in the test: one loopback connection, the client's packets
// read with the real framer, the server's packets written as the wire has them.
class TestServer : public QObject {
public:
    TestServer() {
        // Port 0 lets the system pick a free port, which port() then reports.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Only the latest connection is kept; peer_ stays null until a client connects, which
            // Session waits for through hasPeer().
            peer_ = server_.nextPendingConnection();
            connect(peer_, &QTcpSocket::readyRead, this, [this] {
                // The framer keeps a partial packet between reads, so a packet split across reads
                // is still decoded whole.
                framer_.feed(peer_->readAll());
                while (auto packet = framer_.next())
                    received.push_back(*packet);
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }
    bool hasPeer() const { return peer_ != nullptr; }

    void send(const ServerPacket& packet) { sendBytes(encodePacket(packet)); }
    void sendBytes(const QByteArray& bytes) {
        peer_->write(bytes);
        peer_->flush();
    }
    // Byte by byte, each written on its own, so the client sees half packets.
    void trickle(const QByteArray& bytes) {
        for (char byte : bytes) {
            peer_->write(&byte, 1);
            peer_->flush();
            // Running the event loop after each byte lets the client read the stream one byte at a
            // time.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    }
    void closePeer() { peer_->close(); }
    bool waitForPackets(std::size_t count) {
        return waitUntil([&] { return received.size() >= count; });
    }

    std::vector<ClientPacket> received;

private:
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    ClientPacketFramer framer_;
};

// A client connected to a test server, with what its signals said.
struct Session {
    // Limits are set before connecting, so timers such as the keep-alive interval apply from the
    // start.
    explicit Session(ChannelClient::Limits limits = {}) {
        client.setLimits(limits);
        QObject::connect(&client, &ChannelClient::packetReceived,
                         [this](const ServerPacket& packet) { packets.push_back(packet); });
        QObject::connect(&client, &ChannelClient::joinFinished,
                         [this](ChannelClient::JoinEnd end, std::int32_t id) {
                             joinEnds.push_back({end, id});
                         });
        QObject::connect(&client, &ChannelClient::disconnected, [this](const QString& reason) {
            disconnected = true;
            disconnectReason = reason;
        });
        client.connectToServer(QStringLiteral("127.0.0.1"), server.port());
        // Waits for both ends: the client reporting connected and the server having accepted.
        connected = waitUntil([this] { return client.isConnected() && server.hasPeer(); });
    }
    // Joins and lets the server answer; the server's packets so far are cleared.
    void joinAs(std::int32_t channelId) {
        const std::size_t before = server.received.size();
        // The hash of an empty password is valid input; the join result itself is supplied by the
        // test below.
        ASSERT_TRUE(client.join("Guild", "Ann", channelPasswordHash("")));
        ASSERT_TRUE(server.waitForPackets(before + 1));
        server.send(JoinResult{channelId, JoinOutcome::Joined});
        ASSERT_TRUE(waitUntil([&] { return !client.joinPending(); }));
        // Three packets since before: the join request, then the user list and team requests the
        // client sends once joined.
        ASSERT_TRUE(server.waitForPackets(before + 3)); // the user list and team requests
        server.received.clear();
    }
    // Sends a keep-alive and waits until the server has it: whatever the
    // client sent before it has arrived by then.
    bool markAndWait() {
        const std::size_t before = server.received.size();
        // Fails at once if the client cannot send.
        return client.send(KeepAlive{0}) && server.waitForPackets(before + 1);
    }

    TestServer server;
    ChannelClient client;
    bool connected = false;
    std::vector<ServerPacket> packets;
    std::vector<std::pair<ChannelClient::JoinEnd, std::int32_t>> joinEnds;
    bool disconnected = false;
    QString disconnectReason;
};

TEST(ChannelClient, JoinOutcomesAndWhatFollowsThem) {
    using End = ChannelClient::JoinEnd;
    struct Case {
        JoinOutcome outcome;
        End end;
    };
    for (const Case& c :
         {Case{JoinOutcome::Joined, End::Joined}, Case{JoinOutcome::NicknameInUse, End::NicknameInUse},
          Case{JoinOutcome::WrongPassword, End::WrongPassword},
          Case{JoinOutcome::ChannelFull, End::ChannelFull}}) {
        // The outcome number labels any failure within this loop.
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Session s;
        ASSERT_TRUE(s.connected);
        // The name goes out in lower case, Windows-1252 letters included.
        ASSERT_TRUE(s.client.join("Guild \xC9QUIPE", "Ann", channelPasswordHash("secret")));
        ASSERT_TRUE(s.server.waitForPackets(1));
        const auto* join = std::get_if<JoinRequest>(&s.server.received[0]);
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->channelName, QByteArray("guild \xE9quipe"));
        EXPECT_EQ(join->nickname, QByteArray("Ann"));
        EXPECT_EQ(join->passwordHash, QByteArray("5eb65d433a752f20d1da4eb86c784c8a"));

        // Only a successful join carries a channel id; refusals carry 0, and the join end reports
        // the same id.
        const std::int32_t id = c.outcome == JoinOutcome::Joined ? 7 : 0;
        s.server.send(JoinResult{id, c.outcome});
        ASSERT_TRUE(waitUntil([&] { return !s.joinEnds.empty(); }));
        EXPECT_EQ(s.joinEnds[0].first, c.end);
        EXPECT_EQ(s.joinEnds[0].second, id);
        ASSERT_TRUE(s.markAndWait());
        if (c.end == End::Joined) {
            // The user list and the team are asked for at once, for that channel.
            ASSERT_EQ(s.server.received.size(), 4u);
            EXPECT_EQ(s.server.received[1], ClientPacket(UserListRequest{7}));
            EXPECT_EQ(s.server.received[2], ClientPacket(TeamRequest{7}));
            EXPECT_EQ(s.client.channels().count(7), 1u);
        } else {
            EXPECT_EQ(s.server.received.size(), 2u); // nothing but the marker
            EXPECT_TRUE(s.client.channels().empty());
        }
    }
}

TEST(ChannelClient, ReadsPacketsCutAnywhereAndAnswersEveryPing) {
    Session s;
    ASSERT_TRUE(s.connected);
    s.joinAs(3);
    // The full-length chat text checks that a text of ChatTextSize bytes survives the byte-by-byte
    // delivery.
    const QList<ServerPacket> sent{
        Ping{42}, // a channel this client is not in: answered all the same
        ChatLine{3, "Bo", QByteArray(ChatTextSize, 'x')},
        UserEntry{3, 64, "Bo"},
        Ping{3},
    };
    QByteArray bytes;
    for (const ServerPacket& packet : sent)
        bytes += encodePacket(packet);
    s.server.trickle(bytes);
    // Five packets: the join result received in joinAs, then the four sent here.
    ASSERT_TRUE(waitUntil([&] { return s.packets.size() >= 5; }));
    // The join result first, then the packets as sent, the full-length chat
    // text whole.
    EXPECT_EQ(QList<ServerPacket>(s.packets.begin() + 1, s.packets.end()), sent);
    // joinAs cleared the server's list, so the two packets are the answers to the two pings, each
    // naming the ping's channel.
    ASSERT_TRUE(s.server.waitForPackets(2));
    EXPECT_EQ(s.server.received[0], ClientPacket(KeepAlive{42}));
    EXPECT_EQ(s.server.received[1], ClientPacket(KeepAlive{3}));
    EXPECT_FALSE(s.disconnected);
}

TEST(ChannelClient, WhatCannotBeReadEndsTheConnection) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each valid encoding gets one byte overwritten to put a field out of range: channel 0, user
    // index 0, slot 13.
    QByteArray joinedNowhere = encodePacket(ServerPacket(JoinResult{5, JoinOutcome::Joined}));
    joinedNowhere[1] = 0; // a "joined" answer for channel 0
    QByteArray userZero = encodePacket(ServerPacket(UserEntry{5, 1, "Bo"}));
    userZero[5] = 0;
    QByteArray slotThirteen = encodePacket(ServerPacket(CharacterState{5, 0, 4, 12, {}}));
    slotThirteen[6 + AssigneeSize] = 13;
    const Case cases[] = {
        {"unknown type", QByteArray("\x02\x05\x00\x00\x00", 5)},
        {"a client's type", QByteArray("\x0A\x05\x00\x00\x00\x01", 6)},
        {"joined channel 0", joinedNowhere},
        {"user index 0", userZero},
        {"slot 13", slotThirteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        ASSERT_TRUE(s.connected);
        ASSERT_TRUE(s.client.join("guild", "Ann", channelPasswordHash("")));
        ASSERT_TRUE(s.server.waitForPackets(1));
        // A good packet, the bad one, and a good one that must not be taken.
        s.server.sendBytes(encodePacket(ServerPacket(Ping{0})) + c.bytes +
                           encodePacket(ServerPacket(Ping{1})));
        ASSERT_TRUE(waitUntil([&] { return s.disconnected; }));
        EXPECT_FALSE(s.disconnectReason.isEmpty());
        EXPECT_EQ(s.packets, std::vector<ServerPacket>{Ping{0}});
        // The waiting join ends with the connection.
        ASSERT_EQ(s.joinEnds.size(), 1u);
        EXPECT_EQ(s.joinEnds[0].first, ChannelClient::JoinEnd::Disconnected);
        EXPECT_FALSE(s.client.isConnected());
    }
}

TEST(ChannelClient, AChannelIdGivenTwiceEndsTheConnection) {
    Session s;
    ASSERT_TRUE(s.connected);
    s.joinAs(4);
    ASSERT_TRUE(s.client.join("other", "Ann", channelPasswordHash("")));
    ASSERT_TRUE(s.server.waitForPackets(1));
    // Channel 4 is already joined, so a second Joined answer naming it ends the connection.
    s.server.send(JoinResult{4, JoinOutcome::Joined});
    ASSERT_TRUE(waitUntil([&] { return s.disconnected; }));
    EXPECT_TRUE(s.disconnectReason.contains(QStringLiteral("twice")));
}

TEST(ChannelClient, AJoinWithoutAnswerTimesOutAndALateJoinIsLeft) {
    ChannelClient::Limits limits;
    // A short timeout so the unanswered join ends quickly.
    limits.joinTimeout = 150ms;
    Session s(limits);
    ASSERT_TRUE(s.connected);
    ASSERT_TRUE(s.client.join("slow", "Ann", channelPasswordHash("")));
    ASSERT_TRUE(waitUntil([&] { return !s.joinEnds.empty(); }));
    EXPECT_EQ(s.joinEnds[0].first, ChannelClient::JoinEnd::TimedOut);

    // The next join goes out; the server then answers both in order.
    ASSERT_TRUE(s.client.join("fast", "Ann", channelPasswordHash("")));
    ASSERT_TRUE(s.server.waitForPackets(2));
    s.server.received.clear();
    // The server answers the timed-out join late, then the second join; the client matches answers
    // to joins in sending order.
    s.server.send(JoinResult{9, JoinOutcome::Joined});  // the late answer
    s.server.send(JoinResult{10, JoinOutcome::Joined}); // the second join's
    ASSERT_TRUE(waitUntil([&] { return s.joinEnds.size() == 2; }));
    EXPECT_EQ(s.joinEnds[1], std::make_pair(ChannelClient::JoinEnd::Joined, std::int32_t(10)));
    ASSERT_TRUE(s.markAndWait());
    // Channel 9 is left at once and never asked about; channel 10 is the one joined.
    EXPECT_EQ(s.server.received[0], ClientPacket(LeaveRequest{9}));
    EXPECT_EQ(s.server.received[1], ClientPacket(UserListRequest{10}));
    EXPECT_EQ(s.client.channels().size(), 1u);
    EXPECT_EQ(s.client.channels().count(10), 1u);
}

TEST(ChannelClient, KeepAliveRoundCoversTheServerAndEveryChannel) {
    ChannelClient::Limits limits;
    // At a 100 ms interval a round runs soon after joining.
    limits.keepAliveInterval = 100ms;
    Session s(limits);
    ASSERT_TRUE(s.connected);
    s.joinAs(6);
    // joinAs cleared the server's list, so these come from the timer. A round sends a statistics
    // request for channel 0, a keep-alive for 0, then a keep-alive for each joined channel.
    ASSERT_TRUE(s.server.waitForPackets(3));
    EXPECT_EQ(s.server.received[0], ClientPacket(StatisticsRequest{0}));
    EXPECT_EQ(s.server.received[1], ClientPacket(KeepAlive{0}));
    EXPECT_EQ(s.server.received[2], ClientPacket(KeepAlive{6}));
}

TEST(ChannelClient, RefusesPacketsThatCannotBeSent) {
    // A client that never connected refuses to send and says why.
    ChannelClient idle;
    QString why;
    EXPECT_FALSE(idle.send(KeepAlive{0}, &why));
    EXPECT_FALSE(why.isEmpty());

    Session s;
    ASSERT_TRUE(s.connected);
    s.joinAs(2);
    // Slot 13, a skill code with a character the client refuses, and a password hash that is not
    // one: each is refused before sending.
    CharacterChange beyond{CharacterAspect::SkillTemplate, 2, 13, {}};
    CharacterChange badCode{CharacterAspect::SkillTemplate, 2, 1, {}};
    badCode.fields.skillCode = "OwF$";
    for (const ClientPacket& packet :
         {ClientPacket(beyond), ClientPacket(badCode), ClientPacket(JoinRequest{"x", "y", "not a hash"})}) {
        why.clear();
        EXPECT_FALSE(s.client.send(packet, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // A channel already joined, named in another case.
    why.clear();
    // Channel names compare without case, so "GUILD" matches a channel already joined; the reason
    // argument is optional.
    EXPECT_FALSE(s.client.join("GUILD", "Bo", channelPasswordHash("")));
    EXPECT_FALSE(s.client.join("GUILD", "Bo", channelPasswordHash(""), &why));
    EXPECT_EQ(why, QStringLiteral("You are already a member of this channel."));
    ASSERT_TRUE(s.markAndWait());
    // Nothing refused reached the server.
    EXPECT_EQ(s.server.received.size(), 1u); // only the marker went out
}

TEST(ChannelClient, ConnectionEndingWhileAJoinWaits) {
    Session s;
    ASSERT_TRUE(s.connected);
    ASSERT_TRUE(s.client.join("guild", "Ann", channelPasswordHash("")));
    ASSERT_TRUE(s.server.waitForPackets(1));
    // The server closes while the join is unanswered.
    s.server.closePeer();
    ASSERT_TRUE(waitUntil([&] { return s.disconnected; }));
    EXPECT_FALSE(s.disconnectReason.isEmpty());
    ASSERT_EQ(s.joinEnds.size(), 1u);
    EXPECT_EQ(s.joinEnds[0].first, ChannelClient::JoinEnd::Disconnected);
}

TEST(ChannelClient, AClosedPortIsReportedAndAnOrderlyCloseIsNot) {
    quint16 closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    ChannelClient client;
    QString reason;
    bool ended = false;
    QObject::connect(&client, &ChannelClient::disconnected, [&](const QString& r) {
        ended = true;
        reason = r;
    });
    client.connectToServer(QStringLiteral("127.0.0.1"), closedPort);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(reason.isEmpty());

    Session s;
    ASSERT_TRUE(s.connected);
    s.client.disconnectFromServer();
    ASSERT_TRUE(waitUntil([&] { return s.disconnected; }));
    // An orderly close reports an empty reason, unlike the refused connection above.
    EXPECT_TRUE(s.disconnectReason.isEmpty());
}

} // namespace
} // namespace tessel::channel
