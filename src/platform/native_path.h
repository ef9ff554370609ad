#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tessel {

// File names as the file system holds them are bytes. Most are UTF-8, but a
// name copied from a Windows drive or an old archive may hold bytes that are not
// (0xE9 alone for "é" in Windows-1252), and Qt's own conversion turns those into
// U+FFFD, a different name. These two keep every name exactly: a byte that is
// not part of valid UTF-8 becomes the lone surrogate U+DC80 + byte (as Python's
// "surrogateescape" does), and turns back into that byte. Valid UTF-8 never
// holds a lone surrogate, so no name is taken for another.
QString pathFromNative(QByteArrayView native);
QByteArray nativeFromPath(const QString& path);

// Whether the path holds a byte that was not valid UTF-8 (and so only the two
// functions above, not Qt's file classes, reach the file).
bool hasEscapedBytes(const QString& path);

// The byte a character of pathFromNative stands for, or -1 for a real character.
int escapedByte(char16_t c);

} // namespace tessel
