#pragma once

#include <QString>

namespace tessel {

class IniFile;

// settings.ini, section ImageUpload: where team screenshots are uploaded. The
// services belong to others and may move or close, so every address is a
// setting; the public host's developer key is the user's own and is never
// shipped with the program.
struct ImageUploadSettings {
    // The program's own image host: the whole address of its upload script.
    // Empty until the user names one.
    QString ownHostAddress;
    // The public image host's upload script.
    QString publicHostAddress = QStringLiteral("https://www.imageshack.us/upload_api.php");
    // The public host's developer key: seven capital letters and 33 lower-case
    // hexadecimal digits. Empty until the user enters one.
    QString publicHostKey;

    bool operator==(const ImageUploadSettings&) const = default;
};

ImageUploadSettings readImageUploadSettings(const IniFile& ini);
void writeImageUploadSettings(IniFile& ini, const ImageUploadSettings& settings);

// Whether the text has the form of a developer key of the public image host.
bool isWellFormedImageHostKey(const QString& key);

} // namespace tessel
