/*
 * Reads both update stamps of the Version section at once, with UpdateVersion's defaults for
 * missing keys, and writes each stamp on its own.
 */
#include "settings/update_settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView Version = u"Version";

} // namespace

UpdateVersion readUpdateVersion(const IniFile& ini) {
    const UpdateVersion defaults;
    return {ini.readString(Version, u"Date", defaults.date),
            ini.readString(Version, u"NewDate", defaults.newDate)};
}

void writeUpdateDate(IniFile& ini, const QString& date) {
    ini.writeString(Version, u"Date", date);
}

void writeUpdateNewDate(IniFile& ini, const QString& newDate) {
    ini.writeString(Version, u"NewDate", newDate);
}

} // namespace tessel
