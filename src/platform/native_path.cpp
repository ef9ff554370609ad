#include "platform/native_path.h"

namespace tessel {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of bytes, or 0.
qsizetype validSequenceLength(QByteArrayView bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t min = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, value = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (value < min || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return length;
}

int escapedByteAt(const QString& path, qsizetype i);

} // namespace

QString pathFromNative(QByteArrayView native) {
    QString path;
    path.reserve(native.size());
    qsizetype i = 0;
    while (i < native.size()) {
        const qsizetype length = validSequenceLength(native.sliced(i));
        if (length == 0) {
            path.append(QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(native[i]))));
            ++i;
            continue;
        }
        path.append(QString::fromUtf8(native.sliced(i, length)));
        i += length;
    }
    return path;
}

namespace {

// The byte the character at i stands for, or -1: a low surrogate of the escape
// range that is the second half of a pair is a real character.
int escapedByteAt(const QString& path, qsizetype i) {
    if (i > 0 && path[i - 1].isHighSurrogate())
        return -1;
    return escapedByte(path[i].unicode());
}

} // namespace

QByteArray nativeFromPath(const QString& path) {
    QByteArray native;
    native.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        const int byte = i < path.size() ? escapedByteAt(path, i) : -1;
        if (byte < 0 && i < path.size())
            continue;
        native.append(QStringView(path).sliced(start, i - start).toUtf8());
        if (byte >= 0)
            native.append(static_cast<char>(byte));
        start = i + 1;
    }
    return native;
}

bool hasEscapedBytes(const QString& path) {
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (escapedByteAt(path, i) >= 0)
            return true;
    }
    return false;
}

int escapedByte(char16_t c) {
    // Only bytes that can stand outside valid UTF-8 are escaped: 0x80 to 0xFF.
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF ? c - EscapeBase : -1;
}

} // namespace tessel
