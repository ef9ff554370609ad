#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tessel {

// The 8-bit text of files made on Windows (settings, data tables, team files):
// Windows-1252, so such files open here unchanged.
QString ansiToText(QByteArrayView bytes);

// Characters the code page lacks become "?", as Windows writes them.
QByteArray textToAnsi(QStringView text);

// Lines as the program reads text: they end at CR LF, LF or CR, and a line
// break at the very end starts no new line.
QStringList splitTextLines(QStringView text);

// The lines of a Windows-1252 text file, or nothing when it cannot be read.
std::optional<QStringList> readAnsiTextLines(const QString& path);

// Value of a hexadecimal digit (either case), or -1.
constexpr int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace tessel
