#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tessel {

class MessageService;

// Standard base64 (the RFC 4648 alphabet, most significant bit first) as the
// team code and link payloads use it. Buffers grow with the input, so any
// length is handled.

struct Base64Result {
    QByteArray bytes;
    // False when the text held a character outside the alphabet; the bytes then
    // hold what was read before it, the rest zero-filled.
    bool ok = true;
};

inline const QString Base64ErrorCaption = QStringLiteral("tessel Engine SDK (Base)");
inline const QString Base64ErrorText =
    QStringLiteral("There was a non-Base64 character where only Base64 characters are allowed. "
                   "Please check the source and possible tessel updates.");

// Trailing "=" are dropped; n = 6 × the remaining length; n ≤ 7 gives no bytes,
// else n / 8 bytes. A bad character stops the reading and, when a message
// service is given, is reported through it.
Base64Result base64ToBytes(QStringView text, MessageService* messages = nullptr);

// Base64 without "=" padding: ceil(8 × length / 6) characters.
QString bytesToBase64(QByteArrayView bytes);

} // namespace tessel
