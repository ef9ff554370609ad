#include "net/http_client.h"

#include "net/http_transfer.h"

#include <QPointer>
#include <chrono>
#include <optional>

namespace tessel {

namespace {

// Progress reaches the client's thread at most this often; the last one always
// comes, before the result.
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

} // namespace

HttpClient::HttpClient(QObject* parent) : QObject(parent) {
    ensureCurlInitialized();
}

HttpClient::~HttpClient() {
    for (auto& [id, job] : jobs_)
        job.cancelled->store(true);
    for (auto& [id, job] : jobs_) {
        if (job.thread.joinable())
            job.thread.join();
    }
}

HttpClient::RequestId HttpClient::get(const QUrl& url, Callback done) {
    HttpRequest request;
    request.url = url;
    request.limits = limits_;
    return send(std::move(request), std::move(done));
}

HttpClient::RequestId HttpClient::post(const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                                       Callback done) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = url;
    request.body = body;
    request.contentType = contentType;
    request.limits = limits_;
    return send(std::move(request), std::move(done));
}

HttpClient::RequestId HttpClient::postMultipart(const QUrl& url, const QList<MultipartField>& fields,
                                                Callback done) {
    HttpRequest request;
    request.method = HttpMethod::PostMultipart;
    request.url = url;
    request.fields = fields;
    request.limits = limits_;
    return send(std::move(request), std::move(done));
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback done) {
    const RequestId id = nextId_++;
    Job& job = jobs_[id];
    job.cancelled = std::make_shared<std::atomic<bool>>(false);
    job.done = std::move(done);

    // The worker touches nothing of the client but posting to it; the destructor
    // joins every worker before the client goes, and Qt drops events posted to a
    // deleted object.
    job.thread =
        std::thread([this, id, request = std::move(request), proxy = proxy_, cancelled = job.cancelled] {
            auto lastProgress = std::chrono::steady_clock::now() - ProgressInterval;
            std::optional<HttpProgress> held; // the newest progress not yet posted
            const auto post = [this, id](const HttpProgress& now) {
                QMetaObject::invokeMethod(
                    this, [this, id, now] { Q_EMIT progress(id, now); }, Qt::QueuedConnection);
            };
            TransferHooks hooks;
            hooks.cancelled = [&cancelled] { return cancelled->load(); };
            hooks.progress = [&](const HttpProgress& now) {
                const auto time = std::chrono::steady_clock::now();
                if (time - lastProgress < ProgressInterval) {
                    held = now;
                    return;
                }
                lastProgress = time;
                held.reset();
                post(now);
            };
            HttpResponse response = performHttpRequest(request, proxy, hooks);
            if (held)
                post(*held);
            QMetaObject::invokeMethod(
                this, [this, id, response = std::move(response)] { deliver(id, response); },
                Qt::QueuedConnection);
        });
    return id;
}

void HttpClient::cancel(RequestId id) {
    const auto found = jobs_.find(id);
    if (found != jobs_.end())
        found->second.cancelled->store(true);
}

void HttpClient::deliver(RequestId id, const HttpResponse& response) {
    const auto found = jobs_.find(id);
    if (found == jobs_.end())
        return;
    // The worker posted this as its last act, so the join is immediate.
    found->second.thread.join();
    const Callback done = std::move(found->second.done);
    jobs_.erase(found);

    // The callback may delete the client.
    const QPointer<HttpClient> self(this);
    if (done)
        done(response);
    if (self)
        Q_EMIT finished(id, response);
}

} // namespace tessel
