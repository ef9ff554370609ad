#include "settings/settings_extras.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView kAssociationRestore = u"AssociationRestore";
constexpr QStringView kTeamBuilder = u"GWTB";

QStringView FileTypeKey(TeamFileType type) {
    switch (type) {
    case TeamFileType::Gtb:
        return u"GTB";
    case TeamFileType::Myt:
        return u"MYT";
    case TeamFileType::Tesl:
        break;
    }
    return u"TESL";
}

} // namespace

QString ReadBrowserFolder(const IniFile& ini) {
    return ini.readString(u"Application", u"CurrentPath");
}

void WriteBrowserFolder(IniFile& ini, const QString& folder) {
    ini.writeString(u"Application", u"CurrentPath", folder);
}

QString ReadPreviousFileType(const IniFile& ini, TeamFileType type) {
    return ini.readString(kAssociationRestore, FileTypeKey(type));
}

void WritePreviousFileType(IniFile& ini, TeamFileType type, const QString& previous) {
    ini.writeString(kAssociationRestore, FileTypeKey(type), previous);
}

TeamBuilderLogin ReadTeamBuilderLogin(const IniFile& ini) {
    const TeamBuilderLogin defaults;
    return {ini.readString(kTeamBuilder, u"User", defaults.user), ini.readString(kTeamBuilder, u"Channel"),
            ini.readString(kTeamBuilder, u"Password")};
}

void WriteTeamBuilderLogin(IniFile& ini, const TeamBuilderLogin& login) {
    ini.writeString(kTeamBuilder, u"User", login.user);
    ini.writeString(kTeamBuilder, u"Channel", login.channel);
    ini.writeString(kTeamBuilder, u"Password", login.password);
}

} // namespace tessel
