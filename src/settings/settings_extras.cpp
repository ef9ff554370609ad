/*
 * Reads and writes settings.ini keys outside the Settings record: the browser's start folder, the
 * file types and link handler to give back, and the last Team Builder login. Each pair of
 * functions uses the same section and key, so a written value reads back unchanged.
 */
#include "settings/settings_extras.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView AssociationRestore = u"AssociationRestore";
constexpr QStringView TeamBuilder = u"GWTB";

// Tesl breaks out to the shared return, so it and any value the switch does not handle both map to
// "TESL".
QStringView fileTypeKey(TeamFileType type) {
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

QString readBrowserFolder(const IniFile& ini) {
    return ini.readString(u"Application", u"CurrentPath");
}

void writeBrowserFolder(IniFile& ini, const QString& folder) {
    ini.writeString(u"Application", u"CurrentPath", folder);
}

QString readPreviousFileType(const IniFile& ini, TeamFileType type) {
    return ini.readString(AssociationRestore, fileTypeKey(type));
}

void writePreviousFileType(IniFile& ini, TeamFileType type, const QString& previous) {
    ini.writeString(AssociationRestore, fileTypeKey(type), previous);
}

QString readPreviousLinkHandler(const IniFile& ini) {
    return ini.readString(AssociationRestore, u"Protocol");
}

void writePreviousLinkHandler(IniFile& ini, const QString& previous) {
    ini.writeString(AssociationRestore, u"Protocol", previous);
}

// Only the user name takes its default from a fresh TeamBuilderLogin; channel and password are
// read with readString's own fallback.
TeamBuilderLogin readTeamBuilderLogin(const IniFile& ini) {
    const TeamBuilderLogin defaults;
    return {ini.readString(TeamBuilder, u"User", defaults.user), ini.readString(TeamBuilder, u"Channel"),
            ini.readString(TeamBuilder, u"Password")};
}

void writeTeamBuilderLogin(IniFile& ini, const TeamBuilderLogin& login) {
    ini.writeString(TeamBuilder, u"User", login.user);
    ini.writeString(TeamBuilder, u"Channel", login.channel);
    ini.writeString(TeamBuilder, u"Password", login.password);
}

} // namespace tessel
