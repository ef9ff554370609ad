#pragma once

#include "net/http_request.h"
#include "net/proxy_settings.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace tessel {

// Runs HTTP requests off the caller's thread: each request gets a worker thread of
// its own, and its progress and result come back on the thread the client lives
// on, as signals and through the request's callback. The caller's thread never
// waits for the network, except when the client is destroyed: that cancels the
// running requests and waits for their threads to stop (about a second at most),
// and their results are never delivered.
class HttpClient : public QObject {
    Q_OBJECT

public:
    using RequestId = quint64;
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // The proxy of the requests started from now on.
    void applyProxySettings(const Settings& settings) { proxy_ = proxyConfigFor(settings); }
    void setProxy(const ProxyConfig& proxy) { proxy_ = proxy; }
    const ProxyConfig& proxy() const { return proxy_; }

    // The limits that get, post and postMultipart give their requests.
    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& limits() const { return limits_; }

    RequestId get(const QUrl& url, Callback done = {});
    // A body of contentType, e.g. a form made with formUrlEncode.
    RequestId post(const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                   Callback done = {});
    RequestId postMultipart(const QUrl& url, const QList<MultipartField>& fields, Callback done = {});
    // The request as given, with its own limits and the client's proxy.
    RequestId send(HttpRequest request, Callback done = {});

    // Stops the request; it then finishes with the error "The transfer was cancelled.".
    void cancel(RequestId id);
    // Requests started and not yet delivered.
    int pendingCount() const { return static_cast<int>(jobs_.size()); }

Q_SIGNALS:
    void progress(tessel::HttpClient::RequestId id, const tessel::HttpProgress& progress);
    // Emitted after the request's callback ran.
    void finished(tessel::HttpClient::RequestId id, const tessel::HttpResponse& response);

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancelled;
        Callback done;
    };

    void deliver(RequestId id, const HttpResponse& response);

    ProxyConfig proxy_;
    HttpLimits limits_;
    RequestId nextId_ = 1;
    std::map<RequestId, Job> jobs_;
};

} // namespace tessel
