#pragma once

#include "net/channel/channel_packets.h"
#include "net/channel/packet_framer.h"

#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <map>

namespace tessel::channel {

// The 32 lower-case hexadecimal digits of the MD5 digest of a channel password's
// Windows-1252 bytes, as the join packet carries it. An empty password gives the
// digest of the empty string, the hash of a channel without password.
QByteArray channelPasswordHash(QByteArrayView password);

// One connection to a channel server: the TCP link, the packet framing in both
// directions, the join handshake, the answer to the server's ping and the
// keep-alive round. It prints nothing and opens no window: what arrives comes out
// as signals, so the command-line tool and the program's channel windows can
// share it. Everything runs on the thread the client lives on, never blocking it.
class ChannelClient : public QObject {
    Q_OBJECT

public:
    struct Limits {
        // Time to reach the server; then the connection attempt fails.
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
        // Time a join waits for its answer; then it fails and a late "joined"
        // answer is followed by a leave, so no ghost membership stays behind.
        std::chrono::milliseconds joinTimeout{std::chrono::seconds(15)};
        // The keep-alive round (statistics request and keep-alives); 0 for none.
        std::chrono::milliseconds keepAliveInterval{std::chrono::seconds(30)};
        // Bytes queued for sending and not yet taken by the network. A server that
        // stops reading cannot make the client grow without end: past this the
        // connection is closed.
        qint64 maxPendingOutput = 4 * 1024 * 1024;
    };

    // How a join ended, for joinFinished.
    enum class JoinEnd {
        Joined,
        NicknameInUse,
        WrongPassword,
        ChannelFull,
        TimedOut,     // no answer within the join time limit
        Disconnected, // the connection ended while the join waited
    };

    explicit ChannelClient(QObject* parent = nullptr);
    ~ChannelClient() override;

    void setLimits(const Limits& limits);
    const Limits& limits() const { return limits_; }
    // The proxy of the next connection (QNetworkProxy::NoProxy by default, so
    // the environment is not consulted).
    void setProxy(const QNetworkProxy& proxy) { proxy_ = proxy; }
    // Whether a successful join asks at once for the user list and the team (on
    // by default, as the program does).
    void setRequestChannelOnJoin(bool on) { requestChannelOnJoin_ = on; }

    // Starts connecting; connected() or disconnected() tells how it went.
    void connectToServer(const QString& host, quint16 port);
    // Closes the connection after the packets already queued have been sent;
    // disconnected() follows with an empty reason.
    void disconnectFromServer();
    bool isConnected() const;

    // Queues one packet. False, with the reason in *why, when there is no
    // connection or the packet cannot be sent as it stands (a slot out of range,
    // a code outside the template alphabet, ...); nothing is sent then.
    bool send(const ClientPacket& packet, QString* why = nullptr);

    // Sends the join request for a channel (the name is lower-cased here) with
    // the nickname and the password hash. One join waits at a time; a channel
    // this connection is already in (in any case) is refused here.
    bool join(QByteArrayView channelName, QByteArrayView nickname, QByteArrayView passwordHash,
              QString* why = nullptr);
    bool joinPending() const { return joinPending_; }
    // Sends the leave request and forgets the channel.
    bool leave(std::int32_t channelId, QString* why = nullptr);

    // The channels joined on this connection: id and lower-case name.
    const std::map<std::int32_t, QByteArray>& channels() const { return channels_; }

    // One keep-alive round: a statistics request and a keep-alive without
    // channel, and a keep-alive for every joined channel. The timer runs it
    // every keepAliveInterval while connected.
    void sendKeepAliveRound();

Q_SIGNALS:
    void connected();
    // The connection ended: reason is empty when disconnectFromServer asked for
    // it, else what happened (refused, lost, a protocol error, ...).
    void disconnected(const QString& reason);
    // Every packet the server sends, in arrival order; a ping has already been
    // answered when it comes out here.
    void packetReceived(const tessel::channel::ServerPacket& packet);
    // The end of the join started by join(); channelId is the joined channel's.
    void joinFinished(tessel::channel::ChannelClient::JoinEnd end, std::int32_t channelId);

private:
    void onReadyRead();
    void onSocketError();
    void onSocketDisconnected();
    void handle(const ServerPacket& packet);
    void handleJoinResult(const JoinResult& result);
    void failConnection(const QString& reason);
    void finishJoin(JoinEnd end, std::int32_t channelId);
    void endConnection(const QString& reason);

    Limits limits_;
    QNetworkProxy proxy_{QNetworkProxy::NoProxy};
    bool requestChannelOnJoin_ = true;
    QPointer<QTcpSocket> socket_;
    ServerPacketFramer framer_;
    QTimer connectTimer_;
    QTimer joinTimer_;
    QTimer keepAliveTimer_;
    bool connected_ = false;
    bool closing_ = false; // disconnectFromServer was called
    bool joinPending_ = false;
    QByteArray joiningName_;
    // Joins that timed out: a late "joined" answer for them is left at once.
    int abandonedJoins_ = 0;
    std::map<std::int32_t, QByteArray> channels_;
};

// The message a refused or failed join is reported with.
QString joinEndMessage(ChannelClient::JoinEnd end);

} // namespace tessel::channel
