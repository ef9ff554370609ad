/*
 * Puts a ChannelService on sockets. The first byte of each accepted connection decides its kind.
 * It is either an HTTP request, which gets the server-info document and is then closed, or a
 * stream of channel packets that its framer cuts up and hands to the service. After each packet,
 * each one-second tick and each notification from the service, carryOutActions turns the service's
 * actions into writes and drops. drop forgets the client, closes its socket and tells the service,
 * and the actions that follow are carried out in turn; carryingOut_ keeps that work from nesting.
 */
#include "channel_server.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <sys/socket.h>

namespace tessel::channeld {

using namespace tessel::channel;

namespace {

// A request whose blank line has not arrived within this many bytes is answered 431 and closed.
constexpr qsizetype MaxHttpHeader = 8 * 1024;
constexpr qint64 ReadBufferSize = 64 * 1024;

bool startsHttp(char first) {
    return first == 'G' || first == 'H' || first == 'P';
}

// Content-Length is the body's size even when the body is left out, so a HEAD answer carries the
// length a GET would get. Connection: close matches the disconnect that follows every answer.
QByteArray httpResponse(int status, const char* reason, const QByteArray& body, bool withBody) {
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    response += "Content-Type: text/plain; charset=windows-1252\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Cache-Control: no-cache\r\nConnection: close\r\n\r\n";
    if (withBody)
        response += body;
    return response;
}

// The host of a Host header, without its port.
QString hostOfHeader(const QByteArray& value) {
    // Trimming removes the space after the colon and any trailing '\r'. A bracketed IPv6 host
    // keeps its brackets and becomes empty if there is no ']'. Any other host loses everything
    // from its first colon, so "chan:6112" gives "chan".
    const QString host = QString::fromLatin1(value.trimmed());
    if (host.startsWith(u'[')) {
        const qsizetype end = host.indexOf(u']');
        return end < 0 ? QString() : host.first(end + 1);
    }
    const qsizetype colon = host.indexOf(u':');
    return colon < 0 ? host : host.first(colon);
}

// IPv4 addresses come out dotted, and so do IPv4-mapped ones from a dual-stack listener; other
// IPv6 addresses are bracketed.
QString addressText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    return QStringLiteral("[") + address.toString() + QStringLiteral("]");
}

} // namespace

ChannelServer::ChannelServer(ServerSettings settings, Log log, QObject* parent)
    : ChannelServer(settings, nullptr, std::move(log), parent) {}

ChannelServer::ChannelServer(ServerSettings settings, std::unique_ptr<ChannelService> service, Log log,
                             QObject* parent)
    : QObject(parent), settings_(std::move(settings)), log_(std::move(log)), service_(std::move(service)) {
    // settings_, log_ and hasher_ are declared before service_, so they are already set up when
    // the ChannelCore takes them.
    if (!service_)
        service_ = std::make_unique<ChannelCore>(settings_.core, hasher_, log_);
    // Answers from a shared store arrive between packets.
    service_->setActionsReadyHandler([this] { carryOutActions(); });
    clock_.start();
    ticker_.setInterval(1000);
    // A tick may close idle connections, so its actions are carried out at once; the ticker starts
    // only when listen succeeds.
    connect(&ticker_, &QTimer::timeout, this, [this] {
        service_->tick(now());
        carryOutActions();
    });
}

ChannelServer::~ChannelServer() {
    // Cleared first so that nothing the service does from here on calls back into this server.
    service_->setActionsReadyHandler({});
    for (auto& [id, client] : clients_) {
        // Each socket is disconnected from this before abort, so its disconnected signal cannot
        // reach drop while clients_ is being iterated. The sockets have no parent, so they are
        // deleted here.
        client.socket->disconnect(this);
        client.socket->abort();
        delete client.socket;
    }
}

bool ChannelServer::listen() {
    if (settings_.tls) {
        auto tlsServer = std::make_unique<QSslServer>();
        tlsServer->setSslConfiguration(*settings_.tls);
        // The handshake must not hold a connection slot for ever.
        tlsServer->setHandshakeTimeout(10000);
        server_ = std::move(tlsServer);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    server_->setMaxPendingConnections(256);
    // Many clients may come at once (a restart, a guild event).
    server_->setListenBacklogSize(1024);
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &ChannelServer::accept);
    if (!server_->listen(settings_.address, settings_.port)) {
        error_ = server_->errorString();
        return false;
    }
    ticker_.start();
    return true;
}

std::uint16_t ChannelServer::port() const {
    return server_ ? server_->serverPort() : 0;
}

void ChannelServer::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QHostAddress address = socket->peerAddress();
        // operator[] inserts a zero count for a new address, and a refused first connection
        // removes it again, so perAddress_ holds only addresses with open connections.
        int& fromAddress = perAddress_[address];
        if (static_cast<int>(clients_.size()) >= settings_.maxConnections ||
            fromAddress >= settings_.connectionsPerAddress) {
            if (fromAddress == 0)
                perAddress_.remove(address);
            log(QStringLiteral("connection from %1 refused: too many connections").arg(addressText(address)));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++fromAddress;
        const ConnectionId id = ++lastId_;
        // Detached from the QTcpServer so that only drop and the destructor decide when it is
        // deleted.
        socket->setParent(nullptr);
        socket->setReadBufferSize(ReadBufferSize);
        // Each change goes out at once: without this, Nagle's algorithm holds a
        // small packet until the client's delayed acknowledgement (40 ms).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client& client = clients_[id];
        client.socket = socket;
        client.address = address;
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readFrom(id); });
        connect(socket, &QTcpSocket::disconnected, this,
                [this, id] { drop(id, QStringLiteral("closed by the client")); });
        connect(socket, &QTcpSocket::errorOccurred, this,
                [this, id, socket](QAbstractSocket::SocketError error) {
                    if (error == QAbstractSocket::RemoteHostClosedError)
                        return; // "disconnected" follows
                    // Any other error drops the connection with the socket's own text. drop
                    // ignores ids that are already gone, so a later disconnected does nothing
                    // more.
                    drop(id, socket->errorString());
                });
        service_->connectionOpened(id, now());
        log(QStringLiteral("connection %1 from %2 opened").arg(id).arg(addressText(address)));
    }
}

void ChannelServer::readFrom(ConnectionId id) {
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    const QByteArray bytes = it->second.socket->readAll();
    if (bytes.isEmpty())
        return;
    Client& client = it->second;
    if (client.mode == Mode::Unknown)
        client.mode = startsHttp(bytes[0]) ? Mode::Http : Mode::Packets;
    if (client.mode == Mode::Http) {
        client.request += bytes;
        answerHttp(id);
        return;
    }
    client.framer.feed(bytes);
    for (;;) {
        // Looked up again before each packet, because the previous packet's actions may have
        // dropped this client, invalidating both the iterator and the Client.
        it = clients_.find(id);
        if (it == clients_.end())
            return; // dropped by what the last packet caused
        std::optional<ClientPacket> packet = it->second.framer.next();
        if (!packet)
            break;
        service_->packetReceived(id, *packet, now());
        carryOutActions();
    }
    // Reached only through the break, so the iterator is still valid here.
    if (it->second.framer.failed())
        drop(id, QStringLiteral("protocol error: ") + it->second.framer.error());
}

void ChannelServer::answerHttp(ConnectionId id) {
    Client& client = clients_.at(id);
    if (client.request.isNull())
        return; // answered already
    const qsizetype end = client.request.indexOf("\r\n\r\n");
    if (end < 0) {
        if (client.request.size() > MaxHttpHeader) {
            client.request = QByteArray();
            client.socket->write(httpResponse(431, "Request Header Fields Too Large", {}, false));
            client.socket->disconnectFromHost();
        }
        return;
    }
    // Only the header up to the blank line is read. The request line is trimmed of its '\r', and
    // any query is cut from the path.
    const QList<QByteArray> lines = client.request.first(end).split('\n');
    client.request = QByteArray(); // null: answered
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    const QByteArray method = requestLine.value(0);
    const QByteArray path = requestLine.value(1).split('?').front();
    QByteArray hostHeader;
    // The last Host line wins; hostOfHeader trims the space and the '\r' that mid(5) keeps.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].toLower().startsWith("host:"))
            hostHeader = lines[i].mid(5);

    QByteArray response;
    if (method != "GET" && method != "HEAD") {
        response = httpResponse(405, "Method Not Allowed", "Only GET and HEAD.\r\n", true);
    } else if (path == "/" || path == "/server-info" || path.endsWith("/.teslrcen") ||
               path.endsWith("/.teslrcen2")) {
        ServerInfo info = settings_.info;
        // With no host configured, the client's Host header is used if it is acceptable; otherwise
        // the local address this connection came in on is used.
        if (info.host.isEmpty()) {
            const QString host = hostOfHeader(hostHeader);
            info.host = isAcceptableHost(host) ? host : addressText(client.socket->localAddress());
        }
        if (info.port == 0)
            info.port = port();
        response = httpResponse(200, "OK", serverInfoDocument(info), method == "GET");
        log(QStringLiteral("connection %1: server-info document sent").arg(id));
    } else {
        response = httpResponse(404, "Not Found", "Not found.\r\n", method == "GET");
    }
    client.socket->write(response);
    client.socket->disconnectFromHost();
}

void ChannelServer::carryOutActions() {
    // A nested call, such as the one from drop inside this loop, returns at once. The outer loop
    // keeps calling takeActions until the list comes back empty, so actions queued by that nested
    // work are still carried out, in order.
    if (carryingOut_)
        return;
    carryingOut_ = true;
    for (std::vector<CoreAction> actions = service_->takeActions(); !actions.empty();
         actions = service_->takeActions()) {
        for (const CoreAction& action : actions) {
            if (const auto* send = std::get_if<SendPacket>(&action)) {
                const auto it = clients_.find(send->connection);
                if (it == clients_.end())
                    continue;
                const QByteArray bytes = encodePacket(send->packet);
                if (bytes.isEmpty()) {
                    log(QStringLiteral("packet of type %1 not sent: %2")
                            .arg(packetType(send->packet))
                            .arg(packetFault(send->packet).value_or(QString())));
                    continue;
                }
                QTcpSocket* socket = it->second.socket;
                socket->write(bytes);
                // Qt sends from its buffer when the event loop runs again; a
                // burst of packets gets the system's buffer first.
                if (socket->bytesToWrite() > settings_.maxOutputBytes)
                    socket->flush();
                // Still over the limit after flushing: with the default of 1 << 20, a client with
                // more than 1 MiB unwritten is dropped.
                if (socket->bytesToWrite() > settings_.maxOutputBytes)
                    drop(send->connection, QStringLiteral("reads too slowly: more than %1 bytes waiting")
                                               .arg(settings_.maxOutputBytes));
            } else {
                const auto& close = std::get<CloseConnection>(action);
                drop(close.connection, close.reason);
            }
        }
    }
    carryingOut_ = false;
}

void ChannelServer::drop(ConnectionId id, const QString& reason) {
    const auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    QTcpSocket* socket = it->second.socket;
    const QHostAddress address = it->second.address;
    // Erased before anything else, so a re-entrant drop for the same id finds nothing and returns.
    clients_.erase(it);
    if (--perAddress_[address] <= 0)
        perAddress_.remove(address);
    // The socket's signals no longer reach this server, so closing it below cannot call drop
    // again.
    socket->disconnect(this);
    // What was written before goes out; a reader too slow for it is cut off.
    if (socket->bytesToWrite() > 0 && socket->bytesToWrite() <= settings_.maxOutputBytes &&
        socket->state() == QAbstractSocket::ConnectedState) {
        // The socket deletes itself once the close completes. The timer is owned by the socket and
        // aborts it after 5 s if the client has not taken the rest by then.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        socket->disconnectFromHost();
    } else {
        // Cut off at once: what the system still holds for this client is
        // dropped with it instead of trickling out to a reader that is not reading.
        if (const qintptr descriptor = socket->socketDescriptor(); descriptor >= 0) {
            // Linger on with a zero timeout makes the close reset the connection and discard
            // unsent data.
            const linger hard{1, 0};
            setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        socket->abort();
        socket->deleteLater();
    }
    log(QStringLiteral("connection %1 ended: %2").arg(id).arg(reason));
    // The service ends the connection's memberships. The packets that tell other members go out
    // here, or through the outer loop when drop runs inside carryOutActions.
    service_->connectionClosed(id, now());
    carryOutActions();
}

void ChannelServer::log(const QString& line) const {
    if (log_)
        log_(line);
}

} // namespace tessel::channeld
