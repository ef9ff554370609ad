#include "net/http_request.h"

namespace tessel {

namespace {

QByteArray encodeFormText(const QString& text) {
    // The blank is kept out of percent-encoding so the next line can turn it into "+": "a b&c"
    // gives "a+b%26c".
    QByteArray encoded = text.toUtf8().toPercentEncoding(QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

} // namespace

QByteArray formUrlEncode(const QList<std::pair<QString, QString>>& pairs) {
    QByteArray body;
    for (const auto& [name, value] : pairs) {
        if (!body.isEmpty())
            body += '&';
        body += encodeFormText(name) + '=' + encodeFormText(value);
    }
    return body;
}

} // namespace tessel
