#pragma once

#include <QString>

namespace tessel {

class IniFile;

// Further keys of settings.ini that live outside the settings record.

// [Application] CurrentPath: the folder the template browser shows after start-up;
// empty when none was stored (the browser then stays where it is).
QString readBrowserFolder(const IniFile& ini);
void writeBrowserFolder(IniFile& ini, const QString& folder);

// [AssociationRestore]: the file type a team file extension had before this
// program took it over, given back when the association is removed.
enum class TeamFileType { Tesl, Gtb, Myt };
QString readPreviousFileType(const IniFile& ini, TeamFileType type);
void writePreviousFileType(IniFile& ini, TeamFileType type, const QString& previous);
// [AssociationRestore] Protocol: the handler of tesl:// links before this program.
QString readPreviousLinkHandler(const IniFile& ini);
void writePreviousLinkHandler(IniFile& ini, const QString& previous);

// [GWTB]: the last Team Builder login. The channel password is stored as typed:
// the Team Builder servers expect it so.
struct TeamBuilderLogin {
    QString user = QStringLiteral(u"tessel\u00B2 User");
    QString channel;
    QString password;

    bool operator==(const TeamBuilderLogin&) const = default;
};

TeamBuilderLogin readTeamBuilderLogin(const IniFile& ini);
void writeTeamBuilderLogin(IniFile& ini, const TeamBuilderLogin& login);

} // namespace tessel
