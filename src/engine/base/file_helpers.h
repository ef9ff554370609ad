#pragma once

#include "platform/message_service.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace tessel {

// The names of the files (not folders; hidden files included) in the folder that
// match a Windows-style mask ("*" and "?", case-insensitive, "*.*" for every
// file), sorted by name ignoring case as a Windows folder lists them. With
// withPath each name is prefixed with the folder and a slash.
QStringList listFolder(const QString& folder, const QString& mask, bool withPath);

// The file's last change; invalid when the file does not exist.
QDateTime fileModified(const QString& file);
// Sets the file's last change. False when the file cannot be opened for writing
// (a missing file is not created) or the time cannot be set.
bool setFileModified(const QString& file, const QDateTime& time);

// The text made usable as a file name: see the definition for the rules.
QString safeFileName(const QString& text);

// The first run of decimal digits in the text, negative when the character just
// before it is "-"; 0 when there is none. Runs too long for an int saturate.
int firstInteger(const QString& text);

// "[name;code]" gives "code"; any text that does not start with "[", end with "]"
// and hold a ";" is returned unchanged.
QString stripLinkName(const QString& text);

// Whether the desktop's trash (the freedesktop trash in the user's data
// folder) is there or can be made.
bool hasRecycleBin();
// Moves the file or folder to the desktop's trash; false when that fails or
// there is no trash.
bool deleteToRecycleBin(const QString& path);

// Makes sure the owner may read and write the file; see the definition.
void resetFilePermissions(const QString& file);

// Asks whether the target file, which has the same name as the source file,
// should be overwritten: Yes, No or Cancel. The source's size is shown when given.
MessageResult askOverwrite(MessageService& messages, std::optional<qint64> sourceSize,
                           const QString& sourceFile, const QString& targetFile);

} // namespace tessel
