// Base64 text -> bytes -> text, and bytes -> text -> bytes.
#include "engine/base/base64.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzz bytes are read as Latin-1 text, so any byte sequence is tried as input.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const tessel::Base64Result decoded = tessel::base64ToBytes(QString::fromLatin1(bytes));
    qsizetype length = bytes.size();
    while (length > 0 && bytes[length - 1] == '=')
        --length;
    // Trailing '=' are not counted. Text of 4 characters must give 24 / 8 = 3 bytes, and a single
    // character (6 bits, not above 7) must give none.
    if (decoded.bytes.size() != (6 * length > 7 ? 6 * length / 8 : 0))
        std::abort();

    const QString text = tessel::bytesToBase64(bytes);
    const tessel::Base64Result again = tessel::base64ToBytes(text);
    // Encoding any bytes and decoding the result must succeed and give back exactly those bytes.
    if (!again.ok || again.bytes != bytes)
        std::abort();
    return 0;
}
