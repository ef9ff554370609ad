#pragma once

#include "channel_core.h"
#include "net/channel/packet_framer.h"
#include "server_info.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QTimer>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tessel::channeld {

struct ServerSettings {
    QHostAddress address = QHostAddress::Any;
    std::uint16_t port = 0;
    std::optional<QSslConfiguration> tls; // TLS on every connection when set
    CoreLimits core;
    qint64 maxOutputBytes = 1 << 20; // a client that lets more pile up is dropped
    int connectionsPerAddress = 16;  // more from one address are closed at once
    int maxConnections = 5000;       // more are closed at once
    ServerInfo info;                 // host and port 0: the Host header's and the listening port
};

// The channel server on its sockets: one event loop, one thread. Each
// connection's first byte decides what it is: "G", "H" or "P" (no packet type
// has these values) start an HTTP request for the server-info document, any
// other byte the channel protocol.
class ChannelServer : public QObject {
    Q_OBJECT
public:
    using Log = ChannelCore::Log;

    // Channels kept in this process.
    ChannelServer(ServerSettings settings, Log log, QObject* parent = nullptr);
    // Channels kept by the service given (shared with other processes).
    ChannelServer(ServerSettings settings, std::unique_ptr<ChannelService> service, Log log,
                  QObject* parent = nullptr);
    ~ChannelServer() override;

    // False with the reason in error() when the port cannot be had.
    bool listen();
    std::uint16_t port() const;
    QString error() const { return error_; }

    const ChannelService& service() const { return *service_; }

private:
    enum class Mode { Unknown, Packets, Http };
    struct Client {
        QTcpSocket* socket = nullptr;
        QHostAddress address;
        Mode mode = Mode::Unknown;
        channel::ClientPacketFramer framer;
        QByteArray request; // an HTTP request while its header comes in
    };

    void accept();
    void readFrom(ConnectionId id);
    void answerHttp(ConnectionId id);
    void carryOutActions();
    void drop(ConnectionId id, const QString& reason);
    std::int64_t now() const { return clock_.elapsed(); }
    void log(const QString& line) const;

    ServerSettings settings_;
    Log log_;
    PasswordHasher hasher_;
    std::unique_ptr<ChannelService> service_;
    std::unique_ptr<QTcpServer> server_;
    std::map<ConnectionId, Client> clients_;
    QHash<QHostAddress, int> perAddress_;
    ConnectionId lastId_ = 0;
    QElapsedTimer clock_;
    QTimer ticker_;
    bool carryingOut_ = false;
    QString error_;
};

} // namespace tessel::channeld
