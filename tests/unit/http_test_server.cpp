#include "http_test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::test {

namespace {

// The poll and sleep step, which is also about the longest a thread takes to notice the stopping
// flag.
constexpr int PollMs = 10;

// Clients read only the number; any status not listed gets the generic phrase.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    default:
        return "Status";
    }
}

// With a delay, the first sendBeforeDelay bytes go out, then the pause, then the rest. A failed
// first write or a stop during the pause leaves the rest unsent. With sendBeforeDelay 0, nothing
// is written before the pause.
void sendResponse(TestConnection& connection, const TestResponse& response) {
    const QByteArray bytes = response.bytes();
    if (response.delay.count() > 0) {
        if (!connection.write(bytes.left(response.sendBeforeDelay)) || !connection.pause(response.delay))
            return;
        connection.write(bytes.mid(response.sendBeforeDelay));
        return;
    }
    connection.write(bytes);
}

std::pair<QByteArray, QByteArray> splitCredentials(const QByteArray& text) {
    // Splits at the first colon, so a password may itself hold colons. Without a colon, the whole
    // text is the user and the password is empty.
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return {text, QByteArray()};
    return {text.left(colon), text.mid(colon + 1)};
}

// "Basic dXNlcjpwYXNz" as user and password.
std::optional<std::pair<QByteArray, QByteArray>> basicCredentials(const QByteArray& header) {
    // Only the Basic scheme is read; other schemes count as no credentials.
    if (!header.startsWith("Basic "))
        return std::nullopt;
    return splitCredentials(QByteArray::fromBase64(header.mid(6).trimmed()));
}

// Reads two bytes in network order, high byte first: 0x1F then 0x90 gives 8080.
quint16 bigEndian16(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

QByteArray dottedAddress(const QByteArray& bytes) {
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += '.';
        text += QByteArray::number(static_cast<quint8>(bytes[i]));
    }
    return text;
}

} // namespace

// --- TestConnection ---------------------------------------------------------

bool TestConnection::fill() {
    // Waits in PollMs rounds until data arrives, then appends what one recv returns. Returns false
    // on a poll error, on the peer closing (recv returns 0), on a receive error, or once stopping
    // is set.
    while (!stopping_.load()) {
        pollfd poller{fd_, POLLIN, 0};
        const int ready = ::poll(&poller, 1, PollMs);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        char buffer[16384];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        pending_.append(buffer, static_cast<qsizetype>(got));
        return true;
    }
    return false;
}

// Returns everything up to and including the delimiter and keeps later bytes buffered for the next
// read. Gives up when the buffer passes max bytes without the delimiter, or when the connection
// ends.
std::optional<QByteArray> TestConnection::readUntil(const QByteArray& delimiter, qsizetype max) {
    for (;;) {
        const qsizetype at = pending_.indexOf(delimiter);
        if (at >= 0) {
            const QByteArray head = pending_.left(at + delimiter.size());
            pending_.remove(0, head.size());
            return head;
        }
        if (pending_.size() > max || !fill())
            return std::nullopt;
    }
}

// Blocks until at least count bytes are buffered and takes exactly count; extra bytes stay for the
// next call.
std::optional<QByteArray> TestConnection::read(qsizetype count) {
    while (pending_.size() < count) {
        if (!fill())
            return std::nullopt;
    }
    const QByteArray bytes = pending_.left(count);
    pending_.remove(0, count);
    return bytes;
}

// send may take only part of the bytes, so the loop resumes from the offset done. MSG_NOSIGNAL
// turns a closed peer into an error return instead of a SIGPIPE that would end the test process. A
// poll timeout just rechecks stopping.
bool TestConnection::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (stopping_.load())
            return false;
        pollfd poller{fd_, POLLOUT, 0};
        if (::poll(&poller, 1, PollMs) <= 0)
            continue;
        const ssize_t sent =
            ::send(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (sent < 0)
            return false;
        done += sent;
    }
    return true;
}

// Sleeps in PollMs steps, so a stopping listener ends the pause within about 10 ms. Returns false
// when stopped, true after the full time.
bool TestConnection::pause(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_.load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
    return true;
}

// --- LoopbackListener -------------------------------------------------------

LoopbackListener::LoopbackListener(Handler handler) : handler_(std::move(handler)) {
    // The zeroed address has port 0, so the system picks a free port, read back with getsockname.
    // On failure a test failure is recorded and no accept thread starts.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "the loopback server could not listen";
        return;
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackListener::~LoopbackListener() {
    // Setting the flag first makes every poll loop and pause return. The accept thread is joined
    // before the workers, so workers_ no longer grows while it is walked.
    stopping_.store(true);
    if (acceptThread_.joinable())
        acceptThread_.join();
    // No thread is added any more.
    for (std::thread& worker : workers_)
        worker.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

// Polls so the stopping flag is checked every PollMs. Each accepted socket gets its own worker, so
// a held or delayed handler never blocks other connections.
void LoopbackListener::acceptLoop() {
    while (!stopping_.load()) {
        pollfd poller{listenFd_, POLLIN, 0};
        if (::poll(&poller, 1, PollMs) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] {
            // Shares the listener's stopping flag, so this connection's reads, writes and pauses
            // end when the listener is destroyed.
            TestConnection connection(fd, stopping_);
            handler_(connection);
            // Close gently: what the handler wrote reaches the client before the
            // socket goes, even when unread bytes are left.
            ::shutdown(fd, SHUT_WR);
            char sink[4096];
            // Reads and discards for up to 20 rounds, about 200 ms, stopping early when the client
            // closes or an error occurs; then the socket is closed.
            for (int i = 0; i < 20 && !stopping_.load(); ++i) {
                pollfd drain{fd, POLLIN, 0};
                if (::poll(&drain, 1, PollMs) > 0 && ::recv(fd, sink, sizeof sink, 0) <= 0)
                    break;
            }
            ::close(fd);
        });
    }
}

// --- HTTP -------------------------------------------------------------------

QByteArray ReceivedRequest::header(const QByteArray& name) const {
    // Names compare without case. The first matching header wins, and a missing one gives an empty
    // value.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::optional<ReceivedRequest> readHttpRequest(TestConnection& connection) {
    const std::optional<QByteArray> head = connection.readUntil("\r\n\r\n");
    if (!head)
        return std::nullopt;
    // chopped(4) drops the final "\r\n\r\n". The lines still end in '\r', which trimmed() removes.
    const QList<QByteArray> lines = head->chopped(4).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // The request line must be exactly three parts split by single spaces: method, target and
    // version.
    if (requestLine.size() != 3)
        return std::nullopt;
    ReceivedRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a colon, or starting with one, are skipped.
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Only Content-Length bodies are read. Without that header toLongLong gives 0 and the body
    // stays empty.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (length > 0) {
        const std::optional<QByteArray> body = connection.read(length);
        if (!body)
            return std::nullopt;
        request.body = *body;
    }
    return request;
}

// Runs on the server's worker thread and checks the flag every millisecond. After a minute it
// answers anyway, so an unreleased test cannot hold the worker forever.
HttpTestServer::Handler answerWhenReleased(std::shared_ptr<const std::atomic<bool>> released,
                                           TestResponse response) {
    return [released = std::move(released), response](const ReceivedRequest&) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!released->load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return response;
    };
}

// A client that does not follow the redirect receives the body "moved".
TestResponse TestResponse::redirect(const QByteArray& location, int status) {
    TestResponse response;
    response.status = status;
    response.headers.append({QByteArray("Location"), location});
    response.body = "moved";
    return response;
}

QByteArray TestResponse::bytes() const {
    // "Connection: close" tells the client not to reuse the socket, which matches the server's one
    // request per connection.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    out += chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                   : "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (!chunked)
        return out + body;
    // Splits the body into 4096-byte chunks with hex sizes: 10000 bytes become chunks of 1000,
    // 1000 and 710 (hex), then the zero-size chunk ends the body. An empty body sends only that
    // final chunk.
    constexpr qsizetype Chunk = 4096;
    for (qsizetype at = 0; at < body.size(); at += Chunk) {
        const QByteArray chunk = body.mid(at, Chunk);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// The listener starts accepting inside the constructor, and each connection calls serve on this
// server.
HttpTestServer::HttpTestServer()
    : listener_(std::make_unique<LoopbackListener>([this](TestConnection& c) { serve(c); })) {}

QUrl HttpTestServer::url(const QString& target) const {
    return QUrl(QStringLiteral("http://") + address(target));
}

QString HttpTestServer::address(const QString& target) const {
    return QStringLiteral("127.0.0.1:%1").arg(port()) + target;
}

// The response is copied into the handler and returned whole on every request.
void HttpTestServer::route(const QByteArray& target, TestResponse response) {
    route(target, [response](const ReceivedRequest&) { return response; });
}

// A later route for the same target replaces the earlier one. Targets match raw and exactly, query
// and escapes included.
void HttpTestServer::route(const QByteArray& target, Handler handler) {
    const std::lock_guard lock(mutex_);
    routes_[target] = std::move(handler);
}

void HttpTestServer::fallback(Handler handler) {
    const std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

QList<ReceivedRequest> HttpTestServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

// Every parsed request is recorded, even one with no route; an unparsable one is not.
void HttpTestServer::serve(TestConnection& connection) {
    const std::optional<ReceivedRequest> request = readHttpRequest(connection);
    if (!request)
        return;
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        requests_.append(*request);
        const auto found = routes_.find(request->target);
        // The handler is copied under the lock and run after the lock is released, so a handler
        // that waits does not block other connections.
        handler = found != routes_.end() ? found->second : fallback_;
    }
    TestResponse response;
    if (handler) {
        response = handler(*request);
    } else {
        // With neither a route nor a fallback, the server answers 404.
        response.status = 404;
        response.body = "no such page";
    }
    sendResponse(connection, response);
}

// --- Proxies ----------------------------------------------------------------

ProxyTestServer::ProxyTestServer(Protocol protocol,
                                 std::optional<std::pair<QByteArray, QByteArray>> credentials)
    : protocol_(protocol), credentials_(std::move(credentials)),
      listener_(std::make_unique<LoopbackListener>([this](TestConnection& c) { serve(c); })) {}

QList<ProxyTestServer::Visit> ProxyTestServer::visits() const {
    const std::lock_guard lock(mutex_);
    return visits_;
}

int ProxyTestServer::refused() const {
    const std::lock_guard lock(mutex_);
    return refused_;
}

bool ProxyTestServer::credentialsMatch(const Visit& visit) {
    // With no credentials configured, every visit passes.
    if (!credentials_)
        return true;
    // SOCKS 4 and 4a carry only a user id, so the password is not compared for them.
    const bool passwordMatches = protocol_ == Protocol::Socks4 || protocol_ == Protocol::Socks4a ||
                                 visit.password == credentials_->second;
    if (visit.sentCredentials && visit.user == credentials_->first && passwordMatches)
        return true;
    // Counted before the refusal is sent, so the client never sees it first.
    const std::lock_guard lock(mutex_);
    ++refused_;
    return false;
}

void ProxyTestServer::serve(TestConnection& connection) {
    Visit visit;
    if (!handshake(connection, visit))
        return;
    // SOCKS and CONNECT only open a tunnel, and the client's HTTP request then arrives through it
    // and is read here. For a plain HTTP proxy, the handshake has already read the request.
    if (protocol_ != Protocol::Http) {
        // The request inside the tunnel.
        const std::optional<ReceivedRequest> request = readHttpRequest(connection);
        if (!request)
            return;
        visit.requestLine = request->method + ' ' + request->target;
    }
    {
        const std::lock_guard lock(mutex_);
        // Only visits that passed the handshake are recorded; refused ones show up only in
        // refused().
        visits_.append(visit);
    }
    TestResponse response;
    response.body = "proxied";
    sendResponse(connection, response);
}

bool ProxyTestServer::handshake(TestConnection& connection, Visit& visit) {
    // The SOCKS versions read their own binary handshakes, while the HTTP and CONNECT forms start
    // with an HTTP request.
    if (protocol_ == Protocol::Socks4 || protocol_ == Protocol::Socks4a)
        return socks4(connection, visit, protocol_ == Protocol::Socks4a);
    if (protocol_ == Protocol::Socks5)
        return socks5(connection, visit);

    const std::optional<ReceivedRequest> request = readHttpRequest(connection);
    if (!request)
        return false;
    if (protocol_ == Protocol::Connect) {
        if (request->method != "CONNECT")
            return false;
        visit.target = request->target;
    } else {
        // A plain proxy receives the absolute URL as its target. The URL's host and port, 80 when
        // none is given, make the visit's target.
        const QUrl target(QString::fromLatin1(request->target));
        if (!target.isValid() || target.host().isEmpty())
            return false; // not the absolute address a proxy receives
        visit.target = target.host().toLatin1() + ':' + QByteArray::number(target.port(80));
        visit.requestLine = request->method + ' ' + request->target;
    }
    if (const auto credentials = basicCredentials(request->header("Proxy-Authorization"))) {
        visit.sentCredentials = true;
        visit.user = credentials->first;
        visit.password = credentials->second;
    }
    // A refusal answers 407 with a Basic challenge and ends the connection.
    if (!credentialsMatch(visit)) {
        TestResponse refusal;
        refusal.status = 407;
        refusal.headers.append({QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")});
        sendResponse(connection, refusal);
        return false;
    }
    // After the 200 line, the client talks to its target through the same socket.
    if (protocol_ == Protocol::Connect)
        return connection.write("HTTP/1.1 200 Connection established\r\n\r\n");
    return true;
}

bool ProxyTestServer::socks4(TestConnection& connection, Visit& visit, bool withHostName) {
    // The 8-byte head holds version 4 and command 1 (connect), then the port in bytes 2 and 3 and
    // the IPv4 address in bytes 4 to 7.
    const std::optional<QByteArray> head = connection.read(8);
    if (!head || head->at(0) != 4 || head->at(1) != 1)
        return false;
    // The user id ends at a zero byte; the read gives up past 512 bytes.
    const std::optional<QByteArray> user = connection.readUntil(QByteArray(1, '\0'), 512);
    if (!user)
        return false;
    visit.user = user->chopped(1);
    // An empty user id counts as no credentials.
    visit.sentCredentials = !visit.user.isEmpty();
    const QByteArray ip = head->mid(4, 4);
    // SOCKS 4a: the address 0.0.0.x (x not 0) means a host name follows.
    const bool hostNameFollows = ip.startsWith(QByteArray(3, '\0')) && ip[3] != 0;
    // Plain SOCKS 4 keeps the dotted address even when it has the 4a form.
    QByteArray host = dottedAddress(ip);
    if (withHostName && hostNameFollows) {
        const std::optional<QByteArray> name = connection.readUntil(QByteArray(1, '\0'), 512);
        if (!name)
            return false;
        host = name->chopped(1);
    }
    visit.target = host + ':' + QByteArray::number(bigEndian16(*head, 2));
    if (!credentialsMatch(visit)) {
        // The rejected reply is a zero version byte, the refusal code and six zero bytes.
        connection.write(QByteArray("\x00\x5b", 2) + QByteArray(6, '\0'));
        return false;
    }
    // The granted reply echoes the requested port and address.
    return connection.write(QByteArray("\x00\x5a", 2) + head->mid(2, 6));
}

bool ProxyTestServer::socks5(TestConnection& connection, Visit& visit) {
    const std::optional<QByteArray> greeting = connection.read(2);
    // The greeting is version 5 and a count of authentication methods, which are read next.
    if (!greeting || greeting->at(0) != 5)
        return false;
    const std::optional<QByteArray> methods = connection.read(static_cast<quint8>(greeting->at(1)));
    if (!methods)
        return false;
    // Method 2 is user name and password, 0 none.
    const bool offersPassword = methods->contains('\x02');
    // A server that requires credentials refuses a client that cannot send them. This counts as a
    // refusal, and 0xFF means no method is acceptable.
    if (credentials_ && !offersPassword) {
        {
            const std::lock_guard lock(mutex_);
            ++refused_;
        }
        connection.write(QByteArray("\x05\xff", 2));
        return false;
    }
    // When offered, the password method is chosen even if no credentials are required, so offered
    // user names and passwords are always recorded.
    if (offersPassword) {
        if (!connection.write(QByteArray("\x05\x02", 2)))
            return false;
        const std::optional<QByteArray> userHead = connection.read(2);
        // The sub-negotiation is version 1, then a length-prefixed user and password. Status 0
        // accepts and 1 rejects.
        if (!userHead || userHead->at(0) != 1)
            return false;
        const std::optional<QByteArray> user = connection.read(static_cast<quint8>(userHead->at(1)));
        const std::optional<QByteArray> passwordLength = connection.read(1);
        if (!user || !passwordLength)
            return false;
        const std::optional<QByteArray> password =
            connection.read(static_cast<quint8>(passwordLength->at(0)));
        if (!password)
            return false;
        visit.sentCredentials = true;
        visit.user = *user;
        visit.password = *password;
        if (!credentialsMatch(visit)) {
            connection.write(QByteArray("\x01\x01", 2));
            return false;
        }
        if (!connection.write(QByteArray("\x01\x00", 2)))
            return false;
    } else if (!methods->contains('\0') || !connection.write(QByteArray("\x05\x00", 2))) {
        return false;
    }

    const std::optional<QByteArray> request = connection.read(4);
    // The connect request is version 5, command 1, a reserved byte, then the address type.
    if (!request || request->at(0) != 5 || request->at(1) != 1)
        return false;
    std::optional<QByteArray> host;
    // Type 1 is an IPv4 address and type 3 a length-prefixed host name; any other type, such as
    // IPv6, ends the handshake.
    switch (request->at(3)) {
    case 1:
        host = connection.read(4);
        if (host)
            host = dottedAddress(*host);
        break;
    case 3: {
        const std::optional<QByteArray> length = connection.read(1);
        if (length)
            host = connection.read(static_cast<quint8>(length->at(0)));
        break;
    }
    default:
        return false;
    }
    const std::optional<QByteArray> port = connection.read(2);
    if (!host || !port)
        return false;
    visit.target = *host + ':' + QByteArray::number(bigEndian16(*port, 0));
    // Success, with a zero IPv4 bound address and port; the tunnel then carries the client's
    // request.
    return connection.write(QByteArray("\x05\x00\x00\x01", 4) + QByteArray(6, '\0'));
}

} // namespace tessel::test
