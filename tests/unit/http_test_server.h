#pragma once

// Loopback doubles of a web server and of the five kinds of proxy, speaking real
// HTTP/1.1 (and SOCKS) over TCP on 127.0.0.1 with a port the system picks. Each
// runs on threads of its own, so blocking clients and event loops both work
// against them. Every connection carries one request and is then closed.

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tessel::test {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One accepted TCP connection, read and written with a stop check every few
// milliseconds so that a stopping server never hangs on it.
class TestConnection {
public:
    TestConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

    // The bytes up to and including the delimiter; nullopt when the peer closed,
    // the server stops or more than max bytes came without it.
    std::optional<QByteArray> readUntil(const QByteArray& delimiter, qsizetype max = 64 * 1024);
    std::optional<QByteArray> read(qsizetype count);
    bool write(const QByteArray& bytes);
    // Waits; false when the server stops first.
    bool pause(std::chrono::milliseconds time);

private:
    bool fill();

    int fd_;
    const std::atomic<bool>& stopping_;
    QByteArray pending_;
};

// Accepts connections on 127.0.0.1 and runs the handler for each on a thread.
class LoopbackListener {
public:
    using Handler = std::function<void(TestConnection&)>;
    explicit LoopbackListener(Handler handler);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    quint16 port() const { return port_; }

private:
    void acceptLoop();

    Handler handler_;
    int listenFd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::thread acceptThread_;
};

struct ReceivedRequest {
    QByteArray method;
    QByteArray target; // as sent: "/path" or, to a proxy, "http://host/path"
    HeaderList headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

// Reads one request (headers and a Content-Length body).
std::optional<ReceivedRequest> readHttpRequest(TestConnection& connection);

struct TestResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    bool chunked = false; // send the body in chunks, without a length
    // Send the first sendBeforeDelay bytes of the whole response, wait, send the rest.
    qsizetype sendBeforeDelay = 0;
    std::chrono::milliseconds delay{0};

    static TestResponse redirect(const QByteArray& location, int status = 302);
    QByteArray bytes() const;
};

// A web server: answers each request by the exact request target.
class HttpTestServer {
public:
    using Handler = std::function<TestResponse(const ReceivedRequest&)>;

    HttpTestServer();

    quint16 port() const { return listener_->port(); }
    QUrl url(const QString& target) const;
    // The address without "http://", as a file link carries it.
    QString address(const QString& target) const;

    void route(const QByteArray& target, TestResponse response);
    void route(const QByteArray& target, Handler handler);
    // For targets without a route; without it they get 404.
    void fallback(Handler handler);
    QList<ReceivedRequest> requests() const;

private:
    void serve(TestConnection& connection);

    mutable std::mutex mutex_;
    std::map<QByteArray, Handler> routes_;
    Handler fallback_;
    QList<ReceivedRequest> requests_;
    std::unique_ptr<LoopbackListener> listener_; // last: stops first
};

// A handler that holds the answer until released is set, so a test can prove
// that the client's side went on (its event loop turned) while the request was
// in flight, however slow the machine. After a minute it answers anyway, and
// the test's own checks then fail instead of hanging.
HttpTestServer::Handler answerWhenReleased(std::shared_ptr<const std::atomic<bool>> released,
                                           TestResponse response);

// A proxy that answers every request that reaches it through its protocol itself
// (200, body "proxied"), so a success proves the request went through it.
class ProxyTestServer {
public:
    enum class Protocol { Http, Connect, Socks4, Socks4a, Socks5 };

    struct Visit {
        QByteArray target; // the host and port the client asked for, "host:port"
        bool sentCredentials = false;
        QByteArray user; // what the client sent, if anything
        QByteArray password;
        QByteArray requestLine; // the HTTP request line that came through
    };

    // With credentials, the proxy turns away clients that do not send exactly those.
    explicit ProxyTestServer(Protocol protocol,
                             std::optional<std::pair<QByteArray, QByteArray>> credentials = std::nullopt);

    quint16 port() const { return listener_->port(); }
    QList<Visit> visits() const;
    // Connections that were turned away (wrong or missing credentials).
    int refused() const;

private:
    void serve(TestConnection& connection);
    bool handshake(TestConnection& connection, Visit& visit);
    bool socks4(TestConnection& connection, Visit& visit, bool withHostName);
    bool socks5(TestConnection& connection, Visit& visit);
    // False, and counted as refused, when credentials are required and these differ.
    bool credentialsMatch(const Visit& visit);

    Protocol protocol_;
    std::optional<std::pair<QByteArray, QByteArray>> credentials_;
    mutable std::mutex mutex_;
    QList<Visit> visits_;
    int refused_ = 0;
    std::unique_ptr<LoopbackListener> listener_;
};

} // namespace tessel::test
