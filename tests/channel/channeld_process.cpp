/*
 * Runs the channel server program as a child process and gives tests a blocking client for its
 * protocol. The constructor starts the program on port 0 and reads the first line of its standard
 * output as the port it chose, leaving port 0 when no valid number comes within ten seconds. The
 * destructor terminates the process and kills it if needed. The client writes encoded packets and
 * waits until they are written, and next() feeds socket bytes into a ServerPacketFramer until a
 * whole packet comes out; join() and the nextOf template in the header build on next().
 */
#include "channeld_process.h"

#include <QDeadlineTimer>

namespace tessel::test {

using namespace tessel::channel;

ChanneldProcess::ChanneldProcess(const QStringList& options) {
    // Server diagnostics are thrown away unless TESSEL_CHANNELD_LOG is set to something non-empty,
    // in which case they go to the test's own standard error.
    if (qEnvironmentVariableIsEmpty("TESSEL_CHANNELD_LOG"))
        process_.setStandardErrorFile(QProcess::nullDevice());
    else
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TESSEL_CHANNELD),
                   QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
    if (!process_.waitForStarted(10000))
        return;
    // One ten-second deadline covers all the waits for the first complete line; a failed
    // waitForReadyRead, for example after the process exited, ends the wait early.
    QDeadlineTimer deadline(10000);
    while (!process_.canReadLine() && !deadline.hasExpired())
        if (!process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    bool ok = false;
    const uint port = process_.readLine().trimmed().toUInt(&ok);
    // Anything that is not a number from 1 to 65535 leaves port_ at 0, which each test checks with
    // ASSERT_NE before going on.
    if (ok && port > 0 && port <= 65535)
        port_ = static_cast<std::uint16_t>(port);
}

ChanneldProcess::~ChanneldProcess() {
    process_.terminate();
    // The process gets five seconds to exit after terminate; only then is it killed, with another
    // five-second wait.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

ChannelTestClient::ChannelTestClient(std::uint16_t port) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket_.waitForConnected(5000);
}

void ChannelTestClient::sendRaw(const QByteArray& bytes) {
    socket_.write(bytes);
    // The loop ends when Qt's write buffer is empty or a five-second wait fails, so on success the
    // bytes have reached the socket before the call returns.
    while (socket_.bytesToWrite() > 0 && socket_.waitForBytesWritten(5000)) {
    }
}

std::optional<ServerPacket> ChannelTestClient::next(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Packets already framed from an earlier read are returned first, so one readAll holding
        // two packets gives both, one per call.
        if (auto packet = framer_.next())
            return packet;
        if (framer_.failed())
            return std::nullopt;
        if (socket_.bytesAvailable() > 0) {
            framer_.feed(socket_.readAll());
            continue;
        }
        // The deadline is checked only when no bytes are waiting, so buffered packets are still
        // returned after the time is up.
        if (deadline.hasExpired() || socket_.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
        // The wait is never shorter than 1 ms, so remainingTime values of 0 or -1 do not reach
        // waitForReadyRead.
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

std::int32_t ChannelTestClient::join(const QByteArray& channel, const QByteArray& nickname,
                                     const QByteArray& hash) {
    send(JoinRequest{channel, nickname, hash});
    const auto result = nextOf<JoinResult>();
    if (!result)
        return 0;
    return result->outcome == JoinOutcome::Joined ? result->channelId
                                                  : static_cast<std::int32_t>(result->outcome);
}

bool ChannelTestClient::closedByServer(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Incoming data is read and dropped so that the server's close is noticed; the state is
        // checked after each read.
        socket_.readAll();
        if (socket_.state() != QAbstractSocket::ConnectedState)
            return true;
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    return socket_.state() != QAbstractSocket::ConnectedState;
}

} // namespace tessel::test
