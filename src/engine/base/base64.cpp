/*
 * Converts between text and bytes with the template alphabet, six bits per character, most
 * significant bit first. Both directions feed bits into a small accumulator, emit a unit whenever
 * enough bits are pending, and then mask off what was emitted, so the accumulator never holds more
 * than 13 bits.
 */
#include "engine/base/base64.h"

#include "engine/base/template_bits.h"
#include "platform/message_service.h"

namespace tessel {

Base64Result base64ToBytes(QStringView text, MessageService* messages) {
    qsizetype length = text.size();
    while (length > 0 && text[length - 1] == u'=')
        --length;

    const qsizetype bitCount = 6 * length;
    Base64Result result;
    // One character gives 6 bits, less than a byte, so no bytes; for example, 3 characters give 18
    // bits and 2 bytes, and the last 2 bits are dropped.
    if (bitCount > 7)
        result.bytes = QByteArray(bitCount / 8, '\0');

    std::uint32_t pending = 0; // bits read but not yet stored, most significant first
    int pendingCount = 0;
    char* const bytes = result.bytes.data();
    const qsizetype size = result.bytes.size();
    qsizetype out = 0;
    for (qsizetype k = 0; k < length; ++k) {
        const int value = templateCharValue(text[k].unicode());
        if (value < 0) {
            result.ok = false;
            if (messages)
                messages->showMessageBox(Base64ErrorText, Base64ErrorCaption, MessageButtons::Ok);
            break;
        }
        pending = (pending << 6) | static_cast<std::uint32_t>(value);
        pendingCount += 6;
        if (pendingCount >= 8) {
            pendingCount -= 8;
            // A full read emits exactly size bytes, since one byte is stored each time 8 bits have
            // gathered.
            if (out < size)
                bytes[out++] = static_cast<char>((pending >> pendingCount) & 0xFF);
            pending &= (1u << pendingCount) - 1;
        }
    }
    // Bits written into a byte that the text did not complete stay in place.
    if (pendingCount > 0 && out < size)
        bytes[out] = static_cast<char>((pending << (8 - pendingCount)) & 0xFF);
    return result;
}

QString bytesToBase64(QByteArrayView bytes) {
    // Example: 2 bytes are 16 bits, giving (16 + 5) / 6 = 3 characters; the last character holds 4
    // data bits shifted up by 2.
    const qsizetype characters = (8 * bytes.size() + 5) / 6;
    QString text(characters, Qt::Uninitialized);
    QChar* out = text.data();
    std::uint32_t pending = 0;
    int pendingCount = 0;
    for (const char byte : bytes) {
        pending = (pending << 8) | static_cast<std::uint8_t>(byte);
        pendingCount += 8;
        while (pendingCount >= 6) {
            pendingCount -= 6;
            *out++ = QLatin1Char(TemplateAlphabet[(pending >> pendingCount) & 0x3F]);
        }
        pending &= (1u << pendingCount) - 1;
    }
    if (pendingCount > 0)
        *out = QLatin1Char(TemplateAlphabet[(pending << (6 - pendingCount)) & 0x3F]);
    return text;
}

} // namespace tessel
