#include "settings/update_settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView kVersion = u"Version";

} // namespace

UpdateVersion ReadUpdateVersion(const IniFile& ini) {
    const UpdateVersion defaults;
    return {ini.readString(kVersion, u"Date", defaults.date),
            ini.readString(kVersion, u"NewDate", defaults.newDate)};
}

void WriteUpdateDate(IniFile& ini, const QString& date) {
    ini.writeString(kVersion, u"Date", date);
}

void WriteUpdateNewDate(IniFile& ini, const QString& newDate) {
    ini.writeString(kVersion, u"NewDate", newDate);
}

} // namespace tessel
