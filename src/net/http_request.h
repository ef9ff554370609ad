#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <utility>

namespace tessel {

// What one transfer may take before it is given up. A time of 0 sets no limit.
struct HttpLimits {
    static constexpr qint64 DefaultMaxBodySize = 32 * 1024 * 1024;

    // The largest response body accepted, in bytes; a larger one fails the transfer.
    qint64 maxBodySize = DefaultMaxBodySize;
    // Time to reach the server (or the proxy).
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(20)};
    // Time for the whole transfer, redirects included.
    std::chrono::milliseconds totalTimeout{std::chrono::minutes(5)};
    // A transfer that moves (next to) no data for this long fails. The transfer
    // library averages its speed over a few seconds, so a transfer that stops
    // after data flowed fails some seconds later than this.
    std::chrono::seconds stallTimeout{30};
};

// One part of a multipart form.
struct MultipartField {
    QByteArray name;
    QByteArray data;
    QString fileName;       // set for a file part
    QByteArray contentType; // e.g. "image/png"; empty for a plain field
};

enum class HttpMethod {
    Get,
    Post,          // body with contentType (a form: formUrlEncode)
    PostMultipart, // multipart/form-data of the fields
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    QUrl url; // http or https only
    // Extra header lines ("Accept", "User-Agent", ...); they replace the defaults.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray contentType = "application/x-www-form-urlencoded";
    QList<MultipartField> fields;
    HttpLimits limits;
};

struct HttpResponse {
    // The final status code (after redirects); 0 when no response arrived.
    int status = 0;
    QByteArray body;
    // Why the transfer failed ("HTTP 404", the transfer library's message, the
    // size limit, ...); empty when it succeeded with a 2xx status.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

struct HttpProgress {
    qint64 received = 0;
    qint64 receiveTotal = 0; // 0 while unknown
    qint64 sent = 0;
    qint64 sendTotal = 0;

    bool operator==(const HttpProgress&) const = default;
};

// The pairs as an application/x-www-form-urlencoded body: names and values as
// UTF-8, blanks as "+", every byte but letters, digits and "-._~" as "%XX" with
// upper-case hexadecimal digits, pairs joined by "&".
QByteArray formUrlEncode(const QList<std::pair<QString, QString>>& pairs);

} // namespace tessel
