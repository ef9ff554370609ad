#pragma once

#include <QString>

namespace tessel {

class IniFile;

// updates.ini, section Version: 12-digit stamps (year, month, day, hour, minute)
// that compare as text.
struct UpdateVersion {
    QString date = QStringLiteral("000000000000");    // stamp of the installed files
    QString newDate = QStringLiteral("200801010000"); // newest file of the download in progress

    bool operator==(const UpdateVersion&) const = default;
};

UpdateVersion readUpdateVersion(const IniFile& ini);
void writeUpdateDate(IniFile& ini, const QString& date);
void writeUpdateNewDate(IniFile& ini, const QString& newDate);

} // namespace tessel
