// tessel-channeld as a program on a loopback port, spoken to over TCP.
#include "channeld_process.h"

#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tessel::channel;
using namespace tessel::test;

namespace {

// With split set, the first byte goes out alone and the rest follows 50 ms later, so the server
// must handle a request that arrives in pieces. Reading stops once no data comes for five seconds;
// the result is empty if the connection fails.
QByteArray httpGet(std::uint16_t port, const QByteArray& request, bool split = false) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return {};
    if (split) {
        socket.write(request.first(1));
        socket.waitForBytesWritten(5000);
        QThread::msleep(50);
        socket.write(request.mid(1));
    } else {
        socket.write(request);
    }
    socket.waitForBytesWritten(5000);
    QByteArray response;
    while (socket.waitForReadyRead(5000))
        response += socket.readAll();
    return response + socket.readAll();
}

QByteArray bodyOf(const QByteArray& response) {
    return response.mid(response.indexOf("\r\n\r\n") + 4);
}

} // namespace

TEST(ChanneldProgram, ServesTheServerInfoDocumentOnItsOwnPort) {
    // The announcement holds a real newline; the document is expected to carry it as a backslash
    // and n after a leading "!".
    ChanneldProcess server({QStringLiteral("--announcement"), QStringLiteral("Welcome!\nRaid at 8")});
    ASSERT_NE(server.port(), 0);
    const QByteArray port = QByteArray::number(server.port());

    // The host the document was asked for, and the listening port.
    const QByteArray response = httpGet(
        server.port(), "GET /tessel/.teslrcen HTTP/1.1\r\nHost: guild.example:" + port + "\r\n\r\n", true);
    ASSERT_TRUE(response.startsWith("HTTP/1.1 200 OK\r\n")) << response.toStdString();
    // Splitting on '\n' leaves the '\r' of each CRLF at the end of every line, which the expected
    // values include.
    const QList<QByteArray> lines = bodyOf(response).split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], ".tesl!4\r");
    EXPECT_EQ(lines[1], "!Welcome!\\nRaid at 8\r");
    EXPECT_EQ(lines[3], "guild.example\r");
    EXPECT_EQ(lines[4], port + "\r");
    EXPECT_EQ(lines[6], ".tesl!4\r");

    // A Host header that is no host name does not go into the document.
    const QByteArray odd = bodyOf(httpGet(server.port(), "GET / HTTP/1.0\r\nHost: a b<script>\r\n\r\n"));
    EXPECT_EQ(odd.split('\n').value(3), "127.0.0.1\r");

    struct Case {
        QByteArray request;
        QByteArray status;
    };
    // The HEAD case is also checked below for an empty body. The 9000-byte request line has no
    // line ending at all and must still be answered with 431.
    const std::vector<Case> cases = {
        {"HEAD /.teslrcen2 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
        {"GET /index.html HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"POST /.teslrcen HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"GET /" + QByteArray(9000, 'a'), "HTTP/1.1 431"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(httpGet(server.port(), c.request).startsWith(c.status))
            << c.request.left(40).toStdString();
    EXPECT_TRUE(bodyOf(httpGet(server.port(), cases[0].request)).isEmpty());
}

TEST(ChanneldProgram, WritesTheServerInfoDocumentForAnyWebServer) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral(".teslrcen"));
    QProcess process;
    // --write-server-info writes the file and exits without serving; the test waits for the
    // process to finish.
    process.start(QStringLiteral(TESSEL_CHANNELD),
                  {QStringLiteral("--write-server-info"), path, QStringLiteral("--public-host"),
                   QStringLiteral("tessel.example.org"), QStringLiteral("--port"), QStringLiteral("7474"),
                   QStringLiteral("--update-list"), QStringLiteral("tessel.example.org/updates.txt")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              ".tesl!4\r\n\r\nThis channel server does not accept this version of the program.\r\n"
              "tessel.example.org\r\n7474\r\ntessel.example.org/updates.txt\r\n.tesl!4\r\n");

    // Without a host to name it refuses, and writes nothing.
    QProcess refused;
    refused.start(QStringLiteral(TESSEL_CHANNELD),
                  {QStringLiteral("--write-server-info"), path + QStringLiteral("2")});
    ASSERT_TRUE(refused.waitForFinished(10000));
    EXPECT_NE(refused.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("2")));
}

TEST(ChanneldProgram, PacketsSplitAcrossWritesAreReadWhole) {
    ChanneldProcess server;
    ASSERT_NE(server.port(), 0);
    ChannelTestClient client(server.port());
    const QByteArray join = encodePacket(JoinRequest{"guild", "Ann", "d41d8cd98f00b204e9800998ecf8427e"});
    // Four writes 20 ms apart carry bytes 0, 1–39, 40–99 and 100 of the join packet; mid returns
    // only bytes that exist.
    for (const qsizetype at : {0, 1, 40, 100}) {
        client.sendRaw(join.mid(at, (at == 0 ? 1 : at == 1 ? 39 : at == 40 ? 60 : 1)));
        QThread::msleep(20);
    }
    const auto result = client.nextOf<JoinResult>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, JoinOutcome::Joined);

    // A whole change a byte at a time, then two packets in one write.
    CharacterFields fields;
    fields.skillCode = "OQBDAcsEOLgTcFgUAEA";
    fields.text = "Healer\n";
    const QByteArray change =
        encodePacket(CharacterChange{CharacterAspect::All, result->channelId, 3, fields});
    for (const char byte : change)
        client.sendRaw(QByteArray(1, byte));
    const auto echo = client.nextOf<CharacterState>();
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->slot, 3);
    EXPECT_EQ(echo->fields.skillCode, fields.skillCode);
    // Two chat packets in one write must come back as two lines in order.
    client.sendRaw(encodePacket(ChatRequest{result->channelId, "one"}) +
                   encodePacket(ChatRequest{result->channelId, "two"}));
    EXPECT_EQ(client.nextOf<ChatLine>()->text, "one");
    EXPECT_EQ(client.nextOf<ChatLine>()->text, "two");
}

TEST(ChanneldProgram, AClientThatVanishesMidPacketLeavesItsChannels) {
    ChanneldProcess server;
    ASSERT_NE(server.port(), 0);
    ChannelTestClient stays(server.port());
    const std::int32_t id = stays.join("guild", "Ann");
    ASSERT_GT(id, 0);
    {
        ChannelTestClient vanishes(server.port());
        ASSERT_EQ(vanishes.join("guild", "Bob"), id);
        EXPECT_EQ(stays.nextOf<UserEntry>()->name, "Bob");
        // The first 200 bytes of a change are sent, then abort drops the connection without
        // completing the packet; the scope's end destroys the client.
        vanishes.sendRaw(encodePacket(CharacterChange{CharacterAspect::All, id, 1, {}}).first(200));
        vanishes.socket().abort();
    }
    const auto left = stays.nextOf<UserEntry>();
    ASSERT_TRUE(left);
    // A user leaving is seen as a UserEntry for index 2 with an empty name.
    EXPECT_EQ(left->userIndex, 2);
    EXPECT_TRUE(left->name.isEmpty());
    // The half change did nothing; the server goes on.
    stays.send(TeamRequest{id});
    // Slot 1's text is still empty, so the partial change was not applied.
    EXPECT_TRUE(stays.nextOf<CharacterState>()->fields.text.isEmpty());
    ChannelTestClient another(server.port());
    EXPECT_EQ(another.join("guild", "Bob"), id);
}

TEST(ChanneldProgram, ProtocolErrorsAndFloodsCloseTheConnection) {
    ChanneldProcess server({QStringLiteral("--max-packets-per-second"), QStringLiteral("50")});
    ASSERT_NE(server.port(), 0);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray flood;
    for (int i = 0; i < 200; ++i)
        flood += encodePacket(KeepAlive{0});
    // The cases are: type byte 4 followed by zero bytes, an HTTP request after a packet, an
    // add-slot request with the byte at offset 5 set to 13, and 200 keep-alives at once against
    // the limit of 50 per second.
    const std::vector<Case> cases = {
        {"unknown type", QByteArray("\x04\0\0\0\0", 5)},
        {"HTTP after packets", encodePacket(KeepAlive{0}) + "GET / HTTP/1.1\r\n\r\n"},
        {"slot 13", encodePacket(AddSlotRequest{1, 12}).replace(5, 1, "\x0d")},
        {"200 packets at once", flood},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh connection is used for each case, and each must be closed by the server.
        ChannelTestClient client(server.port());
        ASSERT_TRUE(client.connected());
        client.sendRaw(c.bytes);
        EXPECT_TRUE(client.closedByServer());
    }
    // Within the limit a client stays.
    ChannelTestClient calm(server.port());
    // Twenty-one packets stay under the limit of 50, and the statistics answer shows the
    // connection still works.
    for (int i = 0; i < 20; ++i)
        calm.send(KeepAlive{0});
    calm.send(StatisticsRequest{0});
    EXPECT_TRUE(calm.nextOf<Statistics>());
    EXPECT_TRUE(calm.connected());
}

TEST(ChanneldProgram, AReaderTooSlowForItsPacketsIsDropped) {
    // The packet limit is set far above what the test sends, so only the 64 KiB output buffer can
    // cause the drop.
    ChanneldProcess server({QStringLiteral("--max-output-buffer"), QStringLiteral("65536"),
                            QStringLiteral("--max-packets-per-second"), QStringLiteral("1000000")});
    ASSERT_NE(server.port(), 0);
    ChannelTestClient slow(server.port());
    // A 4096-byte receive buffer, and no reads at all, let the slow client's unsent output grow
    // quickly.
    slow.socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    const std::int32_t id = slow.join("guild", "Slow");
    ASSERT_GT(id, 0);
    ChannelTestClient fast(server.port());
    ASSERT_EQ(fast.join("guild", "Fast"), id);

    // The fast one edits and reads its echoes; the slow one reads nothing.
    CharacterFields fields;
    fields.text = QByteArray(200, 't');
    bool dropped = false;
    // Up to 200 batches of 100 changes, each with 200 bytes of text, on slots 1 to 8. The fast
    // client reads with 1 ms waits, or 5 s after the last batch, and stops once a UserEntry with
    // an empty name shows a user leaving.
    for (int batch = 0; batch < 200 && !dropped; ++batch) {
        QByteArray changes;
        for (int i = 0; i < 100; ++i)
            changes += encodePacket(CharacterChange{CharacterAspect::AssigneeAndText, id, 1 + i % 8, fields});
        fast.sendRaw(changes);
        while (auto packet = fast.next(batch == 199 ? 5000 : 1))
            if (const auto* user = std::get_if<UserEntry>(&*packet); user && user->name.isEmpty()) {
                dropped = true;
                break;
            }
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(slow.closedByServer(10000));
    EXPECT_TRUE(fast.connected());
}

TEST(ChanneldProgram, SpeaksTlsWithACertificateAndKey) {
    QTemporaryDir folder;
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    // A self-signed P-256 certificate for CN=localhost, valid one day, with an unencrypted key;
    // the test is skipped when openssl fails or Qt lacks TLS.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                   certificate});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0 || !QSslSocket::supportsSsl())
        GTEST_SKIP() << "no openssl to make a certificate, or no TLS in Qt";

    ChanneldProcess server({QStringLiteral("--tls-cert"), certificate, QStringLiteral("--tls-key"), key});
    ASSERT_NE(server.port(), 0);
    const auto connectEncrypted = [&](QSslSocket& socket) {
        // Peer verification is off because the certificate is self-signed.
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.port());
        return socket.waitForEncrypted(10000);
    };

    QSslSocket channel;
    ASSERT_TRUE(connectEncrypted(channel)) << channel.errorString().toStdString();
    channel.write(encodePacket(JoinRequest{"guild", "Ann", "d41d8cd98f00b204e9800998ecf8427e"}));
    // The packets are framed by hand because ChannelTestClient only speaks plain TCP.
    ServerPacketFramer framer;
    std::optional<ServerPacket> answer;
    while (!answer && channel.waitForReadyRead(5000)) {
        framer.feed(channel.readAll());
        answer = framer.next();
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::get<JoinResult>(*answer).outcome, JoinOutcome::Joined);

    QSslSocket web;
    ASSERT_TRUE(connectEncrypted(web));
    // The same TLS port also answers the HTTP request for the server info document.
    web.write("GET /.teslrcen HTTP/1.1\r\nHost: guild.example\r\n\r\n");
    QByteArray response;
    while (web.waitForReadyRead(5000))
        response += web.readAll();
    EXPECT_TRUE(response.startsWith("HTTP/1.1 200 OK")) << response.toStdString();

    // A client without TLS gets nowhere.
    ChannelTestClient plain(server.port());
    plain.send(JoinRequest{"guild", "Bob", "d41d8cd98f00b204e9800998ecf8427e"});
    EXPECT_FALSE(plain.nextOf<JoinResult>(2000));
}

TEST(ChanneldProgram, ConnectionsBeyondTheLimitOfAnAddressAreClosed) {
    ChanneldProcess server({QStringLiteral("--max-connections-per-address"), QStringLiteral("2")});
    ASSERT_NE(server.port(), 0);
    // first is held in a unique_ptr so it can be closed partway through; second must join, and
    // third, over the limit of 2, must be closed.
    auto first = std::make_unique<ChannelTestClient>(server.port());
    ChannelTestClient second(server.port());
    EXPECT_GT(second.join("guild", "Bob"), 0);
    ChannelTestClient third(server.port());
    EXPECT_TRUE(third.closedByServer());
    // A place that becomes free can be taken again.
    first.reset();
    // The 200 ms pause gives the server time to see first's close before fourth connects.
    QThread::msleep(200);
    ChannelTestClient fourth(server.port());
    EXPECT_GT(fourth.join("guild", "Dan"), 0);
}
