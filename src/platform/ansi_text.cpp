/*
 * Converts between Windows-1252 bytes and QString, splits text into lines and reads such files
 * whole. readAnsiTextLines decodes with ansiToText and then splits with splitTextLines. textToAnsi
 * encodes in one pass and walks the text character by character only when the encoder reported a
 * character it could not write.
 */
#include "platform/ansi_text.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tessel {

namespace {

constexpr const char* Windows1252 = "windows-1252";

} // namespace

QString ansiToText(QByteArrayView bytes) {
    // Stateless: each call starts fresh and keeps nothing from an earlier one.
    QStringDecoder decoder(Windows1252, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray textToAnsi(QStringView text) {
    QStringEncoder encoder(Windows1252, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    // The encoder marks what it cannot write with SUB; only then is the text
    // gone through character by character.
    if (!bytes.contains('\x1A') || text.contains(QChar(0x1A)))
        return bytes;

    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            bytes.append(static_cast<char>(c.unicode()));
        } else if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            bytes.append('?');
        } else {
            // Example: "€" becomes byte 0x80, while "Ω" has no code and becomes "?".
            const QByteArray one = encoder.encode(QStringView(&c, 1));
            bytes.append(one == "\x1A" ? QByteArray("?") : one);
        }
    }
    return bytes;
}

// Example: "a\r\nb\rc\n" gives "a", "b", "c"; "a\n\nb" gives "a", "", "b"; an empty text gives no
// lines.
QStringList splitTextLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

std::optional<QStringList> readAnsiTextLines(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives nullopt, and an empty file gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return splitTextLines(ansiToText(file.readAll()));
}

} // namespace tessel
