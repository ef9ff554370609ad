/*
 * Performs one HTTP request synchronously with libcurl. performHttpRequest checks the URL,
 * configures an easy handle (protocols, redirects, limits, headers, body) and runs it. Meanwhile
 * writeBody and onProgress share a Transfer record through the handle's user pointer: writeBody
 * enforces the body limit, and onProgress polls cancellation and forwards changed progress.
 * Afterwards the flags in Transfer decide which error is reported. The unique_ptr aliases free the
 * handle, header list and form on every return path.
 */
#include "net/http_transfer.h"

#include <memory>
#include <mutex>

namespace tessel {

namespace {

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeCleanup {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;
using CurlList = std::unique_ptr<curl_slist, SlistCleanup>;
using CurlMime = std::unique_ptr<curl_mime, MimeCleanup>;

// State shared with the transfer library's callbacks during one transfer.
struct Transfer {
    // Points at the caller's hooks, which outlive the transfer because curl_easy_perform returns
    // before performHttpRequest does.
    const TransferHooks* hooks = nullptr;
    qint64 maxBodySize = 0;
    QByteArray body;
    // Both flags record this code's own aborts, which libcurl reports only as generic error codes.
    bool tooLarge = false;
    bool cancelled = false;
    HttpProgress progress;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The difference is never negative: the limit is clamped at 0 and the body grows only within
    // it. With a limit of 100 and 90 bytes held, a 10-byte chunk fits and an 11-byte one fails.
    if (bytes > static_cast<size_t>(transfer->maxBodySize - transfer->body.size())) {
        transfer->tooLarge = true;
        return 0; // anything but the byte count fails the transfer
    }
    transfer->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

int onProgress(void* user, curl_off_t receiveTotal, curl_off_t received, curl_off_t sendTotal,
               curl_off_t sent) {
    auto* transfer = static_cast<Transfer*>(user);
    const TransferHooks& hooks = *transfer->hooks;
    // A nonzero return makes libcurl abort the transfer; the flag lets the result read "cancelled"
    // instead of libcurl's abort message.
    if (hooks.cancelled && hooks.cancelled()) {
        transfer->cancelled = true;
        return 1;
    }
    const HttpProgress now{received, receiveTotal, sent, sendTotal};
    // Repeated calls with unchanged counts are not passed on.
    if (hooks.progress && now != transfer->progress) {
        transfer->progress = now;
        hooks.progress(now);
    }
    return 0;
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// Case-insensitive, so a caller's "content-type" also suppresses the default.
bool hasHeader(const HttpRequest& request, const QByteArray& name) {
    for (const auto& header : request.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

CurlList headerList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    const auto add = [&list](const QByteArray& line) {
        curl_slist* longer = curl_slist_append(list, line.constData());
        // curl_slist_append returns null on failure and leaves the list intact, so a header that
        // cannot be added is skipped while the rest are kept.
        if (longer)
            list = longer;
    };
    for (const auto& [name, value] : request.headers)
        add(name + ": " + value);
    if (request.method == HttpMethod::Post && !request.contentType.isEmpty() &&
        !hasHeader(request, QByteArrayLiteral("Content-Type")))
        add("Content-Type: " + request.contentType);
    // Send a body at once instead of waiting for the server's "100 Continue".
    add(QByteArrayLiteral("Expect:"));
    return CurlList(list);
}

CurlMime multipartBody(CURL* handle, const HttpRequest& request) {
    CurlMime mime(curl_mime_init(handle));
    if (!mime)
        return mime;
    for (const MultipartField& field : request.fields) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Returning null frees the partly built form through CurlMime.
        if (!part)
            return nullptr;
        curl_mime_name(part, field.name.constData());
        curl_mime_data(part, field.data.constData(), static_cast<size_t>(field.data.size()));
        if (!field.fileName.isEmpty())
            curl_mime_filename(part, field.fileName.toUtf8().constData());
        if (!field.contentType.isEmpty())
            curl_mime_type(part, field.contentType.constData());
    }
    return mime;
}

// Redirects are held to http and https as well, so a Location header cannot move the transfer to
// another scheme.
void setWebProtocolsOnly(CURL* handle) {
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

void setLimits(CURL* handle, const HttpLimits& limits) {
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // At least 1 byte per second for stallTimeout seconds, else the transfer fails; MAXFILESIZE
    // lets libcurl refuse a body whose announced size is already too large.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodySize));
}

HttpResponse failure(const QString& error) {
    HttpResponse response;
    response.error = error;
    return response;
}

QString tooLargeMessage(qint64 limit) {
    return QStringLiteral("The response is larger than the limit of %1 bytes.").arg(limit);
}

} // namespace

void ensureCurlInitialized() {
    static std::once_flag once;
    // curl_global_init must run once before handles are made; call_once lets the client's
    // constructor and every worker call this freely.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse performHttpRequest(const HttpRequest& request, const ProxyConfig& proxy,
                                const TransferHooks& hooks) {
    if (!isWebAddress(request.url))
        return failure(
            QStringLiteral("\u201c%1\u201d is not an http or https address.").arg(request.url.toString()));
    ensureCurlInitialized();
    const CurlHandle handle(curl_easy_init());
    if (!handle)
        return failure(QStringLiteral("The transfer could not be set up."));
    CURL* h = handle.get();

    Transfer transfer;
    transfer.hooks = &hooks;
    // A negative limit becomes 0, which keeps writeBody's subtraction valid and rejects any body
    // byte.
    transfer.maxBodySize = std::max<qint64>(0, request.limits.maxBodySize);
    char errorText[CURL_ERROR_SIZE] = {};

    const QByteArray url = request.url.toEncoded();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // Transfers run on worker threads; this keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    setWebProtocolsOnly(h);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    setLimits(h, request.limits);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "tessel/" TESSEL_VERSION);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // cookies live for this transfer's redirects
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // Without this the progress callback never runs, and neither progress nor cancellation would
    // work.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

    // The list must stay alive through curl_easy_perform, since libcurl uses it without copying.
    const CurlList headers = headerList(request);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    CurlMime mime;
    switch (request.method) {
    case HttpMethod::Get:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::Post:
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // POSTFIELDS is not copied; request.body stays valid because request outlives the perform
        // call.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        break;
    case HttpMethod::PostMultipart:
        mime = multipartBody(h, request);
        if (!mime)
            return failure(QStringLiteral("The form could not be set up."));
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
        break;
    }

    if (!applyProxyConfig(h, proxy))
        return failure(QStringLiteral("The proxy is switched on, but no proxy server is set."));

    const CURLcode result = curl_easy_perform(h);

    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    // Cancellation is checked first because it ends in libcurl's abort error. A writeBody refusal
    // ends as a write error, so tooLarge comes before the generic libcurl message.
    if (transfer.cancelled) {
        response.error = QStringLiteral("The transfer was cancelled.");
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = tooLargeMessage(transfer.maxBodySize);
    } else if (result != CURLE_OK) {
        response.error = QString::fromUtf8(errorText).trimmed();
        if (response.error.isEmpty())
            response.error = QString::fromUtf8(curl_easy_strerror(result));
    } else {
        response.body = std::move(transfer.body);
        // A 404 keeps its body but gets the error "HTTP 404", so ok() is false.
        if (status < 200 || status > 299)
            response.error = QStringLiteral("HTTP %1").arg(status);
    }
    return response;
}

} // namespace tessel
