#include "net/http_request.h"

namespace tessel {

namespace {

QByteArray EncodeFormText(const QString& text) {
    QByteArray encoded = text.toUtf8().toPercentEncoding(QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

} // namespace

QByteArray FormUrlEncode(const QList<std::pair<QString, QString>>& pairs) {
    QByteArray body;
    for (const auto& [name, value] : pairs) {
        if (!body.isEmpty())
            body += '&';
        body += EncodeFormText(name) + '=' + EncodeFormText(value);
    }
    return body;
}

} // namespace tessel
