// A thousand hostile clients against tessel-channeld while ten players edit
// one team: the team ends exactly as the players' changes say, every player
// sees the same order, and the server stays up.
#include "channeld_process.h"

#include <QRandomGenerator>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tessel::channel;
using namespace tessel::test;

namespace {

// With --max-connections-per-address 2000 and --max-connections 3000, all 1000 hostile connections
// and 10 player connections from loopback fit under both limits.
constexpr int Hostile = 1000;
constexpr int Players = 10;
// Each round every player sends one change, so each player should see 2 + 40 × 10 = 402 character
// states.
constexpr int Rounds = 40;

// The socket is non-blocking, so the connect only starts here; the test later polls for POLLOUT to
// see all connects finish.
int openRaw(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address); // finishes in the background
    return fd;
}

// MSG_NOSIGNAL and MSG_DONTWAIT keep a closed or full socket from raising SIGPIPE or blocking;
// bytes that do not fit are lost for that round.
void sendRaw(int fd, const QByteArray& bytes) {
    [[maybe_unused]] const auto sent =
        send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// What a hostile client sends in one round: noise, a wrong password, floods,
// half packets, and valid requests for channels it is not in.
QByteArray hostileBytes(int client, int round, QRandomGenerator& random) {
    // The client index modulo 5 picks the behaviour, so 200 clients take each case; client 7, for
    // example, falls into case 2 and sends 50 keep-alives every round.
    switch (client % 5) {
    case 0: {
        QByteArray noise(64, '\0');
        for (char& c : noise)
            c = static_cast<char>(random.bounded(256));
        return noise;
    }
    case 1:
        // Only round 0 tries to join "team", with a nickname that differs per client; later rounds
        // send chat to channel 1.
        return round == 0 ? encodePacket(JoinRequest{"team", "intruder" + QByteArray::number(client),
                                                     "5f4dcc3b5aa765d61d8327deb882cf99"})
                          : encodePacket(ChatRequest{1, "let me in"});
    case 2: {
        QByteArray flood;
        for (int i = 0; i < 50; ++i)
            flood += encodePacket(KeepAlive{0});
        return flood;
    }
    case 3:
        // The first 100 bytes of a full change are sent once in round 0, leaving a packet that
        // never completes; later rounds send an empty array.
        return round == 0 ? encodePacket(CharacterChange{CharacterAspect::All, 1, 1, {}}).first(100)
                          : QByteArray();
    default:
        // A well-formed change to channel 1, which this client never joined, on slot 1 + client %
        // 12; client 9 targets slot 10.
        return encodePacket(CharacterChange{CharacterAspect::SkillTemplate, 1, 1 + client % 12,
                                            CharacterFields{"Hostile", {}, {}, {}, {}, {}}});
    }
}

} // namespace

TEST(ChanneldLoad, AThousandHostileClientsDoNotDisturbTenPlayers) {
    ChanneldProcess server({QStringLiteral("--max-connections-per-address"), QStringLiteral("2000"),
                            QStringLiteral("--max-connections"), QStringLiteral("3000"),
                            QStringLiteral("--max-packets-per-second"), QStringLiteral("500")});
    ASSERT_NE(server.port(), 0);

    std::vector<std::unique_ptr<ChannelTestClient>> players;
    // id ends as the value from the last join; each join is only checked to be positive.
    std::int32_t id = 0;
    for (int k = 0; k < Players; ++k) {
        players.push_back(std::make_unique<ChannelTestClient>(server.port()));
        const std::int32_t joined = players.back()->join("team", "player" + QByteArray::number(k),
                                                         "0cc175b9c0f1b6a831c399e269772661");
        ASSERT_GT(joined, 0);
        id = joined;
    }
    // Slots 9 and 10 are added so that player k can edit slot k + 1 and the team ends with 10
    // slots; these two additions are the 2 in total below.
    players[0]->send(AddSlotRequest{id, 9});
    players[0]->send(AddSlotRequest{id, 10});

    std::vector<int> hostile;
    for (int i = 0; i < Hostile; ++i)
        hostile.push_back(openRaw(server.port()));

    // Every hostile connection is up before the first round.
    std::vector<pollfd> waiting;
    for (const int fd : hostile)
        waiting.push_back(pollfd{fd, POLLOUT, 0});
    // Up to 100 polls of 100 ms each; any reported event, an error included, takes a socket off
    // the waiting list.
    for (int wait = 0; wait < 100; ++wait) {
        poll(waiting.data(), waiting.size(), 100);
        std::erase_if(waiting, [](const pollfd& p) { return p.revents != 0; });
        if (waiting.empty())
            break;
        for (pollfd& p : waiting)
            p.revents = 0;
    }
    EXPECT_TRUE(waiting.empty());

    // A fixed seed makes the hostile noise the same on every run.
    QRandomGenerator random(20261213);
    // expected[k] tracks what slot k + 1 should hold, updated alongside each change player k
    // sends.
    std::vector<CharacterFields> expected(Players);
    std::vector<std::vector<CharacterState>> seen(Players);
    // Reads player k's packets until none comes within timeoutMs, keeping only character states
    // whose changerIndex is nonzero.
    const auto drain = [&](int k, int timeoutMs) {
        while (auto packet = players[static_cast<std::size_t>(k)]->next(timeoutMs))
            if (const auto* state = std::get_if<CharacterState>(&*packet); state && state->changerIndex != 0)
                seen[static_cast<std::size_t>(k)].push_back(*state);
    };
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < Hostile; ++i)
            sendRaw(hostile[static_cast<std::size_t>(i)], hostileBytes(i, round, random));
        for (int k = 0; k < Players; ++k) {
            const QByteArray tag = "P" + QByteArray::number(k) + "R" + QByteArray::number(round);
            CharacterFields& mine = expected[static_cast<std::size_t>(k)];
            CharacterFields change;
            CharacterAspect aspect = CharacterAspect::SkillTemplate;
            // round % 3 picks the aspect; player 2 in round 5 (5 % 3 = 2) sends All with
            // equipmentCode "P2R5eq" and assignmentKey "BP2R5".
            switch (round % 3) {
            case 0:
                change.skillCode = tag;
                mine.skillCode = tag;
                break;
            case 1:
                aspect = CharacterAspect::AssigneeAndText;
                change.assignee = tag;
                change.text = tag + "\ndescription";
                mine.assignee = change.assignee;
                mine.text = change.text;
                break;
            default:
                aspect = CharacterAspect::All;
                // For All the change starts from the fields expected so far, so values set in
                // earlier rounds are sent again and mine stays equal to what was sent.
                change = mine;
                change.equipmentCode = tag + "eq";
                change.assignmentKey = "B" + tag;
                mine = change;
                break;
            }
            players[static_cast<std::size_t>(k)]->send(CharacterChange{aspect, id, k + 1, change});
        }
        for (int k = 0; k < Players; ++k)
            drain(k, 1);
    }
    // Every player gets every player's every change: the two added slots and Rounds x Players edits.
    const std::size_t total = 2 + Rounds * Players;
    for (int k = 0; k < Players; ++k) {
        // Each player gets up to 100 more drains of 100 ms to receive the rest.
        for (int wait = 0; wait < 100 && seen[static_cast<std::size_t>(k)].size() < total; ++wait)
            drain(k, 100);
        EXPECT_EQ(seen[static_cast<std::size_t>(k)].size(), total) << "player " << k;
        // Comparing each list with player 0's checks that every player saw the same states in the
        // same order.
        EXPECT_EQ(seen[static_cast<std::size_t>(k)], seen[0]) << "player " << k;
    }

    // The team as the server holds it is what the players made.
    players[3]->send(TeamRequest{id});
    for (int slot = 1; slot <= 10; ++slot) {
        // nextOf skips other packets; the answer must list slots 1 to 10 in order, slot s holding
        // player s - 1's expected fields.
        const auto state = players[3]->nextOf<CharacterState>();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->slot, slot);
        EXPECT_EQ(state->slotCount, 10);
        EXPECT_EQ(state->fields, expected[static_cast<std::size_t>(slot - 1)]) << "slot " << slot;
    }

    // The hostile sockets are closed first; then the server must still be running and accept a
    // join to a new channel with the default hash.
    for (const int fd : hostile)
        close(fd);
    EXPECT_TRUE(server.running());
    ChannelTestClient late(server.port());
    EXPECT_GT(late.join("another", "late"), 0);
}
