/*
 * Runs one channel-server connection on a QTcpSocket. connectToServer resets the per-connection
 * state and wires the socket's signals. Incoming bytes go through the framer to handle, which
 * answers pings and resolves the single pending join before re-emitting each packet. Outgoing
 * packets all pass through send, which checks, encodes and caps the queued output. Every teardown
 * funnels into endConnection, which nulls socket_; the callers test that pointer after any step
 * that may have ended the connection.
 */
#include "net/channel_client/channel_client.h"

#include <QCryptographicHash>

namespace tessel::channel {

QByteArray channelPasswordHash(QByteArrayView password) {
    return QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex();
}

// The trailing return is reached only for a value outside the listed enumerators.
QString joinEndMessage(ChannelClient::JoinEnd end) {
    switch (end) {
    case ChannelClient::JoinEnd::Joined:
        return QStringLiteral("You joined the channel.");
    case ChannelClient::JoinEnd::NicknameInUse:
        return QStringLiteral(
            "Your nickname is used by another member of the channel. Please pick another one.");
    case ChannelClient::JoinEnd::WrongPassword:
        return QStringLiteral("The password you provided does not match the channel's password.");
    case ChannelClient::JoinEnd::ChannelFull:
        return QStringLiteral("This channel is full. A channel's maximum user count is 64.");
    case ChannelClient::JoinEnd::TimedOut:
        return QStringLiteral("The server did not answer the join request in time.");
    case ChannelClient::JoinEnd::Disconnected:
        return QStringLiteral("The connection to the server ended before the join was answered.");
    }
    return {};
}

// The connect and join timers fire once per start, while the keep-alive timer repeats.
// setLimits(limits_) gives all three their default intervals.
ChannelClient::ChannelClient(QObject* parent) : QObject(parent) {
    connectTimer_.setSingleShot(true);
    joinTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this,
            [this] { failConnection(QStringLiteral("The server could not be reached in time.")); });
    // The guard skips a timeout when no join is pending. Counting the abandoned join lets
    // handleJoinResult recognise its late answer.
    connect(&joinTimer_, &QTimer::timeout, this, [this] {
        if (!joinPending_)
            return;
        ++abandonedJoins_;
        finishJoin(JoinEnd::TimedOut, 0);
    });
    connect(&keepAliveTimer_, &QTimer::timeout, this, &ChannelClient::sendKeepAliveRound);
    setLimits(limits_);
}

// Signals are cut before abort so that the socket's reactions do not call back into a client being
// destroyed.
ChannelClient::~ChannelClient() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

void ChannelClient::setLimits(const Limits& limits) {
    limits_ = limits;
    connectTimer_.setInterval(limits_.connectTimeout);
    joinTimer_.setInterval(limits_.joinTimeout);
    keepAliveTimer_.setInterval(limits_.keepAliveInterval);
    // A zero or negative interval stops the round; the connected handler also checks the interval
    // before starting the timer.
    if (limits_.keepAliveInterval.count() <= 0)
        keepAliveTimer_.stop();
}

// The old socket is detached and deleted later rather than at once, because this call may come
// from inside one of that socket's own signal handlers.
void ChannelClient::connectToServer(const QString& host, quint16 port) {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    framer_ = ServerPacketFramer();
    channels_.clear();
    joinPending_ = false;
    // Late answers to abandoned joins cannot arrive on a new connection, so the count restarts.
    abandonedJoins_ = 0;
    connected_ = false;
    closing_ = false;

    socket_ = new QTcpSocket(this);
    socket_->setProxy(proxy_);
    // Fixed-size packets of a few hundred bytes: send each at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        connectTimer_.stop();
        connected_ = true;
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (limits_.keepAliveInterval.count() > 0)
            keepAliveTimer_.start();
        Q_EMIT connected();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &ChannelClient::onReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &ChannelClient::onSocketError);
    connect(socket_, &QTcpSocket::disconnected, this, &ChannelClient::onSocketDisconnected);
    connectTimer_.start();
    socket_->connectToHost(host, port);
}

void ChannelClient::disconnectFromServer() {
    if (!socket_)
        return;
    // closing_ makes onSocketDisconnected report an empty reason and makes onSocketError ignore
    // errors once connected.
    closing_ = true;
    if (socket_->state() == QAbstractSocket::UnconnectedState) {
        endConnection({});
        return;
    }
    // Sends what is queued, then closes; disconnected() follows.
    socket_->disconnectFromHost();
}

bool ChannelClient::isConnected() const {
    return connected_ && socket_;
}

// The checks run in this order: connection, packetFault, encoding, output cap. Example with the
// default 4,194,304-byte cap: 4,194,200 bytes queued plus a 300-byte packet makes 4,194,500, so
// the connection ends (disconnected is emitted first) and false is returned.
bool ChannelClient::send(const ClientPacket& packet, QString* why) {
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!isConnected() || closing_)
        return refuse(QStringLiteral("not connected to a channel server"));
    if (const auto fault = packetFault(packet))
        return refuse(*fault);
    const QByteArray bytes = encodePacket(packet);
    if (bytes.isEmpty())
        return refuse(QStringLiteral("the packet cannot be sent"));
    if (socket_->bytesToWrite() + bytes.size() > limits_.maxPendingOutput) {
        failConnection(QStringLiteral("The server does not take the packets sent to it."));
        return refuse(QStringLiteral("the connection was closed: the server stopped reading"));
    }
    socket_->write(bytes);
    return true;
}

bool ChannelClient::join(QByteArrayView channelName, QByteArrayView nickname, QByteArrayView passwordHash,
                         QString* why) {
    if (joinPending_) {
        if (why)
            *why = QStringLiteral("another join is waiting for its answer");
        return false;
    }
    JoinRequest request;
    // The name is lower-cased before it is compared with channels_, so "Foo" and "foo" count as
    // one channel.
    request.channelName = lowerCaseAnsi(channelName);
    for (const auto& [id, name] : channels_) {
        if (name == request.channelName) {
            if (why)
                *why = QStringLiteral("You are already a member of this channel.");
            return false;
        }
    }
    request.nickname = nickname.toByteArray();
    request.passwordHash = passwordHash.toByteArray();
    if (!send(request, why))
        return false;
    // The pending state is set only after send succeeds, so a refused request leaves no join
    // waiting.
    joinPending_ = true;
    joiningName_ = request.channelName;
    joinTimer_.start();
    return true;
}

bool ChannelClient::leave(std::int32_t channelId, QString* why) {
    if (!send(LeaveRequest{channelId}, why))
        return false;
    // The channel is dropped as soon as the request is queued, without waiting for any answer.
    channels_.erase(channelId);
    return true;
}

void ChannelClient::sendKeepAliveRound() {
    if (!isConnected()) {
        keepAliveTimer_.stop();
        return;
    }
    // Results of these sends are ignored.
    send(StatisticsRequest{0});
    send(KeepAlive{0});
    for (const auto& [id, name] : channels_)
        send(KeepAlive{id});
}

void ChannelClient::onReadyRead() {
    if (!socket_)
        return;
    framer_.feed(socket_->readAll());
    // A handler may close the connection (or connect again): stop then.
    const QPointer<QTcpSocket> socket = socket_;
    while (socket && socket == socket_) {
        std::optional<ServerPacket> packet = framer_.next();
        if (!packet)
            break;
        handle(*packet);
    }
    if (socket && socket == socket_ && framer_.failed())
        failConnection(
            QStringLiteral("The server sent a packet that cannot be read (%1).").arg(framer_.error()));
}

void ChannelClient::handle(const ServerPacket& packet) {
    if (const auto* ping = std::get_if<Ping>(&packet)) {
        // Answered whatever the channel: the server only wants a sign of life.
        send(KeepAlive{ping->channelId});
    } else if (const auto* result = std::get_if<JoinResult>(&packet)) {
        handleJoinResult(*result);
        // A join result can end the connection (a channel id given twice); nothing is emitted
        // then.
        if (!socket_ || !connected_)
            return;
    }
    Q_EMIT packetReceived(packet);
}

void ChannelClient::handleJoinResult(const JoinResult& result) {
    const bool joined = result.outcome == JoinOutcome::Joined;
    // Example: two joins time out, so abandonedJoins_ is 2, and a third join is then pending. The
    // next two results go to the abandoned joins, and any "joined" among them is left; only the
    // third result reaches the pending join.
    if (abandonedJoins_ > 0) {
        // The answer to a join that gave up waiting: the server answers joins in
        // order, so it is the oldest one's. Leave a channel joined that late.
        --abandonedJoins_;
        if (joined)
            send(LeaveRequest{result.channelId});
        return;
    }
    if (!joinPending_)
        return; // nobody asked: nothing to act on
    if (joined && channels_.count(result.channelId)) {
        failConnection(QStringLiteral("The server gave channel #%1 twice.").arg(result.channelId));
        return;
    }
    if (!joined) {
        // Any refusal other than these two is reported as ChannelFull.
        finishJoin(result.outcome == JoinOutcome::NicknameInUse   ? JoinEnd::NicknameInUse
                   : result.outcome == JoinOutcome::WrongPassword ? JoinEnd::WrongPassword
                                                                  : JoinEnd::ChannelFull,
                   0);
        return;
    }
    // The channel is recorded before the follow-up requests and before joinFinished, so slots
    // already see it in channels().
    channels_[result.channelId] = joiningName_;
    if (requestChannelOnJoin_) {
        send(UserListRequest{result.channelId});
        send(TeamRequest{result.channelId});
    }
    finishJoin(JoinEnd::Joined, result.channelId);
}

// The state is cleared before the signal so that a slot can start another join at once.
void ChannelClient::finishJoin(JoinEnd end, std::int32_t channelId) {
    joinPending_ = false;
    joinTimer_.stop();
    joiningName_.clear();
    Q_EMIT joinFinished(end, channelId);
}

void ChannelClient::onSocketError() {
    if (!socket_)
        return;
    // A remote close while connected is left to onSocketDisconnected. Errors are also ignored
    // during a requested close. Anything else, such as a refused or unreachable host, ends the
    // connection with the socket's message.
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError && connected_)
        return; // disconnected() follows and reports it
    if (closing_ && connected_)
        return;
    failConnection(socket_->errorString());
}

void ChannelClient::onSocketDisconnected() {
    if (!socket_)
        return;
    // Packets that came with the close are still read.
    if (socket_->bytesAvailable() > 0)
        onReadyRead();
    if (!socket_)
        return;
    endConnection(closing_ ? QString() : QStringLiteral("The server closed the connection."));
}

void ChannelClient::failConnection(const QString& reason) {
    endConnection(reason);
}

// socket_ is cleared first so any re-entrant teardown returns at the check above. deleteLater is
// used because this may run inside one of the socket's signals. A waiting join is finished as
// Disconnected before disconnected() is emitted. finishJoin also stops the join timer.
void ChannelClient::endConnection(const QString& reason) {
    QTcpSocket* socket = socket_;
    if (!socket)
        return;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    connectTimer_.stop();
    keepAliveTimer_.stop();
    const bool wasPending = joinPending_;
    connected_ = false;
    channels_.clear();
    if (wasPending)
        finishJoin(JoinEnd::Disconnected, 0);
    Q_EMIT disconnected(reason);
}

} // namespace tessel::channel
